// Copying a grid by property kinds (grid, columns, rows, cells), with the
// selections and optionally the stored values; resetting property kinds to
// those of a fresh grid; the image-list id table of stored pictures.
#include "TSGrid_copy.h"
#include "TSImageList.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "TSGrid_model.h"

namespace {

using G = TtsBaseGrid;

struct GridProp {
  const char* name;
  std::function<void(G& dst, G& src)> copy;
  std::function<bool(G& a, G& b)> same;
};

#define FIELD(N)                                                                 \
  GridProp {                                                                     \
#N, [](G & d, G & s) { d.N = s.N; }, [](G & a, G & b) { return a.N == b.N; } \
  }
#define SETTER(N, GET, SET)                                                             \
  GridProp {                                                                            \
#N, [](G & d, G & s) { d.SET(s.GET); }, [](G & a, G & b) { return a.GET == b.GET; } \
  }

// A plain field that only a combo list has.
template <typename T>
GridProp ComboListProp(const char* name, T TtsComboGrid::*field) {
  return GridProp{name,
                  [field](G& d, G& s) {
                    auto* dl = dynamic_cast<TtsComboGrid*>(&d);
                    auto* sl = dynamic_cast<TtsComboGrid*>(&s);
                    if (dl && sl) dl->*field = sl->*field;
                  },
                  [field](G& a, G& b) {
                    auto* al = dynamic_cast<TtsComboGrid*>(&a);
                    auto* bl = dynamic_cast<TtsComboGrid*>(&b);
                    return !al || !bl || al->*field == bl->*field;
                  }};
}

// Published grid properties in the order a copy sets them: counts and modes
// first (the insert row follows GridMode), fonts before their parent flags
// (assigning a heading font clears HeadingParentFont).
const std::vector<GridProp>& Props() {
  static const std::vector<GridProp> props = {
      SETTER(GridMode, GridMode, SetGridMode),
      SETTER(Cols, Cols(), SetCols),
      SETTER(Rows, Rows(), SetRows),
      SETTER(DefaultColWidth, DefaultColWidth(), SetDefaultColWidth),
      SETTER(DefaultRowHeight, DefaultRowHeight(), SetDefaultRowHeight),
      SETTER(HeadingOn, GetHeadingOn(), SetHeadingOn),
      SETTER(RowBarOn, GetRowBarOn(), SetRowBarOn),
      // A hidden heading or row bar keeps the designed size for when it is
      // shown again; setting it on the hidden one would give it a size.
      GridProp{"HeadingHeight",
               [](G& d, G& s) {
                 if (d.GetHeadingOn())
                   d.GridRows->RowObject(0)->SetHeight(s.GetHeadingHeight());
                 else
                   d.HeadingHeightMem = s.GetHeadingHeight();
               },
               [](G& a, G& b) { return a.GetHeadingHeight() == b.GetHeadingHeight(); }},
      GridProp{"RowBarWidth",
               [](G& d, G& s) {
                 if (d.GetRowBarOn())
                   d.Col(0)->SetWidth(s.GetRowBarWidth());
                 else
                   d.RowBarWidthMem = s.GetRowBarWidth();
               },
               [](G& a, G& b) { return a.GetRowBarWidth() == b.GetRowBarWidth(); }},
      FIELD(AlwaysShowEditor),
      FIELD(AlwaysShowFocus),
      FIELD(AlwaysShowScrollBar),
      FIELD(AutoScale),
      SETTER(BorderStyle, BorderStyle(), SetBorderStyle),
      FIELD(ButtonEdgeWidth),
      FIELD(CellSelectMode),
      FIELD(CenterPicture),
      SETTER(CheckBoxStyle, CheckBoxStyle, SetCheckBoxStyle),
      FIELD(CheckBoxValues),
      FIELD(CheckMouseFocus),
      FIELD(ColMoving),
      FIELD(ColSelectMode),
      SETTER(DateTimeDef, DateTimeDef, SetDateTimeDef),
      SETTER(ImageList, ImageList(), SetImageList),
      SETTER(MaskDefs, MaskDefs(), SetMaskDefs),
      // A copy names the same report and is bound to it like the source.
      GridProp{"GridReport",
               [](G& d, G& s) {
                 if (auto* c = dynamic_cast<TtsCustomGrid*>(&d)) {
                   c->SetGridReport(s.GridReport);
                 } else {
                   d.GridReport = s.GridReport;
                 }
               },
               [](G& a, G& b) { return a.GridReport == b.GridReport; }},
      SETTER(DefaultButtonHeight, DefaultButtonHeight, SetDefaultButtonHeight),
      SETTER(DefaultButtonWidth, DefaultButtonWidth, SetDefaultButtonWidth),
      SETTER(DrawOverlap, DrawOverlap, SetDrawOverlap),
      FIELD(EditColor),
      FIELD(EditFontColor),
      FIELD(ExportDelimiter),
      FIELD(FixedColCount),
      FIELD(FixedRowCount),
      FIELD(FixedLineColor),
      FIELD(FlatButtons),
      FIELD(FocusBorder),
      FIELD(FocusColor),
      FIELD(FocusBorderColor),
      FIELD(FocusFontColor),
      FIELD(GridLines),
      FIELD(Heading3D),
      FIELD(HeadingButton),
      FIELD(HeadingColor),
      FIELD(HeadingHorzAlignment),
      FIELD(HorzAlignment),
      FIELD(HeadingVertAlignment),
      FIELD(VertAlignment),
      FIELD(RowBarAlignment),
      FIELD(HeadingWordWrap),
      FIELD(WordWrap),
      FIELD(InactiveButtonState),
      FIELD(Is3D),
      FIELD(KeepAspectRatio),
      FIELD(LineColor),
      FIELD(PrintTitle),
      FIELD(PrintCols),
      FIELD(PrintLinesPerPage),
      FIELD(PrintOrientation),
      FIELD(PrintTotals),
      FIELD(PrintWithGridFormats),
      FIELD(ProvideGridMenu),
      FIELD(AlwaysDetectButton),
      FIELD(ReadOnlyButton),
      FIELD(ResizeCols),
      FIELD(ResizeRows),
      FIELD(ResizeColsInGrid),
      FIELD(ResizeRowsInGrid),
      FIELD(RowBarIndicator),
      FIELD(RowChangedIndicator),
      FIELD(RowMoving),
      FIELD(RowSelectMode),
      FIELD(ScrollBars),
      FIELD(ScrollSpeed),
      FIELD(ScrollDelayFast),
      FIELD(ScrollDelaySlow),
      FIELD(SelectedAreaCursor),
      FIELD(SelectFixed),
      FIELD(SelectionColor),
      FIELD(SelectionFontColor),
      FIELD(SelectionType),
      FIELD(ShrinkPicture),
      FIELD(StretchPicture),
      FIELD(SkipReadOnly),
      SETTER(SpinButtonHeight, SpinButtonHeight, SetSpinButtonHeight),
      SETTER(SpinButtonWidth, SpinButtonWidth, SetSpinButtonWidth),
      FIELD(SpinRepeatDelay),
      FIELD(SpinStartDelay),
      FIELD(TabRowWrap),
      FIELD(WantTabs),
      SETTER(ThumbTracking, ThumbTracking, SetThumbTracking),
      FIELD(TransparentColor),
      FIELD(Color),
      FIELD(HorzLineWidth),
      FIELD(VertLineWidth),
      // The field state goes by its published name, which the copy's
      // exclusion list uses while a layout is read by field name.
      GridProp{"FieldState", [](G& d, G& s) { d.ColMatchByNumber = s.ColMatchByNumber; },
               [](G& a, G& b) { return a.ColMatchByNumber == b.ColMatchByNumber; }},
      SETTER(StoreData, GetStoreData(), SetStoreData),
      GridProp{"Font", [](G& d, G& s) { d.Font.Assign(s.Font); },
               [](G& a, G& b) { return a.Font == b.Font; }},
      GridProp{"HeadingFont", [](G& d, G& s) { d.HeadingFont->Assign(*s.HeadingFont); },
               [](G& a, G& b) { return *a.HeadingFont == *b.HeadingFont; }},
      FIELD(HeadingParentFont),
      // A combo list's settings (other grids answer their fixed values and
      // ignore the setters). AutoSearch follows AutoFill, whose setter may
      // change it.
      SETTER(DropDownRows, GetDropDownRows(), SetDropDownRows),
      SETTER(DropDownCols, GetDropDownCols(), SetDropDownCols),
      SETTER(ValueCol, GetValueCol(), SetValueCol),
      ComboListProp("ComboDisplayCol", &TtsComboGrid::ComboDisplayCol),
      SETTER(ValueColSorted, GetValueColSorted(), SetValueColSorted),
      SETTER(CompareType, GetCompareType(), SetCompareType),
      SETTER(AutoFill, GetAutoFill(), SetAutoFill),
      SETTER(AutoSearch, GetAutoSearch(), SetAutoSearch),
      ComboListProp("AutoFillConvertCase", &TtsComboGrid::AutoFillConvertCase),
      SETTER(DropDownStyle, GetDropDownStyle(), SetDropDownStyle),
      GridProp{"XMLExport", [](G& d, G& s) { d.SetXMLExport(*s.XMLExport); },
               [](G& a, G& b) {
                 return a.XMLExport->Encoding == b.XMLExport->Encoding &&
                        a.XMLExport->Version == b.XMLExport->Version &&
                        a.XMLExport->DataPacketVersion == b.XMLExport->DataPacketVersion &&
                        a.XMLExport->StandAlone == b.XMLExport->StandAlone;
               }},
  };
  return props;
}

#undef FIELD
#undef SETTER

std::string Lower(std::string s) {
  for (auto& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

const std::vector<std::string>& GridPropertyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& p : Props()) v.emplace_back(p.name);
    return v;
  }();
  return names;
}

bool SameGridProperty(TtsBaseGrid& a, TtsBaseGrid& b, const std::string& name) {
  for (const auto& p : Props())
    if (name == p.name) return p.same(a, b);
  return false;
}

bool NameListContains(const std::string& list, const std::string& name) {
  std::string l = ";" + Lower(list) + ";", n = ";" + Lower(name) + ";";
  return l.find(n) != std::string::npos;
}

// ----- whole-grid copy -----

void TtsBaseGrid::Assign(TtsBaseGrid& source) {
  if (!IsDesignGrid()) DesignCopy = source.IsDesignGrid();
  AssignFrom(source, pkGrid | pkCols | pkRows | pkCells, true);
}

void TtsBaseGrid::AssignFrom(TtsBaseGrid& source, TtsPropKinds kinds, bool withData) {
  ModelChange change(*this);
  if (&source == this) return;
  Assigning = true;
  ScopeExit assigned([this] { Assigning = false; });
  UpdateHold update(*this);
  {
    if (kinds & pkGrid) {
      std::string excl;
      if (!(kinds & pkCols)) excl += "Cols;DefaultColWidth;";
      if (!(kinds & pkRows)) excl += "Rows;DefaultRowHeight;";
      if (!ColMatchByNumber) excl += "FieldState;";
      AssignGridProps(source, excl);
    }
    if (kinds & pkCols) {
      SetCols(source.Cols());
      if (DefaultColWidth() != source.DefaultColWidth())
        SetDefaultColWidth(source.DefaultColWidth());
      AssignColProps(source);
    }
    if (kinds & pkRows) {
      SetRows(source.Rows());
      if (DefaultRowHeight() != source.DefaultRowHeight())
        SetDefaultRowHeight(source.DefaultRowHeight());
      AssignRowProps(source);
      AssignRowChanged(source);
    }
    if (kinds & pkCells) {
      if (Cols() < source.Cols()) SetCols(source.Cols());
      if (Rows() < source.Rows()) SetRows(source.Rows());
      AssignCellProps(source);
    }
    AssignSelection(source, kinds);
    if (withData)
      AssignStoredData(source);
    else
      ValidateStoredValues(0, 0);
    MoveToEnterableCell();
    RefreshTopLeft(tlrDirect);
    UpdateScrollBars();
    NotifyCellChanged();
    SelectCurrentRowIfNone(true);
    FlushSelectChanged(false);
    NotifyGridStatus();
  }
}

void TtsBaseGrid::AssignGridProps(TtsBaseGrid& source, const std::string& exclusions) {
  std::string excl =
      exclusions +
      "Height;Left;Name;Top;Width;Visible;TabOrder;DefaultColWidth;DefaultRowHeight;Datasource;"
      "ColProperties;RowProperties;CellProperties;Constraints";
  if (IsComboGrid) excl += ";RowSelectMode;GridMode";
  for (const auto& p : Props())
    if (!NameListContains(excl, p.name)) p.copy(*this, source);
  if (DefaultColWidth() != source.DefaultColWidth() &&
      !NameListContains(exclusions, "defaultcolwidth"))
    SetDefaultColWidth(source.DefaultColWidth());
  if (DefaultRowHeight() != source.DefaultRowHeight() &&
      !NameListContains(exclusions, "defaultrowheight"))
    SetDefaultRowHeight(source.DefaultRowHeight());
  // the size constraints are the window's smallest and largest size
  if (!NameListContains(exclusions, "constraints")) {
    setMinimumSize(source.minimumSize());
    setMaximumSize(source.maximumSize());
  }
}

// ----- columns -----

void TtsBaseGrid::AssignColProps(TtsBaseGrid& source) {
  const bool design = IsDesignGrid();
  const int n = std::min(source.Cols(), Cols());
  std::vector<int> moved;
  bool visChange = false;
  for (int i = 1; i <= n; ++i) {
    TtsCol* sc = design ? source.Col(source.DisplayToDataCol(i)) : source.Col(i);
    TtsCol* c = Col(i);
    if (!sc || !c) continue;
    if (c->DisplayCol != sc->DisplayCol) moved.push_back(i);
    if (c->Visible != sc->Visible) visChange = true;
    c->Assign(*sc);
    c->SetKeepFont(sc->KeepFont);
  }
  const bool anyMoved = !moved.empty();
  if (visChange || anyMoved) VisibleCols.Assign(source.VisibleCols);
  if (anyMoved && Cols() == source.Cols()) {
    if (design) {
      // The copy's data order is the source's display order: shown as it stands.
      for (int d = 1; d < ColCount(); ++d) {
        Col(d)->DisplayCol = d;
        DisplayToDataColMap[d] = d;
      }
    } else {
      CopyDisplayColMap(source);
    }
  }
  if (visChange || anyMoved) ApplyColWidths();
  if (anyMoved && Cols() == source.Cols())
    for (int i : moved) DoColMoved(Col(i)->DisplayCol, 1, false);
}

void TtsBaseGrid::CopyDisplayColMap(TtsBaseGrid& source) {
  if (source.ColCount() != ColCount()) return;
  DisplayToDataColMap = source.DisplayToDataColMap;
  for (int d = 1; d < ColCount(); ++d) Col(d)->DisplayCol = source.Col(d)->DisplayCol;
}

void TtsBaseGrid::ApplyColWidths() {
  for (int d = 1; d <= Cols(); ++d) {
    TtsCol* c = Col(d);
    int p = c->DisplayCol;
    if (c->Visible) {
      if (GetColWidth(p) != c->Width) ChangeColWidth(p, c->Width);
    } else if (GetColWidth(p) != 0) {
      ChangeColWidth(p, 0);
    }
  }
}

// ----- rows -----

// Row content is taken over without the row's own display move: the
// display order is copied whole afterwards, so that no row is displaced by
// another's one-at-a-time move.
void TtsBaseGrid::AssignRowProps(TtsBaseGrid& source) {
  const bool design = IsDesignGrid();
  std::vector<int> moved;
  bool visChange = false;
  std::unique_ptr<TtsRow> defaultRow;
  const int n = std::min(Rows(), source.Rows());
  for (int i = 1; i <= n; ++i) {
    int si = design ? source.DisplayToDataRow(i) : i;
    TtsRow* sr = source.GridRows->RowObject(si);
    TtsRow* r = GridRows->RowObject(i);
    if (GridRows->MapIndex(i) != source.GridRows->MapIndex(si)) moved.push_back(i);
    if (IsRowVisible(i) != source.IsRowVisible(si)) visChange = true;
    if (!r && !sr) continue;
    if (!r) r = GridRows->EnsureRow(i);
    int oldHeight = r->Height;
    if (sr) {
      r->AssignRow(*sr);
      r->SetKeepFont(sr->KeepFont);
    } else {
      r->SetKeepFont(false);
      if (!defaultRow) defaultRow = GridRows->CreateRow();
      r->AssignRow(*defaultRow);
    }
    r->ApplyHeight(oldHeight);
    GridRows->DisposeIfDefault(i);
    RequestRowRepaint(GridRows->MapIndex(i));
  }
  const bool anyMoved = !moved.empty();
  if (visChange || anyMoved) VisibleRows.Assign(source.VisibleRows);
  if (anyMoved && Rows() == source.Rows()) {
    if (design) {
      GridRows->ReleaseIndexMap();
      for (int d = 1; d < RowCount(); ++d) DisplayToDataRowMap[d] = d;
    } else {
      CopyDisplayRowMap(source);
    }
  }
  if (visChange || anyMoved) ApplyRowHeights();
  if (anyMoved && Rows() == source.Rows())
    for (int i : moved) DoRowMoved(GridRows->MapIndex(i), 1, false);
}

void TtsBaseGrid::CopyDisplayRowMap(TtsBaseGrid& source) {
  if (source.RowCount() != RowCount()) return;
  DisplayToDataRowMap = source.DisplayToDataRowMap;
  if (!source.GridRows->HasIndexMap()) {
    GridRows->ReleaseIndexMap();
    return;
  }
  GridRows->CreateIndexMap();
  for (int d = 0; d < RowCount(); ++d) GridRows->SetMapIndex(d, source.GridRows->MapIndex(d));
}

void TtsBaseGrid::ApplyRowHeights() {
  for (int d = 1; d < RowCount(); ++d) {
    TtsRow* r = GridRows->RowObject(d);
    int p = GridRows->MapIndex(d);
    bool visible = r ? r->Visible : true;
    int h = r ? r->Height : DefaultRowHeight();
    int want = visible ? h : 0;
    if (brimo::TCustomGrid_ts::GetRowHeight(p) != want) ChangeRowHeight(p, want);
  }
}

void TtsBaseGrid::AssignRowChanged(TtsBaseGrid& source) {
  if (ComponentState & csDesigning) return;
  // The flags stay sized to this grid's base row count (the count change
  // sizes them; a copy with rows has made both counts equal), so a flag never
  // stands for a row the grid does not have.
  for (int i = 0; i < int(RowChangedBits.size()); ++i)
    RowChangedBits[i] = i < int(source.RowChangedBits.size()) && source.RowChangedBits[i];
}

// ----- cell elements -----

// Every element keeps all its settings, its Tag and Object values and its
// keep-font flag, and the keep-font cell list follows the elements.
void TtsBaseGrid::AssignCellProps(TtsBaseGrid& source) {
  CellProps->Clear();
  ColCellIndex.clear();
  RowCellIndex.clear();
  KeepFontCells.clear();
  InvalidateCellCache();
  ResizeCellIndexLists(ColCount(), RowCount());
  const bool design = IsDesignGrid();
  const auto sourceCells = source.CellProps->ToList();
  const bool fits = std::all_of(sourceCells.begin(), sourceCells.end(), [&](TtsCellElement* e) {
    return e->DataCol < ColCount() && e->DataRow < RowCount();
  });
  if (!design && fits) {
    // The set is copied node for node (its copies keep their keys), and
    // registers them in the cell indexes and the keep-font list.
    CellProps->AssignSet(*source.CellProps);
    InvalidateCellCache();
    return;
  }
  for (TtsCellElement* src : sourceCells) {
    int c = design ? source.DataToDisplayCol(src->DataCol) : src->DataCol;
    int r = design ? source.DataToDisplayRow(src->DataRow) : src->DataRow;
    if (c <= 0 || r <= 0 || c >= ColCount() || r >= RowCount()) continue;
    std::unique_ptr<TtsCellElement, TtsElementReleaser> e(CellProps->CreateElement(c, r));
    e->CopyFrom(*src);
    e->DataCol = c;
    e->DataRow = r;
    if (e->IsDefault()) continue;
    CellProps->AddElement(e.release());
    if (src->KeepFont) AddCoordPair(KeepFontCells, c, r);
  }
  InvalidateCellCache();
}

// ----- stored values -----

void TtsBaseGrid::AssignStoredData(TtsBaseGrid& source) {
  SetStoreData(source.GetStoreData());
  if (!StoreDataOn) return;
  ImageListIds = source.ImageListIds;
  if (!source.Store) {
    Store = std::make_unique<brimo::Tts2DStorage>();
    SetStorageDimensions(Cols(), Rows());
    return;
  }
  if (!IsDesignGrid()) {
    Store->Assign(source.Store.get());
    return;
  }
  // Design-time copy: data order becomes the source's display order. The
  // values go into a fresh store, so no row that the source leaves empty
  // keeps a value of this grid's own: the copy holds the source's values only.
  auto fresh = std::make_unique<brimo::Tts2DStorage>();
  for (int r = 1; r < source.Store->RowCapacity(); ++r)
    for (int c = source.Store->UsedColCount(r); c >= 1; --c) {
      uint8_t k = source.Store->GetCellKind(c, r);
      if (k == brimo::skEmpty) continue;
      fresh->SetCell(source.DataToDisplayCol(c), source.DataToDisplayRow(r), k,
                     source.Store->GetCell(c, r));
    }
  Store = std::move(fresh);
  SetStorageDimensions(Cols(), Rows());
}

void TtsBaseGrid::AssignData(TtsBaseGrid& source) {
  if (&source == this) return;
  AssignStoredData(source);
  Invalidate();
  if (!StoreDataOn) return;
  if (source.Rows() > Rows()) DeleteStoredRows(Rows() + 1, source.Rows());
  if (source.Cols() > Cols()) DeleteStoredCols(Cols() + 1, source.Cols());
}

// ----- selections -----

void TtsBaseGrid::AssignSelection(TtsBaseGrid& source, TtsPropKinds kinds) {
  if (IsDesignGrid() || IsComboGrid) return;
  if (kinds & pkCols) AssignColSelection(source);
  if (kinds & pkRows) AssignRowSelection(source);
  if (kinds & pkCells) AssignRangeSelection(source);
  UpdateSelectionKind();
}

void TtsBaseGrid::AssignColSelection(TtsBaseGrid& source) {
  bool changed = ColSelection.Assign(source.ColSelection);
  ColSelection.SetSize(ColCount());
  if (changed) MarkSelectChanged(pslCols);
}

void TtsBaseGrid::AssignRowSelection(TtsBaseGrid& source) {
  bool changed = RowSelection.Assign(source.RowSelection);
  RowSelection.SetSize(RowCount());
  if (changed) MarkSelectChanged(pslRows);
}

void TtsBaseGrid::AssignRangeSelection(TtsBaseGrid& source) {
  if (RangeLeft != source.RangeLeft || RangeTop != source.RangeTop ||
      RangeRight != source.RangeRight || RangeBottom != source.RangeBottom) {
    RangeLeft = source.RangeLeft;
    RangeTop = source.RangeTop;
    RangeRight = source.RangeRight;
    RangeBottom = source.RangeBottom;
  }
  Press.AnchorCol = source.Press.AnchorCol;
  Press.AnchorRow = source.Press.AnchorRow;
  MarkSelectChanged(pslRange);
}

// ----- reset to a fresh grid -----

std::unique_ptr<TtsBaseGrid> TtsBaseGrid::CreateFreshGrid() const {
  return std::make_unique<TtsGrid>();
}

std::unique_ptr<TtsBaseGrid> TtsComboGrid::CreateFreshGrid() const {
  return std::make_unique<TtsComboGrid>(OwnerGrid);
}

namespace {
// A copy of cell properties makes room for the source's cells by taking its
// counts where the grid has fewer. A fresh grid has no cell properties to
// make room for, so for a reset it is given the grid's own counts of the
// kinds not being reset: resetting the cells (alone, or with the grid or
// the other axis) leaves the grid's size as it was.
void KeepCountsOnCellReset(TtsBaseGrid& fresh, const TtsBaseGrid& grid, TtsPropKinds kinds) {
  if (!(kinds & pkCells)) return;
  if (!(kinds & pkCols)) fresh.SetCols(grid.Cols());
  if (!(kinds & pkRows)) fresh.SetRows(grid.Rows());
}
}  // namespace

// The fresh grid sits hidden where this one sits, with its owner, so what
// a new grid takes from its place (the parent's font for a heading that
// follows it) is what the reset gives.
void TtsBaseGrid::ResetProps(TtsPropKinds kinds) {
  ModelChange change(*this);
  std::unique_ptr<TtsBaseGrid> fresh = CreateFreshGrid();
  fresh->Owner = Owner;
  fresh->setVisible(false);
  if (QWidget* parent = parentWidget()) fresh->setParent(parent);
  fresh->Name = Name;
  if (IsComboGrid) {
    // The list's own reading state, not its owner's: the reset step of the
    // owner's layout read resets the shared list, which must come back with
    // the list defaults (heading and row bar off, one column), not a plain
    // grid's.
    if (!IsReading() && OwnerGrid) {
      auto& list = static_cast<TtsComboGrid&>(*fresh);  // a list for an owned list
      OwnerGrid->InitComboGrid(list);
      // A column's list is as wide as its column.
      if (const TtsCol* col = OwnerGrid->ColOfCombo(GetOwnerCombo()))
        OwnerGrid->SetComboColWidth(&list, col->Width);
    }
    KeepCountsOnCellReset(*fresh, *this, kinds);
    AssignFrom(*fresh, kinds, true);
    if (!IsReading() && OwnerGrid) OwnerGrid->InitCombo(GetOwnerCombo());
  } else {
    KeepCountsOnCellReset(*fresh, *this, kinds);
    AssignFrom(*fresh, kinds, true);
    ResetCombo();
  }
  fresh.reset();
  UpdateScrollBars();
}

// ----- image-list ids -----

// The ids are numbered by position and stored picture cells refer to those
// numbers, so an entry is found by an exact search over the whole list and
// a new one is appended: no entry ever moves.
int TtsBaseGrid::ImageListId(brimo::TtsImageListComponent* list) {
  return ImageListId(list ? list->GetListId() : std::string());
}

int TtsBaseGrid::ImageListId(const std::string& listId) {
  for (size_t i = 0; i < ImageListIds.size(); ++i)
    if (ImageListIds[i] == listId) return int(i);
  ImageListIds.push_back(listId);
  return int(ImageListIds.size()) - 1;
}
