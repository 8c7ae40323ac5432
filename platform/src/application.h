// Application: the application object of every program of ours. Whatever
// escapes a handler run from the event loop (an event, a timer, a queued
// call, a command chosen in a menu) ends here: its message is shown to the
// user and the program goes on. Nothing of ours lets an exception reach
// std::terminate from the event loop.
#pragma once
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <exception>
#include <functional>

#include "file_size_signal.h"

namespace brimo {

// The first base ignores SIGXFSZ before QApplication is built and can write.
class Application : private FileSizeSignalIgnored, public QApplication {
 public:
  Application(int& argc, char** argv);
  // Runs the event as QApplication does; an exception out of it is shown.
  bool notify(QObject* receiver, QEvent* event) override;

  // Shows an error's message in a message box over the active window (over
  // `parent` where one is given: nullptr for a box of its own), or hands it
  // to the hook when one is set (tests set one).
  static std::function<void(const QString& message)> ShowExceptionHook;
  static void ShowException(const QString& message);
  static void ShowException(const QString& message, QWidget* parent);
  // Shows the message of a caught exception ("Unknown exception" for one
  // that is no std::exception). Works under any QApplication, so a handler
  // run outside this class's notify reaches the same place.
  static void ShowException(const std::exception_ptr& failure);
};

// Message boxes of our programs are Qt's, made at least as wide as their
// caption needs in the window's title bar: a box sizes itself to its text,
// and a short text under a long caption left the caption cut by the frame.
// The title bar's font is the window manager's; the caption is measured in
// the application's font made bold and a little larger, with room for the
// frame's icon and buttons.
int CaptionRoom(const QString& caption);
// Makes `box` at least CaptionRoom(its caption) wide; call before showing.
void FitCaption(QMessageBox& box);
// Shows a message box over `parent` and answers the button chosen.
QMessageBox::StandardButton ShowMessage(QMessageBox::Icon icon, QWidget* parent,
                                        const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

}  // namespace brimo
