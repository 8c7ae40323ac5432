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
        // Told first, as when the combo is set to none: the grid's editor
        // may be bound to this combo and must not keep using it once freed.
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
      // A definition set now replaces one a stream named for this cell that
      // still waits for its component to be created.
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

// A copy keeps the tag value, the object reference and the keep-font flag
// too: the element copy leaves them out, which would drop what a program
// stored with its cells and leave an element holding only a tag at its
// defaults in the set (and the grid's keep-font list without it).
void TtsCustomPropElement::CopyFrom(TtsCustomPropElement& src) {
  Assign(src);
  TagValue = src.TagValue;
  ObjectRef = src.ObjectRef;
  KeepFont = src.KeepFont;
}

void TtsCustomPropElement::AssignProps(TtsCustomElement& other) {
  auto* po = dynamic_cast<TtsCustomPropElement*>(&other);
  if (!po) return;
  TtsCustomPropElement& o = *po;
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

namespace {
// The (data column, data row) a cell key holds; a missing value counts as 0.
void CellOfKey(const brimo::TtsSearchKey& key, int& col, int& row) {
  col = key.size() > 0 ? key[0].Int : 0;
  row = key.size() > 1 ? key[1].Int : 0;
}
}  // namespace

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

uint8_t TtsCellElement::Compare(brimo::TtsCustomSet* set, brimo::TtsSetElement* other) {
  (void)set;
  auto* o = static_cast<TtsCellElement*>(other);
  return uint8_t(CompareKey(o->DataCol, o->DataRow));
}

uint8_t TtsCellElement::CompareKey(brimo::TtsCustomSet* set, const brimo::TtsSearchKey& key) {
  (void)set;
  int col, row;
  CellOfKey(key, col, row);
  return uint8_t(CompareKey(col, row));
}

std::string TtsCellElement::GetKeyText() {
  return std::to_string(DataCol) + "," + std::to_string(DataRow);
}

void TtsCellElement::Assign(TtsCustomElement& o) {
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

// ----- coordinate pair lists -----

void AddCoordPair(TtsCoordList& list, int col, int row) {
  list.push_back(col);
  list.push_back(row);
}

void RemoveCoordPair(TtsCoordList& list, int col, int row) {
  for (size_t i = 0; i + 1 < list.size(); i += 2)
    if (list[i] == col && list[i + 1] == row) {
      list.erase(list.begin() + std::ptrdiff_t(i), list.begin() + std::ptrdiff_t(i + 2));
      return;
    }
}

void SetCoordPair(TtsCoordList& list, int position, int col, int row) {
  if (position < 0 || size_t(position) + 1 >= list.size()) return;
  list[size_t(position)] = col;
  list[size_t(position) + 1] = row;
}

bool NextCoordPair(const TtsCoordList& list, int& position, int& col, int& row) {
  if (position < 0 || size_t(position) + 1 >= list.size()) {
    col = row = 0;
    return false;
  }
  col = list[size_t(position)];
  row = list[size_t(position) + 1];
  position += 2;
  return true;
}

// ----- TtsCustomPropSet -----

using brimo::TtsSearchKey;
using ElementHold = std::unique_ptr<TtsCustomPropElement, TtsElementReleaser>;

bool TtsCustomPropSet::SetElementProp(const TtsSearchKey& key, bool refresh, int kind, int id,
                                      const TsVariant& value, TtsCustomPropElement*& element) {
  (void)refresh;
  TsVariant old = element ? element->GetProp(id, kind) : gm::DefaultPropValue(id);
  if (gm::VariantsEqualNumeric(value, old)) return false;
  if (element) {
    element->SetProp(value, id, kind);
    if (gm::VariantsEqualNumeric(value, gm::DefaultPropValue(id))) RemoveIfDefault(element);
  } else {
    ElementHold e(CreateElement(key));
    e->SetProp(value, id, kind);
    element = e.get();
    AddElement(e.release());
  }
  return true;
}

void TtsCustomPropSet::SetKeepFont(const TtsSearchKey& key, bool flag,
                                   TtsCustomPropElement*& element) {
  bool old = element ? element->KeepFont : false;
  if (old == flag) return;
  if (element) {
    element->KeepFont = flag;
    if (!flag) RemoveIfDefault(element);
  } else {
    ElementHold e(CreateElement(key));
    e->KeepFont = flag;
    element = e.get();
    AddElement(e.release());
  }
}

void TtsCustomPropSet::ResetElements(TtsResetGroups g, bool refresh) {
  if (g.Empty()) return;
  auto list = TtsCustomSet::ToList();
  for (int i = 1; i <= list->Count(); ++i)
    ResetElement(static_cast<TtsCustomPropElement*>(list->Item(i).Elem), g, refresh);
}

void TtsCustomPropSet::ResetElement(TtsCustomPropElement* e, TtsResetGroups g, bool refresh) {
  const TtsSearchKey key = ElementKey(e);
  bool ref = refresh;
  auto put = [&](TtsResetGroup m, int id, int kind, bool refreshArg) {
    if (!g.Has(m) || !e) return;
    if (SetElementProp(key, refreshArg, kind, id, gm::DefaultPropValue(id), e)) ref = false;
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

void TtsCustomPropSet::AssignSet(const brimo::TtsCustomSet& other) {
  // The object set refuses a copy because its elements have one owner;
  // this set's nodes copy their elements (CreateNode), so it may.
  TtsCustomSet::AssignSet(other);
}

brimo::TtsSetNode* TtsCustomPropSet::CreateNode(const brimo::TtsItem& key) {
  if (!IsAssigning()) return TtsObjectSet::CreateNode(key);
  auto* src = static_cast<TtsCustomPropElement*>(key.Elem);
  ElementHold e(CreateElement(ElementKey(src)));
  e->CopyFrom(*src);
  brimo::TtsItem k;
  k.Elem = e.get();
  brimo::TtsSetNode* n = TtsObjectSet::CreateNode(k);
  e.release();
  return n;
}

// ----- TtsCellPropSet -----

namespace {
// The cell an element names or, without an element, the key.
void CellOf(const TtsCustomPropElement* e, const TtsSearchKey& key, int& col, int& row) {
  if (const auto* ce = static_cast<const TtsCellElement*>(e)) {
    col = ce->DataCol;
    row = ce->DataRow;
  } else {
    CellOfKey(key, col, row);
  }
}
}  // namespace

TtsCellPropSet::~TtsCellPropSet() { Clear(); }

void TtsCellPropSet::Clear() {
  while (Root())
    Remove(ElementKey(static_cast<TtsCustomPropElement*>(
        static_cast<brimo::TtsObjectSetNode*>(Root())->Element)));
  TtsCustomSet::Clear();
}

TtsSearchKey TtsCellPropSet::ElementKey(TtsCustomPropElement* e) const {
  auto* ce = static_cast<TtsCellElement*>(e);
  return CellKey(ce->DataCol, ce->DataRow);
}

TtsCellElement* TtsCellPropSet::CreateElement(const TtsSearchKey& key) {
  int col, row;
  CellOfKey(key, col, row);
  return new TtsCellElement(grid_, col, row);
}

void TtsCellPropSet::AddElement(TtsCustomPropElement* e) {
  ElementHold hold(e);
  auto* ce = static_cast<TtsCellElement*>(e);
  // The cell is indexed before its element goes in, so that a failure
  // leaves the element with the hold alone (never with the set as well)
  // and the indexes as they were. An element it replaces keeps its index.
  const bool replacing = TtsObjectSet::Find(ElementKey(ce)) != nullptr;
  try {
    grid_->AddCellIndex(ce->DataCol, ce->DataRow);
    Add(ce);
  } catch (...) {
    if (!replacing) grid_->RemoveCellIndex(ce->DataCol, ce->DataRow);
    throw;
  }
  hold.release();
  grid_->InvalidateCellCache();
}

void TtsCellPropSet::RemoveElement(TtsCustomPropElement* e) {
  auto* ce = static_cast<TtsCellElement*>(e);
  grid_->RemoveCellIndex(ce->DataCol, ce->DataRow);
  const TtsSearchKey key = ElementKey(ce);
  // Only this element goes: another one under the same key is left alone.
  if (TtsObjectSet::Find(key) != ce) return;
  Remove(key);
}

bool TtsCellPropSet::RemoveIfDefault(TtsCustomPropElement*& e) {
  if (!e || !e->IsDefault()) return false;
  RemoveElement(e);
  e = nullptr;
  return true;
}

bool TtsCellPropSet::RemoveIfDefault(TtsCellElement*& e) {
  TtsCustomPropElement* p = e;
  bool removed = RemoveIfDefault(p);
  e = static_cast<TtsCellElement*>(p);
  return removed;
}

TtsCellElement* TtsCellPropSet::Find(int col, int row) const {
  if (Empty()) return nullptr;
  return static_cast<TtsCellElement*>(
      const_cast<TtsCellPropSet*>(this)->TtsObjectSet::Find(CellKey(col, row)));
}

bool TtsCellPropSet::SetElementProp(const TtsSearchKey& key, bool refresh, int kind, int id,
                                    const TsVariant& value, TtsCustomPropElement*& element) {
  int c, r;
  CellOf(element, key, c, r);
  if (!TtsCustomPropSet::SetElementProp(key, refresh, kind, id, value, element)) return false;
  if (id == rgMaskName)
    grid_->CellMaskChanged(c, brimo::Variant::FromInteger(r));
  else if (refresh)
    RefreshCell(c, r, TtsBaseGrid::IsSpecialPropCode(id));
  return true;
}

bool TtsCellPropSet::SetElementProp(int col, int row, bool refresh, int kind, int id,
                                    const TsVariant& value, TtsCellElement*& element) {
  TtsCustomPropElement* p = element;
  bool changed = SetElementProp(CellKey(col, row), refresh, kind, id, value, p);
  element = static_cast<TtsCellElement*>(p);
  return changed;
}

void TtsCellPropSet::SetKeepFont(const TtsSearchKey& key, bool flag,
                                 TtsCustomPropElement*& element) {
  bool old = element ? element->KeepFont : false;
  if (old == flag) return;
  int c, r;
  CellOf(element, key, c, r);
  TtsCustomPropSet::SetKeepFont(key, flag, element);
  if (flag) {
    AddCoordPair(grid_->KeepFontCells, c, r);
  } else {
    RemoveCoordPair(grid_->KeepFontCells, c, r);
    if (element) {
      element->DropFontCopy();
      RemoveIfDefault(element);
    }
  }
}

void TtsCellPropSet::SetKeepFont(int col, int row, bool flag, TtsCellElement*& element) {
  TtsCustomPropElement* p = element;
  SetKeepFont(CellKey(col, row), flag, p);
  element = static_cast<TtsCellElement*>(p);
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
  auto list = TtsCustomSet::ToList();
  std::vector<TtsCellElement*> v;
  v.reserve(size_t(list->Count()));
  for (int i = 1; i <= list->Count(); ++i)
    v.push_back(static_cast<TtsCellElement*>(list->Item(i).Elem));
  return v;
}

std::vector<TtsCellElement*> TtsCellPropSet::PreOrderList() const {
  std::vector<TtsCellElement*> v;
  v.reserve(size_t(Count()));
  std::vector<const brimo::TtsSetNode*> stack;
  if (Root()) stack.push_back(Root());
  while (!stack.empty()) {
    const brimo::TtsSetNode* n = stack.back();
    stack.pop_back();
    v.push_back(
        static_cast<TtsCellElement*>(static_cast<const brimo::TtsObjectSetNode*>(n)->Element));
    if (n->Right) stack.push_back(n->Right);
    if (n->Left) stack.push_back(n->Left);
  }
  return v;
}

void TtsCellPropSet::SetElementCoord(TtsCellElement* e, int col, int row) {
  const TtsSearchKey key = ElementKey(e);
  // The element's in-order neighbours, found on the way down to it.
  TtsCellElement *before = nullptr, *after = nullptr;
  brimo::TtsSetNode* n = Root();
  while (n) {
    auto* ne = static_cast<TtsCellElement*>(static_cast<brimo::TtsObjectSetNode*>(n)->Element);
    int code = ne->CompareKey(e->DataCol, e->DataRow);
    if (code == brimo::cmpEqual) break;
    if (code == brimo::cmpBefore) {
      after = ne;
      n = n->Left;
    } else {
      before = ne;
      n = n->Right;
    }
  }
  if (!n || static_cast<brimo::TtsObjectSetNode*>(n)->Element != e) return;
  for (brimo::TtsSetNode* m = n->Left; m; m = m->Right)
    before = static_cast<TtsCellElement*>(static_cast<brimo::TtsObjectSetNode*>(m)->Element);
  for (brimo::TtsSetNode* m = n->Right; m; m = m->Left)
    after = static_cast<TtsCellElement*>(static_cast<brimo::TtsObjectSetNode*>(m)->Element);
  const bool keepsPlace = (!before || before->CompareKey(col, row) == brimo::cmpAfter) &&
                          (!after || after->CompareKey(col, row) == brimo::cmpBefore);
  if (keepsPlace) {
    // The new key sorts where the old one did (a deletion's shift lowers
    // every later key by one): the key changes in place and the tree keeps
    // its shape.
    e->DataCol = col;
    e->DataRow = row;
  } else {
    // The node leaves the tree without its element, which goes back in
    // under its new key. In between the element is held here, so that a
    // failed insertion releases it instead of losing it.
    brimo::TtsItem k;
    k.Key = &key;
    auto* node = static_cast<brimo::TtsObjectSetNode*>(UnlinkItem(k));
    ElementHold hold(e);
    node->Element = nullptr;
    node->Release();
    e->DataCol = col;
    e->DataRow = row;
    Add(hold.get());
    hold.release();
  }
  // A re-keyed element must not stay cached under its old key (a getter
  // would answer another cell's element), nor a lookup of its new key stay
  // cached as "no element" (a setter would create a second element and drop
  // this one's settings).
  grid_->InvalidateCellCache();
}

void TtsCellPropSet::AssignSet(const brimo::TtsCustomSet& other) {
  // Its nodes copy their elements as cell elements: another kind of set
  // cannot be copied here.
  if (!dynamic_cast<const TtsCellPropSet*>(&other))
    throw EInvalidGridOperation("A cell property set can only copy another cell property set");
  for (TtsCellElement* e : ToList()) {
    if (e->KeepFont) RemoveCoordPair(grid_->KeepFontCells, e->DataCol, e->DataRow);
    RemoveElement(e);
  }
  TtsCustomPropSet::AssignSet(other);
  // The copies are this grid's cells now: its cell indexes and keep-font
  // list follow them.
  for (TtsCellElement* e : ToList()) {
    grid_->AddCellIndex(e->DataCol, e->DataRow);
    if (e->KeepFont) AddCoordPair(grid_->KeepFontCells, e->DataCol, e->DataRow);
  }
  grid_->InvalidateCellCache();
}
