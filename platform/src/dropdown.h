// Drop-down windows: the pop-up host that shows a drop-down without taking
// the activation from its owner's form, and the application-wide watcher
// that reports the two events closing an open drop-down (a mouse button
// pressed on some window; a top-level window losing the activation).
//
// All of it lives on the user-interface thread; nothing here locks.
#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include "types.h"

class QEvent;
class QEventLoop;

namespace brimo {

// A borderless top-level window of tool-tip type owned by a window (the
// grid). It is shown without being activated, so the owner's form stays the
// active window and the keys keep going to the owner while it is open. It is
// not a Qt pop-up: a pop-up would grab the mouse and keyboard and close
// itself on any outside press, which the watcher below decides instead.
class DropDownHost : public QWidget {
 public:
  explicit DropDownHost(QWidget* owner);
  // The owner the host was made for; null once the owner is gone.
  QWidget* Owner() const { return owner_; }
  // Shows the host at a screen point with the given size.
  void ShowAt(const Point& screenPoint, const Size& size);

  // The drop-down style (from creation) or the popup style: a tool window
  // with a caption and a system menu that is activated when shown. A change
  // re-creates the window, which hides it.
  void SetDropDownStyle(bool dropDown);
  bool IsDropDownStyle() const { return dropDownStyle_; }
  // Shows the host modal to the whole program and returns once it is hidden
  // or closed. OnActivate runs when the loop has started; OnClose when the
  // window is asked to close (by the user or by close()). An exception from
  // either ends the loop and is raised here, after the window is hidden.
  void RunModal();
  std::function<void()> OnActivate, OnClose;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void RunHandler(const std::function<void()>& handler);

  QPointer<QWidget> owner_;
  bool dropDownStyle_ = true;
  QEventLoop* loop_ = nullptr;
  std::exception_ptr failure_;
};

// Installs itself as an application-wide event filter for its lifetime.
// OnPress gets the widget that received a left or right button press (client
// or frame), once per press: the copies Qt hands on to parent widgets when a
// child ignores the press are not reported again. OnDeactivate is called
// when a top-level window loses the activation. Neither handler can stop the
// event: it always goes on to its receiver.
class DropDownWatcher : public QObject {
 public:
  using PressHandler = std::function<void(QWidget* pressed)>;
  using DeactivateHandler = std::function<void()>;
  DropDownWatcher(PressHandler onPress, DeactivateHandler onDeactivate);
  ~DropDownWatcher() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PressHandler onPress_;
  DeactivateHandler onDeactivate_;
  // The last reported press, to recognise its propagated copies.
  QPointer<QWidget> lastPressed_;
  quint64 lastTimestamp_ = 0;
  QPointF lastGlobal_;
};

}  // namespace brimo
