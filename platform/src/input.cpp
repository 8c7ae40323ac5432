#include "input.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <chrono>
#include "control.h"

namespace brimo {

uint16_t VirtualKeyFromQt(int k) {
  if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
    return static_cast<uint16_t>(k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return VK_NONE;
  }
}

int ShiftStateFromQt(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

static std::function<uint32_t()>& TickSource() {
  static std::function<uint32_t()> f;
  return f;
}

uint32_t GetTickCount() {
  if (TickSource()) return TickSource()();
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void SetTickSource(std::function<uint32_t()> source) { TickSource() = std::move(source); }

int DoubleClickTime() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

QEvent::Type CharEvent::Kind() {
  static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
  return kind;
}

void PostChar(QObject* target, uint8_t byte) {
  if (target) QCoreApplication::postEvent(target, new CharEvent(byte));
}

void PostText(QObject* target, const std::string& utf8) {
  for (char c : utf8) PostChar(target, static_cast<uint8_t>(c));
}

static WinControl*& CaptureHolder() {
  static WinControl* holder = nullptr;
  return holder;
}

void SetCapture(WinControl* w) {
  WinControl*& holder = CaptureHolder();
  if (holder == w) {
    if (w) w->SetMouseCapture(true);
    return;
  }
  if (holder) holder->SetMouseCapture(false);
  holder = w;
  if (w) w->SetMouseCapture(true);
}

void ReleaseCapture() { SetCapture(nullptr); }

WinControl* GetCapture() { return CaptureHolder(); }

void ForgetCapture(WinControl* w) {
  if (w && CaptureHolder() == w) CaptureHolder() = nullptr;
}

}  // namespace brimo
