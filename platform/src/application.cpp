#include "application.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace brimo {

std::function<void(const QString&)> Application::ShowExceptionHook;

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::ShowException(const QString& message) {
  ShowException(message, QApplication::activeWindow());
}

void Application::ShowException(const QString& message, QWidget* parent) {
  if (ShowExceptionHook) {
    ShowExceptionHook(message);
    return;
  }
  ShowMessage(QMessageBox::Critical, parent, QCoreApplication::applicationName(), message);
}

void Application::ShowException(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    ShowException(QString::fromStdString(e.what()));
  } catch (...) {
    ShowException(QStringLiteral("Unknown exception"));
  }
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
  }
  return false;
}

int CaptionRoom(const QString& caption) {
  QFont font = QApplication::font();
  font.setBold(true);
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 1.2);
  const QFontMetrics fm(font);
  // the icon on the left and up to four buttons on the right, each about
  // as wide as the bar is high
  const int buttons = 5 * (fm.height() + 8);
  return fm.horizontalAdvance(caption) + buttons;
}

void FitCaption(QMessageBox& box) {
  // QMessageBox fixes its own size from its layout, so the width goes in
  // as a spacer under everything else.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(CaptionRoom(box.windowTitle()), 0, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox::StandardButton ShowMessage(QMessageBox::Icon icon, QWidget* parent,
                                        const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, caption, text, buttons, parent);
  FitCaption(box);
  return QMessageBox::StandardButton(box.exec());
}

}  // namespace brimo
