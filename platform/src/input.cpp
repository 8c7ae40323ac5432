#include "input.h"
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QKeyEvent>
#include <QWidget>
#include <QStyleHints>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <vector>
#include "control.h"

namespace brimo {

namespace {
// Qt keys and their virtual keys, the first pair of a virtual key being the
// one sent for it.
struct KeyPair {
  int qt;
  uint16_t vk;
};
constexpr KeyPair kKeyPairs[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
};
}  // namespace

uint16_t VirtualKeyFromQt(int k) {
  if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
    return static_cast<uint16_t>(k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (k - Qt::Key_F1));
  for (const KeyPair& p : kKeyPairs)
    if (p.qt == k) return p.vk;
  return VK_NONE;
}

// The Qt key a virtual key is sent as; Qt::Key_unknown for none.
static int QtKeyFromVirtualKey(uint16_t vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
  if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + (vk - VK_F1);
  for (const KeyPair& p : kKeyPairs)
    if (p.vk == vk) return p.qt;
  return Qt::Key_unknown;
}

void SendKeyDown(QObject* target, uint16_t vk) {
  if (!target) return;
  QKeyEvent press(QEvent::KeyPress, QtKeyFromVirtualKey(vk), Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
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

bool IsMetaChord(Qt::KeyboardModifiers modifiers) { return modifiers & Qt::MetaModifier; }

bool ModifiersType(Qt::KeyboardModifiers modifiers) {
  if (IsMetaChord(modifiers)) return false;
  if (modifiers & Qt::GroupSwitchModifier) return true;
  const auto chord = modifiers & (Qt::ControlModifier | Qt::AltModifier);
  return chord == Qt::NoModifier || chord == (Qt::ControlModifier | Qt::AltModifier);
}

bool TypeInputMethodCommit(QWidget& widget, QEvent* e,
                           const std::function<void(const QString& character)>& type) {
  if (e->type() != QEvent::InputMethod) return false;
  auto* im = static_cast<QInputMethodEvent*>(e);
  const QString committed = im->commitString();
  if (committed.isEmpty() && im->replacementLength() <= 0) return false;
  QInputMethodEvent preedit(im->preeditString(), im->attributes());
  QCoreApplication::sendEvent(&widget, &preedit);
  if (committed.isEmpty()) {
    // A deletion the input method asks for: the field takes text only
    // through `type`, and taking characters out behind it could leave half
    // of what it reads (a number without its exponent's digits). Refused,
    // audibly, as a character the field does not take.
    QApplication::beep();
    e->accept();
    return true;
  }
  // The text the commit replaces is selected, not taken out: the commit's
  // characters replace it as typed ones replace a selection, so a commit
  // the field refuses leaves it.
  if (auto* line = qobject_cast<QLineEdit*>(&widget); line && im->replacementLength() > 0) {
    const int size = int(line->text().size());
    const int start = std::clamp(line->cursorPosition() + im->replacementStart(), 0, size);
    line->setSelection(start, std::min(im->replacementLength(), size - start));
  }
  for (qsizetype i = 0; i < committed.size(); ++i) {
    const qsizetype n = committed[i].isHighSurrogate() && i + 1 < committed.size() &&
                                committed[i + 1].isLowSurrogate()
                            ? 2
                            : 1;
    type(committed.mid(i, n));
    i += n - 1;
  }
  e->accept();
  return true;
}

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
