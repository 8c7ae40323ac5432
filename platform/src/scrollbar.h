// Scroll bars of a window: a horizontal and a vertical bar with a range,
// a page, a thumb position, shown and enabled flags. The range, page and
// position follow the window system's rules: positions run from nMin to
// nMax - max(nPage - 1, 0), and a request is clamped to that span.
// ScrollBarUnit is the interface a window uses; QtScrollBarUnit keeps two
// QScrollBar children of the window, laid along its right and bottom edges,
// and turns the user's actions on them into scroll codes. Tests may use the
// unit without ever showing it: every value is kept in the unit itself.
#pragma once
#include <QScrollBar>
#include <array>
#include <cstdint>
#include <functional>

class QWidget;

namespace brimo {

enum ScrollBarKind : uint8_t { SB_HORZ = 0, SB_VERT = 1 };
// Scroll codes of a scroll-bar action.
enum ScrollCode : uint8_t {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8
};
enum ScrollBarEnable : uint8_t { ESB_ENABLE_BOTH = 0, ESB_DISABLE_BOTH = 3 };

struct ScrollInfo {
  int nMin = 0, nMax = 0, nPage = 0, nPos = 0, nTrackPos = 0;
};

class ScrollBarUnit {
 public:
  virtual ~ScrollBarUnit() = default;
  virtual ScrollInfo GetScrollInfo(ScrollBarKind bar) const = 0;
  // Sets range, page and position (the position clamped); counts the call.
  virtual void SetScrollInfo(ScrollBarKind bar, const ScrollInfo& info) = 0;
  virtual int GetScrollPos(ScrollBarKind bar) const = 0;
  virtual void SetScrollPos(ScrollBarKind bar, int pos) = 0;
  virtual void ShowScrollBar(ScrollBarKind bar, bool show) = 0;
  virtual void EnableScrollBar(ScrollBarKind bar, ScrollBarEnable how) = 0;
  virtual bool IsShown(ScrollBarKind bar) const = 0;
  virtual bool IsEnabled(ScrollBarKind bar) const = 0;
  // Width of the vertical bar, height of the horizontal one.
  virtual int Thickness(ScrollBarKind bar) const = 0;
  // SetScrollInfo calls so far (tests check that unchanged values are not set).
  virtual int SetInfoCount() const = 0;
  // The window's handler of scroll-bar actions: (bar, code, position).
  std::function<void(ScrollBarKind, ScrollCode, int)> OnScroll;
  // A bar was shown or hidden: the window's client area changed.
  std::function<void()> OnShownChanged;
};

class QtScrollBarUnit : public ScrollBarUnit {
 public:
  explicit QtScrollBarUnit(QWidget* host);
  ScrollInfo GetScrollInfo(ScrollBarKind bar) const override { return state_[bar].Info; }
  void SetScrollInfo(ScrollBarKind bar, const ScrollInfo& info) override;
  int GetScrollPos(ScrollBarKind bar) const override { return state_[bar].Info.nPos; }
  void SetScrollPos(ScrollBarKind bar, int pos) override;
  void ShowScrollBar(ScrollBarKind bar, bool show) override;
  void EnableScrollBar(ScrollBarKind bar, ScrollBarEnable how) override;
  bool IsShown(ScrollBarKind bar) const override { return state_[bar].Shown; }
  bool IsEnabled(ScrollBarKind bar) const override { return state_[bar].Enabled; }
  int Thickness(ScrollBarKind bar) const override;
  int SetInfoCount() const override { return setInfoCount_; }
  // Places the shown bars along the host's edges (call after a resize).
  void Layout();
  QScrollBar* Bar(ScrollBarKind bar) const { return state_[bar].Widget; }

 private:
  struct BarState {
    ScrollInfo Info;
    bool Shown = false, Enabled = true;
    QScrollBar* Widget = nullptr;
  };
  static int Clamp(const ScrollInfo& info, int pos);
  void Mirror(ScrollBarKind bar);
  void Action(ScrollBarKind bar, int qtAction);
  QWidget* host_;
  std::array<BarState, 2> state_{};
  int setInfoCount_ = 0;
  bool mirroring_ = false;
};

}  // namespace brimo
