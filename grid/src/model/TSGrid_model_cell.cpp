// The cell layer: property elements keyed by (data column, data row), kept
// only while a cell differs from the defaults, and the set that creates,
// changes, drops and repaints them.
#include <algorithm>

#include "TSGrid_defrefs.h"
#include "TSGrid_model.h"

// ----- TtsCustomPropElement -----

TtsCustomPropElement::~TtsCustomPropElement() {
  if (Grid) {
    if (OwnCombo) Grid->RefreshComboOf(OwnCombo.get(), true);
    Grid->ResetDateTimeDropDownFor(DateTimeDef);
  }
  OwnFont.reset();
  OwnCombo.reset();
  if (Grid) Grid->ReleaseDateTimeDef(DateTimeDef);
  DateTimeDef = nullptr;
}

TsVariant TtsCustomPropElement::GetProp(int id, int kind) const {
  switch (id) {
    case rgColor:
      return TsVariant(int32_t(Color));
    case rgFont:
      return TsVariant::MakeObject(OwnFont.get());
    case rgAlign:
      return TsVariant(LegacyAlign);
    case rgAlignment:
      return TsVariant::MakeByte(LegacyAlignment);
    case rg3D:
      return TsVariant(Is3D);
    case rgWordWrap:
      return TsVariant::MakeByte(WordWrap);
    case rgButtonType:
      return TsVariant::MakeByte(ButtonType);
    case rgDropDownStyle:
      return TsVariant::MakeByte(GetDropDownStyle());
    case rgCellReadOnly:
      return TsVariant::MakeByte(ReadOnly);
    case rgParentFont:
      return TsVariant(ParentFont);
    case rgMaskName:
      return TsVariant(MaskName);
    case rgCombo:
      return TsVariant::MakeObject(OwnCombo.get());
    case rgParentCombo:
      return TsVariant(ParentCombo);
    case rgPictures:
      switch (kind) {
        case picStretch:
          return TsVariant::MakeByte(StretchPicture);
        case picShrink:
          return TsVariant::MakeByte(ShrinkPicture);
        case picCenter:
          return TsVariant::MakeByte(CenterPicture);
        case picKeepAspectRatio:
          return TsVariant::MakeByte(KeepAspectRatio);
        default:
          return TsVariant();
      }
    case rgControlType:
      return TsVariant::MakeByte(ControlType);
    case rgSpinOptions:
      return TsVariant::MakeByte(SpinOptions);
    case rgSpinIncrement:
      return TsVariant(SpinIncrement);
    case rgHorzAlignment:
      return TsVariant::MakeByte(HorzAlignment);
    case rgVertAlignment:
      return TsVariant::MakeByte(VertAlignment);
    case rgDateTimeDef:
      return TsVariant::MakeObject(DateTimeDef);
    case rgTag:
      return TsVariant(TagValue);
    case rgObject:
      return TsVariant::MakeObject(ObjectRef);
    default:
      return TsVariant();
  }
}

void TtsCustomPropElement::SetProp(const TsVariant& v, int id, int kind) {
  switch (id) {
    case rgColor:
      Color = v.AsInt();
      break;
    case rgFont:
      SetFont(static_cast<const TsFont*>(v.AsObject()));
      break;
    case rgAlign:
      LegacyAlign = v.AsBool();
      HorzAlignment = gm::AlignmentToHorzAlignment(LegacyAlignment, LegacyAlign);
      break;
    case rgAlignment:
      LegacyAlignment = uint8_t(v.AsInt());
      HorzAlignment = gm::AlignmentToHorzAlignment(LegacyAlignment, LegacyAlign);
      break;
    case rg3D:
      Is3D = v.AsBool();
      break;
    case rgWordWrap:
      WordWrap = TtsWordWrap(v.AsInt());
      break;
    case rgButtonType: {
      auto nv = TtsButtonType(v.AsInt());
      bool changed = nv != ButtonType;
      ButtonType = nv;
      if (changed && Grid && (nv == btDateTimeDropDown || nv == btDateTimePopup))
        Grid->ResetDateTimeDropDown();
      break;
    }
    case rgDropDownStyle: {
      auto nv = TtsDropDownStyle(v.AsInt());
      if (nv == GetDropDownStyle()) break;
      DropDownStyleField = nv;
      if (OwnCombo) OwnCombo->SetDropDownStyle(nv);
      break;
    }
    case rgCellReadOnly:
      ReadOnly = TtsReadOnly(v.AsInt());
      break;
    case rgParentFont:
      SetParentFont(v.AsBool());
      break;
    case rgMaskName:
      MaskName = v.AsString();
      break;
    case rgCombo:
      AssignCombo(static_cast<const TtsCombo*>(v.AsObject()));
      break;
    case rgParentCombo:
      ParentCombo = v.AsBool();
      if (ParentCombo && OwnCombo) {
        if (Grid) Grid->RefreshComboOf(OwnCombo.get(), true);
        OwnCombo.reset();
      }
      break;
    case rgPictures:
      switch (kind) {
        case picStretch:
          StretchPicture = TtsDrawOption(v.AsInt());
          break;
        case picShrink:
          ShrinkPicture = TtsDrawOption(v.AsInt());
          break;
        case picCenter:
          CenterPicture = TtsDrawOption(v.AsInt());
          break;
        case picKeepAspectRatio:
          KeepAspectRatio = TtsDrawOption(v.AsInt());
          break;
        default:
          break;
      }
      break;
    case rgControlType:
      ControlType = TtsControlType(v.AsInt());
      break;
    case rgSpinOptions:
      SpinOptions = TtsSpinOptions(v.AsInt());
      break;
    case rgSpinIncrement:
      SpinIncrement = v.AsDouble();
      break;
    case rgHorzAlignment:
      HorzAlignment = TtsHorzAlignment(v.AsInt());
      LegacyAlignment = gm::HorzAlignmentToAlignment(HorzAlignment);
      LegacyAlign = HorzAlignment != htaDefault;
      break;
    case rgVertAlignment:
      VertAlignment = TtsVertAlignment(v.AsInt());
      break;
    case rgDateTimeDef: {
      auto* d = static_cast<TtsDateTimeDefComponent*>(const_cast<void*>(v.AsObject()));
      if (auto* cell = dynamic_cast<TtsCellElement*>(this); cell && Grid)
        ForgetWaitingDefRef(*Grid, drCellDateTimeDef, cell->DataCol, cell->DataRow);
      if (d == DateTimeDef) break;
      if (Grid) {
        Grid->ResetDateTimeDropDown();
        Grid->ReleaseDateTimeDef(DateTimeDef);
      }
      DateTimeDef = d;
      if (Grid) Grid->UseDateTimeDef(d);
      break;
    }
    case rgTag:
      TagValue = v.AsInt();
      break;
    case rgObject:
      ObjectRef = v.AsObject();
      break;
    default:
      break;
  }
}

void TtsCustomPropElement::AssignProps(TtsCustomPropElement& o) {
  CopySharedValues(o);
  ReadOnly = o.ReadOnly;
  SetProp(TsVariant::MakeByte(o.ButtonType), rgButtonType);
  SetProp(TsVariant::MakeObject(o.DateTimeDef), rgDateTimeDef);
  SetProp(TsVariant::MakeObject(o.OwnCombo.get()), rgCombo);
  ParentFont = o.ParentFont;
  if (ParentFont)
    SyncFont();
  else
    SetFontLocked(o.OwnFont.get());
}

bool TtsCustomPropElement::IsDefault() const {
  return SharedAttributesDefault() && ReadOnly == roDefault && TagValue == 0 && !ObjectRef;
}

void TtsCustomPropElement::AssignFont(const TsFont* f) {
  gm::AssignOwnFont(OwnFont, f, [this] { FontChanged(); });
}

void TtsCustomPropElement::SetFontLocked(const TsFont* f) {
  gm::AssignOwnFontLocked(OwnFont, FontLockCount, f, [this] { FontChanged(); });
}

void TtsCustomPropElement::SetFont(const TsFont* f) {
  if (f && f == OwnFont.get()) return;
  try {
    AssignFont(f);
  } catch (...) {
    ParentFont = !OwnFont;
    throw;
  }
  ParentFont = !OwnFont;
}

void TtsCustomPropElement::FontChanged() {
  if (FontLockCount == 0) ParentFont = false;
}

void TtsCustomPropElement::SyncFont() {
  if (ParentFont && OwnFont && Grid) SetFontLocked(&Grid->Font);
}

void TtsCustomPropElement::DropFontCopy() {
  if (ParentFont && OwnFont) SetFontLocked(nullptr);
}

void TtsCustomPropElement::EnsureCombo() {
  if (OwnCombo) return;
  OwnCombo = Grid->CreateCombo();
  ParentCombo = false;
  OwnCombo->SetDropDownStyle(DropDownStyleField);
}

void TtsCustomPropElement::AssignCombo(const TtsCombo* src) {
  if (src && src == OwnCombo.get()) return;
  if (!src) {
    if (OwnCombo) {
      Grid->RefreshComboOf(OwnCombo.get(), true);
      OwnCombo.reset();
    }
    return;
  }
  EnsureCombo();
  OwnCombo->Assign(*src);
  Grid->RefreshComboOf(OwnCombo.get(), false);
}

// ----- TtsCellElement -----

TtsCellElement::TtsCellElement(TtsBaseGrid* g, int col, int row)
    : TtsCustomPropElement(g), DataCol(col), DataRow(row) {
  g->InvalidateCellCache();
}

TtsCellElement::~TtsCellElement() {
  if (Grid) Grid->InvalidateCellCache();
}

int TtsCellElement::CompareKey(int col, int row) const {
  if (row != DataRow) return row < DataRow ? 0 : 2;
  if (col != DataCol) return col < DataCol ? 0 : 2;
  return 1;
}

void TtsCellElement::Assign(TtsCustomPropElement& o) {
  if (auto* ce = dynamic_cast<TtsCellElement*>(&o)) {
    DataCol = ce->DataCol;
    DataRow = ce->DataRow;
  }
  AssignProps(o);
}

void TtsCellElement::FontChanged() {
  if (FontLockCount != 0) return;
  ParentFont = false;
  int dc = Grid->DataToDisplayCol(DataCol), dr = Grid->DataToDisplayRow(DataRow);
  if (Grid->RequestCellRepaint(dc, dr) && dc == Grid->CurCol && dr == Grid->CurRow)
    Grid->RefreshEditor();
}

void TtsCellElement::SetParentFont(bool v) {
  if (v == ParentFont) return;
  ParentFont = v;
  if (!v) {
    SetFontLocked(&Grid->Font);
  } else if (KeepFont) {
    if (OwnFont) SetFontLocked(&Grid->Font);
    int dc = Grid->DataToDisplayCol(DataCol), dr = Grid->DataToDisplayRow(DataRow);
    if (Grid->RequestCellRepaint(dc, dr) && dc == Grid->CurCol && dr == Grid->CurRow)
      Grid->RefreshEditor();
  } else {
    SetFontLocked(nullptr);
  }
}

void TtsCellElement::SyncFont() {
  if (ParentFont && OwnFont) SetFontLocked(Grid->EffectiveCellFont(DataCol, DataRow));
}

void TtsCellElement::EnsureCombo() {
  bool had = OwnCombo != nullptr;
  TtsCustomPropElement::EnsureCombo();
  if (!had && DataCol >= 1 && DataCol <= Grid->Cols())
    Grid->SetComboColWidth(OwnCombo->ComboGrid(), Grid->Col(DataCol)->Width);
}

// ----- TtsCellPropSet -----
// The elements live in an ordered map keyed (row, column) that owns them,
// not in the library's AVL object set: the map gives the same ordered
// search and in-order walk, keeps each element's ownership in one
// unique_ptr, and lets a key change (SetElementCoord) go through a plain
// extract and reinsert.

TtsCellPropSet::~TtsCellPropSet() { Clear(); }

void TtsCellPropSet::Clear() {
  // Elements die one by one, so that their callbacks see a consistent set.
  while (!elems_.empty()) {
    auto it = elems_.begin();
    auto e = std::move(it->second);
    elems_.erase(it);
    e.reset();
  }
}

std::unique_ptr<TtsCellElement> TtsCellPropSet::CreateElement(int col, int row) {
  return std::make_unique<TtsCellElement>(grid_, col, row);
}

TtsCellElement* TtsCellPropSet::AddElement(std::unique_ptr<TtsCellElement> e) {
  TtsCellElement* p = e.get();
  Key k{p->DataRow, p->DataCol};
  elems_[k] = std::move(e);
  grid_->AddCellIndex(p->DataCol, p->DataRow);
  grid_->InvalidateCellCache();
  return p;
}

void TtsCellPropSet::RemoveElement(TtsCellElement* e) {
  grid_->RemoveCellIndex(e->DataCol, e->DataRow);
  auto it = elems_.find(Key{e->DataRow, e->DataCol});
  if (it == elems_.end() || it->second.get() != e) return;
  auto owned = std::move(it->second);
  elems_.erase(it);
  owned.reset();
}

bool TtsCellPropSet::RemoveIfDefault(TtsCellElement*& e) {
  if (!e || !e->IsDefault()) return false;
  RemoveElement(e);
  e = nullptr;
  return true;
}

TtsCellElement* TtsCellPropSet::Find(int col, int row) const {
  auto it = elems_.find(Key{row, col});
  return it == elems_.end() ? nullptr : it->second.get();
}

bool TtsCellPropSet::SetElementProp(int col, int row, bool refresh, int kind, int id,
                                    const TsVariant& value, TtsCellElement*& element) {
  int c = element ? element->DataCol : col;
  int r = element ? element->DataRow : row;
  TsVariant old = element ? element->GetProp(id, kind) : gm::DefaultPropValue(id);
  if (gm::VariantsEqualNumeric(value, old)) return false;
  if (element) {
    element->SetProp(value, id, kind);
    if (gm::VariantsEqualNumeric(value, gm::DefaultPropValue(id))) RemoveIfDefault(element);
  } else {
    auto e = CreateElement(c, r);
    e->SetProp(value, id, kind);
    element = AddElement(std::move(e));
  }
  if (id == 21)
    grid_->CellMaskChanged(c, brimo::Variant::FromInteger(r));
  else if (refresh)
    RefreshCell(c, r, TtsBaseGrid::IsSpecialPropCode(id));
  return true;
}

void TtsCellPropSet::SetKeepFont(int col, int row, bool flag, TtsCellElement*& element) {
  bool old = element ? element->KeepFont : false;
  if (old == flag) return;
  int c = element ? element->DataCol : col;
  int r = element ? element->DataRow : row;
  if (element) {
    element->KeepFont = flag;
    if (!flag) RemoveIfDefault(element);
  } else {
    auto e = CreateElement(c, r);
    e->KeepFont = flag;
    element = AddElement(std::move(e));
  }
  auto& list = grid_->KeepFontCells;
  if (flag) {
    list.push_back(c);
    list.push_back(r);
  } else {
    for (size_t i = 0; i + 1 < list.size(); i += 2)
      if (list[i] == c && list[i + 1] == r) {
        list.erase(list.begin() + i, list.begin() + i + 2);
        break;
      }
    if (element) {
      element->DropFontCopy();
      RemoveIfDefault(element);
    }
  }
}

void TtsCellPropSet::RefreshCell(int col, int row, bool conditional) {
  if (grid_->IsInUpdate() || grid_->Destroying()) return;
  if (col < 0 || col > grid_->ColCount() - 1 || row < 0 || row > grid_->RowCount() - 1) return;
  int dc = grid_->DataToDisplayCol(col), dr = grid_->DataToDisplayRow(row);
  bool repainted;
  if (conditional) {
    repainted = grid_->RequestCellRepaint(dc, dr);
  } else {
    grid_->InvalidateCell(dc, dr);
    repainted = true;
  }
  if (repainted && dc == grid_->CurCol && dr == grid_->CurRow) {
    grid_->RefreshEditor();
    grid_->PaintFocusCell(dc, dr, false);
  }
}

std::vector<TtsCellElement*> TtsCellPropSet::ToList() const {
  std::vector<TtsCellElement*> v;
  v.reserve(elems_.size());
  for (auto& [k, e] : elems_) v.push_back(e.get());
  return v;
}

void TtsCellPropSet::ResetElements(TtsResetGroups g, bool refresh) {
  if (g.Empty()) return;
  for (TtsCellElement* e : ToList()) ResetElement(e, g, refresh);
}

void TtsCellPropSet::ResetElement(TtsCellElement* e, TtsResetGroups g, bool refresh) {
  int c = e->DataCol, r = e->DataRow;
  bool ref = refresh;
  auto put = [&](TtsResetGroup m, int id, int kind, bool refreshArg) {
    if (!g.Has(m) || !e) return;
    if (SetElementProp(c, r, refreshArg, kind, id, gm::DefaultPropValue(id), e)) ref = false;
  };
  const std::pair<TtsResetGroup, int> order[] = {
      {rgColor, 0},          {rgFont, 1},          {rg3D, 8},
      {rgAlign, 6},          {rgAlignment, 7},     {rgHorzAlignment, 28},
      {rgVertAlignment, 29}, {rgWordWrap, 15},     {rgButtonType, 16},
      {rgDropDownStyle, 17}, {rgCellReadOnly, 18}, {rgParentFont, 20},
      {rgCombo, 22},         {rgParentCombo, 23}};
  for (auto [m, id] : order) put(m, id, 0, ref);
  for (int k = 1; k <= 4; ++k) put(rgPictures, 24, k, ref);
  put(rgControlType, 25, 0, ref);
  put(rgSpinOptions, 26, 0, ref);
  put(rgSpinIncrement, 27, 0, ref);
  put(rgDateTimeDef, 30, 0, false);
  put(rgMaskName, 21, 0, ref);
  put(rgTag, 31, 0, ref);
  put(rgObject, 32, 0, ref);
}

void TtsCellPropSet::SetElementCoord(TtsCellElement* e, int col, int row) {
  auto it = elems_.find(Key{e->DataRow, e->DataCol});
  if (it == elems_.end() || it->second.get() != e) return;
  auto owned = std::move(it->second);
  elems_.erase(it);
  owned->DataCol = col;
  owned->DataRow = row;
  elems_[Key{row, col}] = std::move(owned);
  // A re-keyed element must not stay cached under its old key (a getter
  // would answer another cell's element), nor a lookup of its new key stay
  // cached as "no element" (a setter would create a second element and drop
  // this one's settings).
  grid_->InvalidateCellCache();
}

void TtsCellPropSet::AssignSet(const TtsCellPropSet& o) {
  Clear();
  for (auto& [k, src] : o.elems_) {
    auto e = CreateElement(src->DataCol, src->DataRow);
    e->Assign(*src);
    e->TagValue = src->TagValue;
    e->ObjectRef = src->ObjectRef;
    e->KeepFont = src->KeepFont;
    elems_[k] = std::move(e);
  }
  grid_->InvalidateCellCache();
}
