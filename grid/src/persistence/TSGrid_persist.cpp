#include "TSGrid_persist.h"
#include <algorithm>
#include <map>
#include "errors.h"
#include "stream.h"
#include "TS2DStorage.h"
#include "TSCommon.h"
#include "TSDateTimeDef.h"
#include "TSGrid_defrefs.h"
#include "TSGridReport.h"
#include "TSImageList.h"
#include "TSMask.h"
#include "TSGrid_cell.h"

using brimo::PropBuilder;
using brimo::PropTable;
using brimo::Variant;
using brimo::WithDefault;

namespace tsnames {
const std::vector<std::string> ButtonType = {
    "btCombo",    "btNormal",           "btNone",         "btDefault", "btVertSpin",
    "btHorzSpin", "btDateTimeDropDown", "btDateTimePopup"};
const std::vector<std::string> DrawOption = {"dopOn", "dopOff", "dopDefault"};
const std::vector<std::string> ControlType = {"ctNone", "ctText", "ctCheck", "ctPicture",
                                              "ctDefault"};
const std::vector<std::string> DropDownStyle = {"ddDropDown", "ddDropDownList"};
const std::vector<std::string> HorzAlignment = {"htaLeft", "htaRight", "htaCenter", "htaDefault"};
const std::vector<std::string> VertAlignment = {"vtaTop", "vtaBottom", "vtaCenter", "vtaDefault"};
const std::vector<std::string> WordWrap = {"wwOn", "wwOff", "wwDefault"};
const std::vector<std::string> ReadOnly = {"roOn", "roOff", "roDefault"};
const std::vector<std::string> ColHeadingButton = {"cbNone", "cbCell", "cbButton", "cbGrid"};
const std::vector<std::string> SortPicture = {"spNone", "spDown", "spUp", "spBullet"};
const std::vector<std::string> SpinOptions = {"spoAutoRepeat", "spoAutoIncrement", "spoKeyEdit"};
const std::vector<std::string> FontStyle = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const std::vector<std::string> GridMode = {"gmListBox", "gmEdit", "gmEditInsert", "gmBrowse"};
const std::vector<std::string> ScrollBars = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
const std::vector<std::string> BorderStyle = {"bsNone", "bsSingle"};
const std::vector<std::string> CellSelectMode = {"cmNone", "cmRange"};
const std::vector<std::string> CheckBoxStyle = {"stFlat", "stCheck", "stCross"};
const std::vector<std::string> ColSelectMode = {"csNone", "csMulti"};
const std::vector<std::string> DrawOverlap = {"doDrawColOnTop", "doDrawRowOnTop"};
const std::vector<std::string> FocusBorder = {"fbNone", "fbDot", "fbSingle", "fbDouble", "fbDash"};
const std::vector<std::string> GridLines = {"glNone", "glVertLines", "glHorzLines", "glBoth"};
const std::vector<std::string> HeadingButton = {"hbCell", "hbButton", "hbNone"};
const std::vector<std::string> InactiveButtonState = {"ibsBackGround", "ibsPicture", "ibsNone"};
const std::vector<std::string> PrintOrientation = {"pmPortrait", "pmLandscape"};
const std::vector<std::string> ResizeCols = {"rcNone", "rcSingle", "rcAll"};
const std::vector<std::string> ResizeRows = {"rrNone", "rrSingle", "rrAll"};
const std::vector<std::string> RowChangedIndicator = {"riOn", "riOff", "riAutoReset"};
const std::vector<std::string> RowSelectMode = {"rsNone", "rsSingle", "rsMulti"};
const std::vector<std::string> ScrollSpeed = {"spHigh", "spLow", "spVariable"};
const std::vector<std::string> SelectionType = {"sltDefault", "sltInvert", "sltColor"};
const std::vector<std::string> PropKinds = {"pkGrid", "pkCols", "pkRows", "pkCells"};
}  // namespace tsnames

// ====================================================================== state
namespace {
std::map<const TtsBaseGrid*, std::unique_ptr<GridPersistState>>& States() {
  static std::map<const TtsBaseGrid*, std::unique_ptr<GridPersistState>> m;
  return m;
}
}  // namespace

bool GridPersistState::Idle() const {
  return SuspendPersistence == 0 && !HasColMap && ReadPropFilter.Empty() && !ReadingLayout &&
         !WritingLayout && !ColCollection && !RowCollection && !CellCollection && !CollectDisplay &&
         PendingColDisplay.empty() && !KeepStoredData;
}

GridPersistState& PersistState(TtsBaseGrid& g) {
  auto& p = States()[&g];
  if (!p) p = std::make_unique<GridPersistState>();
  return *p;
}

GridPersistState* FindPersistState(const TtsBaseGrid& g) {
  auto& m = States();
  auto it = m.find(&g);
  return it == m.end() ? nullptr : it->second.get();
}

void ReleasePersistStateIfIdle(TtsBaseGrid& g) {
  auto& m = States();
  auto it = m.find(&g);
  if (it != m.end() && it->second->Idle()) m.erase(it);
}

void LockPersistence(TtsBaseGrid& g, bool release) {
  GridPersistState& s = PersistState(g);
  if (!release)
    ++s.SuspendPersistence;
  else if (s.SuspendPersistence > 0)
    --s.SuspendPersistence;
  ReleasePersistStateIfIdle(g);
}

// ====================================================================== grid table
namespace {
using G = TtsBaseGrid;
#define GBOOL(N) \
  b.Bool(        \
      #N, [](G& g) { return g.N; }, [](G& g, bool v) { g.N = v; })
#define GINT(N) \
  b.Int(        \
      #N, [](G& g) { return int(g.N); }, [](G& g, int v) { g.N = v; })
#define GSTR(N) \
  b.Str(        \
      #N, [](G& g) { return g.N; }, [](G& g, const std::string& v) { g.N = v; })
#define GENUM(N, NAMES, T) \
  b.Enum(                  \
      #N, tsnames::NAMES, [](G& g) { return int(g.N); }, [](G& g, int v) { g.N = T(v); })
#define GSET(N, GET, SET) \
  b.Int(                  \
      #N, [](G& g) { return int(g.GET); }, [](G& g, int v) { g.SET(v); })

const PropTable& XMLExportProps() {
  static PropTable t = [] {
    PropTable t{"TosXMLExport"};
    PropBuilder<TosXMLExport> b{t};
    TosXMLExport d;
    WithDefault(b.Str(
                    "Encoding", [](TosXMLExport& x) { return x.Encoding; },
                    [](TosXMLExport& x, const std::string& v) { x.Encoding = v; }),
                Variant::FromString(d.Encoding));
    WithDefault(b.Str(
                    "Version", [](TosXMLExport& x) { return x.Version; },
                    [](TosXMLExport& x, const std::string& v) { x.Version = v; }),
                Variant::FromString(d.Version));
    WithDefault(b.Str(
                    "DataPacketVersion", [](TosXMLExport& x) { return x.DataPacketVersion; },
                    [](TosXMLExport& x, const std::string& v) { x.DataPacketVersion = v; }),
                Variant::FromString(d.DataPacketVersion));
    WithDefault(b.Bool(
                    "StandAlone", [](TosXMLExport& x) { return x.StandAlone; },
                    [](TosXMLExport& x, bool v) { x.StandAlone = v; }),
                Variant::FromBoolean(d.StandAlone));
    return t;
  }();
  return t;
}

PropTable BuildGridTable() {
  PropTable t{"TtsGrid"};
  PropBuilder<G> b{t};
  b.Enum(
      "GridMode", tsnames::GridMode, [](G& g) { return int(g.GridMode); },
      [](G& g, int v) { g.SetGridMode(TtsGridMode(v)); });
  // Cols and Rows are always written.
  b.Int(
      "Cols", [](G& g) { return g.Cols(); },
      [](G& g, int v) {
        if (v < 0 || v > kMaxStreamGridCols)
          throw brimo::EReadError("Invalid property value for Cols");
        // A layout read by field name keeps the grid's own columns.
        GridPersistState* st = FindPersistState(g);
        if (st && st->ReadingLayout && !g.ColMatchByNumber) return;
        g.SetCols(v);
      });
  b.Int(
      "Rows", [](G& g) { return g.Rows(); },
      [](G& g, int v) {
        if (v < 0 || v > kMaxStreamGridRows)
          throw brimo::EReadError("Invalid property value for Rows");
        g.SetRows(v);
      });
  GSET(DefaultColWidth, DefaultColWidth(), SetDefaultColWidth);
  GSET(DefaultRowHeight, DefaultRowHeight(), SetDefaultRowHeight);
  b.Bool(
      "HeadingOn", [](G& g) { return g.GetHeadingOn(); }, [](G& g, bool v) { g.SetHeadingOn(v); });
  b.Bool(
      "RowBarOn", [](G& g) { return g.GetRowBarOn(); }, [](G& g, bool v) { g.SetRowBarOn(v); });
  b.Int(
      "HeadingHeight", [](G& g) { return g.GetHeadingHeight(); },
      [](G& g, int v) { g.GridRows->RowObject(0)->SetHeight(v); });
  b.Int(
      "RowBarWidth", [](G& g) { return g.GetRowBarWidth(); },
      [](G& g, int v) { g.Col(0)->SetWidth(v); });
  GBOOL(AlwaysShowEditor);
  GBOOL(AlwaysShowFocus);
  GENUM(AlwaysShowScrollBar, ScrollBars, TtsScrollBars);
  GBOOL(AutoScale);
  b.Enum(
      "BorderStyle", tsnames::BorderStyle, [](G& g) { return int(g.BorderStyle()); },
      [](G& g, int v) { g.SetBorderStyle(brimo::TGridBorderStyle(v)); });
  GINT(ButtonEdgeWidth);
  GENUM(CellSelectMode, CellSelectMode, TtsCellSelectMode);
  GBOOL(CenterPicture);
  GENUM(CheckBoxStyle, CheckBoxStyle, TtsCheckBoxStyle);
  b.Str(
      "CheckBoxValues", [](G& g) { return g.CheckBoxValues; },
      [](G& g, const std::string& v) { g.SetCheckBoxValues(v); });
  GBOOL(CheckMouseFocus);
  GBOOL(ColMoving);
  GENUM(ColSelectMode, ColSelectMode, TtsColSelectMode);
  // The definition components, by name among the grid's owner's components.
  const auto here = [](G& g) { return TtsDefRefPlace{&g}; };
  AddDefRefProp<G, TtsDateTimeDefComponent>(
      t, "DateTimeDef", drGridDateTimeDef, [](G& g) { return g.DateTimeDef; },
      [](G& g, TtsDateTimeDefComponent* d) { g.SetDateTimeDef(d); }, here);
  AddDefRefProp<G, brimo::TtsImageListComponent>(
      t, "ImageList", drImageList, [](G& g) { return g.ImageList(); },
      [](G& g, brimo::TtsImageListComponent* c) { g.SetImageList(c); }, here);
  AddDefRefProp<G, brimo::TtsMaskDefsComponent>(
      t, "MaskDefs", drMaskDefs, [](G& g) { return g.MaskDefs(); },
      [](G& g, brimo::TtsMaskDefsComponent* c) { g.SetMaskDefs(c); }, here);
  // The report component likewise; a combo list grid prints through none.
  AddDefRefProp<G, TosCustomGridReport>(
      t, "GridReport", drGridReport, [](G& g) { return g.GridReport; },
      [](G& g, TosCustomGridReport* r) {
        if (auto* grid = dynamic_cast<TtsCustomGrid*>(&g)) grid->SetGridReport(r);
      },
      here);
  GSET(DefaultButtonHeight, DefaultButtonHeight, SetDefaultButtonHeight);
  GSET(DefaultButtonWidth, DefaultButtonWidth, SetDefaultButtonWidth);
  b.Enum(
      "DrawOverlap", tsnames::DrawOverlap, [](G& g) { return int(g.DrawOverlap); },
      [](G& g, int v) { g.SetDrawOverlap(TtsDrawOverlap(v)); });
  GINT(EditColor);
  GINT(EditFontColor);
  GSTR(ExportDelimiter);
  GINT(FixedColCount);
  GINT(FixedRowCount);
  GINT(FixedLineColor);
  GBOOL(FlatButtons);
  GENUM(FocusBorder, FocusBorder, TtsFocusBorder);
  GINT(FocusColor);
  GINT(FocusBorderColor);
  GINT(FocusFontColor);
  GENUM(GridLines, GridLines, TtsGridLines);
  GBOOL(Heading3D);
  GENUM(HeadingButton, HeadingButton, TtsHeadingButton);
  GINT(HeadingColor);
  GENUM(HeadingHorzAlignment, HorzAlignment, TtsHorzAlignment);
  GENUM(HorzAlignment, HorzAlignment, TtsHorzAlignment);
  GENUM(HeadingVertAlignment, VertAlignment, TtsVertAlignment);
  GENUM(VertAlignment, VertAlignment, TtsVertAlignment);
  GENUM(RowBarAlignment, VertAlignment, TtsVertAlignment);
  GENUM(HeadingWordWrap, WordWrap, TtsWordWrap);
  GENUM(WordWrap, WordWrap, TtsWordWrap);
  GENUM(InactiveButtonState, InactiveButtonState, TtsInactiveButtonState);
  GBOOL(Is3D);
  GBOOL(KeepAspectRatio);
  GINT(LineColor);
  GSTR(PrintTitle);
  GINT(PrintCols);
  GINT(PrintLinesPerPage);
  GENUM(PrintOrientation, PrintOrientation, TtsPrintOrientation);
  GBOOL(PrintTotals);
  GBOOL(PrintWithGridFormats);
  GBOOL(ProvideGridMenu);
  GBOOL(AlwaysDetectButton);
  GBOOL(ReadOnlyButton);
  GENUM(ResizeCols, ResizeCols, TtsResizeCols);
  GENUM(ResizeRows, ResizeRows, TtsResizeRows);
  GBOOL(ResizeColsInGrid);
  GBOOL(ResizeRowsInGrid);
  GBOOL(RowBarIndicator);
  GENUM(RowChangedIndicator, RowChangedIndicator, TtsRowChangedIndicator);
  GBOOL(RowMoving);
  GENUM(RowSelectMode, RowSelectMode, TtsRowSelectMode);
  GENUM(ScrollBars, ScrollBars, TtsScrollBars);
  GENUM(ScrollSpeed, ScrollSpeed, TtsScrollSpeed);
  GINT(ScrollDelayFast);
  GINT(ScrollDelaySlow);
  GINT(SelectedAreaCursor);
  GBOOL(SelectFixed);
  GINT(SelectionColor);
  GINT(SelectionFontColor);
  GENUM(SelectionType, SelectionType, TtsSelectionType);
  GBOOL(ShrinkPicture);
  GBOOL(StretchPicture);
  GBOOL(SkipReadOnly);
  GSET(SpinButtonHeight, SpinButtonHeight, SetSpinButtonHeight);
  GSET(SpinButtonWidth, SpinButtonWidth, SetSpinButtonWidth);
  GINT(SpinRepeatDelay);
  GINT(SpinStartDelay);
  GBOOL(TabRowWrap);
  GBOOL(WantTabs);
  b.Bool(
      "ThumbTracking", [](G& g) { return g.ThumbTracking; },
      [](G& g, bool v) { g.SetThumbTracking(v); });
  GINT(TransparentColor);
  GINT(Color);
  GINT(HorzLineWidth);
  GINT(VertLineWidth);
  b.Class("Font", [](G& g) { return FontTarget(&g.Font); });
  b.Class("HeadingFont", [](G& g) { return FontTarget(g.HeadingFont.get()); }).Stored =
      [](void* o) { return !static_cast<G*>(o)->HeadingParentFont; };
  GBOOL(HeadingParentFont);
  b.Class("XMLExport", [](G& g) {
    return brimo::PropTarget{&XMLExportProps(), g.XMLExport.get()};
  });
  // A layout read without data leaves the grid's own StoreData and values.
  b.Bool(
      "StoreData", [](G& g) { return g.GetStoreData(); },
      [](G& g, bool v) {
        GridPersistState* s = FindPersistState(g);
        if (s && s->KeepStoredData) return;
        g.SetStoreData(v);
      });
  return t;
}
#undef GBOOL
#undef GINT
#undef GSTR
#undef GENUM
#undef GSET
}  // namespace

const PropTable& GridProps() {
  static PropTable t = [] {
    PropTable t = BuildGridTable();
    // Stream defaults: the values of a freshly created grid, except the
    // counts, which are always written.
    TtsGrid fresh;
    for (auto& p : t.Props) {
      // References are written when they can be named (TSGrid_defrefs.h).
      if (p.Kind == brimo::PropKind::Class || p.Kind == brimo::PropKind::Reference ||
          (p.Name == "Cols" && IsColsStored()) || (p.Name == "Rows" && IsRowsStored()))
        continue;
      p.HasDefault = true;
      p.Default = p.Get(&fresh);
    }
    return t;
  }();
  return t;
}

namespace {
const std::vector<std::string> kCompareTypeNames = {"ctCaseSensitive", "ctCaseInsensitive",
                                                    "ctOwn"};
const std::vector<std::string> kAutoSearchNames = {"asNone", "asTop", "asBottom", "asCenter"};
const std::vector<std::string> kConvertCaseNames = {"afcOnEdit", "afcOnExit", "afcNone"};
TtsComboGrid& List(G& g) { return static_cast<TtsComboGrid&>(g); }
}  // namespace

const PropTable& ComboGridProps() {
  static PropTable t = [] {
    PropTable t{"TtsComboGrid", &GridProps()};
    PropBuilder<G> b{t};
    // DropDownRows and DropDownCols are always written.
    b.Int(
        "DropDownRows", [](G& g) { return List(g).DropDownRows; },
        [](G& g, int v) { g.SetDropDownRows(v); });
    b.Int(
        "DropDownCols", [](G& g) { return List(g).DropDownCols; },
        [](G& g, int v) { g.SetDropDownCols(v); });
    TtsComboGrid fresh(nullptr);
    WithDefault(b.Int(
                    "ValueCol", [](G& g) { return List(g).ValueCol; },
                    [](G& g, int v) { g.SetValueCol(v); }),
                Variant::FromInteger(fresh.ValueCol));
    WithDefault(b.Int(
                    "ComboDisplayCol", [](G& g) { return List(g).ComboDisplayCol; },
                    [](G& g, int v) { List(g).ComboDisplayCol = v; }),
                Variant::FromInteger(fresh.ComboDisplayCol));
    WithDefault(b.Bool(
                    "ValueColSorted", [](G& g) { return List(g).ValueColSorted; },
                    [](G& g, bool v) { g.SetValueColSorted(v); }),
                Variant::FromBoolean(fresh.ValueColSorted));
    WithDefault(b.Enum(
                    "CompareType", kCompareTypeNames, [](G& g) { return int(List(g).CompareType); },
                    [](G& g, int v) { g.SetCompareType(TtsComboCompareType(v)); }),
                Variant::FromInteger(fresh.CompareType));
    WithDefault(b.Bool(
                    "AutoFill", [](G& g) { return List(g).AutoFill; },
                    [](G& g, bool v) { g.SetAutoFill(v); }),
                Variant::FromBoolean(fresh.AutoFill));
    WithDefault(b.Enum(
                    "AutoSearch", kAutoSearchNames, [](G& g) { return int(List(g).AutoSearch); },
                    [](G& g, int v) { g.SetAutoSearch(TtsComboAutoSearchType(v)); }),
                Variant::FromInteger(fresh.AutoSearch));
    WithDefault(b.Enum(
                    "AutoFillConvertCase", kConvertCaseNames,
                    [](G& g) { return int(List(g).AutoFillConvertCase); },
                    [](G& g, int v) { List(g).AutoFillConvertCase = TtsConvertCase(v); }),
                Variant::FromInteger(fresh.AutoFillConvertCase));
    WithDefault(b.Enum(
                    "DropDownStyle", tsnames::DropDownStyle,
                    [](G& g) { return int(List(g).DropDownStyle); },
                    [](G& g, int v) { g.SetDropDownStyle(TtsDropDownStyle(v)); }),
                Variant::FromInteger(fresh.DropDownStyle));
    return t;
  }();
  return t;
}

// ====================================================================== display positions
void ApplyPendingColDisplay(TtsBaseGrid& g, std::vector<std::pair<TtsCol*, int>>& pending) {
  const int n = g.Cols();
  std::vector<TtsCol*> at(size_t(n) + 1, nullptr);
  std::vector<char> listed(size_t(n) + 1, 0);
  for (auto& [c, pos] : pending) {
    int d = c->GetDataCol();
    if (d < 1 || d > n) continue;  // a scratch column
    if (pos < 1 || pos > n || at[size_t(pos)] || listed[size_t(d)])
      throw brimo::EReadError("Invalid property value for DisplayCol");
    at[size_t(pos)] = c;
    listed[size_t(d)] = 1;
  }
  pending.clear();
  // The others keep their present order in the free positions.
  std::vector<TtsCol*> rest;
  for (int p = 1; p <= n; ++p) {
    int d = g.DisplayToDataCol(p);
    if (d >= 1 && d <= n && !listed[size_t(d)]) rest.push_back(g.Col(d));
  }
  size_t k = 0;
  for (int p = 1; p <= n; ++p)
    if (!at[size_t(p)]) at[size_t(p)] = rest[k++];
  // Filling positions from the left: a column moved to p comes from the
  // right of p, so the positions already filled never move again.
  for (int p = 1; p <= n; ++p)
    if (at[size_t(p)]->DisplayCol != p) at[size_t(p)]->SetDisplayCol(p);
}

void ApplyRowDisplay(TtsBaseGrid& g, const std::vector<std::pair<int, int>>& dataToDisplay) {
  const int n = g.Rows();
  std::vector<int> at(size_t(n) + 1, 0);
  std::vector<char> listed(size_t(n) + 1, 0);
  for (auto [d, pos] : dataToDisplay) {
    if (d < 1 || d > n || pos < 1 || pos > n || at[size_t(pos)] || listed[size_t(d)])
      throw brimo::EReadError("Invalid property value for DisplayRow");
    at[size_t(pos)] = d;
    listed[size_t(d)] = 1;
  }
  std::vector<int> rest;
  for (int p = 1; p <= n; ++p) {
    int d = g.DisplayToDataRow(p);
    if (d >= 1 && d <= n && !listed[size_t(d)]) rest.push_back(d);
  }
  size_t k = 0;
  for (int p = 1; p <= n; ++p)
    if (!at[size_t(p)]) at[size_t(p)] = rest[k++];
  for (int p = 1; p <= n; ++p)
    if (g.DataToDisplayRow(at[size_t(p)]) != p) g.SetDataToDisplayRow(at[size_t(p)], p);
}

// ====================================================================== collections
void WriteCollectionValue(brimo::Writer& w, brimo::Collection& c) { w.WriteCollection(c); }

namespace {
struct CollectGuard {
  TtsBaseGrid& g;
  explicit CollectGuard(TtsBaseGrid& grid) : g(grid) {
    GridPersistState& s = PersistState(g);
    s.CollectDisplay = true;
    s.PendingColDisplay.clear();
  }
  ~CollectGuard() {
    if (GridPersistState* s = FindPersistState(g)) {
      s->CollectDisplay = false;
      s->PendingColDisplay.clear();
    }
  }
};
}  // namespace

void ReadColProperties(TtsBaseGrid& g, brimo::Reader& r, bool matchByNumber) {
  auto coll = std::make_unique<TtsColCollection>(&g);
  coll->MatchByNumber = matchByNumber;
  CollectGuard guard(g);
  r.ReadCollection(*coll);
  auto pending = std::move(PersistState(g).PendingColDisplay);
  PersistState(g).CollectDisplay = false;
  ApplyPendingColDisplay(g, pending);
}

void ReadRowProperties(TtsBaseGrid& g, brimo::Reader& r) {
  auto coll = BuildRowCollection(g, false);
  std::vector<std::pair<int, int>> moves;
  {
    CollectGuard guard(g);
    r.ReadCollection(*coll);
  }
  for (int i = 0; i < coll->Count(); ++i) {
    auto* it = static_cast<TtsRowItem*>(coll->Items(i));
    if (it->DisplayRow != 0) moves.emplace_back(it->DataRow, it->DisplayRow);
  }
  ApplyRowDisplay(g, moves);
  // A row item made a row object to receive settings; one that got none goes again.
  for (int i = 0; i < coll->Count(); ++i) {
    auto* it = static_cast<TtsRowItem*>(coll->Items(i));
    if (it->DataRow >= 1 && it->DataRow <= g.Rows()) g.GridRows->DisposeIfDefault(it->DataRow);
  }
}

namespace {
bool Suspended(TtsBaseGrid& g) {
  GridPersistState* s = FindPersistState(g);
  return s && s->SuspendPersistence > 0;
}

// Builds the filled collection into the grid's state; one equal to the
// ancestor's is emptied. True when it has items.
template <class C>
bool PrepareCollection(TtsBaseGrid& g, bool writing, TtsBaseGrid* ancestor, bool compare,
                       std::unique_ptr<C> GridPersistState::*slot,
                       std::unique_ptr<C> (*build)(TtsBaseGrid&, bool)) {
  if (!writing || Suspended(g)) return false;
  std::unique_ptr<C>& coll = PersistState(g).*slot;
  coll = build(g, true);
  if (ancestor && compare && brimo::Collection::Equal(coll.get(), build(*ancestor, true).get()))
    coll->Clear();
  return coll->Count() > 0;
}
}  // namespace

bool HasColProperties(TtsBaseGrid& g, bool writing, TtsBaseGrid* ancestor) {
  return PrepareCollection(g, writing, ancestor, true, &GridPersistState::ColCollection,
                           &BuildColCollection);
}

bool HasRowProperties(TtsBaseGrid& g, bool writing, TtsBaseGrid* ancestor) {
  return PrepareCollection(g, writing, ancestor, g.IsDesignGrid(), &GridPersistState::RowCollection,
                           &BuildRowCollection);
}

bool HasCellProperties(TtsBaseGrid& g, bool writing, TtsBaseGrid* ancestor) {
  return PrepareCollection(g, writing, ancestor, g.IsDesignGrid(),
                           &GridPersistState::CellCollection, &BuildCellCollection);
}

void WriteColProperties(TtsBaseGrid& g, brimo::Writer& w) {
  w.WriteCollection(*PersistState(g).ColCollection);
}

void WriteRowProperties(TtsBaseGrid& g, brimo::Writer& w) {
  w.WriteCollection(*PersistState(g).RowCollection);
}

void WriteCellProperties(TtsBaseGrid& g, brimo::Writer& w) {
  w.WriteCollection(*PersistState(g).CellCollection);
}

void ReadEditMode(TtsBaseGrid& g, brimo::Reader& r) {
  g.SetEditModeName(int(TtsBaseGrid::EditModeNameToGridMode(r.ReadIdent())));
}

void ReadHeadingAlignment(TtsBaseGrid& g, brimo::Reader& r) {
  g.SetHeadingAlignmentCode(uint8_t(brimo::ReadAlignmentIdent(r)));
}

void ReadCellProperties(TtsBaseGrid& g, brimo::Reader& r) {
  GridPersistState& s = PersistState(g);
  s.CellCollection = BuildCellCollection(g, false);
  r.ReadCollection(*s.CellCollection);
}

void WriteData(TtsBaseGrid& g, brimo::Stream& s) {
  if (g.GetStoreData() && g.Store) g.Store->SaveToStream(s);
}

void ReadData(TtsBaseGrid& g, brimo::Stream& s) {
  if (!g.GetStoreData()) g.SetStoreData(true);
  if (!g.Store) g.SetStoreData(true);
  GridPersistState* st = FindPersistState(g);
  const std::vector<int32_t>* map = (st && st->HasColMap) ? &st->ColMap : nullptr;
  g.Store->LoadFromStream(s, map);
}

void Loaded(TtsBaseGrid& g) {
  if (GridPersistState* s = FindPersistState(g)) s->CellCollection.reset();
  g.Invalidate();
  g.ApplyDeferredUpdates();
  ReleasePersistStateIfIdle(g);
}

// ====================================================================== the grid as a stream root
std::string TtsGridStreamRoot::StreamClassName() {
  return G.IsComboGrid ? "TtsComboGrid" : "TtsGrid";
}

void TtsGridStreamRoot::SetStreamState(uint16_t flags, bool on) {
  uint8_t bits = 0;
  if (flags & brimo::csReadingF) bits |= csReading;
  if (flags & brimo::csWritingF) bits |= csWriting;
  if (flags & brimo::csLoadingF) bits |= csLoading;
  if (on) {
    G.ComponentState |= bits;
    return;
  }
  // A grid nested in a layout stays in the layout's reading or writing state.
  if (GridPersistState* s = FindPersistState(G)) {
    if (s->ReadingLayout) bits &= uint8_t(~(csReading | csLoading));
    if (s->WritingLayout) bits &= uint8_t(~csWriting);
  }
  G.ComponentState &= uint8_t(~bits);
}

void TtsGridStreamRoot::StreamLoaded() { ::Loaded(G); }

void TtsGridStreamRoot::DefineProperties(brimo::Filer& f) {
  TtsBaseGrid& g = G;
  // The base's own "ColWidths" and "RowHeights" stay off: the grid defines
  // its own of those names.
  g.SetSaveCellExtents(false);
  g.brimo::TCustomGrid_ts::DefineProperties(f);
  // Legacy properties: read, never written; values beyond the counts are
  // read and dropped.
  f.DefineProperty(
      "ColWidths",
      [&g](brimo::Reader& r) {
        r.ReadListBegin();
        for (int i = 0; !r.EndOfList(); ++i) {
          int w = r.ReadInteger();
          if (i < g.ColCount()) g.SetColWidth(i, w);
        }
        r.ReadListEnd();
      },
      nullptr, false);
  f.DefineProperty(
      "RowHeights",
      [&g](brimo::Reader& r) {
        r.ReadListBegin();
        for (int i = 0; !r.EndOfList(); ++i) {
          int h = r.ReadInteger();
          if (i < g.RowCount()) g.SetRowHeight(i, h);
        }
        r.ReadListEnd();
      },
      nullptr, false);
  f.DefineProperty(
      "EditMode", [&g](brimo::Reader& r) { ReadEditMode(g, r); }, nullptr, false);
  f.DefineProperty(
      "HeadingAlignment", [&g](brimo::Reader& r) { ReadHeadingAlignment(g, r); }, nullptr, false);
  f.DefineProperty(
      "ImageListIds",
      [&g](brimo::Reader& r) {
        brimo::StringList l;
        l.SetCommaText(r.ReadString());
        g.ImageListIds.clear();
        for (int i = 0; i < l.Count(); ++i) g.ImageListIds.push_back(l.Get(i));
      },
      [&g](brimo::Writer& w) {
        brimo::StringList l;
        for (auto& s : g.ImageListIds) l.Add(s);
        w.WriteString(l.CommaText());
      },
      !g.ImageListIds.empty());

  const bool writing = dynamic_cast<brimo::Writer*>(&f) != nullptr;
  auto* anc = dynamic_cast<TtsGridStreamRoot*>(f.Ancestor);
  TtsBaseGrid* ancestor = anc ? &anc->G : nullptr;
  // The collections built for writing go when the definitions end, also on
  // an exception; a read cell collection stays until loading finishes.
  struct FreeCollections {
    TtsBaseGrid& g;
    bool writing;
    ~FreeCollections() {
      GridPersistState* s = writing ? FindPersistState(g) : nullptr;
      if (!s) return;
      s->ColCollection.reset();
      s->RowCollection.reset();
      s->CellCollection.reset();
      ReleasePersistStateIfIdle(g);
    }
  } freeCollections{g, writing};
  f.DefineProperty(
      "ColProperties", [&g](brimo::Reader& r) { ReadColProperties(g, r, g.ColMatchByNumber); },
      [&g](brimo::Writer& w) { WriteColProperties(g, w); }, HasColProperties(g, writing, ancestor));
  f.DefineProperty(
      "RowProperties", [&g](brimo::Reader& r) { ReadRowProperties(g, r); },
      [&g](brimo::Writer& w) { WriteRowProperties(g, w); }, HasRowProperties(g, writing, ancestor));
  f.DefineProperty(
      "CellProperties", [&g](brimo::Reader& r) { ReadCellProperties(g, r); },
      [&g](brimo::Writer& w) { WriteCellProperties(g, w); },
      HasCellProperties(g, writing, ancestor));
  f.DefineBinaryProperty(
      "Data", [&g](brimo::Stream& s) { ReadData(g, s); },
      [&g](brimo::Stream& s) { WriteData(g, s); },
      !Suspended(g) && g.GetStoreData() && g.Store != nullptr);
}

void WriteGridComponent(TtsBaseGrid& g, brimo::Stream& s, brimo::StreamRoot* ancestor) {
  TtsGridStreamRoot root(g);
  brimo::Writer w(s);
  w.Ancestor = ancestor;
  w.WriteRoot(root);
}

namespace {
void ReadGridComponentInPlace(TtsBaseGrid& g, brimo::Stream& s, int depth, bool applyName) {
  TtsBaseGrid::ModelChange change(g, TtsBaseGrid::checkOnCompletion);
  // A whole form replaces what an earlier one left waiting for components
  // (a layout's grid part leaves the other kinds' waits alone).
  if (depth == 0) ForgetWaitingDefRefs(g);
  TtsGridStreamRoot root(g, applyName);
  brimo::Reader r(s, depth);
  r.ReadRoot(root);
  // A cell data stream may name cells beyond the counts read with it.
  g.DropStoredOutside();
}
}  // namespace

// All or nothing: a whole form is read first into a hidden copy of the
// grid; a read that fails there raises before the grid itself is touched
// (a half-read row or cell collection would otherwise stay). Only a form
// the copy took whole is then read into the grid, from the same bytes. A
// nested read (a layout's grid part, a combo's list) belongs to a read
// that has already made its trial.
void ReadGridComponent(TtsBaseGrid& g, brimo::Stream& s, int depth, bool applyName) {
  if (depth == 0) {
    const int64_t start = s.Position();
    {
      std::unique_ptr<TtsBaseGrid> trial = CreateHiddenCopy(g, SaveDataKept);
      ReadGridComponentInPlace(*trial, s, depth, applyName);
    }
    s.SetPosition(start);
  }
  ReadGridComponentInPlace(g, s, depth, applyName);
}

std::unique_ptr<TtsBaseGrid> CreateHiddenCopy(TtsBaseGrid& source, HiddenCopyData data) {
  std::unique_ptr<TtsBaseGrid> copy = source.CreateFreshGrid();
  // columns of the source's kind (a bound grid's read and write more)
  copy->GridCols = source.GridCols->CreateUnboundFor(copy.get(), copy->GridCols->Count);
  copy->Owner = source.Owner;  // its references are named as the grid's
  copy->setVisible(false);
  if (QWidget* parent = source.parentWidget()) copy->setParent(parent);
  copy->AssignFrom(source, pkGrid | pkCols | pkRows | pkCells, data == SaveDataKept);
  // A grid copy leaves PrintTotals behind; no reset group covers it, so
  // the copy must carry it or a subset layout would drop it.
  for (int c = 1; c <= std::min(copy->Cols(), source.Cols()); ++c)
    copy->Col(c)->PrintTotals = source.Col(c)->PrintTotals;
  return copy;
}
