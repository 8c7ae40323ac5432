#include "savefile.h"
#include <sys/stat.h>
#include <QSaveFile>
#include <QStringList>
#include "errors.h"
#include "stream.h"

namespace brimo {

namespace {
SaveDialog::Runner& TestRunner() {
  static SaveDialog::Runner runner;
  return runner;
}

// "A (*.a)|*.a|B (*.b)|*.b" -> {"A (*.a)", "B (*.b)"}; a description that
// does not show its patterns in parentheses gets them.
QStringList NameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString pattern = i + 1 < parts.size() ? parts[i + 1] : QString();
    const QString& text = parts[i];
    out << (pattern.isEmpty() || text.contains('(')
                ? text
                : text + " (" + QString(pattern).replace(';', ' ') + ")");
  }
  return out;
}
}  // namespace

void SaveDialog::SetRunner(Runner runner) { TestRunner() = std::move(runner); }

bool SaveDialog::Execute() {
  QFileDialog dialog(owner_, QString::fromStdString(Title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);  // confirms replacing an existing file
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = NameFilters(Filter);
  dialog.setNameFilters(filters);
  if (FilterIndex >= 1 && FilterIndex <= filters.size())
    dialog.selectNameFilter(filters[FilterIndex - 1]);
  dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
  std::optional<QString> chosen;
  if (TestRunner()) {
    chosen = TestRunner()(dialog);
  } else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    chosen = dialog.selectedFiles().first();
  }
  if (!chosen) return false;
  FileName = chosen->toStdString();
  return true;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  const QString name = QString::fromStdString(path);
  // A device or a pipe is written in place, as FileStream writes it, its
  // errors raised: a save file would be renamed over it (a device replaced
  // by a regular file, a write to a full one reported as a success).
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    try {
      FileStream f(path, FileStream::Create);
      f.Write(bytes.data(), int64_t(bytes.size()));
      f.Commit();
    } catch (const EBrimoError& e) {
      throw EFileError(QString("Cannot create file \"%1\". %2").arg(name, e.what()).toStdString());
    }
    return;
  }
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit())
    throw EFileError(
        QString("Cannot create file \"%1\". %2").arg(name, file.errorString()).toStdString());
}

}  // namespace brimo
