// WinControl: a QWidget that behaves as a window of the system the grid was
// designed for. It keeps a retained surface, an image that stands for the
// window's pixels, and its own update region:
// - The surface covers the client area cut to what the screen can show
//   (SurfaceRect, in client coordinates): a window larger than the screen
//   keeps no more than a screen's worth of pixels. Drawing keeps client
//   coordinates (the canvases are moved to the surface's origin); what lies
//   outside the surface is neither kept nor painted until a move or resize
//   brings it on, which paints it then.
// - Invalidate/InvalidateRect add to the region; Update runs a pending paint
//   at once; the paint handler draws on the surface, clipped to the box of
//   the region (the update box), and the region is then empty.
// - A window device context (WindowDC) draws straight onto the surface,
//   outside any paint (immediate redraws, inversions, XOR lines).
// - paintEvent only runs a pending paint and copies the surface to the
//   screen; Qt's own update region is used for nothing else.
// - ScrollWindowEx moves the surface's pixels and the pending region and
//   invalidates the strip the move uncovers.
// - With the redraw flag off (SetRedraw(false)) or while PaintDeclined()
//   answers true, a paint does not run and its region is kept; the owner
//   calls RetryPaint when its lock ends. Nothing waits or polls.
// Invalidation and scroll requests can be logged for tests.
#pragma once
#include <QBasicTimer>
#include <QCursor>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "graphics.h"
#include "input.h"
#include "screenbox.h"
#include "scrollbar.h"
#include "types.h"

class QPainter;

namespace brimo {

class Caret;
class PopupMenu;

enum MouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
// Shift state bits
constexpr int ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
              ssDouble = 64;
// Dialog codes: the keys a window takes itself rather than leaving them
// to the form's navigation (Tab moves the focus, arrows, characters as
// accelerators).
constexpr int DLGC_WANTARROWS = 1, DLGC_WANTTAB = 2, DLGC_WANTALLKEYS = 4, DLGC_WANTCHARS = 0x80;
// Screen cursors
constexpr int crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crSizeWE = -9,
              crHSplit = -14, crVSplit = -15, crDrag = -12, crNo = -18;

// Where the pointer is in a drag, as a window over which it moves hears it
// (drag.h).
enum DragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

struct InvalidationRecord {
  Rect R;
  bool Whole = false;  // the whole client area
  bool Erase = false;
};
struct ScrollRecord {
  int Dx = 0, Dy = 0;
  Rect Scroll, Clip;
};

// The frame a window draws around its client area: none, a plain one-pixel
// border, or a sunken two-pixel client edge (the 3-D look).
enum class WindowEdge : uint8_t { None, Border, ClientEdge };
// The frame's width on each side: 0, 1 or 2.
int EdgeWidthOf(WindowEdge e);

class WinControl;
// Offers an accelerator character to every window of a form (the form
// itself first when it is one) until one takes it; true when one did.
// Windows call it for Alt and a character; a form may call it for keys
// that reach it elsewhere.
bool DispatchDialogChar(QWidget* form, const std::string& text);

// Q_OBJECT gives the class its own meta-object, so qobject_cast and
// findChildren<WinControl*> tell our windows from Qt's own widgets (scroll
// bars, labels) instead of taking every QWidget for one.
class WinControl : public QWidget {
  Q_OBJECT

 public:
  explicit WinControl(QWidget* parent = nullptr);
  ~WinControl() override;

  // The client area lies inside the frame and leaves out the scroll bars
  // that are shown. Client coordinates start at its top-left corner.
  int ClientWidth() const;
  int ClientHeight() const;
  Rect ClientRect() const { return Rect{0, 0, ClientWidth(), ClientHeight()}; }
  // The frame's width on each side (0, 1 or 2).
  int EdgeWidth() const;
  Point ClientToScreen(Point client) const;
  Point ScreenToClient(Point screen) const;
  // The window's place in the client area of the window it sits in (its
  // frame left out); SetBounds takes the same coordinates.
  int Left() const;
  int Top() const;
  // The 3-D look (on at first); a change calls CMCtl3DChanged.
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool on);

  // The window's scroll bars (two Qt scroll bars along the edges unless a
  // test set another unit first). Their actions arrive at WMHScroll/WMVScroll.
  ScrollBarUnit& ScrollBars();
  void SetScrollBarUnit(std::unique_ptr<ScrollBarUnit> unit);
  void SetBounds(int left, int top, int w, int h);

  // The window exists from HandleNeeded (or the first show) until DestroyHandle.
  bool HandleAllocated() const { return handle_; }
  void HandleNeeded();
  // Runs once, when the window comes into existence.
  virtual void CreateWnd() {}
  void DestroyHandle() { handle_ = false; }
  // The window style changed: the window is made again, taking the frame
  // EdgeStyle asks for now, and CreateWnd runs again (nothing while the
  // window does not exist yet). Counted for tests.
  void RecreateWnd();
  int RecreateCount() const { return recreateCount_; }
  // The frame the window's style asks for; read when the window is made.
  virtual WindowEdge EdgeStyle() const { return WindowEdge::None; }
  WindowEdge FrameEdge() const { return edge_; }

  void Invalidate();
  void InvalidateRect(const Rect& r, bool erase);
  void ValidateRect(const Rect& r);
  // Runs a pending paint at once (nothing when none is pending or painting
  // is declined; the region is then kept).
  void Update();
  // Moves the pixels of scroll (cut to clip) by dx, dy, moves the pending
  // region inside it along, and invalidates what the move uncovered.
  void ScrollWindowEx(int dx, int dy, const Rect& scroll, const Rect& clip, bool erase);
  // The redraw flag: while off, paints are held back (the region grows).
  void SetRedraw(bool on);
  bool Redraw() const { return redraw_; }
  // A paint declined earlier is tried again (posted, not run here).
  void RetryPaint();

  // The retained surface and its pending region. The image covers
  // SurfaceRect (client coordinates): the whole client area of a window the
  // screen can show whole, so its pixel (x, y) is the client point (x, y).
  const QImage& Surface() const { return surface_; }
  Rect SurfaceRect() const;
  // The client pixel (x, y); clNone outside the surface.
  TColor SurfacePixel(int x, int y) const;
  bool PaintPending() const { return !region_.isEmpty(); }
  Rect UpdateBox() const;
  int PaintCount() const { return paintCount_; }

  // A device context on the window: draws straight onto the surface and
  // has the screen copy refreshed when released. One per scope.
  class WindowDC {
   public:
    explicit WindowDC(WinControl& c);
    ~WindowDC();
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    Canvas& GetCanvas() { return *canvas_; }

   private:
    WinControl& control_;
    std::unique_ptr<Canvas> canvas_;
  };

  void SetInvalidationLogging(bool on) { logging_ = on; }
  bool InvalidationLogging() const { return logging_; }
  const std::vector<InvalidationRecord>& InvalidationLog() const { return invLog_; }
  const std::vector<ScrollRecord>& ScrollLog() const { return scrollLog_; }
  void ClearLogs() {
    invLog_.clear();
    scrollLog_.clear();
  }

  void SetTimer(int id, int ms);
  void KillTimer(int id);
  bool TimerActive(int id) const;

  bool Designing() const { return designing_; }
  void SetDesigning(bool on) { designing_ = on; }
  bool UseRightToLeftAlignment() const { return rightToLeft_; }
  void SetRightToLeft(bool on) { rightToLeft_ = on; }

  // The caret this window draws on its surface (one at most; the caret
  // registers itself). Paints and scrolls take it off the surface first.
  void AttachCaret(Caret* c) { caret_ = c; }
  Caret* AttachedCaret() const { return caret_; }

  int CursorShape() const { return cursor_; }
  void SetCursorShape(int c);
  // A shape of the program's own for a cursor code above 0 (the codes of
  // the screen's shapes are 0 and below).
  static void RegisterCursor(int code, const QCursor& shape);
  void SetMouseCapture(bool on) { capture_ = on; }
  bool MouseCapture() const { return capture_; }
  // The platform took the mouse away from a window that held it: a modal
  // window came up, another window was activated, a pop-up opened, the
  // mouse grab went elsewhere or the window was hidden or disabled. The
  // capture is gone (the release will not come here) and CaptureLost runs.
  void TakeCaptureAway();
  // Called once the capture was taken away; the window ends what the held
  // button was doing.
  virtual void CaptureLost() {}

  // Cursor position in client coordinates; tests may replace the source.
  Point CursorPosClient() const;
  static void SetCursorPosProvider(std::function<Point()> screenPos);

  // Wheel turns not yet handed on (a notch is 120).
  int WheelAccumulator() const { return wheelAccum_; }

  // Handlers a descendant overrides.
  virtual void WMSize() {}
  // The window got or lost the keyboard focus.
  virtual void WMSetFocus() {}
  virtual void WMKillFocus() {}
  // The focus came to this window (or a window on it) from another window
  // of the same form, or left it and the windows on it for another window
  // of the form. Focus moving between the window and the windows on it, to
  // another form or out of the application is neither.
  virtual void DoEnter() {}
  virtual void DoExit() {}
  // Which keys the window takes itself (DLGC_* bits); Tab without
  // DLGC_WANTTAB moves the focus, characters without DLGC_WANTCHARS are
  // not handed to KeyPress, and without DLGC_WANTALLKEYS Escape and Return
  // go to the form first (a dialog's Cancel or default button keeps them).
  virtual int WMGetDlgCode() { return DLGC_WANTARROWS; }
  // Whether the window keeps a dialog key (Escape, Return) the form would
  // otherwise take first, though its dialog code does not ask for all keys.
  virtual bool CMWantSpecialKey(int /*key*/, int /*shift*/) { return false; }
  // The pointer moved over the window: first the screen point it is at,
  // then the cursor to show (by default CursorAt for the client point).
  virtual void WMNCHitTest(Point /*screen*/) {}
  virtual void WMSetCursor(int x, int y);
  // A key went down (virtual key code, shift state) or up; a character
  // was typed (UTF-8).
  virtual void KeyDown(int /*key*/, int /*shift*/) {}
  virtual void KeyUp(int /*key*/, int /*shift*/) {}
  virtual void KeyPress(const std::string& /*text*/) {}
  // The text an input method's commit replaces: `length` UTF-16 units from
  // `from` units after the caret (before it when negative). A window with
  // text of its own selects it, so that the commit typed next replaces it;
  // one without ignores it.
  virtual void SelectForCommit(int /*from*/, int /*length*/) {}
  // A commit with no text that replaces a range deletes it: the text
  // SelectForCommit selected goes, through the checks typing goes through.
  // A window without text of its own ignores it.
  virtual void DeleteForCommit() {}
  // Clipboard commands sent to the window (the program's Edit menu).
  virtual void WMCut() {}
  virtual void WMCopy() {}
  virtual void WMPaste() {}
  // The window's font changed; the font of the window it sits in changed
  // (the window has none of its own).
  virtual void CMFontChanged() {}
  virtual void CMParentFontChanged() {}
  // The 3-D look was switched.
  virtual void CMCtl3DChanged() {}
  // A character typed with Alt, offered to the form's windows as an
  // accelerator; true when the window took it.
  virtual bool CMDialogChar(const std::string& /*text*/) { return false; }
  // A context menu is asked for at a client point; true when shown. When
  // it answers false, the window's PopupMenu (if any) is shown. Here
  // OnContextPopup is asked first; a handler that sets handled answers
  // true, and nothing more comes up.
  virtual bool DoContextPopup(Point client) {
    bool handled = false;
    if (OnContextPopup) OnContextPopup(client, handled);
    return handled;
  }
  std::function<void(Point client, bool& handled)> OnContextPopup;
  // The window's pop-up menu, none at first; the window does not own it.
  PopupMenu* GetPopupMenu() const { return popupMenu_; }
  void SetPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }
  virtual void WMTimer(int /*id*/) {}
  virtual void WMHScroll(ScrollCode, int /*pos*/) {}
  virtual void WMVScroll(ScrollCode, int /*pos*/) {}
  // The paint handler: draws the update box (the canvas's clip rectangle)
  // onto the surface.
  virtual void Paint(Canvas& /*canvas*/) {}
  // Whether a paint must wait (a lock of the owner); the region is kept.
  virtual bool PaintDeclined() const { return false; }
  virtual void MouseDown(MouseButton, int /*shift*/, int /*x*/, int /*y*/) {}
  virtual void MouseMove(int /*shift*/, int /*x*/, int /*y*/) {}
  virtual void MouseUp(MouseButton, int /*shift*/, int /*x*/, int /*y*/) {}
  virtual bool DoMouseWheelDown(int /*shift*/, Point) { return false; }
  virtual bool DoMouseWheelUp(int /*shift*/, Point) { return false; }
  virtual void Click() {}
  virtual void DblClick() {}
  virtual void CancelMode() {}
  // Cursor for a client point; crDefault leaves the choice to the layer.
  virtual int CursorAt(int /*x*/, int /*y*/) { return crDefault; }
  // Drag and drop (drag.h). A drag starts from this window: the window may
  // name another object as what is dragged. What is dragged is over this
  // window at a client point: accept (false when asked) says whether the
  // window would take it. It is dropped here. The drag that started here
  // ended on target (none when nothing took it) at a point of the target.
  virtual void DoStartDrag(QObject*& /*dragged*/) {}
  virtual void DragOver(QObject* /*source*/, int /*x*/, int /*y*/, DragState, bool& /*accept*/) {}
  virtual void DragDrop(QObject* /*source*/, int /*x*/, int /*y*/) {}
  virtual void DoEndDrag(QObject* /*target*/, int /*x*/, int /*y*/) {}

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;
  void moveEvent(QMoveEvent*) override;
  // Moves of the top-level window or of a parent between it and this
  // window bring another part of a large window on the screen.
  bool eventFilter(QObject* watched, QEvent* e) override;
  void timerEvent(QTimerEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  // While another window holds the mouse (SetCapture), the moves and the
  // release this window receives go to that window instead, at its own
  // coordinates; true when passed on.
  bool PassToCaptureHolder(QMouseEvent* e);
  void wheelEvent(QWheelEvent*) override;
  bool event(QEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;
  // Text an input method commits (compose and dead keys, the input of
  // Chinese, Japanese and Korean) is typed text: it goes to KeyPress as a
  // key's text does, when the window asks for characters. The text being
  // composed is not shown. A window that takes text enables input methods
  // (Qt::WA_InputMethodEnabled) and answers their queries.
  // A commit that replaces text around the caret first has the window
  // select that text (SelectForCommit), so the commit typed takes its place;
  // one with no text deletes it (DeleteForCommit).
  void inputMethodEvent(QInputMethodEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void changeEvent(QEvent*) override;
  void contextMenuEvent(QContextMenuEvent*) override;

 private:
  void Record(const InvalidationRecord& r);
  void AddToRegion(const Rect& r);
  // Makes the surface cover the part of the client area the screen can
  // show now (the pixels it had there kept, the rest invalid).
  void EnsureSurface();
  QRect WantedSurfaceBox() const;
  // After a move: the surface follows the part the screen can show, and
  // what it covers anew is painted.
  void FollowScreen();
  // A change of the screens (one added, removed or resized): every window
  // follows.
  static void FollowScreens();
  bool BarShown(ScrollBarKind bar) const;
  // The client area's rectangle in widget coordinates, and a client
  // rectangle moved there.
  QRect ClientBox() const;
  QRect ToWidget(const QRect& client) const;
  int ParentEdge() const;
  void ApplyEdgeStyle();
  void PaintEdge(QPainter& p);
  std::unique_ptr<ScrollBarUnit> scrollBars_;
  // Runs the pending paint when allowed; true when it ran.
  bool RunPaint();
  Caret* caret_ = nullptr;
  PopupMenu* popupMenu_ = nullptr;
  QImage surface_;
  QRect surfaceBox_;  // the client rectangle the surface covers
  ParentMoves watchedParents_;
  QRegion region_;
  bool redraw_ = true;
  bool inPaint_ = false;
  int paintCount_ = 0;
  bool handle_ = false;
  bool designing_ = false;
  bool rightToLeft_ = false;
  bool capture_ = false;
  bool logging_ = false;
  bool inSetBounds_ = false;
  int recreateCount_ = 0;
  WindowEdge edge_ = WindowEdge::None;
  bool ctl3D_ = true;
  int cursor_ = crDefault;
  DoubleClickTracker clicks_;
  int wheelAccum_ = 0;
  std::vector<InvalidationRecord> invLog_;
  std::vector<ScrollRecord> scrollLog_;
  std::map<int, QBasicTimer> timers_;  // our id -> Qt timer
};

}  // namespace brimo
