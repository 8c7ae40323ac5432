#include "scrollbar.h"
#include "control.h"
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace brimo {

QtScrollBarUnit::QtScrollBarUnit(QWidget* host) : host_(host) {
  for (ScrollBarKind bar : {SB_HORZ, SB_VERT}) {
    auto* w = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, host);
    w->hide();
    w->setFocusPolicy(Qt::NoFocus);
    QObject::connect(w, &QAbstractSlider::actionTriggered, w,
                     [this, bar](int action) { Action(bar, action); });
    QObject::connect(w, &QAbstractSlider::sliderReleased, w, [this, bar] {
      if (OnScroll) OnScroll(bar, SB_THUMBPOSITION, state_[bar].Widget->sliderPosition());
      if (OnScroll) OnScroll(bar, SB_ENDSCROLL, state_[bar].Info.nPos);
    });
    state_[bar].Widget = w;
  }
}

int QtScrollBarUnit::Clamp(const ScrollInfo& info, int pos) {
  int hi = info.nMax - std::max(info.nPage - 1, 0);
  return std::max(info.nMin, std::min(pos, std::max(hi, info.nMin)));
}

void QtScrollBarUnit::SetScrollInfo(ScrollBarKind bar, const ScrollInfo& info) {
  ++setInfoCount_;
  ScrollInfo& s = state_[bar].Info;
  s.nMin = info.nMin;
  s.nMax = std::max(info.nMin, info.nMax);
  s.nPage = std::max(0, std::min(info.nPage, s.nMax - s.nMin + 1));
  s.nPos = Clamp(s, info.nPos);
  Mirror(bar);
}

void QtScrollBarUnit::SetScrollPos(ScrollBarKind bar, int pos) {
  state_[bar].Info.nPos = Clamp(state_[bar].Info, pos);
  Mirror(bar);
}

void QtScrollBarUnit::ShowScrollBar(ScrollBarKind bar, bool show) {
  if (state_[bar].Shown == show) return;
  state_[bar].Shown = show;
  Layout();
  if (OnShownChanged) OnShownChanged();
}

void QtScrollBarUnit::EnableScrollBar(ScrollBarKind bar, ScrollBarEnable how) {
  state_[bar].Enabled = how == ESB_ENABLE_BOTH;
  state_[bar].Widget->setEnabled(state_[bar].Enabled);
}

int QtScrollBarUnit::Thickness(ScrollBarKind /*bar*/) const {
  return host_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, host_);
}

// A window-system page of n positions ends at nMax; a Qt slider's maximum
// is the last thumb position, so it is nMax - (page - 1).
void QtScrollBarUnit::Mirror(ScrollBarKind bar) {
  const ScrollInfo& s = state_[bar].Info;
  QScrollBar* w = state_[bar].Widget;
  mirroring_ = true;
  w->setRange(s.nMin, std::max(s.nMin, s.nMax - std::max(s.nPage - 1, 0)));
  w->setPageStep(std::max(1, s.nPage));
  w->setSingleStep(1);
  w->setValue(s.nPos);
  mirroring_ = false;
}

void QtScrollBarUnit::Layout() {
  int t = Thickness(SB_VERT);
  bool h = state_[SB_HORZ].Shown, v = state_[SB_VERT].Shown;
  // inside the host's frame
  auto* window = dynamic_cast<WinControl*>(host_);
  const int e = window ? window->EdgeWidth() : 0;
  int w = host_->width() - 2 * e, ht = host_->height() - 2 * e;
  state_[SB_HORZ].Widget->setGeometry(e, e + ht - t, w - (v ? t : 0), t);
  state_[SB_VERT].Widget->setGeometry(e + w - t, e, t, ht - (h ? t : 0));
  state_[SB_HORZ].Widget->setVisible(h);
  state_[SB_VERT].Widget->setVisible(v);
}

// The slider's own step is undone: the window decides the new position and
// sets it through SetScrollPos. A dragged thumb follows the pointer.
void QtScrollBarUnit::Action(ScrollBarKind bar, int qtAction) {
  if (mirroring_ || !OnScroll) return;
  QScrollBar* w = state_[bar].Widget;
  ScrollCode code = SB_ENDSCROLL;
  switch (qtAction) {
    case QAbstractSlider::SliderSingleStepSub:
      code = SB_LINEUP;
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      code = SB_LINEDOWN;
      break;
    case QAbstractSlider::SliderPageStepSub:
      code = SB_PAGEUP;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      code = SB_PAGEDOWN;
      break;
    case QAbstractSlider::SliderToMinimum:
      code = SB_TOP;
      break;
    case QAbstractSlider::SliderToMaximum:
      code = SB_BOTTOM;
      break;
    case QAbstractSlider::SliderMove:
      code = SB_THUMBTRACK;
      break;
    default:
      return;
  }
  int pos = w->sliderPosition();
  if (code != SB_THUMBTRACK) w->setSliderPosition(state_[bar].Info.nPos);
  OnScroll(bar, code, pos);
}

}  // namespace brimo
