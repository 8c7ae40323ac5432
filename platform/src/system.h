// The system unit: what the window system tells about screens, sizes and
// the pointer. One source for the whole program; tests replace it with
// SetSystemSource and get the previous one back from the guard.
#pragma once
#include <limits>
#include <memory>
#include "types.h"

namespace brimo {

// Wheel lines that mean a page per notch.
constexpr int WHEEL_PAGESCROLL = std::numeric_limits<int>::max();

// Metrics the grid and the program ask for.
enum SystemMetric : uint8_t {
  SM_CXVSCROLL,    // width of a vertical scroll bar
  SM_CYHSCROLL,    // height of a horizontal scroll bar
  SM_CXDOUBLECLK,  // the double-click rectangle's width
  SM_CYDOUBLECLK,  // and height
  SM_CXDRAG,       // how far the pointer moves before a drag starts
  SM_CYDRAG
};

class SystemSource {
 public:
  virtual ~SystemSource() = default;
  // The rectangle of the screen that holds the point (screen coordinates),
  // the primary screen's when none does.
  virtual Rect ScreenAt(const Point& p) const = 0;
  // The part of that screen not covered by panels and docks.
  virtual Rect WorkAreaAt(const Point& p) const = 0;
  virtual int Metric(SystemMetric m) const = 0;
  // Lines one wheel notch scrolls (WHEEL_PAGESCROLL: a page).
  virtual int WheelScrollLines() const = 0;
  // The pointer in screen coordinates.
  virtual Point CursorPos() const = 0;
};

// The source in use (the Qt one unless a test replaced it).
const SystemSource& System();

// Replaces the source while it lives; the previous one comes back after.
class SystemSourceOverride {
 public:
  explicit SystemSourceOverride(std::unique_ptr<SystemSource> source);
  ~SystemSourceOverride();
  SystemSourceOverride(const SystemSourceOverride&) = delete;
  SystemSourceOverride& operator=(const SystemSourceOverride&) = delete;

 private:
  std::unique_ptr<SystemSource> source_;
  const SystemSource* previous_;
};

// A source with fixed answers, for tests and for headless runs.
class FixedSystemSource : public SystemSource {
 public:
  Rect Screen{0, 0, 1920, 1080};
  Rect WorkArea{0, 0, 1920, 1040};
  int ScrollBarSize = 16;
  int WheelLines = 3;
  Point Cursor{0, 0};
  Rect ScreenAt(const Point&) const override { return Screen; }
  Rect WorkAreaAt(const Point&) const override { return WorkArea; }
  int Metric(SystemMetric m) const override;
  int WheelScrollLines() const override { return WheelLines; }
  Point CursorPos() const override { return Cursor; }
};

}  // namespace brimo
