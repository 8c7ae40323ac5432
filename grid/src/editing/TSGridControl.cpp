#include "TSGridControl.h"
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include "TSGrid_draw.h"
#include "TSScopeExit.h"
#include "input.h"

using namespace brimo;

namespace {
// Set after a left button-down whose message lacked the left-button flag;
// shared by every editor window: the next button-down is then not paired
// into a double click.
bool g_noDoubleClickNext = false;

std::function<bool(TtsGridControl*)>& FormFocusRule() {
  static std::function<bool(TtsGridControl*)> rule;
  return rule;
}

MouseButton ButtonOf(Qt::MouseButton b) {
  return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}
}  // namespace

TtsGridControl::TtsGridControl(QWidget* owner) : WinControl(owner) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::ClickFocus);
  setToolTipDuration(0);
}

TtsGridControl::~TtsGridControl() {
  destroying_ = true;
  if (PaintImageAllocated) {
    TtsMemoryCanvas& mc = gridunit::EditorCanvas();
    mc.Lock(this);
    ScopeExit unlock([&] { mc.Unlock(); });
    mc.Release();
    PaintImageAllocated = false;
  }
  if (GetCapture() == this) ReleaseCapture();
}

void TtsGridControl::SetFormFocusRule(std::function<bool(TtsGridControl*)> rule) {
  FormFocusRule() = std::move(rule);
}

// ----- gates

bool TtsGridControl::CanModify(bool byUser) {
  bool readOnly = false;
  if (OnReadOnlyQuery) OnReadOnlyQuery(this, byUser, readOnly);
  return !readOnly;
}

bool TtsGridControl::CanStartEdit(bool fromKeyboard) {
  if (fromKeyboard && !Editable) return false;
  bool cancel = false;
  if (OnStartEdit) OnStartEdit(this, cancel);
  if (cancel) return false;
  return CanModify(true);
}

bool TtsGridControl::WantsKey(uint16_t key) {
  bool want = false;
  if (OnWantKey) OnWantKey(this, key, want);
  return want;
}

void TtsGridControl::SetFocus() {
  if (!hasFocus()) setFocus(Qt::OtherFocusReason);
}

void TtsGridControl::Show() {
  HandleNeeded();
  if (isHidden()) setVisible(true);
}

void TtsGridControl::Hide() {
  if (!isHidden()) setVisible(false);
}

// ----- mouse

void TtsGridControl::WMLButtonDown(int keyState, int x, int y) {
  DoubleClickPending = (Editable || Selectable) && TrackDoubleClicks && (keyState & ssLeft);
  MouseDownSeen = true;
  uint32_t now = GetTickCount();
  // LastClickTime 0 means no earlier click: nothing to pair with
  if (DoubleClickPending && !g_noDoubleClickNext && LastClickTime != 0 && now >= LastClickTime &&
      now - LastClickTime <= static_cast<uint32_t>(DoubleClickTime()) && x == LastClickX &&
      y == LastClickY) {
    WMLButtonDblClk(keyState, x, y);
    LastClickTime = 0;
    return;
  }
  g_noDoubleClickNext = !(keyState & ssLeft);
  LastClickTime = now;
  LastClickX = static_cast<int16_t>(x);
  LastClickY = static_cast<int16_t>(y);
  DefaultLButtonDown(keyState, x, y, false);
}

void TtsGridControl::WMLButtonDblClk(int keyState, int x, int y) {
  LastClickTime = 0;
  if (DoubleClickPending) {
    DoubleClickPending = false;
    DblClick();
    DefaultLButtonDown(keyState, x, y, true);
  } else {
    WMLButtonDown(keyState, x, y);
  }
}

void TtsGridControl::DefaultLButtonDown(int keyState, int x, int y, bool isDouble) {
  brimo::SetCapture(this);
  MouseDown(mbLeft, (keyState & ~ssDouble) | (isDouble ? ssDouble : 0), x, y);
}

void TtsGridControl::WMLButtonUp(int keyState, int x, int y) {
  ClickArmed = MouseDownSeen || Focused();
  if (GetCapture() == this) ReleaseCapture();
  MouseUp(mbLeft, keyState, x, y);
}

void TtsGridControl::WMMove() { LastClickTime = 0; }

void TtsGridControl::MouseDown(MouseButton b, int shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, b, shift, x, y);
}

void TtsGridControl::MouseMove(int shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TtsGridControl::MouseUp(MouseButton b, int shift, int x, int y) {
  // the click comes before OnMouseUp, also for a release outside the window
  if (ClickArmed) Click();
  ClickArmed = MouseDownSeen = false;
  if (OnMouseUp) OnMouseUp(this, b, shift, x, y);
}

void TtsGridControl::Click() {
  if (OnClick) OnClick(this);
}

void TtsGridControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TtsGridControl::DoStartDrag(QObject*& dragged) {
  if (OnStartDrag) OnStartDrag(this, dragged);
}

void TtsGridControl::DragOver(QObject* source, int x, int y, brimo::DragState state, bool& accept) {
  if (OnDragOver) OnDragOver(this, source, x, y, state, accept);
}

void TtsGridControl::DragDrop(QObject* source, int x, int y) {
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TtsGridControl::DoEndDrag(QObject* target, int x, int y) {
  if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TtsGridControl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return WinControl::mousePressEvent(e);
  QPoint p = e->position().toPoint();
  WMLButtonDown(ShiftStateFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TtsGridControl::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return WinControl::mouseDoubleClickEvent(e);
  QPoint p = e->position().toPoint();
  WMLButtonDblClk(ShiftStateFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TtsGridControl::mouseReleaseEvent(QMouseEvent* e) {
  // the grid may have taken the mouse from a press here (a drop-down
  // list's button press): the release is its
  if (PassToCaptureHolder(e)) return;
  QPoint p = e->position().toPoint();
  int shift = ShiftStateFromQt(e->modifiers(), e->buttons());
  if (e->button() == Qt::LeftButton)
    WMLButtonUp(shift, p.x(), p.y());
  else
    MouseUp(ButtonOf(e->button()), shift, p.x(), p.y());
}

void TtsGridControl::moveEvent(QMoveEvent* e) {
  WMMove();
  WinControl::moveEvent(e);
}

// ----- keys and focus

int TtsGridControl::WMGetDlgCode(uint16_t key, int shift) {
  int code = dlgcWantArrows | dlgcWantChars;
  if (WantTabs && !(shift & ssCtrl)) code |= dlgcWantTab;
  if (WantsKey(VK_ESCAPE) && key == VK_ESCAPE) code |= dlgcWantAllKeys;
  if (key == VK_RETURN) code |= dlgcWantAllKeys;
  return code;
}

int TtsGridControl::WMGetDlgCode() { return WMGetDlgCode(VK_NONE, KeyboardShiftState()); }

void TtsGridControl::WMKeyDown(uint16_t key, int shift) { DoKeyDown(key, shift); }
void TtsGridControl::WMKeyUp(uint16_t key, int shift) { DoKeyUp(key, shift); }

void TtsGridControl::WMChar(char byte) { DoKeyPress(byte); }

void TtsGridControl::KeyPress(const std::string& text) { PostText(this, text); }

void TtsGridControl::DoKeyDown(uint16_t& key, int shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TtsGridControl::DoKeyUp(uint16_t& key, int shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TtsGridControl::DoKeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

bool TtsGridControl::event(QEvent* e) {
  if (e->type() == CharEvent::Kind()) {
    WMChar(static_cast<char>(static_cast<CharEvent*>(e)->Byte));
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      int shift = ShiftStateFromQt(k->modifiers(), Qt::NoButton);
      if (WMGetDlgCode(VK_TAB, shift) & dlgcWantTab) {
        keyPressEvent(k);
        return true;
      }
    }
  }
  return WinControl::event(e);
}

void TtsGridControl::keyPressEvent(QKeyEvent* e) {
  if (IsMetaChord(e->modifiers())) {
    e->ignore();
    return;
  }
  uint16_t vk = VirtualKeyFromQt(e->key());
  int shift = ShiftStateFromQt(e->modifiers(), QApplication::mouseButtons());
  // Inside a dialog, Esc and Enter the window does not ask for go to it.
  if ((vk == VK_ESCAPE || vk == VK_RETURN) && qobject_cast<QDialog*>(window()) &&
      !(WMGetDlgCode(vk, shift) & dlgcWantAllKeys)) {
    e->ignore();
    return;
  }
  if (vk != VK_NONE) WMKeyDown(vk, shift);
  // the keyboard translation: the typed text follows as character events;
  // a key with Ctrl or Alt held is a command or nothing, whatever text the
  // keyboard gives it (AltGr types)
  if (!ModifiersType(e->modifiers())) return;
  std::string text = e->text().toStdString();
  if (!text.empty()) PostText(this, text);
}

void TtsGridControl::keyReleaseEvent(QKeyEvent* e) {
  uint16_t vk = VirtualKeyFromQt(e->key());
  if (vk != VK_NONE && !e->isAutoRepeat())
    WMKeyUp(vk, ShiftStateFromQt(e->modifiers(), QApplication::mouseButtons()));
}

void TtsGridControl::WMSetFocus() {
  // the form must take the grid as its focused control; if it refuses, the
  // window does no focus handling at all
  if (FormFocusRule() && !FormFocusRule()(this)) return;
  FocusGained();
}

void TtsGridControl::WMKillFocus() {
  if (!destroying_ && OnKillFocus) OnKillFocus(this);
}

// ----- painting

void TtsGridControl::Paint(Canvas& dc) {
  TtsMemoryCanvas& mc = gridunit::EditorCanvas();
  mc.Lock(this);
  ScopeExit unlock([&] { mc.Unlock(); });
  // as large as the part of the window its surface keeps, in the window's
  // coordinates
  const Rect kept = SurfaceRect();
  if (!PaintImageAllocated) {
    mc.Acquire(kept.Width(), kept.Height());
    PaintImageAllocated = true;
  } else {
    mc.Grow(kept.Width(), kept.Height());
  }
  Rect box = dc.ClipRect() ? *dc.ClipRect() : Rect{0, 0, width(), height()};
  mc.SetClipRect(box);
  mc.SetOrigin(Point{kept.Left, kept.Top});
  Canvas* c = mc.GetCanvas();
  if (!c) return;
  PaintControl(*c);
  dc.CopyRect(box, *mc.Image(), mc.ImageRect(box));
}
