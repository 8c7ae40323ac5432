// The base of the grid's in-place editor windows: a child window the grid
// places over its current cell. It holds no value; it gives its descendants
// their own double-click detection (on an injectable clock), the keys it
// keeps from a surrounding dialog, focus bookkeeping toward the form (the
// form believes the grid has the focus), double-buffered painting through
// the editor memory canvas, the text layout attributes, the two gates that
// ask the grid before any change (CanModify, CanStartEdit) and the event
// fields through which the grid hears what happens. The grid reaches it
// only through an editor adapter, which also fills the event fields.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "TSGrid_model_types.h"
#include "control.h"

class TtsBaseGrid;
class TtsGridControl;

using brimo::MouseButton;

// Dialog codes: which keys the window keeps from a surrounding dialog.
constexpr int dlgcWantArrows = 1, dlgcWantTab = 2, dlgcWantAllKeys = 4, dlgcWantChars = 0x80;

// The editor's own events (the grid binds its editor handlers to them).
using TtsNavigateEvent = std::function<void(TtsGridControl*, uint16_t& key, int shift)>;
using TtsCharEvent = std::function<void(TtsGridControl*, char& key)>;
using TtsStartEditEvent = std::function<void(TtsGridControl*, bool& cancel)>;
using TtsReadOnlyQueryEvent = std::function<void(TtsGridControl*, bool byUser, bool& readOnly)>;
using TtsChangeEvent = std::function<void(TtsGridControl*, bool valueChanged)>;
using TtsModifiedEvent =
    std::function<void(TtsGridControl*, bool changed, bool byUser, bool typed)>;
using TtsEscapeEvent = std::function<void(TtsGridControl*, bool byUser, bool& cancel)>;
using TtsNotifyEvent = std::function<void(TtsGridControl*)>;
using TtsWantKeyEvent = std::function<void(TtsGridControl*, uint16_t key, bool& want)>;
using TtsInvalidMaskEditEvent =
    std::function<void(TtsGridControl*, const std::string& text, bool& accept)>;
using TtsTextResizedEvent = std::function<void(TtsGridControl*, bool byUser)>;
// The window's platform events.
using TtsKeyEvent = std::function<void(TtsGridControl*, uint16_t& key, int shift)>;
using TtsKeyPressEvent = std::function<void(TtsGridControl*, char& key)>;
using TtsMouseEvent = std::function<void(TtsGridControl*, MouseButton, int shift, int x, int y)>;
using TtsMouseMoveEvent = std::function<void(TtsGridControl*, int shift, int x, int y)>;
// Drag and drop over the window (the platform's drag, drag.h): a drag
// started from it (the handler may name what is dragged), what is dragged
// over it (accept says whether the window would take it), dropped on it,
// and where a drag started from it ended. Points in the window's client
// coordinates.
using TtsStartDragEvent = std::function<void(TtsGridControl*, QObject*& dragged)>;
using TtsDragOverEvent = std::function<void(TtsGridControl*, QObject* source, int x, int y,
                                            brimo::DragState state, bool& accept)>;
using TtsDragDropEvent = std::function<void(TtsGridControl*, QObject* source, int x, int y)>;
using TtsEndDragEvent = std::function<void(TtsGridControl*, QObject* target, int x, int y)>;

class TtsGridControl : public brimo::WinControl {
 public:
  explicit TtsGridControl(QWidget* owner = nullptr);
  ~TtsGridControl() override;

  TtsBaseGrid* Grid = nullptr;
  uint32_t LastClickTime = 0;  // 0: no click to pair with
  int LastClickX = 0, LastClickY = 0;
  bool DoubleClickPending = false;
  TtsHorzAlignment HorzAlignment = htaLeft;
  TtsVertAlignment VertAlignment = vtaDefault;
  TtsWordWrap WordWrap = wwOn;
  int TextOffset = 0;
  bool ClickArmed = false;
  bool MouseDownSeen = false;
  bool Editable = true;
  bool TrackDoubleClicks = true;
  bool WantTabs = true;
  bool AlwaysShowFocus = false;
  bool PaintImageAllocated = false;
  bool Selectable = true;
  TColor Color = clWindow;
  brimo::Font WindowFont;

  TtsNavigateEvent OnNavigate, OnNavigateKeyUp;
  TtsCharEvent OnChar;
  TtsStartEditEvent OnStartEdit;
  TtsReadOnlyQueryEvent OnReadOnlyQuery;
  TtsChangeEvent OnChange;
  TtsModifiedEvent OnModified;
  TtsEscapeEvent OnEscape;
  TtsNotifyEvent OnKillFocus;
  TtsWantKeyEvent OnWantKey;
  TtsInvalidMaskEditEvent OnInvalidMaskEdit;
  TtsTextResizedEvent OnTextResized;
  TtsNotifyEvent OnEnter, OnExit, OnClick, OnDblClick;
  TtsKeyEvent OnKeyDown, OnKeyUp;
  TtsKeyPressEvent OnKeyPress;
  TtsMouseEvent OnMouseDown, OnMouseUp;
  TtsMouseMoveEvent OnMouseMove;
  TtsStartDragEvent OnStartDrag;
  TtsDragOverEvent OnDragOver;
  TtsDragDropEvent OnDragDrop;
  TtsEndDragEvent OnEndDrag;

  virtual void SetHorzAlignment(TtsHorzAlignment v) { HorzAlignment = v; }
  virtual void SetVertAlignment(TtsVertAlignment v) { VertAlignment = v; }
  virtual void SetWordWrap(TtsWordWrap v) { WordWrap = v; }
  virtual bool CanModify(bool byUser);
  virtual bool CanStartEdit(bool fromKeyboard);
  virtual bool IsEditChar(char) const { return false; }
  bool WantsKey(uint16_t key);
  // Focuses the window unless it has the focus already.
  void SetFocus();
  bool Focused() const { return hasFocus(); }
  void Show();
  void Hide();
  bool Destroying() const { return destroying_; }

  // The messages, callable directly (tests, the grid): key state is a
  // shift state whose ssLeft bit is the left-button flag.
  void WMLButtonDown(int keyState, int x, int y);
  void WMLButtonDblClk(int keyState, int x, int y);
  virtual void WMLButtonUp(int keyState, int x, int y);
  void WMMove();
  // The dialog code while `key` (0: none) is down with `shift`; without
  // arguments, for the keys held now.
  int WMGetDlgCode(uint16_t key, int shift);
  int WMGetDlgCode() override;
  // Focus gained (when the form's rule lets the grid be its focused
  // control) and lost, as the window system reports them.
  void WMSetFocus() final;
  void WMKillFocus() override;
  // The window's key handlers, as the platform calls them: key-down and
  // key-up go to the editor's own handling; typed text follows as posted
  // character events, one per byte.
  void KeyDown(int key, int shift) override { WMKeyDown(static_cast<uint16_t>(key), shift); }
  void KeyUp(int key, int shift) override { WMKeyUp(static_cast<uint16_t>(key), shift); }
  void KeyPress(const std::string& text) override;
  // A character event: one byte of typed text.
  void WMChar(char byte);
  // Key-down and key-up with a virtual key; the window's key handling.
  void WMKeyDown(uint16_t key, int shift);
  void WMKeyUp(uint16_t key, int shift);

  // Whether the parent form lets the grid be its focused control; without
  // it the editor takes no focus. A program with forms installs its rule.
  static void SetFormFocusRule(std::function<bool(TtsGridControl*)> rule);

  // What a descendant paints (on the editor memory canvas).
  virtual void PaintControl(brimo::Canvas&) {}
  void Paint(brimo::Canvas& dc) override;
  void MouseUp(MouseButton b, int shift, int x, int y) override;
  void MouseDown(MouseButton b, int shift, int x, int y) override;
  void MouseMove(int shift, int x, int y) override;
  void Click() override;
  void DblClick() override;
  void DoStartDrag(QObject*& dragged) override;
  void DragOver(QObject* source, int x, int y, brimo::DragState state, bool& accept) override;
  void DragDrop(QObject* source, int x, int y) override;
  void DoEndDrag(QObject* target, int x, int y) override;

 protected:
  // What the window does with a focus it may take.
  virtual void FocusGained() {}
  virtual void DoKeyDown(uint16_t& key, int shift);
  virtual void DoKeyUp(uint16_t& key, int shift);
  virtual void DoKeyPress(char& key);
  // The platform's own button-down step (fires OnMouseDown through MouseDown).
  void DefaultLButtonDown(int keyState, int x, int y, bool isDouble);

  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

  bool destroying_ = false;
};
