// The About box.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace brimo {

class TAboutBox : public QDialog {
 public:
  explicit TAboutBox(QWidget* owner = nullptr);
  QPushButton* OKButton;
  QLabel* Secret;  // further credits, hidden until asked for
  // The capital letter that shows the hidden credits when typed on OK.
  static constexpr char kSecretKey = 'C';
  void OKButtonKeyPress(QChar key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimo
