// The items a mouse press holds (the pressed cell, heading, row bar or
// button, the cell released on, a drag's end, a move's source and target, a
// held border, the hot button) as ONE record of tracked positions.
//
// A tracked position keeps the data index of its item. Moving, reordering
// (SetDataToDisplayCol/Row), hiding and sorting change display positions
// only, so the position keeps naming its item through all of them without
// any code following it; removal is the one change that renumbers data
// items, and the model reports every removal to the record
// (TtsPressRecord::FollowRemoved), which then renumbers or marks gone.
// Code reads and writes a position as a display position (the grid's view
// works in display positions); the heading press is kept as a data column.
#pragma once

#include <cstdint>
#include <vector>

#include "TSGrid_model_types.h"

class TtsBaseGrid;

// A held border's dotted line as it was drawn: across the columns
// (Columns) or rows at Pos, Length pixels long.
struct TtsDrawnLine {
  bool Columns = false;
  int Pos = 0, Length = 0;
};

// A position's unit as code reads and writes it.
enum TtsPressUnit : uint8_t { puDisplay, puData };

class TtsPressPos;
// The positions of a press record, each entered there by its own
// constructor: whatever follows removals (TtsPressRecord::ForEach) reaches
// every position the record holds, a new one included.
using TtsPressPosList = std::vector<TtsPressPos*>;

class TtsPressPos {
 public:
  // The value a position reads as when its item was removed.
  static constexpr int kGone = -2;

  TtsPressPos(TtsPressPosList& list, const TtsBaseGrid& grid, TtsAxis axis, TtsPressUnit unit,
              int initial, bool follows = true)
      : list_(list), grid_(grid), axis_(axis), unit_(unit), follows_(follows), raw_(initial) {
    list_.push_back(this);
  }
  // A position leaves the list as it goes, so that the list never names one
  // that is gone; it is never copied into a second entry (assigning one
  // position to another copies its value only).
  ~TtsPressPos() { std::erase(list_, this); }
  TtsPressPos(const TtsPressPos&) = delete;

  // Display position (puDisplay) or data index (puData). -1 outside, 0 the
  // heading (row bar), kGone when the item was removed; a position that
  // names no item (beyond the last one) reads as it was written.
  operator int() const { return Get(); }
  int Get() const;
  TtsPressPos& operator=(int value);
  TtsPressPos& operator=(const TtsPressPos& other) { return *this = other.Get(); }

  // The data index of the item named (1 and up), else -1, 0 or kGone.
  int Data() const { return tracked_ ? data_ : raw_; }
  bool Gone() const { return !tracked_ && raw_ == kGone; }
  TtsAxis Axis() const { return axis_; }
  // A move's and a held border's positions name columns or rows as the
  // operation goes.
  void SetAxis(TtsAxis axis) {
    if (axis_ == axis) return;
    axis_ = axis;
    tracked_ = false;
    raw_ = -1;
  }
  // The model removed data item k of this axis: later items move down one,
  // item k itself is gone. Answers whether this position named item k.
  bool FollowRemoved(int k);
  // Whether the position names its item (the default) or holds the display
  // position written to it, whatever then moves (Follow(false) keeps the
  // position it reads as now; Follow(true) names the item standing there).
  void Follow(bool on);
  bool Follows() const { return follows_; }

 private:
  TtsPressPosList& list_;
  const TtsBaseGrid& grid_;
  TtsAxis axis_;
  TtsPressUnit unit_;
  bool follows_;
  bool tracked_ = false;  // data_ names an item; else raw_ holds the value
  int data_ = -1;
  int raw_;
};

struct TtsPressRecord {
  explicit TtsPressRecord(const TtsBaseGrid& g)
      : DownCol(Positions, g, TtsAxis::Cols, puDisplay, -1),
        DownRow(Positions, g, TtsAxis::Rows, puDisplay, -1),
        UpCol(Positions, g, TtsAxis::Cols, puDisplay, -1),
        UpRow(Positions, g, TtsAxis::Rows, puDisplay, -1),
        LeavingCol(Positions, g, TtsAxis::Cols, puDisplay, -1),
        LeavingRow(Positions, g, TtsAxis::Rows, puDisplay, -1),
        HeadingCol(Positions, g, TtsAxis::Cols, puData, -1),
        ButtonCol(Positions, g, TtsAxis::Cols, puDisplay, -1),
        ButtonRow(Positions, g, TtsAxis::Rows, puDisplay, -1),
        HoverCol(Positions, g, TtsAxis::Cols, puDisplay, -1),
        HoverRow(Positions, g, TtsAxis::Rows, puDisplay, -1),
        DragEndCol(Positions, g, TtsAxis::Cols, puDisplay, 0),
        DragEndRow(Positions, g, TtsAxis::Rows, puDisplay, 0),
        ResizeItem(Positions, g, TtsAxis::Cols, puDisplay, -1),
        MoveSource(Positions, g, TtsAxis::Cols, puDisplay, -1),
        MoveTarget(Positions, g, TtsAxis::Cols, puDisplay, -1),
        AnchorCol(Positions, g, TtsAxis::Cols, puDisplay, 0, false),
        AnchorRow(Positions, g, TtsAxis::Rows, puDisplay, 0, false) {}

  // Every position below, entered by its constructor (declared first, so
  // that it is there when they are made and outlives them).
  TtsPressPosList Positions;
  // The cell pressed and the cell released on.
  TtsPressPos DownCol, DownRow, UpCol, UpRow;
  // The cell a press moves to while the edits it finishes are ended.
  TtsPressPos LeavingCol, LeavingRow;
  // The heading held down (data column).
  TtsPressPos HeadingCol;
  // The button drawn pressed and the button drawn hot.
  TtsPressPos ButtonCol, ButtonRow, HoverCol, HoverRow;
  // How far a drag selection has reached.
  TtsPressPos DragEndCol, DragEndRow;
  // The column or row whose border is held; a move's source and target.
  TtsPressPos ResizeItem, MoveSource, MoveTarget;
  // The cell a range drag or a Shift press extends the cell range from: the
  // range's anchor. It outlives the press that set it (a later Shift press
  // extends from it) and is kept as it is when the range is cleared. Like
  // the range it is a pair of display positions, which a reorder, a move or
  // a sort leave as they are (the grid keeps it inside the range when the
  // range's edges move: KeepAnchorInRange); only while a drag selects from
  // it does it name its cell, so that a handler moving that cell during the
  // drag leaves the drag spanning from it (the grid switches this with the
  // mouse status). A row (column) drag selects from its row (column).
  TtsPressPos AnchorCol, AnchorRow;
  // What the press shows over the grid, inverted, so that drawing it again
  // takes it off: a held border's line and a move's band, each kept as it
  // was drawn. Every paint of the window draws them again over what it
  // painted, and they are taken off exactly where they were drawn, so the
  // window is left as a paint leaves it whatever changed while they showed.
  bool LineShown = false;
  TtsDrawnLine Line;
  bool BandShown = false;
  brimo::Rect Band{};
  // The move's band stands after its target (the last column or row).
  bool MovePastEnd = false;
  // The click waiting for its release, a double click the grid handled, a
  // double click on a border, a press to replay into the in-place editor
  // (at ForwardClickX/Y of the grid, ForwardClickDouble for a double click),
  // a drag-and-drop that began at the press.
  bool ClickPending = false, DblClickConsumed = false, DblClickOnBorder = false;
  bool ForwardClickPending = false, ForwardClickDouble = false;
  int ForwardClickX = 0, ForwardClickY = 0;
  bool PressStartedDrag = false;
  // The mouse was taken away while the grid's own handling ran (ended when
  // that is done); a release after the mouse was taken away ends nothing.
  bool MouseLostPending = false, ReleaseOrphaned = false;
  // The heading held: on its small button (or the whole cell), and drawn
  // down while the pointer stays on it.
  bool PressedOnButton = false, PressedMouseDown = false;
  // The cell button held: its type and spin half; the spin half drawn hot.
  TtsButtonType PressedButtonType = btNone;
  TtsSpinHalf PressedSpinHalf = shNone, HoverSpinHalf = shNone;
  // A held border's line: x (columns) or y (rows), and the line's position
  // minus the pointer's at the press.
  int ResizeLinePos = 0, ResizeGrabOffset = 0;
  // The mouse operation in progress; changed only by the grid's
  // SetMouseStatus, which tells the operation's watchers.
  TtsMouseStatus MouseStatus = msNone;
  // The press of a held cell button: it was on the button itself (not only
  // in a drop-down-list cell) and on which spin half (shNone for the whole
  // button); the repeats a held spin half made, and whether its timer still
  // waits the first, longer delay.
  bool ButtonPressDown = false;
  TtsSpinHalf ButtonPressPart = shNone;
  int SpinRepeatCount = 0;
  bool SpinStartPhase = true;
  // A border of the row bar or the heading is being dragged (its size so
  // set is not a designed one).
  bool DraggingRowBar = false, DraggingHeading = false;
  // A dragged border is setting the default column width (row height): the
  // size it sets is not a designed one.
  bool DefaultColWidthByMouse = false, DefaultRowHeightByMouse = false;
  // When the automatic scroll's current wait began (tick count; 0 when no
  // wait runs). A wait broken off by a mouse message or Escape is taken up
  // again where it was, so no press resets it: it ends when it runs out.
  uint32_t ScrollWaitStart = 0;
  // The operation of this press that an Escape cancelled (msNone when none).
  TtsMouseStatus Cancelled = msNone;

  // The model removes data item k of an axis, at display position p among
  // `items` items. Taken before display positions change: an end whose
  // item goes steps onto its neighbour (a drag's end towards dragAnchor, a
  // move's target towards its source, the range's anchor onto the item
  // after it); then every position renumbers or is marked gone. The cell
  // released on reads as outside when its item went, a button or hot button
  // is let go of, a held border resizes nothing (the row bar's and the
  // heading's borders stay), a move whose source went moves nothing.
  enum TtsRemovalMove : uint8_t { rmNotMoving, rmMoving };
  struct TtsRemoval {
    bool Button = false;  // the button drawn pressed went
  };
  TtsRemoval FollowRemoved(TtsAxis axis, int p, int k, int items, int dragAnchor,
                           TtsRemovalMove move);

  // A new press of a button: what the last gesture left is let go of, the
  // click waits for the release; a left press starts a new operation.
  enum TtsPressButton : uint8_t { pbLeft, pbRight, pbOther };
  void Begin(TtsPressButton button) {
    if (button == pbLeft) {
      ReleaseOrphaned = MouseLostPending = false;
      Cancelled = msNone;
      NewButtonPress();
    }
    DblClickConsumed = ForwardClickPending = PressStartedDrag = false;
    ClickPending = true;
    if (button != pbOther) {
      HeadingCol = -1;
      PressedOnButton = PressedMouseDown = false;
    }
  }
  // The held cell button is let go of.
  void LetGoOfButton() {
    ButtonPressDown = false;
    ButtonPressPart = shNone;
  }
  // A cell button pressed anew: none held yet, no repeat made, the first
  // delay to wait.
  void NewButtonPress() {
    LetGoOfButton();
    SpinRepeatCount = 0;
    SpinStartPhase = true;
  }
  template <typename F>
  void ForEach(F&& f) {
    for (TtsPressPos* p : Positions) f(*p);
  }
};
