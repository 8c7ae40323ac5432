// The base grid: a window that knows a rectangular array of cells (counts,
// fixed cells, sizes, top-left cell, current cell and anchor), computes the
// draw info from which every pixel position, hit test, cell rectangle and
// repaint region is derived, moves its top-left cell and current cell,
// tracks the mouse states (selecting, sizing and moving lines), and carries
// the option set. The grid object derives from it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "control.h"
#include "errors.h"
#include "graphics.h"

class TInplaceEdit;

namespace brimo {

class EInvalidGridOperation : public EBrimoError {
 public:
  explicit EInvalidGridOperation(const std::string& msg) : EBrimoError(msg) {}
};
// A column or row index outside the grid ("Grid index out of range"); its
// own class so a handler can tell it from other invalid operations without
// reading the message.
class EGridIndexOutOfRange : public EInvalidGridOperation {
 public:
  EGridIndexOutOfRange();
};

// Option bits
constexpr uint16_t optFixedVertLines = 1 << 0, optFixedHorzLines = 1 << 1, optVertLines = 1 << 2,
                   optHorzLines = 1 << 3, optRangeSelect = 1 << 4, optDrawFocusSelected = 1 << 5,
                   optRowSizing = 1 << 6, optColSizing = 1 << 7, optRowMoving = 1 << 8,
                   optColMoving = 1 << 9, optEditing = 1 << 10, optTabs = 1 << 11,
                   optRowSelect = 1 << 12, optAlwaysShowEditor = 1 << 13,
                   optThumbTracking = 1 << 14;

enum TGridState : uint8_t {
  stNormal,
  stSelecting,
  stRowSizing,
  stColSizing,
  stRowMoving,
  stColMoving
};
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TGridBorderStyle : uint8_t { bsNone, bsSingle };
enum TEditStyle : uint8_t { esSimple, esEllipsis, esPickList };

// Timed-scroll direction flags
constexpr int sdLeft = 1, sdRight = 2, sdUp = 4, sdDown = 8;

struct TGridCoord {
  int32_t X = 0, Y = 0;
  bool operator==(const TGridCoord&) const = default;
};
struct TGridRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

class TCustomGrid_ts;

struct TBaseGridAxisInfo {
  int LineWidth = 0;
  int FixedEnd = 0;
  int GridEnd = 0;
  int ClientExtent = 0;
  int LastFullCell = 0;
  int FullCellsEnd = 0;
  int FixedCount = 0;
  int FirstScrollCell = 0;
  int CellCount = 0;
  const TCustomGrid_ts* Grid = nullptr;
  bool Horizontal = true;
  int ExtentOf(int index) const;  // GetColWidth or GetRowHeight of the grid
};

struct TBaseGridDrawInfo {
  TBaseGridAxisInfo Horz, Vert;
};

// Extents list: per-column (or per-row) values; absent stands for "every
// entry has the default".
using TExtentsList = std::optional<std::vector<int32_t>>;
void ModifyExtents(TExtentsList& list, int index, int amount, int dflt);
void UpdateExtents(TExtentsList& list, int newCount, int dflt);
void MoveExtent(TExtentsList& list, int from, int to);
bool CompareExtents(const TExtentsList& a, const TExtentsList& b);

struct XorLineRecord {
  Point A, B;
  int Width = 1;
};

class Filer;

class TCustomGrid_ts : public WinControl {
 public:
  explicit TCustomGrid_ts(QWidget* parent = nullptr);
  ~TCustomGrid_ts() override;

  // ---- sizes and counts
  int32_t ColCount() const { return colCount_; }
  int32_t RowCount() const { return rowCount_; }
  int32_t FixedCols() const { return fixedCols_; }
  int32_t FixedRows() const { return fixedRows_; }
  int32_t DefaultColWidth() const { return defaultColWidth_; }
  int32_t DefaultRowHeight() const { return defaultRowHeight_; }
  int32_t GridLineWidth() const { return gridLineWidth_; }
  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor c) {
    if (c != fixedColor_) {
      fixedColor_ = c;
      InvalidateGrid();
    }
  }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  TGridBorderStyle BorderStyle() const { return borderStyle_; }
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool on) { defaultDrawing_ = on; }
  bool SaveCellExtents() const { return saveCellExtents_; }
  void SetSaveCellExtents(bool on) { saveCellExtents_ = on; }
  const TExtentsList& ColWidths() const { return colWidths_; }
  const TExtentsList& RowHeights() const { return rowHeights_; }
  // Stream properties of the base: "ColWidths" and "RowHeights", one
  // integer per column (row), only while SaveCellExtents is on. Each is
  // written when the grid has its list and, against an ancestor grid, only
  // when the two lists differ; reading sets the sizes one by one.
  void DefineProperties(Filer& f, const TCustomGrid_ts* ancestor = nullptr);

  int32_t GetColWidth(int32_t index) const;
  int32_t GetRowHeight(int32_t index) const;
  void SetColWidth(int32_t index, int32_t value);
  void SetRowHeight(int32_t index, int32_t value);
  bool GetTabStop(int32_t index) const;
  void SetTabStop(int32_t index, bool value);
  void SetDefaultColWidth(int32_t value);
  void SetDefaultRowHeight(int32_t value);
  void SetColCount(int32_t value);
  void SetRowCount(int32_t value);
  void SetFixedCols(int32_t value);
  void SetFixedRows(int32_t value);
  void SetGridLineWidth(int32_t value);
  void SetBorderStyle(TGridBorderStyle value);
  void SetScrollBars(TScrollStyle value);

  // ---- geometry
  void CalcDrawInfo(TBaseGridDrawInfo& info) const;
  void CalcDrawInfoXY(TBaseGridDrawInfo& info, int width, int height) const;
  int CalcMaxCell(const TBaseGridAxisInfo& axis, int start) const;
  TGridCoord CalcMaxTopLeft(const TGridCoord& coord, const TBaseGridDrawInfo& info) const;
  TGridCoord MouseToCell(int x, int y) const;
  Rect CellRect(int32_t col, int32_t row) const;
  Rect RangeRect(const TGridRect& range) const;
  // The rectangle invalidated for a range: as RangeRect with the trailing line.
  Rect BoxRect(const TGridRect& range) const;
  void InvalidateCell(int32_t col, int32_t row);
  void InvalidateRange(const TGridRect& range);
  void InvalidateGrid();
  int32_t VisibleRowCount() const;
  int32_t VisibleColCount() const;
  TGridRect Selection() const;

  // ---- top-left cell and current cell
  TGridCoord TopLeft() const { return topLeft_; }
  int32_t LeftCol() const { return topLeft_.X; }
  int32_t TopRow() const { return topLeft_.Y; }
  void SetLeftCol(int32_t value);
  void SetTopRow(int32_t value);
  TGridCoord Current() const { return current_; }
  TGridCoord Anchor() const { return anchor_; }
  int32_t Col() const { return current_.X; }
  int32_t Row() const { return current_.Y; }
  void SetCol(int32_t col);
  void SetRow(int32_t row);
  void MoveCurrent(int32_t col, int32_t row, bool moveAnchor, bool show);
  void MoveAnchor(const TGridCoord& cell);
  void FocusCell(int32_t col, int32_t row, bool moveAnchor);
  virtual void ScrollToTopLeft(int32_t col, int32_t row);
  virtual void ScrollCells(int dx, int dy, const TBaseGridDrawInfo& info);
  virtual void TopLeftMoved(const TGridCoord& oldTopLeft);
  int32_t ColOffset() const { return colOffset_; }

  // ---- moves
  void MoveColumn(int32_t from, int32_t to);
  void MoveRow(int32_t from, int32_t to);
  virtual void DeleteColumn(int32_t index);
  virtual void DeleteRow(int32_t index);

  // ---- options and editing state
  uint16_t Options() const { return options_; }
  void SetOptions(uint16_t value);
  uint16_t DesignOptions() const { return designOptions_; }
  void SetDesignOptions(uint16_t v) { designOptions_ = v; }
  bool EditorMode() const { return editorMode_; }
  void SetEditorMode(bool value);
  void ShowEditor();
  void HideEditor();
  virtual bool CanEditShow() const;
  // The grid is the active control: the focused control of its form is the
  // grid or a window on it (its in-place editor); for a grid without a form,
  // the focused window is the grid or lies on it.
  bool IsActiveControl() const;
  bool CanEditModifyFlag() const { return canEditModify_; }
  int32_t InplaceCol() const { return inplaceCol_; }
  int32_t InplaceRow() const { return inplaceRow_; }
  // Editing hooks of a descendant (base results as noted).
  virtual bool CanEditAcceptKey(char) { return true; }
  virtual bool CanGridAcceptKey(int /*key*/, int /*shift*/) { return true; }
  virtual bool CanEditModify() { return canEditModify_; }
  virtual std::string GetEditMask(int32_t, int32_t) { return std::string(); }
  virtual std::string GetEditText(int32_t, int32_t) { return std::string(); }
  virtual void SetEditText(int32_t, int32_t, const std::string&) {}
  virtual int GetEditLimit() { return 0; }
  virtual TEditStyle GetEditStyle(int32_t, int32_t) { return esSimple; }
  // The base's own in-place editor: made on first need (with optEditing),
  // placed over the current cell, committed through SetEditText.
  virtual std::unique_ptr<TInplaceEdit> CreateEditor();
  TInplaceEdit* InplaceEditor() const { return inplaceEdit_.get(); }
  // A character typed on the grid (all its bytes): with optEditing,
  // Backspace and characters from 32 show the editor and are posted to it
  // (Backspace as the key, which is how the editor takes it here).
  void EditChar(const std::string& ch);
  // The editor's text goes to the cell it was loaded for (SetEditText);
  // the editor calls it at each edit of its text, hiding it once more.
  void CommitInplaceText();
  // Keys the editor hands to the grid (a descendant's key handling).
  virtual void InplaceKeyDown(uint16_t& /*key*/, int /*shift*/) {}
  virtual void InplaceKeyUp(uint16_t& /*key*/, int /*shift*/) {}
  virtual void InplaceKeyPress(char& /*key*/) {}

  // ---- mouse states
  TGridState GridState() const { return gridState_; }
  int32_t SizingIndex() const { return sizingIndex_; }
  int32_t SizingPos() const { return sizingPos_; }
  int32_t MoveIndex() const { return moveIndex_; }
  int32_t MovePos() const { return movePos_; }
  void CalcSizingState(int x, int y, TGridState& state, int32_t& index, int32_t& sizingPos,
                       int32_t& sizingOfs, const TBaseGridDrawInfo& info) const;
  const std::vector<XorLineRecord>& XorLineLog() const { return xorLog_; }
  int DesignerNotifications() const { return designerNotifications_; }

  // Events raised by the mouse handlers and the click notification.
  std::function<void(MouseButton, int, int, int)> OnMouseDown, OnMouseUp;
  std::function<void(int, int, int)> OnMouseMove;
  std::function<bool(int, Point)> OnMouseWheelDown, OnMouseWheelUp;
  std::function<void()> OnClick, OnDblClick;
  // The control's key-down event; the in-place editor offers its keys to it
  // before it handles them.
  std::function<void(uint16_t& key, int shift)> OnKeyDown;

  // WinControl handlers: typed characters and Backspace go to EditChar.
  void KeyDown(int key, int shift) override;
  void KeyPress(const std::string& text) override;
  void WMSize() override;
  void WMTimer(int id) override;
  int WMGetDlgCode() override;
  // With the editing option the grid keeps Enter (it opens the editor).
  bool CMWantSpecialKey(int key, int shift) override;
  void MouseDown(MouseButton button, int shift, int x, int y) override;
  void MouseMove(int shift, int x, int y) override;
  void MouseUp(MouseButton button, int shift, int x, int y) override;
  bool DoMouseWheelDown(int shift, Point p) override;
  bool DoMouseWheelUp(int shift, Point p) override;
  void Click() override;
  void DblClick() override;
  void CancelMode() override;
  int CursorAt(int x, int y) override;
  // The window's scroll bars: line steps move one cell (past hidden ones),
  // page steps by the fully visible cells, the thumb's 0..127 maps onto the
  // fixed count..the largest first cell; a grid of one column scrolls it by
  // pixels (ColOffset) instead. Each message takes the focus first.
  void WMHScroll(ScrollCode code, int pos) override;
  void WMVScroll(ScrollCode code, int pos) override;
  // The font goes on to the in-place editor; a change of the 3-D look makes
  // the window again (its edge depends on it).
  void CMFontChanged() override;
  void CMCtl3DChanged() override;
  // The window's frame: with BorderStyle single a client edge, or a plain
  // border without the 3-D look.
  WindowEdge EdgeStyle() const override;

  // Scroll-bar state (only while ScrollBars is not ssNone): range 0..127.
  int HorzScrollRange() const { return hRange_; }
  int VertScrollRange() const { return vRange_; }
  int HorzScrollPos() const { return hPos_; }
  int VertScrollPos() const { return vPos_; }

 protected:
  // When shown, the scroll ranges are brought up to date.
  void showEvent(QShowEvent* e) override;
  // Hooks a descendant may replace.
  virtual void SizeChanged(int32_t oldColCount, int32_t oldRowCount) {
    (void)oldColCount;
    (void)oldRowCount;
  }
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual void ColumnMoved(int32_t from, int32_t to) {
    (void)from;
    (void)to;
  }
  virtual void RowMoved(int32_t from, int32_t to) {
    (void)from;
    (void)to;
  }
  virtual void TopLeftChanged();
  virtual bool SelectCell(int32_t col, int32_t row) {
    (void)col;
    (void)row;
    return true;
  }
  virtual void TimedScroll(int direction);
  virtual bool BeginColumnDrag(int32_t& origin, int32_t& destination, const Point& pt);
  virtual bool BeginRowDrag(int32_t& origin, int32_t& destination, const Point& pt);
  virtual bool CheckColumnDrag(int32_t& origin, int32_t& destination, const Point& pt);
  virtual bool CheckRowDrag(int32_t& origin, int32_t& destination, const Point& pt);
  virtual bool EndColumnDrag(int32_t& origin, int32_t& destination, const Point& pt);
  virtual bool EndRowDrag(int32_t& origin, int32_t& destination, const Point& pt);
  // Abstract painting of one cell; the base never paints by itself.
  virtual void DrawCell(Canvas& canvas, int32_t col, int32_t row, const Rect& rect) {
    (void)canvas;
    (void)col;
    (void)row;
    (void)rect;
  }
  virtual void DrawXorLine(Point a, Point b, int width);

  void UpdateScrollRange();
  void UpdateScrollPos();
  void UpdateEdit();
  void UpdateDesigner();
  void InitialPosition();
  void InvalidateSelectionChange(const TGridRect& oldSel, const TGridRect& newSel);
  uint16_t EffectiveOptions() const {
    return Designing() ? static_cast<uint16_t>(options_ | designOptions_) : options_;
  }

 private:
  void CalcAxis(TBaseGridAxisInfo& axis, bool horizontal, int extent) const;
  int AxisCellAt(const TBaseGridAxisInfo& axis, int p) const;
  int LinePos(const TBaseGridAxisInfo& axis, int cell) const;  // -1: no position
  bool AxisRange(const TBaseGridAxisInfo& axis, int a, int b, bool withLine, int& start,
                 int& end) const;
  void ChangeSize(int32_t newColCount, int32_t newRowCount);
  void ApplySizeChange(int32_t oldColCount, int32_t oldRowCount, const TGridCoord& oldTopLeft,
                       const std::optional<TBaseGridDrawInfo>& oldInfo);
  void ScrollIntoView(const TGridCoord& cell);
  bool ScrollAmount(const TBaseGridAxisInfo& axis, int oldCell, int newCell, int& amount) const;
  void ScrollLine(bool horizontal, int step);
  void ScrollMessage(bool horizontal, ScrollCode code, int pos);
  void ScrollPixels(ScrollCode code, int pos);
  // Takes the focus for a scroll message or a press when the window can.
  void TakeFocus();
  void DrawSizingLine(const TBaseGridDrawInfo& info);
  void DrawMove();
  void MoveAndScroll(int mouse, int cellHit, TBaseGridDrawInfo& info, bool rows, const Point& pt);
  int CellStart(const TBaseGridAxisInfo& axis, int index) const;

  TGridCoord anchor_;
  TGridBorderStyle borderStyle_ = bsSingle;
  bool canEditModify_ = true;
  int32_t colCount_ = 5;
  TExtentsList colWidths_;
  TExtentsList tabStops_;
  TGridCoord current_;
  int32_t defaultColWidth_ = 64;
  int32_t defaultRowHeight_ = 24;
  int32_t fixedCols_ = 1;
  int32_t fixedRows_ = 1;
  TColor fixedColor_ = clBtnFace;
  int32_t gridLineWidth_ = 1;
  uint16_t options_ =
      optFixedVertLines | optFixedHorzLines | optVertLines | optHorzLines | optRangeSelect;
  int32_t rowCount_ = 5;
  TExtentsList rowHeights_;
  TScrollStyle scrollBars_ = ssBoth;
  TGridCoord topLeft_;
  int32_t sizingIndex_ = -1, sizingPos_ = 0, sizingOfs_ = 0;
  int32_t moveIndex_ = -1, movePos_ = -1;
  int32_t inplaceCol_ = -1, inplaceRow_ = -1;
  std::unique_ptr<TInplaceEdit> inplaceEdit_;
  void LoadInplaceEditor();
  void HideInplaceEditor();
  int32_t colOffset_ = 0;
  bool defaultDrawing_ = true;
  bool editorMode_ = false;
  TGridState gridState_ = stNormal;
  bool saveCellExtents_ = true;
  uint16_t designOptions_ = optRowSizing | optColSizing;
  int hRange_ = 0, vRange_ = 0, hPos_ = 0, vPos_ = 0;
  int designerNotifications_ = 0;
  std::vector<XorLineRecord> xorLog_;
};

}  // namespace brimo
