#include "application.h"
#include <QMessageBox>

namespace brimo {

std::function<void(const QString&)> Application::ShowExceptionHook;

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::ShowException(const QString& message) {
  if (ShowExceptionHook) {
    ShowExceptionHook(message);
    return;
  }
  QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(), message);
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

}  // namespace brimo
