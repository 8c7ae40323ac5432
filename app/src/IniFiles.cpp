#include "IniFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include "errors.h"
#include "stream.h"

namespace brimo {

TIniFile::TIniFile(QString path) : path_(std::move(path)) {
  // Only a regular file holds settings: a pipe or a device has none.
  if (path_.isEmpty() || !QFileInfo(path_).isFile()) return;
  QString text;
  try {
    text = QString::fromUtf8(ReadWholeFile(QFile::encodeName(path_).toStdString()));
  } catch (const EBrimoError&) {
    unreadable_ = true;  // an update would replace settings it never saw
    return;
  }
  QTextStream in(&text, QIODevice::ReadOnly);
  Section* cur = nullptr;
  int lines = 0;
  while (!in.atEnd() && lines++ < 100000) {
    QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(';')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      sections_.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
      cur = &sections_.back();
      continue;
    }
    int eq = line.indexOf('=');
    if (eq <= 0 || !cur) continue;
    cur->entries.push_back({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
  }
  if (!in.atEnd()) unreadable_ = true;  // past the line limit: not all of it was read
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

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Section* sec = nullptr;
  for (Section& s : sections_)  // the section that reading finds: the first
    if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
      sec = &s;
      break;
    }
  if (!sec) {
    sections_.push_back({section, {}});
    sec = &sections_.back();
  }
  for (Entry& e : sec->entries)
    if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
      e.value = value;
      return;
    }
  sec->entries.push_back({key, value});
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
  QString text;
  QTextStream out(&text);
  for (const Section& s : sections_) {
    out << '[' << s.name << "]\n";
    for (const Entry& e : s.entries) out << e.key << '=' << e.value << '\n';
    out << '\n';
  }
  out.flush();
  try {
    WriteWholeFile(QFile::encodeName(path_).toStdString(), text.toUtf8().toStdString());
  } catch (const EBrimoError& e) {
    error_ = QString::fromStdString(e.what());  // the earlier file stays as it was
    return false;
  }
  return true;
}

}  // namespace brimo
