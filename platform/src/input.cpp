#include "input.h"
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <vector>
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

bool DoubleClickTracker::Press(int button, int x, int y) {
  uint32_t now = GetTickCount();
  bool dbl = armed_ && button == button_ && now - tick_ <= uint32_t(DoubleClickTime()) &&
             std::abs(x - x_) <= kDoubleClickSlop && std::abs(y - y_) <= kDoubleClickSlop;
  armed_ = !dbl;
  button_ = button;
  x_ = x;
  y_ = y;
  tick_ = now;
  return dbl;
}

int DoubleClickTime() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

static std::function<int()>& ShiftStateSource() {
  static std::function<int()> f;
  return f;
}

int KeyboardShiftState() {
  if (ShiftStateSource()) return ShiftStateSource()();
  return ShiftStateFromQt(QGuiApplication::queryKeyboardModifiers(), Qt::NoButton);
}

void SetKeyboardShiftStateSource(std::function<int()> source) {
  ShiftStateSource() = std::move(source);
}

// ----- input posted to a window and not received yet -----

namespace {

bool IsMouseEvent(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

bool IsEscapeDown(const QEvent* e) {
  return e->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(e)->key() == Qt::Key_Escape;
}

// One per program: the waiting lists by window, and the filter that takes
// an event off its list when the window receives it. The events are only
// compared by address while Qt still owns them, never read.
class WaitingInput : public QObject {
 public:
  struct Entry {
    const QEvent* Event;
    bool Mouse, EscapeDown;
  };
  std::map<const QObject*, std::vector<Entry>> Lists;

  void Add(QObject* window, const QEvent* e) {
    auto [it, added] = Lists.try_emplace(window);
    if (added)
      connect(window, &QObject::destroyed, this, [this](QObject* gone) { Lists.erase(gone); });
    window->installEventFilter(this);
    it->second.push_back(Entry{e, IsMouseEvent(e->type()), IsEscapeDown(e)});
  }

  bool eventFilter(QObject* window, QEvent* e) override {
    auto it = Lists.find(window);
    if (it != Lists.end()) {
      auto& list = it->second;
      list.erase(
          std::remove_if(list.begin(), list.end(), [e](const Entry& w) { return w.Event == e; }),
          list.end());
      if (list.empty()) window->removeEventFilter(this);
    }
    return false;
  }
};

WaitingInput& Waiting() {
  static WaitingInput* w = new WaitingInput;  // lives as long as the program
  return *w;
}

}  // namespace

void PostInput(QObject* window, QEvent* event) {
  Waiting().Add(window, event);
  QCoreApplication::postEvent(window, event);
}

bool InputWaiting(const QObject* window, WaitingInputKind kind) {
  auto& lists = Waiting().Lists;
  auto it = lists.find(window);
  if (it == lists.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [kind](const auto& w) { return kind == wiMouse ? w.Mouse : w.EscapeDown; });
}

}  // namespace brimo
