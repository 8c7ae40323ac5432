// The splash window shown while the program starts.
#pragma once
#include <QWidget>

namespace brimo {

class TSplashForm : public QWidget {
 public:
  explicit TSplashForm(QWidget* owner = nullptr);
};

}  // namespace brimo
