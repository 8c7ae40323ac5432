#include "TSGrid_cell.h"
#include <algorithm>
#include "errors.h"
#include "TSGrid_combostream.h"
#include "TSGrid_persist.h"
#include "TSCommon.h"
#include "TSDateTimeDef.h"
#include "TSGrid_defrefs.h"
#include "TSGrid_layout.h"

using brimo::PropBuilder;
using brimo::PropInfo;
using brimo::PropKind;
using brimo::PropTable;
using brimo::PropTarget;
using brimo::Variant;
using brimo::WithDefault;

namespace {
Variant VInt(int v) { return Variant::FromInteger(v); }
Variant VBool(bool v) { return Variant::FromBoolean(v); }
Variant VStr(const char* s) { return Variant::FromString(s); }

bool Collecting(TtsBaseGrid* g) {
  GridPersistState* s = FindPersistState(*g);
  return s && s->CollectDisplay;
}
}  // namespace

// ====================================================================== tables
const PropTable& FontProps() {
  static PropTable t = [] {
    PropTable t{"TFont"};
    PropBuilder<TsFont> b{t};
    b.Int(
        "Color", [](TsFont& f) { return f.FontColor(); }, [](TsFont& f, int v) { f.SetColor(v); });
    b.Str(
        "Name", [](TsFont& f) { return f.Name(); },
        [](TsFont& f, const std::string& v) { f.SetName(v); });
    b.Int(
        "Size", [](TsFont& f) { return f.Size(); }, [](TsFont& f, int v) { f.SetSize(v); });
    WithDefault(b.SetOf(
                    "Style", tsnames::FontStyle, [](TsFont& f) { return uint32_t(f.Style()); },
                    [](TsFont& f, uint32_t v) { f.SetStyle(uint8_t(v & 15)); }),
                VInt(0));
    return t;
  }();
  return t;
}

#define ENUM_PROP(B, T, NAME, NAMES, GET, SET, DFLT)                                         \
  WithDefault(B.Enum(                                                                        \
                  NAME, NAMES, [](T& o) { return int(o.GET); }, [](T& o, int v) { o.SET; }), \
              VInt(DFLT))

const PropTable& TtsCol::StreamProps() const { return ColProps(); }

const PropTable& ColProps() {
  static PropTable t = [] {
    PropTable t{"TtsCol"};
    PropBuilder<TtsCol> b{t};
    WithDefault(b.Bool(
                    "AllowGrayed", [](TtsCol& c) { return c.AllowGrayed; },
                    [](TtsCol& c, bool v) { c.SetAllowGrayed(v); }),
                VBool(false));
    WithDefault(b.Enum(
                    "ButtonType", tsnames::ButtonType, [](TtsCol& c) { return int(c.ButtonType); },
                    [](TtsCol& c, int v) { c.SetButtonType(TtsButtonType(v)); }),
                VInt(btDefault));
    WithDefault(b.Str(
                    "CheckBoxValues", [](TtsCol& c) { return c.CheckBoxValues; },
                    [](TtsCol& c, const std::string& v) { c.SetCheckBoxValues(v); }),
                VStr(""));
    AddDefRefProp<TtsCol, TtsDateTimeDefComponent>(
        t, "DateTimeDef", drColDateTimeDef, [](TtsCol& c) { return c.DateTimeDef; },
        [](TtsCol& c, TtsDateTimeDefComponent* d) { c.SetDateTimeDef(d); },
        [](TtsCol& c) {
          return TtsDefRefPlace{c.Grid, c.GetDataCol(), 0};
        });
    WithDefault(
        b.Enum(
            "CenterPicture", tsnames::DrawOption, [](TtsCol& c) { return int(c.CenterPicture); },
            [](TtsCol& c, int v) { c.SetCenterPicture(TtsDrawOption(v)); }),
        VInt(dopDefault));
    WithDefault(
        b.Int(
            "Color", [](TtsCol& c) { return c.Color; }, [](TtsCol& c, int v) { c.SetColor(v); }),
        VInt(clNotSet));
    WithDefault(
        b.Enum(
            "ControlType", tsnames::ControlType, [](TtsCol& c) { return int(c.ControlType); },
            [](TtsCol& c, int v) { c.SetControlType(TtsControlType(v)); }),
        VInt(ctDefault));
    b.Int(
         "DisplayCol", [](TtsCol& c) { return c.DisplayCol; },
         [](TtsCol& c, int v) {
           GridPersistState* s = FindPersistState(*c.Grid);
           if (s && s->CollectDisplay)
             s->PendingColDisplay.emplace_back(&c, v);
           else
             c.SetDisplayCol(v);
         })
        .Stored = [](void* o) { return static_cast<TtsCol*>(o)->IsDisplayColStored(); };
    WithDefault(b.Enum(
                    "DropDownStyle", tsnames::DropDownStyle,
                    [](TtsCol& c) { return int(c.GetDropDownStyle()); },
                    [](TtsCol& c, int v) { c.SetDropDownStyle(TtsDropDownStyle(v)); }),
                VInt(ddDropDown));
    WithDefault(b.Str(
                    "FieldName", [](TtsCol& c) { return c.FieldName; },
                    [](TtsCol& c, const std::string& v) { c.SetFieldName(v); }),
                VStr(""));
    b.Class("Font", [](TtsCol& c) { return FontTarget(c.GetFont()); });
    b.Str(
         "Heading", [](TtsCol& c) { return c.HeadingText; },
         [](TtsCol& c, const std::string& v) { c.SetHeading(v); })
        .Stored = [](void* o) { return static_cast<TtsCol*>(o)->IsHeadingStored(); };
    WithDefault(b.Enum(
                    "HeadingButton", tsnames::ColHeadingButton,
                    [](TtsCol& c) { return int(c.HeadingButton); },
                    [](TtsCol& c, int v) { c.SetHeadingButton(TtsColHeadingButton(v)); }),
                VInt(cbGrid));
    b.Class("HeadingFont", [](TtsCol& c) { return FontTarget(c.GetHeadingFont()); });
    WithDefault(b.Enum(
                    "HeadingHorzAlignment", tsnames::HorzAlignment,
                    [](TtsCol& c) { return int(c.HeadingHorzAlignment); },
                    [](TtsCol& c, int v) { c.SetHeadingHorzAlignment(TtsHorzAlignment(v)); }),
                VInt(htaDefault));
    WithDefault(b.Bool(
                    "HeadingParentFont", [](TtsCol& c) { return c.HeadingParentFont; },
                    [](TtsCol& c, bool v) { c.SetHeadingParentFont(v); }),
                VBool(true));
    WithDefault(b.Enum(
                    "HeadingVertAlignment", tsnames::VertAlignment,
                    [](TtsCol& c) { return int(c.HeadingVertAlignment); },
                    [](TtsCol& c, int v) { c.SetHeadingVertAlignment(TtsVertAlignment(v)); }),
                VInt(vtaDefault));
    WithDefault(
        b.Enum(
            "HeadingWordWrap", tsnames::WordWrap, [](TtsCol& c) { return int(c.HeadingWordWrap); },
            [](TtsCol& c, int v) { c.SetHeadingWordWrap(TtsWordWrap(v)); }),
        VInt(wwDefault));
    WithDefault(b.Int(
                    "HeadingColor", [](TtsCol& c) { return c.HeadingColor; },
                    [](TtsCol& c, int v) { c.SetHeadingColor(v); }),
                VInt(clNotSet));
    WithDefault(
        b.Bool(
            "Is3D", [](TtsCol& c) { return c.Is3D; }, [](TtsCol& c, bool v) { c.SetIs3D(v); }),
        VBool(false));
    WithDefault(b.Enum(
                    "KeepAspectRatio", tsnames::DrawOption,
                    [](TtsCol& c) { return int(c.KeepAspectRatio); },
                    [](TtsCol& c, int v) { c.SetKeepAspectRatio(TtsDrawOption(v)); }),
                VInt(dopDefault));
    WithDefault(b.Str(
                    "MaskName", [](TtsCol& c) { return c.MaskName; },
                    [](TtsCol& c, const std::string& v) { c.SetMaskName(v); }),
                VStr(""));
    WithDefault(b.Int(
                    "MaxLength", [](TtsCol& c) { return c.MaxLength; },
                    [](TtsCol& c, int v) { c.SetMaxLength(v); }),
                VInt(0));
    WithDefault(b.Bool(
                    "ParentCombo", [](TtsCol& c) { return c.ParentCombo; },
                    [](TtsCol& c, bool v) { c.SetParentCombo(v); }),
                VBool(true));
    WithDefault(b.Bool(
                    "ParentFont", [](TtsCol& c) { return c.ParentFont; },
                    [](TtsCol& c, bool v) { c.SetParentFont(v); }),
                VBool(true));
    WithDefault(b.Bool(
                    "ReadOnly", [](TtsCol& c) { return c.ReadOnly; },
                    [](TtsCol& c, bool v) { c.SetReadOnly(v); }),
                VBool(false));
    WithDefault(
        b.Enum(
            "ShrinkPicture", tsnames::DrawOption, [](TtsCol& c) { return int(c.ShrinkPicture); },
            [](TtsCol& c, int v) { c.SetShrinkPicture(TtsDrawOption(v)); }),
        VInt(dopDefault));
    WithDefault(
        b.Enum(
            "SortPicture", tsnames::SortPicture, [](TtsCol& c) { return int(c.SortPicture); },
            [](TtsCol& c, int v) { c.SetSortPicture(TtsSortPicture(v)); }),
        VInt(spNone));
    b.Float(
         "SpinIncrement", [](TtsCol& c) { return c.SpinIncrement; },
         [](TtsCol& c, double v) { c.SetSpinIncrement(v); })
        .Stored = [](void* o) { return static_cast<TtsCol*>(o)->SpinIncrement != 1.0; };
    WithDefault(
        b.SetOf(
            "SpinOptions", tsnames::SpinOptions, [](TtsCol& c) { return uint32_t(c.SpinOptions); },
            [](TtsCol& c, uint32_t v) { c.SetSpinOptions(TtsSpinOptions(v & spoAll)); }),
        VInt(spoAll));
    WithDefault(
        b.Enum(
            "StretchPicture", tsnames::DrawOption, [](TtsCol& c) { return int(c.StretchPicture); },
            [](TtsCol& c, int v) { c.SetStretchPicture(TtsDrawOption(v)); }),
        VInt(dopDefault));
    WithDefault(
        b.Enum(
            "HorzAlignment", tsnames::HorzAlignment, [](TtsCol& c) { return int(c.HorzAlignment); },
            [](TtsCol& c, int v) { c.SetHorzAlignment(TtsHorzAlignment(v)); }),
        VInt(htaDefault));
    WithDefault(
        b.Enum(
            "VertAlignment", tsnames::VertAlignment, [](TtsCol& c) { return int(c.VertAlignment); },
            [](TtsCol& c, int v) { c.SetVertAlignment(TtsVertAlignment(v)); }),
        VInt(vtaDefault));
    WithDefault(b.Bool(
                    "Visible", [](TtsCol& c) { return c.Visible; },
                    [](TtsCol& c, bool v) { c.SetVisible(v); }),
                VBool(true));
    // The width is left out where it equals the grid's own default column
    // width (not a fixed 64, which loses a width of 64 in a grid whose
    // default differs).
    b.Int(
         "Width", [](TtsCol& c) { return c.Width; }, [](TtsCol& c, int v) { c.SetWidth(v); })
        .Stored = [](void* o) {
      auto* c = static_cast<TtsCol*>(o);
      return c->Width != c->Grid->DefaultColWidth();
    };
    WithDefault(b.Enum(
                    "WordWrap", tsnames::WordWrap, [](TtsCol& c) { return int(c.WordWrap); },
                    [](TtsCol& c, int v) { c.SetWordWrap(TtsWordWrap(v)); }),
                VInt(wwDefault));
    WithDefault(b.Bool(
                    "PrintTotals", [](TtsCol& c) { return c.PrintTotals; },
                    [](TtsCol& c, bool v) { c.PrintTotals = v; }),
                VBool(false));
    // Legacy properties of older streams, read only; the own combo.
    t.Define = [](void* o, brimo::Filer& f) {
      auto* c = static_cast<TtsCol*>(o);
      DefineComboProperty(
          f, *c->Grid, [c] { return c->OwnCombo.get(); }, c->ButtonType == btCombo,
          [c] { return c->EnsureOwnCombo(); });
      f.DefineProperty(
          "Alignment",
          [c](brimo::Reader& r) { c->SetAlignment(uint8_t(brimo::ReadAlignmentIdent(r))); },
          nullptr, false);
      f.DefineProperty(
          "Align", [c](brimo::Reader& r) { c->SetAlign(r.ReadBoolean()); }, nullptr, false);
      f.DefineProperty(
          "HeadingAlignment",
          [c](brimo::Reader& r) { c->SetHeadingAlignment(uint8_t(brimo::ReadAlignmentIdent(r))); },
          nullptr, false);
      f.DefineProperty(
          "HeadingAlign", [c](brimo::Reader& r) { c->SetHeadingAlign(r.ReadBoolean()); }, nullptr,
          false);
    };
    return t;
  }();
  return t;
}

const PropTable& RowProps() {
  static PropTable t = [] {
    PropTable t{"TtsRow"};
    PropBuilder<TtsRow> b{t};
    WithDefault(b.Enum(
                    "ButtonType", tsnames::ButtonType, [](TtsRow& c) { return int(c.ButtonType); },
                    [](TtsRow& c, int v) { c.SetButtonType(TtsButtonType(v)); }),
                VInt(btDefault));
    AddDefRefProp<TtsRow, TtsDateTimeDefComponent>(
        t, "DateTimeDef", drRowDateTimeDef, [](TtsRow& r) { return r.DateTimeDef; },
        [](TtsRow& r, TtsDateTimeDefComponent* d) { r.SetDateTimeDef(d); },
        [](TtsRow& r) {
          return TtsDefRefPlace{r.Grid, 0, r.GetDataRow()};
        });
    WithDefault(
        b.Enum(
            "CenterPicture", tsnames::DrawOption, [](TtsRow& c) { return int(c.CenterPicture); },
            [](TtsRow& c, int v) { c.SetCenterPicture(TtsDrawOption(v)); }),
        VInt(dopDefault));
    WithDefault(
        b.Int(
            "Color", [](TtsRow& c) { return c.Color; }, [](TtsRow& c, int v) { c.SetColor(v); }),
        VInt(clNotSet));
    WithDefault(
        b.Enum(
            "ControlType", tsnames::ControlType, [](TtsRow& c) { return int(c.ControlType); },
            [](TtsRow& c, int v) { c.SetControlType(TtsControlType(v)); }),
        VInt(ctDefault));
    // The row item carries the display position; the row's own copy is
    // never written and, when read inside a row item, left to the item.
    b.Int(
         "DisplayRow", [](TtsRow& c) { return c.GetDisplayRow(); },
         [](TtsRow& c, int v) {
           if (!Collecting(c.Grid)) c.SetDisplayRow(v);
         })
        .Stored = [](void*) { return false; };
    WithDefault(b.Enum(
                    "DropDownStyle", tsnames::DropDownStyle,
                    [](TtsRow& c) { return int(c.GetDropDownStyle()); },
                    [](TtsRow& c, int v) { c.SetDropDownStyle(TtsDropDownStyle(v)); }),
                VInt(ddDropDown));
    b.Class("Font", [](TtsRow& c) { return FontTarget(c.GetFont()); });
    // Left out where it equals the grid's default row height (not a fixed 14).
    b.Int(
         "Height", [](TtsRow& c) { return c.Height; }, [](TtsRow& c, int v) { c.SetHeight(v); })
        .Stored = [](void* o) {
      auto* r = static_cast<TtsRow*>(o);
      return r->Height != r->Grid->DefaultRowHeight();
    };
    WithDefault(
        b.Enum(
            "HorzAlignment", tsnames::HorzAlignment, [](TtsRow& c) { return int(c.HorzAlignment); },
            [](TtsRow& c, int v) { c.SetHorzAlignment(TtsHorzAlignment(v)); }),
        VInt(htaDefault));
    WithDefault(
        b.Bool(
            "Is3D", [](TtsRow& c) { return c.Is3D; }, [](TtsRow& c, bool v) { c.SetIs3D(v); }),
        VBool(false));
    WithDefault(b.Enum(
                    "KeepAspectRatio", tsnames::DrawOption,
                    [](TtsRow& c) { return int(c.KeepAspectRatio); },
                    [](TtsRow& c, int v) { c.SetKeepAspectRatio(TtsDrawOption(v)); }),
                VInt(dopDefault));
    WithDefault(b.Str(
                    "MaskName", [](TtsRow& c) { return c.MaskName; },
                    [](TtsRow& c, const std::string& v) { c.SetMaskName(v); }),
                VStr(""));
    WithDefault(b.Bool(
                    "ParentCombo", [](TtsRow& c) { return c.ParentCombo; },
                    [](TtsRow& c, bool v) { c.SetParentCombo(v); }),
                VBool(true));
    WithDefault(b.Bool(
                    "ParentFont", [](TtsRow& c) { return c.ParentFont; },
                    [](TtsRow& c, bool v) { c.SetParentFont(v); }),
                VBool(true));
    WithDefault(b.Bool(
                    "ReadOnly", [](TtsRow& c) { return c.ReadOnly; },
                    [](TtsRow& c, bool v) { c.SetReadOnly(v); }),
                VBool(false));
    WithDefault(
        b.Enum(
            "ShrinkPicture", tsnames::DrawOption, [](TtsRow& c) { return int(c.ShrinkPicture); },
            [](TtsRow& c, int v) { c.SetShrinkPicture(TtsDrawOption(v)); }),
        VInt(dopDefault));
    b.Float(
         "SpinIncrement", [](TtsRow& c) { return c.SpinIncrement; },
         [](TtsRow& c, double v) { c.SetSpinIncrement(v); })
        .Stored = [](void* o) { return static_cast<TtsRow*>(o)->SpinIncrement != 1.0; };
    WithDefault(
        b.SetOf(
            "SpinOptions", tsnames::SpinOptions, [](TtsRow& c) { return uint32_t(c.SpinOptions); },
            [](TtsRow& c, uint32_t v) { c.SetSpinOptions(TtsSpinOptions(v & spoAll)); }),
        VInt(spoAll));
    WithDefault(
        b.Enum(
            "StretchPicture", tsnames::DrawOption, [](TtsRow& c) { return int(c.StretchPicture); },
            [](TtsRow& c, int v) { c.SetStretchPicture(TtsDrawOption(v)); }),
        VInt(dopDefault));
    WithDefault(
        b.Enum(
            "VertAlignment", tsnames::VertAlignment, [](TtsRow& c) { return int(c.VertAlignment); },
            [](TtsRow& c, int v) { c.SetVertAlignment(TtsVertAlignment(v)); }),
        VInt(vtaDefault));
    WithDefault(b.Bool(
                    "Visible", [](TtsRow& c) { return c.Visible; },
                    [](TtsRow& c, bool v) { c.SetVisible(v); }),
                VBool(true));
    WithDefault(b.Enum(
                    "WordWrap", tsnames::WordWrap, [](TtsRow& c) { return int(c.WordWrap); },
                    [](TtsRow& c, int v) { c.SetWordWrap(TtsWordWrap(v)); }),
                VInt(wwDefault));
    t.Define = [](void* o, brimo::Filer& f) {
      auto* c = static_cast<TtsRow*>(o);
      DefineComboProperty(
          f, *c->Grid, [c] { return c->OwnCombo.get(); }, c->ButtonType == btCombo,
          [c] { return c->EnsureOwnCombo(); });
      f.DefineProperty(
          "Alignment",
          [c](brimo::Reader& r) { c->SetAlignment(uint8_t(brimo::ReadAlignmentIdent(r))); },
          nullptr, false);
      f.DefineProperty(
          "Align", [c](brimo::Reader& r) { c->SetAlign(r.ReadBoolean()); }, nullptr, false);
    };
    return t;
  }();
  return t;
}

#define CELL_ENUM(NAME, NAMES, TYPE, DFLT)                                                         \
  WithDefault(                                                                                     \
      b.Enum(                                                                                      \
          #NAME, NAMES, [](TtsCell& c) { return int(c.Grid->GetCell##NAME(c.DataCol, c.Row())); }, \
          [](TtsCell& c, int v) { c.Grid->SetCell##NAME(c.DataCol, c.Row(), TYPE(v)); }),          \
      VInt(DFLT))
#define CELL_BOOL(NAME, DFLT)                                                                  \
  WithDefault(b.Bool(                                                                          \
                  #NAME, [](TtsCell& c) { return c.Grid->GetCell##NAME(c.DataCol, c.Row()); }, \
                  [](TtsCell& c, bool v) { c.Grid->SetCell##NAME(c.DataCol, c.Row(), v); }),   \
              VBool(DFLT))

const PropTable& CellProps() {
  static PropTable t = [] {
    PropTable t{"TtsCell", &brimo::Persistent::StaticProps()};
    PropBuilder<TtsCell> b{t};
    CELL_ENUM(ButtonType, tsnames::ButtonType, TtsButtonType, btDefault);
    AddDefRefProp<TtsCell, TtsDateTimeDefComponent>(
        t, "DateTimeDef", drCellDateTimeDef,
        [](TtsCell& c) { return c.Grid->GetCellDateTimeDef(c.DataCol, c.Row()); },
        [](TtsCell& c, TtsDateTimeDefComponent* d) {
          c.Grid->SetCellDateTimeDef(c.DataCol, c.Row(), d);
        },
        [](TtsCell& c) {
          return TtsDefRefPlace{c.Grid, c.DataCol, c.Row()};
        });
    CELL_ENUM(CenterPicture, tsnames::DrawOption, TtsDrawOption, dopDefault);
    WithDefault(b.Int(
                    "Color", [](TtsCell& c) { return c.Grid->GetCellColor(c.DataCol, c.Row()); },
                    [](TtsCell& c, int v) { c.Grid->SetCellColor(c.DataCol, c.Row(), v); }),
                VInt(clNotSet));
    CELL_ENUM(ControlType, tsnames::ControlType, TtsControlType, ctDefault);
    CELL_ENUM(DropDownStyle, tsnames::DropDownStyle, TtsDropDownStyle, ddDropDown);
    b.Class("Font", [](TtsCell& c) { return FontTarget(c.Grid->GetCellFont(c.DataCol, c.Row())); });
    CELL_ENUM(HorzAlignment, tsnames::HorzAlignment, TtsHorzAlignment, htaDefault);
    CELL_BOOL(Is3D, false);
    CELL_ENUM(KeepAspectRatio, tsnames::DrawOption, TtsDrawOption, dopDefault);
    WithDefault(
        b.Str(
            "MaskName", [](TtsCell& c) { return c.Grid->GetCellMaskName(c.DataCol, c.Row()); },
            [](TtsCell& c, const std::string& v) {
              c.Grid->SetCellMaskName(c.DataCol, c.Row(), v);
            }),
        VStr(""));
    CELL_BOOL(ParentCombo, true);
    CELL_BOOL(ParentFont, true);
    WithDefault(
        b.Enum(
            "ReadOnly", tsnames::ReadOnly,
            [](TtsCell& c) { return int(c.Grid->GetCellReadOnlyCached(c.DataCol, c.Row())); },
            [](TtsCell& c, int v) { c.Grid->SetCellReadOnly(c.DataCol, c.Row(), TtsReadOnly(v)); }),
        VInt(roDefault));
    CELL_ENUM(ShrinkPicture, tsnames::DrawOption, TtsDrawOption, dopDefault);
    b.Float(
         "SpinIncrement",
         [](TtsCell& c) { return c.Grid->GetCellSpinIncrement(c.DataCol, c.Row()); },
         [](TtsCell& c, double v) { c.Grid->SetCellSpinIncrement(c.DataCol, c.Row(), v); })
        .Stored = [](void* o) {
      auto* c = static_cast<TtsCell*>(o);
      return c->Grid->GetCellSpinIncrement(c->DataCol, c->Row()) != 1.0;
    };
    WithDefault(
        b.SetOf(
            "SpinOptions", tsnames::SpinOptions,
            [](TtsCell& c) { return uint32_t(c.Grid->GetCellSpinOptions(c.DataCol, c.Row())); },
            [](TtsCell& c, uint32_t v) {
              c.Grid->SetCellSpinOptions(c.DataCol, c.Row(), TtsSpinOptions(v & spoAll));
            }),
        VInt(spoAll));
    CELL_ENUM(StretchPicture, tsnames::DrawOption, TtsDrawOption, dopDefault);
    CELL_ENUM(VertAlignment, tsnames::VertAlignment, TtsVertAlignment, vtaDefault);
    CELL_ENUM(WordWrap, tsnames::WordWrap, TtsWordWrap, wwDefault);
    t.Define = [](void* o, brimo::Filer& f) {
      auto* c = static_cast<TtsCell*>(o);
      TtsBaseGrid& g = *c->Grid;
      auto own = [c] { return c->Grid->GetCellCombo(c->DataCol, c->Row()); };
      TtsCellElement* e = g.FindCellElement(c->DataCol, c->Row(), false);
      DefineComboProperty(f, g, own, e && e->ButtonType == btCombo, [c, own] {
        c->CreateCombo();
        return own();
      });
    };
    return t;
  }();
  return t;
}

// ====================================================================== TtsCell
void TtsCell::Assign(brimo::Persistent& src) {
  auto* s = dynamic_cast<TtsCell*>(&src);
  if (!s) {
    Persistent::Assign(src);
    return;
  }
  brimo::CopyProperties(Target(), s->Target(), "Font;ParentFont");
  Grid->SetCellCombo(DataCol, Row(), s->Grid->GetCellCombo(s->DataCol, s->Row()));
  bool pf = s->Grid->GetCellParentFont(s->DataCol, s->Row());
  Grid->SetCellParentFont(DataCol, Row(), pf);
  if (!pf) Grid->SetCellFont(DataCol, Row(), s->Grid->GetCellFont(s->DataCol, s->Row()));
}

bool TtsCell::GetKeepFont() {
  if (Grid->CellProps->Empty()) return false;
  TtsCellElement* e = Grid->CellProps->Find(DataCol, Row());
  return e && e->KeepFont;
}

void TtsCell::SetKeepFont(bool flag) {
  TtsCellElement* e = Grid->CellProps->Find(DataCol, Row());
  Grid->CellProps->SetKeepFont(DataCol, Row(), flag, e);
}

// ====================================================================== collections
TtsColCollection::TtsColCollection(TtsBaseGrid* grid)
    : TtsPropCollection(grid,
                        [](brimo::Collection* c) { return std::make_unique<TtsColItem>(c); }) {}

TtsColCollection::~TtsColCollection() {
  Clear();
  Scratch.reset();
}

TtsCol* TtsColCollection::ScratchCol() {
  if (!Scratch) {
    if (Grid->IsComboGrid)
      Scratch = std::make_unique<TtsComboGrid>(Grid->OwnerGrid ? Grid->OwnerGrid : Grid);
    else
      Scratch = std::make_unique<TtsGrid>();
    Scratch->ComponentState |= csReading;  // it only ever receives streamed settings
  }
  return Scratch->Col(1);
}

const PropTable& TtsColItem::StaticProps() {
  static PropTable t = [] {
    PropTable t{"TtsColItem", &brimo::CollectionItem::StaticProps()};
    PropBuilder<TtsColItem> b{t};
    b.Int(
        "DataCol", [](TtsColItem& i) { return i.DataCol; },
        [](TtsColItem& i, int v) { i.SetDataCol(v); });
    WithDefault(b.Str(
                    "FieldName", [](TtsColItem& i) { return i.FieldName; },
                    [](TtsColItem& i, const std::string& v) { i.SetFieldName(v); }),
                VStr(""));
    b.Class("Col", [](TtsColItem& i) { return ColTarget(i.GetCol()); });
    return t;
  }();
  return t;
}

void TtsColItem::SetDataCol(int v) {
  DataCol = v;
  if (Coll()->MatchByNumber) {
    TtsBaseGrid* g = Coll()->Grid;
    // Items name data columns only (the row bar's column is never written as
    // one), so a stream naming column 0 is refused like one past the last.
    if (!g->CheckIndex(TtsAxis::Cols, v, 1, g->Cols())) return;
    Bound = g->GetCol(Variant::FromInteger(v));
  }
}

void TtsColItem::SetFieldName(const std::string& v) {
  FieldName = v;
  if (Coll()->MatchByNumber) return;
  TtsBaseGrid* g = Coll()->Grid;
  // An empty name identifies no column.
  TtsCol* c = v.empty() ? nullptr : g->GridCols->FindByFieldName(v);
  if (c && c->GetDataCol() >= 1) {
    GridPersistState* s = FindPersistState(*g);
    if (s && !s->ReadPropFilter.Empty()) c->ResetProperties(s->ReadPropFilter);
    Bound = c;
    RecordColMapping(c->GetDataCol());
  } else {
    Bound = nullptr;
    GetCol();  // a scratch column takes the settings
    RecordColMapping(0);
  }
}

TtsCol* TtsColItem::GetCol() {
  if (!Bound) Bound = Coll()->ScratchCol();
  return Bound;
}

void TtsColItem::RecordColMapping(int dataCol) {
  if (DataCol < 1 || DataCol > brimo::Tts2DStorage::MaxStreamCols) return;
  GridPersistState& s = PersistState(*Coll()->Grid);
  s.HasColMap = true;
  if (int(s.ColMap.size()) < DataCol) s.ColMap.resize(size_t(DataCol), 0);
  s.ColMap[size_t(DataCol - 1)] = dataCol;
}

const PropTable& TtsRowItem::StaticProps() {
  static PropTable t = [] {
    PropTable t{"TtsRowItem", &brimo::CollectionItem::StaticProps()};
    PropBuilder<TtsRowItem> b{t};
    b.Int(
        "DataRow", [](TtsRowItem& i) { return i.DataRow; },
        [](TtsRowItem& i, int v) { i.SetDataRow(v); });
    b.Int(
        "DisplayRow", [](TtsRowItem& i) { return i.DisplayRow; },
        [](TtsRowItem& i, int v) { i.SetDisplayRow(v); });
    WithDefault(b.Bool(
                    "Selected", [](TtsRowItem& i) { return i.Grid()->GetRowSelected(i.DataRow); },
                    [](TtsRowItem& i, bool v) { i.Grid()->SetRowSelected(i.DataRow, v); }),
                VBool(false));
    b.Class("Row", [](TtsRowItem& i) { return RowTarget(i.Bound); });
    return t;
  }();
  return t;
}

void TtsRowItem::SetDataRow(int v) {
  TtsBaseGrid* g = Grid();
  // A row the grid does not have cannot take settings: refuse it as bad input.
  if (!g->CheckIndex(TtsAxis::Rows, v, 1, g->Rows())) return;
  DataRow = v;
  Bound = g->GridRows->EnsureRow(v);
}

void TtsRowItem::SetDisplayRow(int v) {
  DisplayRow = v;
  // While a collection is read the positions are applied together at its
  // end; moving one row at a time would displace rows placed before.
  if (!Collecting(Grid())) Grid()->SetDataToDisplayRow(DataRow, v);
}

TtsCellCollection::TtsCellCollection(TtsBaseGrid* grid)
    : TtsPropCollection(grid,
                        [](brimo::Collection* c) { return std::make_unique<TtsCellItem>(c); }) {
  Shared = CreateCell();
}

TtsCellItem::TtsCellItem(brimo::Collection* c) : CollectionItem(c) {
  auto* coll = static_cast<TtsCellCollection*>(c);
  if (coll->Grid->IsReading()) {
    own_ = coll->CreateCell();
    cell_ = own_.get();
  } else {
    cell_ = coll->Shared.get();
  }
}

const PropTable& TtsCellItem::StaticProps() {
  static PropTable t = [] {
    PropTable t{"TtsCellItem", &brimo::CollectionItem::StaticProps()};
    PropBuilder<TtsCellItem> b{t};
    b.Int(
        "DataCol", [](TtsCellItem& i) { return i.DataCol; },
        [](TtsCellItem& i, int v) { i.DataCol = v; });
    b.Int(
        "DataRow", [](TtsCellItem& i) { return i.DataRow; },
        [](TtsCellItem& i, int v) { i.DataRow = v; });
    b.Class("Cell", [](TtsCellItem& i) {
      TtsCell* c = i.GetCell();
      return PropTarget{&CellProps(), c};
    });
    return t;
  }();
  return t;
}

TtsCell* TtsCellItem::GetCell() {
  cell_->DataCol = DataCol;
  cell_->DataRow = Variant::FromInteger(DataRow);
  // A position outside the grid cannot take settings: refuse it as bad input.
  TtsBaseGrid* g = cell_->Grid;
  if (IsReadingGrid(*g) &&
      (DataCol < 1 || DataCol > g->Cols() || DataRow < 1 || DataRow > g->Rows()))
    throw EInvalidGridOperation(g->Name + ": Cell position out of range");
  return cell_;
}

// ====================================================================== building
// A column whose only setting is PrintTotals is written too: IsDefault does not
// count PrintTotals (it is not a display setting), and leaving such a column
// out would lose the setting when the grid is saved and read back.
bool ColIsStreamed(TtsCol& c) { return !c.IsDefault() || c.PrintTotals; }

std::unique_ptr<TtsColCollection> BuildColCollection(TtsBaseGrid& g, bool fill) {
  auto coll = std::make_unique<TtsColCollection>(&g);
  coll->MatchByNumber = true;
  if (!fill) return coll;
  for (int p = 1; p <= g.Cols(); ++p) {
    TtsCol* c = g.Col(g.DisplayToDataCol(p));
    if (!c || !ColIsStreamed(*c)) continue;
    auto* it = static_cast<TtsColItem*>(coll->Add());
    it->DataCol = c->GetDataCol();
    it->FieldName = c->FieldName;
    it->Bound = c;
  }
  return coll;
}

std::unique_ptr<TtsPropCollection> BuildRowCollection(TtsBaseGrid& g, bool fill) {
  auto coll = std::make_unique<TtsPropCollection>(
      &g, [](brimo::Collection* c) { return std::make_unique<TtsRowItem>(c); });
  if (!fill) return coll;
  for (int i = 1; i <= g.Rows(); ++i) {
    int d = g.DisplayToDataRow(i);
    TtsRow* r = g.GridRows->RowObject(d);
    if (d == i && (!r || r->IsDefault())) continue;
    auto* it = static_cast<TtsRowItem*>(coll->Add());
    it->DataRow = d;
    it->DisplayRow = i;
    it->Bound = (r && !r->IsDefault()) ? r : nullptr;
  }
  return coll;
}

std::unique_ptr<TtsCellCollection> BuildCellCollection(TtsBaseGrid& g, bool fill) {
  auto coll = std::make_unique<TtsCellCollection>(&g);
  if (!fill) return coll;
  // Cells go out in the set's tree order (an element, then its left subtree,
  // then its right one). A reader places each item by its own position, so
  // files written in any order read back alike.
  for (TtsCellElement* e : g.CellProps->PreOrderList()) {
    if (e->IsDefault()) continue;
    auto* it = static_cast<TtsCellItem*>(coll->Add());
    it->DataCol = e->DataCol;
    it->DataRow = e->DataRow;
  }
  return coll;
}
