// Choosing a file to save to (the file is written by WriteWholeFile, stream.h).
#pragma once
#include <QFileDialog>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

namespace brimo {

// The save dialog. Filter lists description and pattern pairs separated by
// vertical bars ("CSV File (*.csv)|*.csv|XML File (*.xml)|*.xml"); FilterIndex
// (from 1) is the one preselected. The dialog always asks before a chosen
// file that exists is replaced.
class SaveDialog {
 public:
  explicit SaveDialog(QWidget* owner) : owner_(owner) {}
  std::string Title, Filter, DefaultExt;
  int FilterIndex = 1;
  std::string FileName;  // the chosen file (UTF-8) after Execute answered true

  // Shows the dialog; false when the user cancelled.
  bool Execute();

  // Tests answer in place of the user: the runner gets the dialog as it
  // would be shown and returns the chosen file, or nothing for a cancel.
  using Runner = std::function<std::optional<QString>(QFileDialog&)>;
  static void SetRunner(Runner runner);

 private:
  QWidget* owner_;
};

}  // namespace brimo
