// A settings file of sections and "name=value" lines; section and key names
// compare without regard to letter case. Reading a missing file, or one
// that is not a regular file, gives an empty set; so does one that cannot be
// read, which UpdateFile then leaves alone. Writing reports failure instead
// of raising.
#pragma once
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
  };
  struct Section {
    QString name;
    std::vector<Entry> entries;
  };
  const Entry* Find(const QString& section, const QString& key) const;
  QString path_;
  std::vector<Section> sections_;
  bool unreadable_ = false;  // the file is there but was not read whole
  QString error_;
};

}  // namespace brimo
