// The About box.
#pragma once
#include <QDialog>

namespace brimo {

class TAboutBox : public QDialog {
 public:
  explicit TAboutBox(QWidget* owner = nullptr);
};

}  // namespace brimo
