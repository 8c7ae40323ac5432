#include "IniFiles.h"

#include <QFile>
#include <QFileInfo>
#include "errors.h"
#include "stream.h"

namespace brimo {

namespace {

// The "[name]" of a section's line (trimmed), a comment after it left out
// ("[Main] ; my settings", "[Main] ; see [Help]"); a null string for a line
// that is no header. A name may hold ";" ("[Mine;1]"): the comment starts at
// the first ";" that follows a "]".
QString SectionHeader(const QString& line) {
  if (!line.startsWith('[')) return {};
  for (qsizetype semicolon = line.indexOf(';'); semicolon > 0;
       semicolon = line.indexOf(';', semicolon + 1)) {
    const QString head = line.left(semicolon).trimmed();
    if (head.endsWith(']')) return head;
  }
  return line.endsWith(']') ? line : QString();
}

}  // namespace

TIniFile::TIniFile(QString path) : path_(std::move(path)) {
  // Only a regular file holds settings: a pipe or a device has none.
  if (path_.isEmpty() || !QFileInfo(path_).isFile()) return;
  QByteArray bytes;
  try {
    const std::string whole = ReadWholeFile(QFile::encodeName(path_).toStdString());
    bytes = QByteArray(whole.data(), qsizetype(whole.size()));
  } catch (const EBrimoError&) {
    unreadable_ = true;  // an update would replace settings it never saw
    return;
  }
  Section* cur = nullptr;
  for (qsizetype at = 0; at < bytes.size();) {
    if (lines_.size() >= 100000) {
      unreadable_ = true;  // past the line limit: not all of it was read
      return;
    }
    const qsizetype nl = bytes.indexOf('\n', at);
    const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
    lines_.push_back(bytes.mid(at, end - at));
    if (lines_.size() == 1 && lines_.back().endsWith("\r\n")) eol_ = "\r\n";
    at = end;
    const QString line = QString::fromUtf8(lines_.back()).trimmed();
    if (line.isEmpty() || line.startsWith(';')) continue;
    if (const QString header = SectionHeader(line); !header.isNull()) {
      sections_.push_back({header.mid(1, header.size() - 2).trimmed(), lines_.size() - 1, {}});
      cur = &sections_.back();
      continue;
    }
    int eq = line.indexOf('=');
    if (eq <= 0 || !cur) continue;
    cur->entries.push_back(
        {line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), lines_.size() - 1});
  }
}

const TIniFile::Entry* TIniFile::Find(const QString& section, const QString& key) const {
  for (const Section& s : sections_) {
    if (s.name.compare(section, Qt::CaseInsensitive) != 0) continue;
    for (const Entry& e : s.entries)
      if (e.key.compare(key, Qt::CaseInsensitive) == 0) return &e;
  }
  return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& dflt) const {
  const Entry* e = Find(section, key);
  return e ? e->value : dflt;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int dflt) const {
  const Entry* e = Find(section, key);
  if (!e) return dflt;
  bool ok = false;
  int v = e->value.toInt(&ok);
  if (!ok && e->value.startsWith('$')) v = e->value.mid(1).toInt(&ok, 16);
  return ok ? v : dflt;
}

// A line written at `at`: the lines from there on move down by one.
void TIniFile::InsertLine(size_t at, const QString& text) {
  if (at > 0 && at <= lines_.size() && !lines_[at - 1].endsWith('\n'))
    lines_[at - 1] += eol_;  // the file's last line had no end
  lines_.insert(lines_.begin() + std::ptrdiff_t(at), text.toUtf8() + eol_);
  for (Section& s : sections_) {
    if (s.line >= at) ++s.line;
    for (Entry& e : s.entries)
      if (e.line >= at) ++e.line;
  }
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Section* sec = nullptr;
  for (Section& s : sections_)  // the section that reading finds: the first
    if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
      sec = &s;
      break;
    }
  if (!sec) {
    // a new section at the end, a blank line before it when the file has lines
    if (!lines_.empty() && !QString::fromUtf8(lines_.back()).trimmed().isEmpty())
      InsertLine(lines_.size(), QString());
    InsertLine(lines_.size(), '[' + section + ']');
    sections_.push_back({section, lines_.size() - 1, {}});
    sec = &sections_.back();
  }
  for (Entry& e : sec->entries)
    if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
      // the line is written anew, with its own line end
      const QByteArray& old = lines_[e.line];
      const QByteArray end = old.endsWith("\r\n") ? "\r\n" : old.endsWith('\n') ? "\n" : "";
      lines_[e.line] = (e.key + '=' + value).toUtf8() + end;
      e.value = value;
      return;
    }
  const size_t at = (sec->entries.empty() ? sec->line : sec->entries.back().line) + 1;
  InsertLine(at, key + '=' + value);
  sec->entries.push_back({key, value, at});
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

bool TIniFile::UpdateFile() {
  error_.clear();
  if (unreadable_) {
    error_ = QString("Cannot write \"%1\": it could not be read whole, and is left as it was")
                 .arg(path_);
    return false;
  }
  QByteArray text;
  for (const QByteArray& line : lines_) text += line;
  try {
    WriteWholeFile(QFile::encodeName(path_).toStdString(), text.toStdString());
  } catch (const EBrimoError& e) {
    error_ = QString::fromStdString(e.what());  // the earlier file stays as it was
    return false;
  }
  return true;
}

}  // namespace brimo
