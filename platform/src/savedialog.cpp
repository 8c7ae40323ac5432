#include "savedialog.h"
#include <QStringList>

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

}  // namespace brimo
