// Measuring cell text on the grid's canvas, and SetCellValue, which stores
// a value and shows it at once.
#include <algorithm>
#include "TSGLib.h"
#include "TSGrid_draw.h"

using brimo::Canvas;
using brimo::Rect;
using brimo::Variant;

brimo::Canvas& TtsBaseGrid::MeasureCanvas() {
  if (!measureCanvas_) {
    static QImage pixel(1, 1, QImage::Format_RGB32);
    measureCanvas_ = gridunit::MakeCanvas(&pixel);
  }
  return *measureCanvas_;
}

int TtsBaseGrid::GetFontHeight() {
  if (!HandleAllocated()) return 0;
  Canvas& c = MeasureCanvas();
  c.GetFont() = Font;
  int height = 0, lines = 0;
  brimo::WrappedTextHeight(c, "", 1 << 20, height, lines, false, brimo::htaLeft);
  return height;
}

void TtsBaseGrid::MeasureCellText(const TsFont& font, const std::string& text, int available,
                                  bool wrap, TtsHorzAlignment horz, int& width, int& height) {
  Canvas& c = MeasureCanvas();
  TsFont keep = c.GetFont();
  c.GetFont() = font;
  int lineCount = 0;
  brimo::WrappedTextHeight(c, text.c_str(), available, height, lineCount, wrap,
                           brimo::TtsHorzAlignment(horz));
  // the width is that of the widest line as drawn
  brimo::TtsIntegerList starts;
  brimo::WrapTextLines(c, text.c_str(), height, 0, starts, wrap, brimo::TtsHorzAlignment(horz),
                       available);
  brimo::TextMetrics tm = c.GetTextMetrics();
  width = 0;
  int n = int(text.size());
  for (int k = 0; k < starts.Count(); ++k) {
    int from = starts.GetItem(k), to = k + 1 < starts.Count() ? starts.GetItem(k + 1) : n;
    while (to > from && (text[to - 1] == '\r' || text[to - 1] == '\n')) --to;
    int w = 0;
    brimo::MeasureFlatText(c, tm, text.c_str() + from, w, false, false, to - from);
    width = std::max(width, w);
  }
  width += 1;
  c.GetFont() = keep;
}

void TtsBaseGrid::GetCellTextSize(int c, const Variant& row, int& width, int& height) {
  width = height = 0;
  int r = row.ToInt32();
  if (!CheckIndex(TtsAxis::Cols, c, 1, Cols()) || !CheckIndex(TtsAxis::Rows, r, 1, Rows())) return;
  if (EffectiveControlType(c, r) != ctText) return;
  Variant v;
  GetCellValue(c, r, v);
  std::string text = v.IsEmpty() || v.IsNull() ? std::string() : v.ToString();
  TtsCellDrawRecord rec;
  rec.DataCol = c;
  rec.DataRow = r;
  rec.DisplayCol = DataToDisplayCol(c);
  rec.DisplayRow = DataToDisplayRow(r);
  rec.ControlType = ctText;
  GetCellDrawAttributes(rec, false);
  int available = Col(c)->Width - VertLineWidth - 3;
  // A cell button takes its width off the text's room, as drawing does.
  TtsDropDownStyle style = ddDropDown;
  TtsButtonType button = EffectiveButtonType(c, r, style);
  if (button != btNone)
    if (TtsCustomButton* b = GetCellButton(rec.DisplayCol, button)) available -= b->GetTotalWidth();
  MeasureCellText(*rec.Font, text, available, rec.WordWrap != wwOff, rec.HorzAlignment, width,
                  height);
}

int TtsBaseGrid::GetCellTextWidthOf(int c, int r) {
  int w = 0, h = 0;
  GetCellTextSize(c, Variant::FromInteger(r), w, h);
  return w;
}

int TtsBaseGrid::GetCellTextHeightOf(int c, int r) {
  int w = 0, h = 0;
  GetCellTextSize(c, Variant::FromInteger(r), w, h);
  return h;
}

// Width of the cell's text on one line, in the grid's font: a line break
// counts as a blank, or as nothing when the cell wraps.
int TtsBaseGrid::GetCellTextWidth(int c, int r) {
  Variant v;
  GetCellValue(c, r, v);
  std::string s =
      (v.Type() == brimo::VarType::ObjectRef || v.IsNull()) ? std::string() : v.ToString();
  TtsWordWrap ww = GetCellWordWrap(c, r);
  bool wraps = ww == wwOn || (ww == wwDefault && WordWrap == wwOn);
  Canvas& canvas = MeasureCanvas();
  canvas.GetFont() = Font;
  int width = 0;
  brimo::MeasureFlatText(canvas, canvas.GetTextMetrics(), s.c_str(), width, false, wraps,
                         int(s.size()));
  return width;
}

// Without cells that take the focus there is no current cell to measure:
// 0, not the index error of column -1.
int TtsCurrentCell::GetTextWidth() {
  if (!grid->CanFocusCells()) return 0;
  LoadValue();
  int w = 0, h = 0;
  grid->GetCellTextSize(GetDataCol(), Variant::FromInteger(GetDataRow()), w, h);
  return w;
}

int TtsCurrentCell::GetTextHeight() {
  if (!grid->CanFocusCells()) return 0;
  LoadValue();
  int w = 0, h = 0;
  grid->GetCellTextSize(GetDataCol(), Variant::FromInteger(GetDataRow()), w, h);
  return h;
}

void TtsBaseGrid::SetCellValue(int c, int r, const Variant& v) {
  ModelChange change(*this);
  // Values live inside the grid's Cols x Rows; a cell outside is left alone
  // (no error: callers may set a whole block without clipping it first).
  if (c < 1 || c > Cols() || r < 1 || r > Rows()) return;
  int dc = DataToDisplayCol(c), dr = DataToDisplayRow(r);
  TtsControlType t = EffectiveControlType(c, r);
  const Variant value = CoerceCellValue(t, v);  // as the cell holds it
  if (StoreDataOn) WriteStoredCell(c, r, value, t);
  // a value set from OnCellLoaded answers the fetch waiting on this cell
  if (TakesCellLoadValue(c, r, value)) return;
  KeepCurrentCellValue(c, r, value);
  // Under a redraw hold nothing is drawn or marked now (the hold's release
  // repaints the whole grid), so where the cell lies is not asked:
  // appending rows in a hold costs no geometry per cell.
  if (!IsRedrawLockFree()) return;
  if (StoreDataOn) {
    if (UpdateLevel == 0 && HandleAllocated() && !DrawingToCanvas &&
        !(dc == CurCol && dr == CurRow)) {
      if (CellIsShowing(dc, dr)) RequestCellRepaint(dc, dr);
      return;
    }
  }
  if (!HandleAllocated() || !CellIsShowing(dc, dr)) return;
  if (!CanPaintNow()) {
    InvalidateCell(dc, dr);
    return;
  }
  // drawn at once, off-screen, and copied to the window
  bool selected = IsCellSelected(dc, dr);
  TtsCellDrawRecord rec;
  GetCellDrawInfo(dc, dr, rec, true);
  if (rec.CellRect.IsEmpty()) return;
  Rect area = rec.LineRect;
  if (!BeginRectDraw(area)) {
    InvalidateCell(dc, dr);
    return;
  }
  struct End {
    TtsBaseGrid& g;
    Rect r;
    ~End() { g.EndRectDraw(r); }
  } end{*this, area};
  Canvas::Batch batch(*canvas_);
  DrawCellContent(value, rec, selected);
  if (selected && !UsesSelectionColor()) InvertRect(rec.LineRect);
}
