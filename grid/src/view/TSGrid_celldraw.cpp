// Drawing one display cell: what is drawn in which order, the draw record
// with the resolved colours, fonts and alignments, data cells as text,
// check box, picture or blank, the two hooks (OnGetDrawInfo, OnPaintCell),
// and the values of cells the grid does not store (OnRowLoaded,
// OnCellLoaded). Everything goes to the grid's canvas.
#include <algorithm>
#include "TSCommon.h"
#include "TSGLib.h"
#include "TSEditAdapters.h"
#include "TSGrid_draw.h"
#include "TSImageList.h"

using brimo::Canvas;
using brimo::Rect;
using brimo::Variant;

namespace {
// Sets a flag for a scope.
class FlagScope {
 public:
  explicit FlagScope(bool& f) : f_(f), was_(f) { f_ = true; }
  ~FlagScope() { f_ = was_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& f_;
  bool was_;
};

void SetBrush(Canvas& c, TColor color) {
  c.GetBrush().Style = brimo::bsSolid;
  if (c.GetBrush().Color != color) c.GetBrush().Color = color;
}

void RaisedInnerEdge(Canvas& c, Rect r) {
  if (!r.IsEmpty()) c.DrawEdge(r, brimo::bdrRaisedInner, brimo::bfLeft | brimo::bfTop);
}
}  // namespace

// ----- the whole cell -----

void TtsBaseGrid::DrawCell(Canvas&, int32_t col, int32_t row, const Rect& rect) {
  DrawDisplayCell(col, row, IsCellSelected(col, row), rect);
}

void TtsBaseGrid::DrawDisplayCell(int c, int r, bool selected, const Rect& rectIn) {
  int dataCol = DisplayToDataCol(c), dataRow = DisplayToDataRow(r);
  TtsCol* col = Col(dataCol);
  if (!col || !col->Visible || !IsRowVisible(dataRow)) return;
  int scrollTop = ScrollAreaTop(), scrollLeft = ScrollAreaLeft();
  if (rectIn.Top <= scrollTop && scrollTop < rectIn.Bottom && c == CurCol)
    FocusTouchesFixedRows = false;
  if (rectIn.Left <= scrollLeft && scrollLeft < rectIn.Right && r == CurRow)
    FocusTouchesFixedCols = false;
  bool fixed = c == 0 || r == 0;
  if (!fixed && IsDesignGrid() && (c < FixedDisplayCols() || r < FixedDisplayRows()))
    FillDesignFixedCell(rectIn);
  if (fixed) {
    DrawFixedCellFace(rectIn, c);
    DrawFixedCellFrame(rectIn, Heading3D ? clGridShadow : brimo::clBlack);
  }
  Rect rect = rectIn;
  if (rect.Left + GetColWidth(c) <= ClientWidth()) rect.Right -= VertLineWidth;
  if (rect.Top + GetRowHeight(r) <= ClientHeight()) rect.Bottom -= HorzLineWidth;
  TtsCellDrawRecord rec;
  GetCellDrawInfo(c, r, rec, false);
  if (!UserPaintCell(rec, selected)) {
    if (r == 0 && c >= 1) {
      DrawHeadingCell(c, rect);
    } else if (c >= 1 && r >= 1) {
      bool insertRow = IsInsertRowShown(r);
      if (rec.ControlType == ctNone || insertRow) {
        GetCellDrawAttributes(rec, false);
        DrawEmptyCell(rec, selected);
      } else {
        GetCellDrawAttributes(rec, false);
        DrawDataCell(rec, selected);
      }
    } else if (c == 0) {
      DrawRowBarIndicatorOf(r);
    }
  }
  // the designer shows where the current cell is
  if (IsDesignGrid() && c == CurCol && r == CurRow && canvas_ && IsFocusCellVisible(c, r, false))
    DrawFocusMarking(*canvas_, c, r);
  if (selected) {
    // fixed cells are always inverted; data cells unless they are coloured
    if (fixed || !UsesSelectionColor()) InvertRect(rec.LineRect);
  }
}

// ----- the draw record -----

void TtsBaseGrid::GetCellDrawInfo(int c, int r, TtsCellDrawRecord& rec, bool withAttributes) {
  rec = TtsCellDrawRecord{};
  rec.DisplayCol = c;
  rec.DisplayRow = r;
  rec.DataCol = DisplayToDataCol(c);
  rec.DataRow = DisplayToDataRow(r);
  rec.ControlType = (c >= 1 && r >= 1) ? EffectiveControlType(rec.DataCol, rec.DataRow) : ctNone;
  rec.Is3D = Effective3D(rec.DataCol, rec.DataRow);
  rec.DrawnByEditor = false;
  if (withAttributes) ResolveCellAttributes(rec);
  Rect cell = GetCellRect(c, r);
  if (cell.IsEmpty()) {
    rec.CellRect = rec.ContentRect = rec.ButtonRect = cell;
    if (c >= 1 && r >= 1)
      rec.ButtonType = EffectiveButtonType(rec.DataCol, rec.DataRow, rec.DropDownStyle);
    return;
  }
  // the draw-info event runs only for a cell that shows
  if (withAttributes && DrawInfoEventApplies(rec)) ApplyDrawInfoEvent(rec);
  rec.LineRect = Rect{cell.Left, cell.Top, std::min(cell.Right + VertLineWidth, ClientWidth()),
                      std::min(cell.Bottom + HorzLineWidth, ClientHeight())};
  cell.Right = cell.Left + GetColWidth(c) - VertLineWidth;
  cell.Bottom = cell.Top + GetRowHeight(r) - HorzLineWidth;
  rec.CellRect = cell;
  rec.ContentRect = cell;
  bool horzOn = GridLines == glHorzLines || GridLines == glBoth;
  bool vertOn = GridLines == glVertLines || GridLines == glBoth;
  if (rec.Is3D) {
    if (!vertOn) rec.ContentRect.Right -= 1;
    if (!horzOn) rec.ContentRect.Bottom -= 1;
  }
  if (c >= 1 && r >= 1) {
    // the button takes the right end of the content
    rec.ButtonType = EffectiveButtonType(rec.DataCol, rec.DataRow, rec.DropDownStyle);
    rec.HasButton = rec.ButtonType != btNone;
    if (rec.HasButton) {
      TtsCustomButton* b = GetCellButton(c, rec.ButtonType);
      int width = b ? b->GetTotalWidth() : 0;
      int right = rec.ContentRect.Right;
      rec.ContentRect.Right -= width;
      rec.ButtonRect = Rect{std::max(rec.ContentRect.Left + 3, right - width), rec.ContentRect.Top,
                            right, rec.ContentRect.Bottom};
    }
  }
  if (r == 0 && c >= 1) {
    // heading layout: the frame's pixels stay out, a pressed heading moves
    if (VertLineWidth == 0) rec.CellRect.Right -= 1;
    if (HorzLineWidth == 0) rec.CellRect.Bottom -= 1;
    rec.ContentRect = rec.CellRect;
    bool pressed = IsPressedWholeCell(rec.DataCol);
    if (pressed) {
      rec.ContentRect.Left += 1;
      rec.ContentRect.Top += 1;
    }
    rec.ContentRect.Right -= 1;
    TtsCol* col = Col(rec.DataCol);
    rec.HasButton =
        HasHeadingButton(c) || (HasHeadingCellButton(c) && col && col->SortPicture != spNone);
    if (rec.HasButton) {
      const Rect& cr = rec.CellRect;
      if (rec.HorzAlignment == htaRight) {
        rec.ContentRect.Left += 12;
        rec.ButtonRect.Left = cr.Left;
        rec.ButtonRect.Right = cr.Left + std::min(cr.Width(), 14);
      } else {
        rec.ContentRect.Right -= 13;
        rec.ButtonRect.Left = std::max(cr.Left + 3, rec.ContentRect.Right);
        rec.ButtonRect.Right = cr.Right;
      }
      rec.ButtonRect.Top = cr.Top + 1;
      rec.ButtonRect.Bottom = std::min(cr.Bottom + 1, GetHeadingHeight() + cr.Top - 1) + 1;
      if (Press.HeadingCol == rec.DataCol && !Press.PressedOnButton) {
        rec.ButtonRect.Right += 1;
        rec.ButtonRect.Bottom -= 1;
      }
    }
  }
}

void TtsBaseGrid::ResolveCellAttributes(TtsCellDrawRecord& rec) {
  int dc = rec.DataCol, dr = rec.DataRow;
  rec.Is3D = Effective3D(dc, dr);
  TtsHorzAlignment h =
      rec.DisplayRow == 0 ? EffectiveHeadingHorzAlignment(dc) : EffectiveHorzAlignment(dc, dr);
  rec.HorzAlignment = h == htaDefault ? htaLeft : h;
  TtsVertAlignment v =
      rec.DisplayRow == 0 ? EffectiveHeadingVertAlignment(dc) : EffectiveVertAlignment(dc, dr);
  rec.VertAlignment = v == vtaDefault ? vtaTop : v;
  rec.WordWrap = EffectiveWordWrap(dc, dr);
  rec.Color = EffectiveCellColor(dc, dr, rec.Is3D);
  rec.Font = EffectiveCellFont(dc, dr);
  rec.TransparentColor = brimo::clDefault;
}

// Data cells only: never a fixed cell, the heading or the row bar.
bool TtsBaseGrid::DrawInfoEventApplies(const TtsCellDrawRecord& rec) const {
  bool heading = rec.DisplayRow == 0 || rec.DisplayCol == 0;
  return !heading && rec.DataRow >= 1 && rec.DataRow <= Rows() && HasDrawInfoHandler();
}

void TtsBaseGrid::GetCellDrawAttributes(TtsCellDrawRecord& rec, bool forEditor) {
  int dc = rec.DataCol, dr = rec.DataRow;
  ResolveCellAttributes(rec);
  if (DrawInfoEventApplies(rec)) ApplyDrawInfoEvent(rec);
  if (forEditor && dc == CurDataCol && dr == CurDataRow && rec.ControlType == ctText) {
    if (EditColor != clNotSet) rec.Color = EditColor;
    if (EditFontColor != clNotSet) {
      if (!scratchFont_) scratchFont_ = std::make_unique<TsFont>();
      if (rec.Font != scratchFont_.get()) scratchFont_->Assign(*rec.Font);
      scratchFont_->SetColor(EditFontColor);
      rec.Font = scratchFont_.get();
    }
  }
}

void TtsBaseGrid::ApplyDrawInfoEvent(TtsCellDrawRecord& rec) {
  // the handler gets a copy of the cell's font, never the font itself
  if (!scratchFont_) scratchFont_ = std::make_unique<TsFont>();
  scratchFont_->Assign(*rec.Font);
  TtsDrawInfo info;
  info.Font = scratchFont_.get();
  info.Color = rec.Color;
  info.WordWrap = rec.WordWrap;
  info.TransparentColor = rec.TransparentColor;
  info.VertAlignment = rec.VertAlignment;
  info.HorzAlignment = rec.HorzAlignment;
  GetDrawInfo(rec.DataCol, rec.DataRow, info);
  rec.Font = scratchFont_.get();
  rec.Color = info.Color;
  rec.WordWrap = info.WordWrap;
  rec.TransparentColor = info.TransparentColor;
  rec.VertAlignment = info.VertAlignment == vtaDefault ? vtaTop : info.VertAlignment;
  rec.HorzAlignment = info.HorzAlignment == htaDefault ? htaLeft : info.HorzAlignment;
}

void TtsBaseGrid::GetDrawInfo(int dataCol, int dataRow, TtsDrawInfo& info) {
  DoGetDrawInfo(dataCol, dataRow, info);
}

void TtsBaseGrid::DoGetDrawInfo(int dataCol, int dataRow, TtsDrawInfo& info) {
  if (OnGetDrawInfo) OnGetDrawInfo(dataCol, dataRow, info);
}

void TtsBaseGrid::DoPaintCell(int dataCol, int dataRow, const brimo::Rect& rect,
                              TtsPaintCellState state, bool& cancel) {
  if (OnPaintCell) OnPaintCell(dataCol, dataRow, rect, state, cancel);
}

bool TtsBaseGrid::UserPaintCell(TtsCellDrawRecord& rec, bool selected) {
  if (rec.DisplayCol <= 0 || !OnPaintCell) return false;
  if (rec.ContentRect.IsEmpty()) return false;
  TtsPaintCellState state = 0;
  if (rec.DisplayCol == CurCol && rec.DisplayRow == CurRow) state |= pcsCurrent;
  if (selected) state |= pcsSelected;
  if (rec.DisplayCol < FixedDisplayCols() || rec.DisplayRow < FixedDisplayRows()) state |= pcsFixed;
  Canvas& c = *canvas_;
  if (rec.DisplayRow == 0) {
    SetBrush(c, EffectiveCellColor(rec.DataCol, 0, false));
    c.GetFont() = *EffectiveHeadingFont(rec.DataCol);
  } else {
    SetBrush(c, Color);
    c.GetFont() = Font;
  }
  bool cancel = false;
  DoPaintCell(rec.DataCol, rec.DataRow, rec.ContentRect, state, cancel);
  if (!cancel) return false;
  GetCellDrawAttributes(rec, false);
  if (rec.DisplayRow == 0)
    DrawSortPicture(c, rec.DisplayCol, rec);
  else
    DrawCellDecorations(rec, selected);
  return true;
}

void TtsBaseGrid::LoadCellValue(int dataCol, int dataRow, Variant& value, TtsControlType t) {
  if (dataRow != LastLoadedRow) {
    LastLoadedRow = dataRow;
    DoRowLoaded(dataRow);
  }
  RaiseCellLoaded(dataCol, dataRow, value);
  if (value.IsEmpty()) return;
  if (!CheckCellValueType(t, value)) return;
  if (t == ctText && value.Type() != brimo::VarType::String && !value.IsNull())
    value = Variant::FromString(value.ToString());
}

void TtsBaseGrid::DoRowLoaded(int dataRow) {
  if (OnRowLoaded) OnRowLoaded(dataRow);
}

void TtsBaseGrid::DoCellLoaded(int dataCol, int dataRow, Variant& value) {
  if (OnCellLoaded) OnCellLoaded(dataCol, dataRow, value);
}

void TtsBaseGrid::DoComboCellLoaded(TtsCombo* combo, int dataCol, int dataRow, Variant& value) {
  if (OnComboCellLoaded) OnComboCellLoaded(combo, dataCol, dataRow, value);
}

bool TtsBaseGrid::RaiseCellLoaded(int dataCol, int dataRow, Variant& value) {
  // a combo list's owner hears of its list's cells too
  TtsBaseGrid* comboOwner =
      IsComboGrid && OwnerGrid && OwnerGrid->OnComboCellLoaded ? OwnerGrid : nullptr;
  if (!OnCellLoaded && !comboOwner) return false;
  FlagScope loading(InCellLoaded);
  DoCellLoaded(dataCol, dataRow, value);
  if (comboOwner) comboOwner->DoComboCellLoaded(GetOwnerCombo(), dataCol, dataRow, value);
  return true;
}

// ----- data cells -----

void TtsBaseGrid::DrawDataCell(TtsCellDrawRecord& rec, bool selected) {
  LastDrawnCol = LastDrawnRow = -1;
  if (CurrentCell && CurrentCell->IsAt(rec.DataCol, rec.DataRow)) {
    DrawCellContent(CurrentCell->EditValue, rec, selected);
  } else {
    Variant value;
    if (StoreDataOn) ReadStoredCell(rec.DataCol, rec.DataRow, value, rec.ControlType);
    LoadCellValue(rec.DataCol, rec.DataRow, value, rec.ControlType);
    RestoreCanvasHandle();  // in case an event handler drew elsewhere
    if (!value.IsEmpty()) DrawCellContent(value, rec, selected);
  }
  if (LastDrawnCol != rec.DisplayCol || LastDrawnRow != rec.DisplayRow)
    DrawEmptyCell(rec, selected);
}

void TtsBaseGrid::DrawCellContent(const Variant& value, TtsCellDrawRecord& rec, bool selected) {
  if (!PrepareCurrentCellDraw(value, rec)) return;
  RestoreCanvasHandle();
  // A cell outside the canvas's clip is drawn like any other: the clip cuts
  // its content away, and its focus marking, which may reach into the clip,
  // is drawn as for every cell. Each routine asks GetCellButton for the
  // record's column, so no cell button is held as the current one.
  if (!rec.CellRect.IsEmpty()) {
    // the editor shows the current cell as painted: OnGetDrawInfo's look
    // with the edit colours
    if (rec.DrawnByEditor) GetCellDrawAttributes(rec, true);
    const bool current = rec.DisplayCol == CurCol && rec.DisplayRow == CurRow;
    if (current && (EditorLayoutDue || rec.DrawnByEditor)) {
      EditorLayoutDue = false;
      ApplyEditorLayout(rec);
    }
  }
  switch (rec.ControlType) {
    case ctText:
      DrawCellText(value.IsNull() || value.IsEmpty() ? std::string() : value.ToString(), rec,
                   selected);
      break;
    case ctCheck:
      DrawCellCheckBox(value, rec, selected);
      break;
    case ctPicture: {
      // a text names a picture of the image list; anything else holds one
      const bool named = value.Type() == brimo::VarType::String;
      brimo::TtsImageEntry* image = named ? GetCellImage(value) : nullptr;
      brimo::Bitmap* bmp =
          named ? (image ? image->GetBitmap() : nullptr) : brimo::VariantToBitmap(value);
      DrawCellPicture(bmp, image, selected, rec);
      break;
    }
    default:
      DrawBlankCell(rec, selected);
      break;
  }
}

// A picture cell: the picture placed by the cell's picture options (those
// of the current-cell object for the cell being edited), its transparent
// colour the draw record's, else the image entry's, else a transparent
// bitmap's own, else the edited value's or the grid's. Without a picture
// the cell is blank.
void TtsBaseGrid::DrawCellPicture(brimo::Bitmap* bmp, brimo::TtsImageEntry* image, bool selected,
                                  TtsCellDrawRecord& rec) {
  if (!bmp || bmp->Empty()) {
    DrawBlankCell(rec, selected);
    return;
  }
  if (!BeginCellContent(rec)) return;
  if (rec.ContentRect.Width() <= 3) {
    DrawCellMargin(rec, selected);
    EndCellContent(rec, selected);
    return;
  }
  const bool edited = CurrentCell && CurrentCell->IsAt(rec.DataCol, rec.DataRow);
  auto option = [&](TtsPictureKind kind, bool gridOption) {
    switch (EffectivePicture(rec.DataCol, rec.DataRow, kind)) {
      case dopOn:
        return true;
      case dopOff:
        return false;
      default:
        return gridOption;
    }
  };
  const bool center = edited ? CurrentCell->GetCenterPicture() : option(picCenter, CenterPicture);
  const bool stretch =
      edited ? CurrentCell->GetStretchPicture() : option(picStretch, StretchPicture);
  const bool shrink = edited ? CurrentCell->GetShrinkPicture() : option(picShrink, ShrinkPicture);
  const bool keepAspect =
      edited ? CurrentCell->GetKeepAspectRatio() : option(picKeepAspectRatio, KeepAspectRatio);
  TColor transparent = rec.TransparentColor;
  if (transparent == brimo::clDefault && image && image->HasTransparentColor())
    transparent = image->GetTransparentColor();
  // A transparent bitmap brings its own colour, for this picture only: the
  // grid's TransparentColor, a setting every other picture falls back to,
  // is not changed by drawing one cell.
  if (transparent == brimo::clDefault && !image && bmp->Transparent())
    transparent = bmp->TransparentColor();
  if (transparent == brimo::clDefault)
    transparent = edited ? CurrentCell->TransparentColor : TransparentColor;
  SetBrush(*canvas_, rec.Is3D ? brimo::clBtnFace : rec.Color);
  brimo::DrawPicture(*canvas_, rec.ContentRect, bmp, transparent, center, stretch, shrink,
                     keepAspect);
  if (selected && UsesSelectionColor())
    DrawHalftoneOverlay(rec.ContentRect, SelectionColor);
  else if (!selected && FocusColor != clNotSet &&
           IsFocusCellVisible(rec.DisplayCol, rec.DisplayRow, true))
    DrawHalftoneOverlay(rec.ContentRect, FocusColor);
  if (rec.Is3D) RaisedInnerEdge(*canvas_, rec.ContentRect);
  EndCellContent(rec, selected);
}

// Every content routine: without a chance to paint now the cell is only
// invalidated; an empty cell draws nothing.
bool TtsBaseGrid::BeginCellContent(TtsCellDrawRecord& rec) {
  if (!(DrawingToCanvas || CanPaintNow())) {
    InvalidateCell(rec.DisplayCol, rec.DisplayRow);
    return false;
  }
  return !rec.CellRect.IsEmpty();
}

// ... and ends with the button area, the focus marking, the cell button
// (where a button may react) and by recording the cell as drawn.
void TtsBaseGrid::EndCellContent(TtsCellDrawRecord& rec, bool selected) {
  DrawCellDecorations(rec, selected);
  LastDrawnCol = rec.DisplayCol;
  LastDrawnRow = rec.DisplayRow;
}

// The button shows wherever it reacts to a press: CanDetectButton asks the
// same IsCellReadOnly. For every data cell drawn (rows 1 to the last, the
// insert row included, whose cells are read-only by their column like any
// other row's) that is the negation of IsCellEditable, so the button shows
// on editable cells; the two differ only outside those rows, where no cell
// is drawn.
void TtsBaseGrid::DrawCellDecorations(TtsCellDrawRecord& rec, bool selected) {
  DrawButtonArea(rec, selected);
  DrawCellFocus(rec.DisplayCol, rec.DisplayRow);
  if (GridMode != gmListBox && (AlwaysDetectButton || !IsCellReadOnly(rec.DataCol, rec.DataRow)))
    DrawCellButton(rec, selected);
}

TColor TtsBaseGrid::CellFillColor(const TtsCellDrawRecord& rec, bool selected) {
  if (selected && UsesSelectionColor()) return SelectionColor;
  if (!selected && FocusColor != clNotSet &&
      IsFocusCellVisible(rec.DisplayCol, rec.DisplayRow, true))
    return FocusColor;
  return rec.Color;
}

void TtsBaseGrid::FillCellBackground(TtsCellDrawRecord& rec, const Rect& r, bool selected) {
  const TColor color = CellFillColor(rec, selected);
  if (rec.ControlType == ctPicture && color != rec.Color) {
    // pictures are filled with their own colour and tinted
    SetBrush(*canvas_, rec.Color);
    canvas_->FillRect(r);
    DrawHalftoneOverlay(r, color);
    return;
  }
  SetBrush(*canvas_, color);
  canvas_->FillRect(r);
}

void TtsBaseGrid::DrawCellMargin(TtsCellDrawRecord& rec, bool selected) {
  if (!(DrawingToCanvas || CanPaintNow()) || Designing()) return;
  const Rect& cr = rec.CellRect;
  bool horzOn = GridLines == glHorzLines || GridLines == glBoth;
  Rect margin{cr.Left, cr.Top, std::min(cr.Left + 3, cr.Right),
              cr.Bottom - (rec.Is3D && horzOn ? 1 : 0)};
  FillCellBackground(rec, margin, selected);
  if (rec.Is3D && !(rec.DrawnByEditor && rec.ControlType == ctText))
    RaisedInnerEdge(*canvas_, margin);
}

void TtsBaseGrid::DrawCellText(const std::string& text, TtsCellDrawRecord& rec, bool selected) {
  if (!BeginCellContent(rec)) return;
  Canvas& c = *canvas_;
  if (rec.ContentRect.Width() > 3) {
    c.GetFont() = *rec.Font;
    TColor color = rec.Color;
    if (selected && UsesSelectionColor()) {
      color = SelectionColor;
      if (SelectionFontColor != clNotSet) c.GetFont().SetColor(SelectionFontColor);
    } else if (!selected && IsFocusCellVisible(rec.DisplayCol, rec.DisplayRow, true)) {
      if (FocusColor != clNotSet) color = FocusColor;
      if (FocusFontColor != clNotSet) c.GetFont().SetColor(FocusFontColor);
    }
    SetBrush(c, color);
    const int height = GetRowHeight(rec.DisplayRow) - HorzLineWidth;
    if (rec.DrawnByEditor) {
      // the editor paints the content in its own look; the margin beside it
      // is the cell's
      PaintCellThroughEditor(rec, height, EditorShowsFocus());
      DrawCellMargin(rec, selected);
    } else {
      brimo::DrawAlignedText(c, text.c_str(), height, 0, rec.WordWrap != wwOff,
                             brimo::TtsVertAlignment(rec.VertAlignment),
                             brimo::TtsHorzAlignment(rec.HorzAlignment), rec.ContentRect.Top,
                             rec.ContentRect.Left + 3, rec.ContentRect);
      if (rec.Is3D) RaisedInnerEdge(c, rec.ContentRect);
    }
  } else {
    DrawCellMargin(rec, selected);
  }
  EndCellContent(rec, selected);
}

// The check-box editor's look for the cell's state: its shared state
// bitmap, centred right of the 3-pixel margin (one pixel lower in a 3-D
// cell), the flat style taking the cell's colour inside the box.
void TtsBaseGrid::DrawCellCheckBox(const Variant& value, TtsCellDrawRecord& rec, bool selected) {
  if (!BeginCellContent(rec)) return;
  Canvas& c = *canvas_;
  if (rec.ContentRect.Width() > 3 && CheckControl && rec.DrawnByEditor) {
    SetBrush(c, CellFillColor(rec, selected));  // the editor fills its box with the brush
    CheckControl->SetCtl3D(rec.Is3D);
    PaintCellThroughEditor(rec, GetRowHeight(rec.DisplayRow) - HorzLineWidth,
                           hasFocus() || AlwaysShowFocus);
    DrawCellMargin(rec, selected);
  } else if (rec.ContentRect.Width() > 3 && CheckControl) {
    FillCellBackground(rec, rec.ContentRect, selected);  // leaves the brush in the cell colour
    std::string values;
    EffectiveCheckBoxValues(rec.DataCol, rec.DataRow, values);
    const int state = brimo::VariantToCheckState(value, values);
    const Rect& cr = rec.ContentRect;
    constexpr int box = TtsGridCheckBox::CellSize;
    constexpr bool kPlainLook = false;  // painted cells never look pressed
    const int x = std::max(cr.Left + 3, cr.Left + 3 + (cr.Width() - 3 - box) / 2);
    const int y = std::max(cr.Top, cr.Top + (cr.Height() - box) / 2 + (rec.Is3D ? 1 : 0));
    // the editor draws in the grid's style
    if (CheckControl->Check().CheckBoxStyle != CheckBoxStyle)
      CheckControl->SetCheckBoxStyle(CheckBoxStyle);
    brimo::CopyMode mode = brimo::cmSrcCopy;
    Rect src;
    const brimo::Bitmap& states = CheckControl->GetCheckBitmap(state, mode, kPlainLook, src);
    std::optional<Rect> clip = c.ClipRect();
    const Rect dest{x, y, x + box, y + box};
    const Rect shown = brimo::IntersectRect(dest, brimo::IntersectRect(cr, clip ? *clip : cr));
    if (!shown.IsEmpty()) {
      const Rect from{src.Left + shown.Left - x, src.Top + shown.Top - y,
                      src.Left + shown.Right - x, src.Top + shown.Bottom - y};
      const brimo::CopyMode keep = c.GetCopyMode();
      c.SetCopyMode(mode);
      c.CopyRect(shown, states.Image(), from);
      c.SetCopyMode(keep);
    }
    if (rec.Is3D) RaisedInnerEdge(c, rec.ContentRect);
  } else {
    DrawCellMargin(rec, selected);
  }
  EndCellContent(rec, selected);
}

// The active editor paints the current cell's content into the grid's
// canvas, as its window shows it, at the window's place.
void TtsBaseGrid::PaintCellThroughEditor(TtsCellDrawRecord& rec, int height, bool focused) {
  TtsCustomGridControl* adapter = ActiveControl();
  if (!adapter) return;
  FlagScope drawing(DrawingThroughEditor);
  const Rect& cr = rec.ContentRect;
  adapter->PaintCell(*canvas_, height,
                     Rect{cr.Left + kEditorTextOffset, cr.Top, cr.Right, cr.Bottom},
                     cr.Left + kEditorTextOffset, cr.Top, focused);
}

// The editor's window takes the focus from the grid here, so the grid
// counts as focused while either has it.
bool TtsBaseGrid::EditorShowsFocus() {
  TtsCustomGridControl* adapter = ActiveControl();
  return hasFocus() || (adapter && adapter->Focused());
}

void TtsBaseGrid::DrawBlankCell(TtsCellDrawRecord& rec, bool selected) {
  if (!BeginCellContent(rec)) return;
  FillCellBackground(rec, rec.ContentRect, selected);
  if (rec.Is3D) RaisedInnerEdge(*canvas_, rec.ContentRect);
  EndCellContent(rec, selected);
}

void TtsBaseGrid::DefaultCellValue(TtsControlType t, Variant& value) {
  switch (t) {
    case ctText:
      value = Variant::FromString(std::string());
      break;
    case ctCheck:
      value = Variant::FromInteger(2);
      break;
    case ctPicture:
      value = Variant::FromInteger(0);
      break;
    default:
      value = Variant();
      break;
  }
}

void TtsBaseGrid::DrawEmptyCell(TtsCellDrawRecord& rec, bool selected) {
  struct FetchLock {
    TtsBaseGrid& g;
    explicit FetchLock(TtsBaseGrid& grid) : g(grid) { g.ChangeValueFetchLock(false); }
    ~FetchLock() { g.ChangeValueFetchLock(true); }
  } lock(*this);
  Variant value;
  DefaultCellValue(rec.ControlType, value);
  if (value.IsEmpty())
    DrawBlankCell(rec, selected);
  else
    DrawCellContent(value, rec, selected);
}
