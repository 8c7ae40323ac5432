// The splash window shown while the program starts, and what it shares with
// the About box: the product's picture and its credit lines.
#pragma once
#include <QStringList>
#include <QWidget>

namespace brimo {

// The product's name and the credit lines of the splash window and the
// About box.
inline constexpr const char* kProductName = "Brimo";
QStringList CreditLines();

// The product's picture: a temperature-entropy diagram with the saturation
// dome and the critical isobar over the region colours of the fluid
// diagrams, drawn at the widget's size.
class TProductPicture : public QWidget {
 public:
  explicit TProductPicture(QWidget* parent, int side);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TSplashForm : public QWidget {
 public:
  explicit TSplashForm(QWidget* owner = nullptr);
};

// Shows the splash window and lets the window system paint it, then waits
// `waitMs` while paint and other non-input events are still handled (mouse
// and key input waits until afterwards); the window stays shown.
void ShowSplashFor(TSplashForm& splash, int waitMs);

}  // namespace brimo
