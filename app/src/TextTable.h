// A plain text viewer for the developer's dumps: the lines of a text in a
// list on the left and in a memo on the right; clicking a list line appends
// it to the memo.
#pragma once
#include <QDialog>

class QListWidget;
class QPlainTextEdit;

namespace brimo {

class TForm1 : public QDialog {
 public:
  explicit TForm1(QWidget* owner = nullptr);
  QListWidget* ListBox1;
  QPlainTextEdit* Memo1;
  void LoadText(const QString& text);
  void ListBox1Click();
};

// Shows the text (lines separated by line breaks) in a viewer, modally.
void ShowTextTable(const QString& text);

}  // namespace brimo
