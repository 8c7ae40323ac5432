#include "control.h"
#include "caret.h"
#include "input.h"
#include "popupmenu.h"
#include "screenbox.h"
#include "scrollbar.h"
#include "system.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QPointer>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>

namespace brimo {

static std::function<Point()>& CursorProvider() {
  static std::function<Point()> f;
  return f;
}
void WinControl::SetCursorPosProvider(std::function<Point()> p) { CursorProvider() = std::move(p); }

// ----- entering and leaving windows -----

// The windows the focus is in, outermost first, across all forms: a form
// keeps its windows entered while another form (or no window) has the
// focus, as its focused control stays the same meanwhile.
static std::vector<QPointer<WinControl>>& EnteredWindows() {
  static std::vector<QPointer<WinControl>> windows;
  return windows;
}

static bool IsEntered(const WinControl* w) {
  for (const QPointer<WinControl>& e : EnteredWindows())
    if (e == w) return true;
  return false;
}

static void Forget(const WinControl* w) {
  auto& all = EnteredWindows();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [w](const QPointer<WinControl>& e) { return e.isNull() || e == w; }),
            all.end());
}

// The focus went to now: the entered windows of its form that do not hold
// it are left (innermost first), then the windows holding it are entered
// (outermost first). A handler that moves the focus itself (a window that
// takes it back on leaving) ends the round; the move it made runs its own.
static void FocusMoved(QWidget* now) {
  // a change a handler's own focus move has overtaken is not looked at
  if (!now || now != QApplication::focusWidget()) return;
  QWidget* form = now->window();
  Forget(nullptr);
  std::vector<QPointer<WinControl>> leaving;
  for (const QPointer<WinControl>& e : EnteredWindows())
    if (e->window() == form && e != now && !e->isAncestorOf(now)) leaving.push_back(e);
  for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
    if (it->isNull()) continue;
    WinControl* w = *it;
    w->DoExit();
    if (QApplication::focusWidget() != now) {
      // the focus stayed with (or went back to) this window
      if (!w->isAncestorOf(QApplication::focusWidget()) && w != QApplication::focusWidget())
        Forget(w);
      return;
    }
    Forget(w);
  }
  std::vector<WinControl*> entering;
  for (QWidget* p = now; p; p = p->isWindow() ? nullptr : p->parentWidget())
    if (auto* w = dynamic_cast<WinControl*>(p); w && !IsEntered(w)) entering.push_back(w);
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
    EnteredWindows().push_back(*it);
    QPointer<WinControl> alive(*it);
    (*it)->DoEnter();
    if (QApplication::focusWidget() != now) return;
    if (alive.isNull()) return;
  }
}

WinControl::WinControl(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // a window takes the focus by click and by Tab
  setFocusPolicy(Qt::StrongFocus);
  static const bool watching = [] {
    QObject::connect(qApp, &QApplication::focusChanged,
                     [](QWidget*, QWidget* now) { FocusMoved(now); });
    FollowScreenChanges(*qApp, &WinControl::FollowScreens);
    return true;
  }();
  (void)watching;
}
WinControl::~WinControl() {
  ForgetCapture(this);
  Forget(this);
}

// The frame's width of each edge style.
int EdgeWidthOf(WindowEdge e) {
  switch (e) {
    case WindowEdge::Border:
      return 1;
    case WindowEdge::ClientEdge:
      return 2;
    default:
      return 0;
  }
}

int WinControl::EdgeWidth() const { return EdgeWidthOf(edge_); }

int WinControl::ParentEdge() const {
  auto* owner = dynamic_cast<const WinControl*>(parentWidget());
  return owner ? owner->EdgeWidth() : 0;
}

int WinControl::Left() const { return x() - ParentEdge(); }
int WinControl::Top() const { return y() - ParentEdge(); }

QRect WinControl::ClientBox() const {
  const int e = EdgeWidth();
  return QRect(e, e, std::max(0, width() - 2 * e), std::max(0, height() - 2 * e));
}

QRect WinControl::ToWidget(const QRect& client) const {
  return client.translated(EdgeWidth(), EdgeWidth());
}

Point WinControl::ClientToScreen(Point client) const {
  QPoint g = mapToGlobal(QPoint(client.X + EdgeWidth(), client.Y + EdgeWidth()));
  return Point{g.x(), g.y()};
}

Point WinControl::ScreenToClient(Point screen) const {
  QPoint q = mapFromGlobal(QPoint(screen.X, screen.Y));
  return Point{q.x() - EdgeWidth(), q.y() - EdgeWidth()};
}

void WinControl::SetCtl3D(bool on) {
  if (on == ctl3D_) return;
  ctl3D_ = on;
  CMCtl3DChanged();
}

void WinControl::ApplyEdgeStyle() {
  const WindowEdge wanted = EdgeStyle();
  if (wanted == edge_) return;
  edge_ = wanted;
  if (auto* q = dynamic_cast<QtScrollBarUnit*>(scrollBars_.get())) q->Layout();
  // the client area changed size: all of it is painted again
  surface_ = QImage();
  EnsureSurface();
  region_ = QRegion(surfaceBox_);
  update();
  WMSize();
}

void WinControl::RecreateWnd() {
  ++recreateCount_;
  if (!handle_) return;
  ApplyEdgeStyle();
  CreateWnd();
}

void WinControl::SetBounds(int left, int top, int w, int h) {
  bool resized = w != width() || h != height();
  inSetBounds_ = true;
  const int e = ParentEdge();
  setGeometry(left + e, top + e, std::max(0, w), std::max(0, h));
  inSetBounds_ = false;
  // A hidden widget gets its resize event only when shown; the handler
  // runs now so that the control's geometry is current at once.
  if (resized && !isVisible()) WMSize();
}

void WinControl::HandleNeeded() {
  if (handle_) return;
  handle_ = true;
  edge_ = EdgeStyle();
  if (edge_ != WindowEdge::None) {
    if (auto* q = dynamic_cast<QtScrollBarUnit*>(scrollBars_.get())) q->Layout();
    surface_ = QImage();
  }
  EnsureSurface();
  // a new window is wholly invalid
  region_ = QRegion(surfaceBox_);
  CreateWnd();
}

void WinControl::Record(const InvalidationRecord& r) {
  if (logging_) invLog_.push_back(r);
}

static QRect QR(const Rect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

QRect WinControl::WantedSurfaceBox() const {
  return ScreenBoundBox(*this, ClientBox(), surfaceBox_);
}

void WinControl::EnsureSurface() {
  const QRect want = WantedSurfaceBox();
  if (!surface_.isNull() && want == surfaceBox_) return;
  QImage moved(want.size(), QImage::Format_RGB32);
  moved.fill(Qt::white);
  QRegion exposed(want);
  const QRect kept = want & surfaceBox_;
  if (!surface_.isNull() && !moved.isNull() && !kept.isEmpty()) {
    QPainter p(&moved);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(kept.topLeft() - want.topLeft(), surface_, kept.translated(-surfaceBox_.topLeft()));
    exposed -= QRegion(kept);
  }
  surface_ = std::move(moved);
  surfaceBox_ = want;
  // what the surface covers for the first time needs a paint; what it no
  // longer covers is not painted until it comes back
  if (handle_) region_ += exposed;
  region_ &= QRegion(want);
}

Rect WinControl::SurfaceRect() const {
  return Rect{surfaceBox_.left(), surfaceBox_.top(), surfaceBox_.left() + surfaceBox_.width(),
              surfaceBox_.top() + surfaceBox_.height()};
}

void WinControl::AddToRegion(const Rect& r) {
  QRect q = QR(r) & surfaceBox_;
  if (q.isEmpty()) return;
  region_ += q;
  if (redraw_) update(ToWidget(q));
}

void WinControl::Invalidate() {
  if (!handle_) return;
  Record(InvalidationRecord{ClientRect(), true, true});
  AddToRegion(ClientRect());
}

void WinControl::InvalidateRect(const Rect& r, bool erase) {
  if (!handle_ || r.IsEmpty()) return;
  Record(InvalidationRecord{r, false, erase});
  AddToRegion(r);
}

void WinControl::ValidateRect(const Rect& r) {
  if (!r.IsEmpty()) region_ -= QR(r);
}

Rect WinControl::UpdateBox() const {
  QRect b = region_.boundingRect() & surfaceBox_;
  if (b.isEmpty()) return Rect{};
  return Rect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}

TColor WinControl::SurfacePixel(int x, int y) const {
  if (surface_.isNull() || !surfaceBox_.contains(x, y)) return clNone;
  return Color::FromQColor(surface_.pixelColor(x - surfaceBox_.left(), y - surfaceBox_.top()));
}

namespace {
// Takes a window's caret off its surface for one paint or scroll.
struct CaretOffSurface {
  Caret* caret;
  explicit CaretOffSurface(Caret* c) : caret(c) {
    if (caret) caret->BeginSurfaceChange();
  }
  ~CaretOffSurface() {
    if (caret) caret->EndSurfaceChange();
  }
  CaretOffSurface(const CaretOffSurface&) = delete;
  CaretOffSurface& operator=(const CaretOffSurface&) = delete;
};
}  // namespace

bool WinControl::RunPaint() {
  if (!handle_ || inPaint_) return false;
  EnsureSurface();
  if (region_.isEmpty() || !redraw_ || PaintDeclined()) return false;
  Rect box = UpdateBox();
  // like BeginPaint: the region is validated before the handler runs, so
  // what the handler invalidates is painted by the next paint
  region_ = QRegion();
  if (box.IsEmpty()) return false;
  struct InPaint {
    bool& flag;
    explicit InPaint(bool& f) : flag(f) { flag = true; }
    ~InPaint() { flag = false; }
  } inPaint(inPaint_);
  CaretOffSurface caretOff(caret_);
  Canvas canvas(&surface_);
  canvas.SetOrigin(Point{surfaceBox_.left(), surfaceBox_.top()});
  canvas.SetClipRect(box);
  ++paintCount_;
  Paint(canvas);
  update(ToWidget(QR(box)));
  return true;
}

// A paint's own follow-up work (a scroll bar that went and left its strip
// to the client area) may invalidate more: that is painted as well, so the
// window is up to date when Update returns. A few passes at most, should a
// paint keep invalidating.
void WinControl::Update() {
  for (int pass = 0; pass < 3 && RunPaint() && !region_.isEmpty(); ++pass) {}
}

void WinControl::SetRedraw(bool on) {
  redraw_ = on;
  if (on) RetryPaint();
}

void WinControl::RetryPaint() {
  // the paint is posted: Qt delivers it after the caller's work is done
  if (handle_ && !region_.isEmpty()) update(ToWidget(region_.boundingRect()));
}

// Moves the pixels that land on `dest` by (dx, dy) within the image, in
// place: rows are walked away from the direction of the move so that every
// source row is read before it is overwritten.
static void MovePixels(QImage& image, const QRect& dest, int dx, int dy) {
  const int bytesPerPixel = image.depth() / 8;
  const qsizetype stride = image.bytesPerLine();
  const size_t rowBytes = size_t(dest.width()) * bytesPerPixel;
  uchar* bits = image.bits();
  auto move = [&](int y) {
    uchar* to = bits + y * stride + qsizetype(dest.left()) * bytesPerPixel;
    const uchar* from = to - dy * stride - qsizetype(dx) * bytesPerPixel;
    std::memmove(to, from, rowBytes);
  };
  if (dy > 0)
    for (int y = dest.bottom(); y >= dest.top(); --y) move(y);
  else
    for (int y = dest.top(); y <= dest.bottom(); ++y) move(y);
}

void WinControl::ScrollWindowEx(int dx, int dy, const Rect& scroll, const Rect& clip, bool erase) {
  if (!handle_) return;
  if (logging_) scrollLog_.push_back(ScrollRecord{dx, dy, scroll, clip});
  EnsureSurface();
  // The moved area is the scroll rectangle cut to the clip rectangle,
  // the client area and the surface; pixels leaving it are dropped, and
  // what comes in from outside the surface is invalid.
  QRect area = QR(IntersectRect(scroll, clip)) & surfaceBox_;
  if (area.isEmpty()) return;
  CaretOffSurface caretOff(caret_);
  QRect dest = area.translated(dx, dy) & area;
  if (!dest.isEmpty()) MovePixels(surface_, dest.translated(-surfaceBox_.topLeft()), dx, dy);
  QRegion inside = region_ & area;
  region_ -= inside;
  region_ += inside.translated(dx, dy) & area;
  QRegion uncovered = QRegion(area) - QRegion(dest);
  for (const QRect& q : uncovered) {
    Rect r{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    Record(InvalidationRecord{r, false, erase});
  }
  region_ += uncovered;
  // The screen's copy moves the same way (what Qt still has to bring over
  // moves along), so only the uncovered strip is copied again after the
  // paint. Where Qt cannot move the screen's pixels it repaints the area,
  // which copies it from the surface.
  if (redraw_) QWidget::scroll(dx, dy, ToWidget(area));
}

WinControl::WindowDC::WindowDC(WinControl& c) : control_(c) {
  control_.EnsureSurface();
  canvas_ = std::make_unique<Canvas>(&control_.surface_);
  canvas_->SetOrigin(Point{control_.surfaceBox_.left(), control_.surfaceBox_.top()});
}

WinControl::WindowDC::~WindowDC() {
  // the screen shows the surface: its copy is refreshed, nothing is repainted
  control_.update();
}

void WinControl::SetTimer(int id, int ms) { timers_[id].start(std::max(1, ms), this); }
void WinControl::KillTimer(int id) {
  auto it = timers_.find(id);
  if (it != timers_.end()) {
    it->second.stop();
    timers_.erase(it);
  }
}
bool WinControl::TimerActive(int id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second.isActive();
}

static std::map<int, QCursor>& OwnCursors() {
  static std::map<int, QCursor> shapes;
  return shapes;
}

void WinControl::RegisterCursor(int code, const QCursor& shape) { OwnCursors()[code] = shape; }

void WinControl::SetCursorShape(int c) {
  cursor_ = c;
  if (c > 0) {
    auto it = OwnCursors().find(c);
    if (it != OwnCursors().end()) {
      setCursor(it->second);
      return;
    }
  }
  Qt::CursorShape s = Qt::ArrowCursor;
  switch (c) {
    case crHSplit:
      s = Qt::SplitHCursor;
      break;
    case crVSplit:
      s = Qt::SplitVCursor;
      break;
    case crIBeam:
      s = Qt::IBeamCursor;
      break;
    case crCross:
      s = Qt::CrossCursor;
      break;
    case crSizeWE:
      s = Qt::SizeHorCursor;
      break;
    case crNo:
      s = Qt::ForbiddenCursor;
      break;
    default:
      break;
  }
  setCursor(s);
}

Point WinControl::CursorPosClient() const {
  if (CursorProvider()) return ScreenToClient(CursorProvider()());
  return ScreenToClient(System().CursorPos());
}

void WinControl::paintEvent(QPaintEvent* e) {
  RunPaint();
  EnsureSurface();
  QPainter p(this);
  const QRect box = ClientBox();
  const QRect shown = e->rect() & box;
  const QRect kept = shown & ToWidget(surfaceBox_);
  if (!kept.isEmpty())
    p.drawImage(kept, surface_, kept.translated(-box.topLeft() - surfaceBox_.topLeft()));
  // The rest lies off the screen and is left as it is: filling it would
  // cost a huge window as much as its whole area. A move that brings it on
  // the screen has it painted (FollowScreen).
  // the corner between two shown bars belongs to neither bar nor client
  int cw = ClientWidth(), ch = ClientHeight();
  if (cw < box.width() && ch < box.height())
    p.fillRect(QRect(box.left() + cw, box.top() + ch, box.width() - cw, box.height() - ch),
               palette().color(QPalette::Button));
  PaintEdge(p);
}

// A plain border is one black ring; a client edge two sunken rings: shadow
// and highlight outside, dark shadow and light inside.
void WinControl::PaintEdge(QPainter& p) {
  if (edge_ == WindowEdge::None) return;
  auto ring = [&](int inset, TColor topLeft, TColor bottomRight) {
    const int l = inset, t = inset, r = width() - 1 - inset, b = height() - 1 - inset;
    if (r < l || b < t) return;
    p.setPen(Color::ToQColor(topLeft));
    p.drawLine(l, t, r - 1, t);
    p.drawLine(l, t, l, b - 1);
    p.setPen(Color::ToQColor(bottomRight));
    p.drawLine(l, b, r, b);
    p.drawLine(r, t, r, b);
  };
  if (edge_ == WindowEdge::Border) {
    ring(0, clWindowFrame, clWindowFrame);
    return;
  }
  ring(0, clBtnShadow, clBtnHighlight);
  ring(1, cl3DDkShadow, cl3DLight);
}

int WinControl::ClientWidth() const {
  return std::max(
      0, width() - 2 * EdgeWidth() - (BarShown(SB_VERT) ? scrollBars_->Thickness(SB_VERT) : 0));
}
int WinControl::ClientHeight() const {
  return std::max(
      0, height() - 2 * EdgeWidth() - (BarShown(SB_HORZ) ? scrollBars_->Thickness(SB_HORZ) : 0));
}
bool WinControl::BarShown(ScrollBarKind bar) const {
  return scrollBars_ && scrollBars_->IsShown(bar);
}

ScrollBarUnit& WinControl::ScrollBars() {
  if (!scrollBars_) SetScrollBarUnit(std::make_unique<QtScrollBarUnit>(this));
  return *scrollBars_;
}

void WinControl::SetScrollBarUnit(std::unique_ptr<ScrollBarUnit> unit) {
  scrollBars_ = std::move(unit);
  scrollBars_->OnScroll = [this](ScrollBarKind bar, ScrollCode code, int pos) {
    if (bar == SB_VERT)
      WMVScroll(code, pos);
    else
      WMHScroll(code, pos);
  };
  // A bar that goes hands its strip to the client area, whose pixels there
  // were never painted as client: the strip is painted anew. (A bar that
  // comes takes client area away; nothing more is painted then.)
  scrollBars_->OnShownChanged = [this] {
    const int cw = ClientWidth(), ch = ClientHeight();
    if (!BarShown(SB_VERT))
      WinControl::InvalidateRect(Rect{std::max(0, cw - scrollBars_->Thickness(SB_VERT)), 0, cw, ch},
                                 false);
    if (!BarShown(SB_HORZ))
      WinControl::InvalidateRect(Rect{0, std::max(0, ch - scrollBars_->Thickness(SB_HORZ)), cw, ch},
                                 false);
    WMSize();
  };
}

void WinControl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (auto* q = dynamic_cast<QtScrollBarUnit*>(scrollBars_.get())) q->Layout();
  EnsureSurface();
  if (!inSetBounds_ || isVisible()) WMSize();
}

void WinControl::showEvent(QShowEvent* e) {
  HandleNeeded();
  // A parent that moves takes this window along without telling it; its
  // pixels on the screen move with it and are not painted again.
  watchedParents_.Watch(*this);
  FollowScreen();
  QWidget::showEvent(e);
}

void WinControl::FollowScreen() {
  const QRect was = surfaceBox_;
  EnsureSurface();
  if (surfaceBox_ != was) RetryPaint();
}

// A hidden window follows when it is shown.
void WinControl::FollowScreens() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    if (auto* w = qobject_cast<WinControl*>(top)) w->FollowScreen();
    for (WinControl* w : top->findChildren<WinControl*>())
      if (w->isVisible()) w->FollowScreen();
  }
}

void WinControl::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  FollowScreen();
}

bool WinControl::eventFilter(QObject* watched, QEvent* e) {
  if (watchedParents_.Moved(watched, *e)) FollowScreen();
  return QWidget::eventFilter(watched, e);
}

void WinControl::timerEvent(QTimerEvent* e) {
  for (auto& [id, t] : timers_)
    if (t.timerId() == e->timerId()) {
      WMTimer(id);
      return;
    }
  QWidget::timerEvent(e);
}

static MouseButton ButtonOf(Qt::MouseButton b) {
  return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

// Both presses of a double click arrive here; the window's own tracker
// (its clock and the double-click time) decides which is the second.
void WinControl::mousePressEvent(QMouseEvent* e) {
  // a new press starts afresh: a hold left over from a release that never
  // came must not take this press's moves and release
  if (GetCapture() && GetCapture() != this) ReleaseCapture();
  QPoint p = e->position().toPoint() - ClientBox().topLeft();
  MouseButton button = ButtonOf(e->button());
  int shift = ShiftStateFromQt(e->modifiers(), e->buttons());
  if (clicks_.Press(button, p.x(), p.y())) shift |= ssDouble;
  MouseDown(button, shift, p.x(), p.y());
}
void WinControl::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }
bool WinControl::PassToCaptureHolder(QMouseEvent* e) {
  WinControl* holder = GetCapture();
  if (!holder || holder == this || !holder->isVisible()) return false;
  QMouseEvent passed(e->type(), holder->mapFromGlobal(e->globalPosition()), e->scenePosition(),
                     e->globalPosition(), e->button(), e->buttons(), e->modifiers());
  QCoreApplication::sendEvent(holder, &passed);
  return true;
}

void WinControl::mouseMoveEvent(QMouseEvent* e) {
  if (PassToCaptureHolder(e)) return;
  QPoint p = e->position().toPoint() - ClientBox().topLeft();
  MouseMove(ShiftStateFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
  QPoint g = e->globalPosition().toPoint();
  WMNCHitTest(Point{g.x(), g.y()});
  WMSetCursor(p.x(), p.y());
}

void WinControl::WMSetCursor(int x, int y) {
  int c = CursorAt(x, y);
  if (c != cursor_) SetCursorShape(c);
}
void WinControl::mouseReleaseEvent(QMouseEvent* e) {
  if (PassToCaptureHolder(e)) return;
  QPoint p = e->position().toPoint() - ClientBox().topLeft();
  MouseUp(ButtonOf(e->button()), ShiftStateFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}
void WinControl::wheelEvent(QWheelEvent* e) {
  wheelAccum_ += e->angleDelta().y();
  QPoint p = e->position().toPoint() - ClientBox().topLeft();
  int shift = ShiftStateFromQt(e->modifiers(), e->buttons());
  // one handler call per notch of 120
  for (int k = 0; k < 100 && (wheelAccum_ >= 120 || wheelAccum_ <= -120); ++k) {
    if (wheelAccum_ > 0) {
      wheelAccum_ -= 120;
      DoMouseWheelUp(shift, Point{p.x(), p.y()});
    } else {
      wheelAccum_ += 120;
      DoMouseWheelDown(shift, Point{p.x(), p.y()});
    }
  }
  e->accept();
}

void WinControl::TakeCaptureAway() {
  if (!capture_) return;
  capture_ = false;
  ForgetCapture(this);
  CaptureLost();
}

// What Qt tells a window when the mouse no longer comes to it: a modal
// window blocks it, its window is no longer the active one (also when a
// pop-up or another form came up), the grab went elsewhere, or it is
// hidden or disabled (itself or its form: a disabled window gets no mouse
// events, the release included). A focus move inside the active window
// keeps the mouse where it is.
static bool TakesMouseAway(const QWidget& w, const QEvent& e) {
  switch (e.type()) {
    case QEvent::WindowBlocked:
    case QEvent::UngrabMouse:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
      return true;
    case QEvent::ActivationChange:
      return !w.isActiveWindow();
    case QEvent::EnabledChange:
      return !w.isEnabled();
    case QEvent::FocusOut: {
      const Qt::FocusReason why = static_cast<const QFocusEvent&>(e).reason();
      return why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason;
    }
    default:
      return false;
  }
}

bool WinControl::event(QEvent* e) {
  if (capture_ && TakesMouseAway(*this, *e)) {
    // the window's own handling of the event runs first, then the
    // operation of the held button ends
    const bool done = QWidget::event(e);
    TakeCaptureAway();
    return done;
  }
  // Tab reaches the window only when it asks for it; else it moves the
  // focus on to the next window of the form (or back with Shift).
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
    if (tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      bool forward = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
      if (WMGetDlgCode() & DLGC_WANTTAB)
        keyPressEvent(k);
      else
        focusNextPrevChild(forward);
      return true;
    }
  }
  return QWidget::event(e);
}

void WinControl::keyPressEvent(QKeyEvent* e) {
  if (IsMetaChord(e->modifiers())) {
    e->ignore();
    return;
  }
  int shift = ShiftStateFromQt(e->modifiers(), Qt::NoButton);
  int key = VirtualKeyFromQt(e->key());
  bool dialogKey = key == VK_ESCAPE || key == VK_RETURN;
  if (dialogKey && parentWidget() && !(WMGetDlgCode() & DLGC_WANTALLKEYS) &&
      !CMWantSpecialKey(key, shift)) {
    QKeyEvent ask(e->type(), e->key(), e->modifiers(), e->text());
    QCoreApplication::sendEvent(parentWidget(), &ask);
    if (ask.isAccepted()) return;  // the form used it
  }
  if (key != VK_NONE) KeyDown(key, shift);
  QString text = e->text();
  bool printable = !text.isEmpty() && text.at(0).isPrint();
  if (printable && (shift & (ssAlt | ssCtrl)) == ssAlt) {
    DispatchDialogChar(window(), text.toStdString());
  } else if (printable && ModifiersType(e->modifiers()) && (WMGetDlgCode() & DLGC_WANTCHARS)) {
    KeyPress(text.toStdString());
  }
  e->accept();
}

bool DispatchDialogChar(QWidget* form, const std::string& text) {
  if (!form) return false;
  if (auto* w = dynamic_cast<WinControl*>(form); w && w->CMDialogChar(text)) return true;
  for (WinControl* w : form->findChildren<WinControl*>())
    if (w->CMDialogChar(text)) return true;
  return false;
}

void WinControl::inputMethodEvent(QInputMethodEvent* e) {
  const QString committed = e->commitString();
  const bool replaces = e->replacementLength() > 0;
  if ((!committed.isEmpty() || replaces) && (WMGetDlgCode() & DLGC_WANTCHARS)) {
    if (replaces) {
      // The range is counted from the caret as the input method sees it:
      // characters of an earlier commit still on their way are typed first.
      QCoreApplication::sendPostedEvents(this, CharEvent::Kind());
      SelectForCommit(e->replacementStart(), e->replacementLength());
    }
    if (!committed.isEmpty())
      KeyPress(committed.toStdString());
    else
      DeleteForCommit();
  }
  e->accept();
}

void WinControl::keyReleaseEvent(QKeyEvent* e) {
  int key = VirtualKeyFromQt(e->key());
  if (key != VK_NONE) KeyUp(key, ShiftStateFromQt(e->modifiers(), Qt::NoButton));
  e->accept();
}

void WinControl::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  WMSetFocus();
}

void WinControl::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  WMKillFocus();
}

void WinControl::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::FontChange) return;
  // a font set on this window is its own; otherwise the change came from
  // the window it sits in
  if (testAttribute(Qt::WA_SetFont))
    CMFontChanged();
  else
    CMParentFontChanged();
}

void WinControl::contextMenuEvent(QContextMenuEvent* e) {
  const QPoint client = e->pos() - ClientBox().topLeft();
  if (DoContextPopup(Point{client.x(), client.y()})) {
    e->accept();
  } else if (popupMenu_) {
    popupMenu_->Popup(Point{e->globalPos().x(), e->globalPos().y()});
    e->accept();
  } else {
    e->ignore();
  }
}

}  // namespace brimo
