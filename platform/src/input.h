// The input unit: virtual key codes and shift states from Qt's keys,
// modifiers and buttons, the keyboard's shift state now, a millisecond tick
// count, the double-click time, and the input posted to a window that it
// has not received yet. Tests may stop the tick count at a value of their
// choosing and set the keyboard's shift state.
#pragma once
#include <QEvent>
#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <string>

class QEvent;
class QObject;
class QWidget;

namespace brimo {

class WinControl;

// Virtual key codes the grid and the program read.
enum VirtualKey : uint16_t {
  VK_NONE = 0,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_F1 = 0x70,  // F1..F24 follow one by one
  VK_F2 = VK_F1 + 1,
  VK_F4 = VK_F1 + 3,
  VK_F24 = 0x87
};

// Virtual key of a Qt key ('0'..'9' and 'A'..'Z' are their own codes);
// VK_NONE for keys without one.
uint16_t VirtualKeyFromQt(int qtKey);
// Hands the target a key press now, without modifiers (as a sent key-down
// message would).
void SendKeyDown(QObject* target, uint16_t vk);
// Shift state (ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle bits).
int ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// Whether a key with these modifiers types its text: not with Ctrl, Alt or
// Meta (the Super key) held (a command, or nothing), but with AltGr, which
// composes characters (reported as the group switch, or as Ctrl and Alt
// together) unless Meta is held as well.
bool ModifiersType(Qt::KeyboardModifiers modifiers);
// A key pressed with Meta (the Super key) held: a chord of the desktop's,
// which the controls leave alone (no key-down, no text).
bool IsMetaChord(Qt::KeyboardModifiers modifiers);
// Text an input method commits to a widget that takes typed text only
// through a path of its own (a field that filters what it takes): for an
// input method event with a commit, the pre-edit alone goes on to the
// widget's own handling (sent as an event without the commit); the text the
// commit replaces is selected in a line edit (so `type` replaces it only
// with what it takes); then every character of the commit, a surrogate pair
// as one, goes to `type`, in order; true then. A commit with no text that
// deletes a range is refused (a beep; the pre-edit still goes on): true.
// False for any other event, which the widget handles as usual. A caller
// that reads the commit whole joins the characters again.
bool TypeInputMethodCommit(QWidget& widget, QEvent* e,
                           const std::function<void(const QString& character)>& type);
// Milliseconds since an arbitrary start; never goes back.
uint32_t GetTickCount();
// Replaces the tick count (an empty function restores the clock).
void SetTickSource(std::function<uint32_t()> source);
// Longest time between the presses of a double click, in milliseconds.
int DoubleClickTime();
// The keys held now (ssShift, ssAlt, ssCtrl bits), read from the window
// system unless a test set a source (an empty function restores it).
int KeyboardShiftState();
void SetKeyboardShiftStateSource(std::function<int()> source);

// Input waiting for a window. Qt has no way to look into a window's message
// queue. Input from the window system reaches the window as soon as the
// event loop runs, and nothing of ours holds the loop, so the only input
// that can wait for a window while our code runs is input posted inside the
// program. PostInput posts an event (taking it over) and keeps it on the
// window's waiting list until the window receives it (an event filter on the
// window removes it) or the window goes away. InputWaiting answers from that
// list; nothing is taken out of the queue.
enum WaitingInputKind : uint8_t {
  wiMouse,      // a mouse press, release, double click, move or wheel turn
  wiEscapeDown  // a key press of Escape
};
void PostInput(QObject* window, QEvent* event);
bool InputWaiting(const QObject* window, WaitingInputKind kind);

// ---- character events
// A character event carries one byte of the typed text, as the keyboard
// translation of the window system would send it; a character of several
// UTF-8 bytes arrives as that many events, in order. Events are posted:
// they arrive after the work in progress, in the order they were posted.
class CharEvent : public QEvent {
 public:
  explicit CharEvent(uint8_t byte) : QEvent(Kind()), Byte(byte) {}
  static QEvent::Type Kind();
  uint8_t Byte;
};
void PostChar(QObject* target, uint8_t byte);
// Posts every byte of UTF-8 text.
void PostText(QObject* target, const std::string& utf8);

// ---- mouse capture
// One window of the program holds the mouse capture at a time. Handing it
// to another window takes it from the one that held it (whose own flag is
// cleared); releasing it clears the holder's flag.
void SetCapture(WinControl* w);
void ReleaseCapture();
WinControl* GetCapture();
// A window that goes away must drop the capture it may hold.
void ForgetCapture(WinControl* w);

// Tells a window's presses apart: a press is the second of a double click
// when it comes with the same button within DoubleClickTime() of the one
// before (by GetTickCount) and at most kDoubleClickSlop pixels from it
// either way. The press after a double click starts over.
class DoubleClickTracker {
 public:
  static constexpr int kDoubleClickSlop = 4;
  bool Press(int button, int x, int y);

 private:
  bool armed_ = false;
  int button_ = 0, x_ = 0, y_ = 0;
  uint32_t tick_ = 0;
};

}  // namespace brimo
