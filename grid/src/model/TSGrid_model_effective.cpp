// Effective attribute resolution: for one cell, the first layer that sets an
// attribute wins - the cell, then column and row in DrawOverlap order (column
// first under doDrawColOnTop, row first under doDrawRowOnTop), then the grid.
#include "TSGrid_model.h"

namespace {
struct Layers {
  TtsCellElement* cell;
  TtsCol* col;
  TtsRow* row;  // null: the row sets nothing
  bool rowFirst;
};
}  // namespace

#define LAYERS(c, r)                                                                            \
  Layers L {                                                                                    \
    FindCellElement(c, r, false), Col(c), GridRows->RowObject(r), DrawOverlap == doDrawRowOnTop \
  }

TsFont* TtsBaseGrid::EffectiveCellFont(int c, int r) {
  if (c == 0 || r == 0) return EffectiveHeadingFont(c);
  LAYERS(c, r);
  if (L.cell && !L.cell->ParentFont && L.cell->OwnFont) return L.cell->OwnFont.get();
  auto colFont = [&]() -> TsFont* {
    return (L.col && !L.col->ParentFont) ? L.col->GetFont() : nullptr;
  };
  auto rowFont = [&]() -> TsFont* {
    return (L.row && !L.row->ParentFont) ? L.row->GetFont() : nullptr;
  };
  TsFont* f = L.rowFirst ? rowFont() : colFont();
  if (!f) f = L.rowFirst ? colFont() : rowFont();
  return f ? f : &Font;
}

TsFont* TtsBaseGrid::EffectiveHeadingFont(int c) {
  TtsCol* col = Col(c);
  if (col) {
    if (TsFont* f = col->GetHeadingFont()) return f;
  }
  return HeadingFont.get();
}

TColor TtsBaseGrid::EffectiveCellColor(int c, int r, bool drawn3D) {
  if (c == 0 || r == 0) {
    TtsCol* col = Col(c);
    if (c > 0 && col && col->HeadingColor != clNotSet) return col->HeadingColor;
    return HeadingColor;
  }
  LAYERS(c, r);
  if (L.cell && L.cell->Color != clNotSet) return L.cell->Color;
  TColor a = L.col ? L.col->Color : clNotSet, b = L.row ? L.row->Color : clNotSet;
  if (L.rowFirst) std::swap(a, b);
  if (a != clNotSet) return a;
  if (b != clNotSet) return b;
  if (drawn3D && (Color == clNotSet || Color == clWindow)) return clBtnFace;
  return Color;
}

TtsWordWrap TtsBaseGrid::EffectiveWordWrap(int c, int r) {
  if (c == 0 || r == 0) return EffectiveHeadingWordWrap(c);
  LAYERS(c, r);
  if (L.cell && L.cell->WordWrap != wwDefault) return L.cell->WordWrap;
  TtsWordWrap a = L.col ? L.col->WordWrap : wwDefault, b = L.row ? L.row->WordWrap : wwDefault;
  if (L.rowFirst) std::swap(a, b);
  if (a != wwDefault) return a;
  if (b != wwDefault) return b;
  return WordWrap;
}

TtsWordWrap TtsBaseGrid::EffectiveHeadingWordWrap(int c) {
  TtsCol* col = Col(c);
  if (col && col->HeadingWordWrap != wwDefault) return col->HeadingWordWrap;
  return HeadingWordWrap;
}

TtsHorzAlignment TtsBaseGrid::EffectiveHorzAlignment(int c, int r) {
  if (c == 0 || r == 0) return EffectiveHeadingHorzAlignment(c);
  LAYERS(c, r);
  if (L.cell && L.cell->HorzAlignment != htaDefault) return L.cell->HorzAlignment;
  TtsHorzAlignment a = L.col ? L.col->GetHorzAlignment() : htaDefault,
                   b = L.row ? L.row->HorzAlignment : htaDefault;
  if (L.rowFirst) std::swap(a, b);
  if (a != htaDefault) return a;
  if (b != htaDefault) return b;
  const uint8_t colAlignment = L.col ? L.col->GetAlignment() : uint8_t(taLeftJustify);
  if (colAlignment == taRightJustify) return htaRight;
  if (colAlignment == taCenter) return htaCenter;
  return HorzAlignment == htaDefault ? htaLeft : HorzAlignment;
}

TtsHorzAlignment TtsBaseGrid::EffectiveHeadingHorzAlignment(int c) {
  TtsCol* col = Col(c);
  if (col && col->HeadingHorzAlignment != htaDefault) return col->HeadingHorzAlignment;
  if (HeadingHorzAlignment != htaDefault) return HeadingHorzAlignment;
  return HorzAlignment == htaDefault ? htaLeft : HorzAlignment;
}

TtsVertAlignment TtsBaseGrid::EffectiveVertAlignment(int c, int r) {
  if (c == 0 || r == 0) return EffectiveHeadingVertAlignment(c);
  LAYERS(c, r);
  if (L.cell && L.cell->VertAlignment != vtaDefault) return L.cell->VertAlignment;
  TtsVertAlignment a = L.col ? L.col->VertAlignment : vtaDefault,
                   b = L.row ? L.row->VertAlignment : vtaDefault;
  if (L.rowFirst) std::swap(a, b);
  if (a != vtaDefault) return a;
  if (b != vtaDefault) return b;
  return VertAlignment == vtaDefault ? vtaTop : VertAlignment;
}

TtsVertAlignment TtsBaseGrid::EffectiveHeadingVertAlignment(int c) {
  TtsCol* col = Col(c);
  if (col && col->HeadingVertAlignment != vtaDefault) return col->HeadingVertAlignment;
  if (HeadingVertAlignment != vtaDefault) return HeadingVertAlignment;
  return VertAlignment == vtaDefault ? vtaTop : VertAlignment;
}

bool TtsBaseGrid::Effective3D(int c, int r) {
  if (c == 0 || r == 0) return Heading3D;
  LAYERS(c, r);
  return Is3D || (L.col && L.col->Is3D) || (L.row && L.row->Is3D) || (L.cell && L.cell->Is3D);
}

TtsButtonType TtsBaseGrid::EffectiveButtonType(int c, int r, TtsDropDownStyle& style) {
  style = ddDropDown;
  if (c < 1 || c > Cols() || r < 1 || r > RowCount() - 1) return btNone;
  if (!ReadOnlyButton && IsCellReadOnly(c, r)) return btNone;
  LAYERS(c, r);
  if (L.cell && L.cell->ButtonType != btDefault) {
    style = L.cell->GetDropDownStyle();
    return L.cell->ButtonType;
  }
  auto fromCol = [&]() {
    if (L.col && L.col->ButtonType != btDefault) {
      style = L.col->GetDropDownStyle();
      return L.col->ButtonType;
    }
    return btDefault;
  };
  auto fromRow = [&]() {
    if (L.row && L.row->ButtonType != btDefault) {
      style = L.row->GetDropDownStyle();
      return L.row->ButtonType;
    }
    return btDefault;
  };
  TtsButtonType t = L.rowFirst ? fromRow() : fromCol();
  if (t == btDefault) t = L.rowFirst ? fromCol() : fromRow();
  if (t == btDefault) {
    style = ddDropDown;
    return btNone;
  }
  return t;
}

void TtsBaseGrid::EffectiveMaskName(int c, int r, std::string& out) {
  out.clear();
  if (c < 1 || c > Cols() || r < 1 || r > Rows()) return;
  LAYERS(c, r);
  if (L.cell && !L.cell->MaskName.empty()) {
    out = L.cell->MaskName;
    return;
  }
  std::string a = L.col ? L.col->MaskName : std::string(),
              b = L.row ? L.row->MaskName : std::string();
  if (L.rowFirst) std::swap(a, b);
  out = !a.empty() ? a : b;
}

TtsDrawOption TtsBaseGrid::EffectivePicture(int c, int r, TtsPictureKind kind) {
  if (c <= 0 || r <= 0) return dopDefault;
  LAYERS(c, r);
  auto pick = [kind](TtsDrawOption s, TtsDrawOption sh, TtsDrawOption ce, TtsDrawOption k) {
    switch (kind) {
      case picStretch:
        return s;
      case picShrink:
        return sh;
      case picCenter:
        return ce;
      case picKeepAspectRatio:
        break;
    }
    return k;
  };
  if (L.cell) {
    auto v = pick(L.cell->StretchPicture, L.cell->ShrinkPicture, L.cell->CenterPicture,
                  L.cell->KeepAspectRatio);
    if (v != dopDefault) return v;
  }
  TtsDrawOption a = L.col ? pick(L.col->StretchPicture, L.col->ShrinkPicture, L.col->CenterPicture,
                                 L.col->KeepAspectRatio)
                          : dopDefault;
  TtsDrawOption b = L.row ? pick(L.row->StretchPicture, L.row->ShrinkPicture, L.row->CenterPicture,
                                 L.row->KeepAspectRatio)
                          : dopDefault;
  if (L.rowFirst) std::swap(a, b);
  return a != dopDefault ? a : b;
}

TtsControlType TtsBaseGrid::EffectiveControlType(int c, int r) {
  if (c < 1 || c > Cols() || r < 1 || r > RowCount() - 1) return ctNone;
  LAYERS(c, r);
  if (L.cell && L.cell->ControlType != ctDefault) return L.cell->ControlType;
  TtsControlType a = L.col ? L.col->ControlType : ctDefault,
                 b = L.row ? L.row->ControlType : ctDefault;
  if (L.rowFirst) std::swap(a, b);
  if (a != ctDefault) return a;
  if (b != ctDefault) return b;
  return ctText;
}

static bool IsSpin(TtsButtonType t) { return t == btVertSpin || t == btHorzSpin; }

TtsSpinOptions TtsBaseGrid::EffectiveSpinOptions(int c, int r) {
  if (c < 1 || c > Cols() || r < 1 || r > RowCount() - 1) return 0;
  LAYERS(c, r);
  if (L.cell && IsSpin(L.cell->ButtonType)) return L.cell->SpinOptions;
  bool rowSpin = L.row && IsSpin(L.row->ButtonType), colSpin = L.col && IsSpin(L.col->ButtonType);
  if (L.rowFirst) {
    if (rowSpin) return L.row->SpinOptions;
    if (colSpin) return L.col->SpinOptions;
  } else {
    if (colSpin) return L.col->SpinOptions;
    if (rowSpin) return L.row->SpinOptions;
  }
  return 0;
}

double TtsBaseGrid::EffectiveSpinIncrement(int c, int r) {
  if (c < 1 || c > Cols() || r < 1 || r > RowCount() - 1) return 0;
  LAYERS(c, r);
  if (L.cell && IsSpin(L.cell->ButtonType)) return L.cell->SpinIncrement;
  bool rowSpin = L.row && IsSpin(L.row->ButtonType), colSpin = L.col && IsSpin(L.col->ButtonType);
  if (L.rowFirst) {
    if (rowSpin) return L.row->SpinIncrement;
    if (colSpin) return L.col->SpinIncrement;
  } else {
    if (colSpin) return L.col->SpinIncrement;
    if (rowSpin) return L.row->SpinIncrement;
  }
  return 0;
}

void TtsBaseGrid::EffectiveCheckBoxValues(int c, int r, std::string& out) {
  (void)r;
  TtsCol* col = GridCols->GetCol(brimo::Variant::FromInteger(c));
  out = (col && col->CanModify()) ? col->CheckBoxValues : std::string();
  if (out.empty()) out = CheckBoxValues;
}

TtsCombo* TtsBaseGrid::GetEffectiveCombo(int c, const brimo::Variant& r) {
  CheckIndex(TtsAxis::Cols, c, 1, Cols());
  int row = r.ToInt32();
  CheckIndex(TtsAxis::Rows, row, 1, RowCount() - 1);
  return EffectiveCombo(c, row);
}

TtsControlType TtsBaseGrid::GetEffectiveControlType(int c, const brimo::Variant& r) {
  CheckIndex(TtsAxis::Cols, c, 1, Cols());
  int row = r.ToInt32();
  CheckIndex(TtsAxis::Rows, row, 1, RowCount() - 1);
  return EffectiveControlType(c, row);
}
