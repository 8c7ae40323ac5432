// A settings file of sections and "name=value" lines; section and key names
// compare without regard to letter case. Reading a missing file, or one
// that is not a regular file, gives an empty set; so does one that cannot be
// read, which UpdateFile then leaves alone. Writing reports failure instead
// of raising. Writing keeps every line it does not change as it stands:
// comments, blank lines, lines without "=", other sections and keys, a
// repeated key's later lines and each line's own ending; a written key
// replaces the line that reading finds, a new one follows the last key of
// its section, and a new section ends the file.
#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace brimo {

class TIniFile {
 public:
  explicit TIniFile(QString path);
  const QString& FileName() const { return path_; }
  // The value, or the default when the key is missing or not an integer.
  int ReadInteger(const QString& section, const QString& key, int dflt) const;
  QString ReadString(const QString& section, const QString& key, const QString& dflt) const;
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteString(const QString& section, const QString& key, const QString& value);
  // Writes the whole file (brimo::WriteWholeFile); false on failure, with
  // an earlier file left as it was and the reason in ErrorText.
  bool UpdateFile();
  const QString& ErrorText() const { return error_; }

 private:
  struct Entry {
    QString key, value;
    size_t line;  // in lines_
  };
  struct Section {
    QString name;
    size_t line;  // of its heading
    std::vector<Entry> entries;
  };
  const Entry* Find(const QString& section, const QString& key) const;
  void InsertLine(size_t at, const QString& text);
  QString path_;
  std::vector<QByteArray> lines_;  // the file's lines, each with its own line end
  QByteArray eol_ = "\n";          // the end of a line written anew: the file's first
  std::vector<Section> sections_;
  bool unreadable_ = false;  // the file is there but was not read whole
  QString error_;
};

}  // namespace brimo
