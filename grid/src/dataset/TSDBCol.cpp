#include "TSDBCol.h"

#include <algorithm>

#include <QImage>

#include "TSCombo.h"
#include "TSGLib.h"
#include "TSGrid_draw.h"
#include "TSGrid_cell.h"
#include "TSGrid_defrefs.h"
#include "errors.h"
#include "filer.h"

// ----- field link -----

std::string TtsFieldLink::DisplayLabel() const {
  return Field->DisplayLabel.empty() ? Field->FieldName : Field->DisplayLabel;
}

TtsControlType TtsFieldLink::ControlType() const {
  switch (Field->DataType) {
    case ftBoolean:
      return ctCheck;
    case ftGraphic:
      return ctPicture;
    default:
      return ctText;
  }
}

int TtsFieldLink::MaxLength() const { return Field->DataType == ftString ? Field->DataSize : 0; }

// ----- binding -----

TtsDatasetBinding::~TtsDatasetBinding() {
  for (auto& link : links_)
    if (link->Column) link->Column->ForgetFieldLink();
}

void TtsDatasetBinding::SetDataSource(TtsDataSource* source) {
  source_ = source;
  BuildFieldLinks();
}

void TtsDatasetBinding::BuildFieldLinks() {
  Selection.Order.Dataset = Dataset();
  std::vector<TtsDBCol*> bound;
  for (auto& link : links_)
    if (link->Column) bound.push_back(link->Column);
  for (TtsDBCol* c : bound) c->BindFieldLink(nullptr);
  links_.clear();
  if (TtsDataset* ds = Dataset()) {
    for (int i = 0; i < ds->FieldCount(); ++i)
      links_.push_back(std::make_unique<TtsFieldLink>(Grid, ds->Field(i), i));
  }
  for (TtsDBCol* c : bound)
    if (TtsFieldLink* link = LinkOf(c->FieldName)) c->BindFieldLink(link);
}

TtsFieldLink* TtsDatasetBinding::LinkOf(const std::string& fieldName) const {
  if (fieldName.empty()) return nullptr;
  for (auto& link : links_)
    if (brimo::SameText(link->FieldName(), fieldName)) return link.get();
  return nullptr;
}

// ----- bound column -----

namespace {
// Text is measured on a canvas of its own, one pixel large.
brimo::Canvas& MeasureCanvas() {
  static QImage pixel(1, 1, QImage::Format_RGB32);
  static std::unique_ptr<brimo::Canvas> canvas = gridunit::MakeCanvas(&pixel);
  return *canvas;
}
}  // namespace

TtsDBCol::~TtsDBCol() {
  if (link_ && link_->Column == this) link_->Column = nullptr;
}

void TtsDBCol::SetAssignedValues(uint8_t flags) {
  AssignedValues = flags & avAll;
  ApplyDerivedValues();
}

void TtsDBCol::SetFieldName(const std::string& name) {
  if (name == FieldName) return;
  TtsFieldLink* link = nullptr;
  const bool loading = (Grid->ComponentState & csLoading) != 0;
  if (Binding && Binding->Dataset() && !loading) link = Binding->LinkOf(name);
  TtsCol::SetFieldName(name);
  if (link || link_) BindFieldLink(link);
  RepaintAndRefresh();
}

void TtsDBCol::BindFieldLink(TtsFieldLink* link) {
  if (link_ == link) return;
  if (link_ && link_->Column == this) link_->Column = nullptr;
  if (link && link->Column && link->Column != this) link->Column->link_ = nullptr;
  link_ = link;
  if (link_) {
    link_->Column = this;
    TtsCol::SetFieldName(link_->FieldName());
  }
  ApplyDerivedValues();
  RepaintAndRefresh();
}

int TtsDBCol::DerivedWidth() {
  if (!link_) return Grid->DefaultColWidth();
  brimo::Canvas& canvas = MeasureCanvas();
  canvas.GetFont() = OwnFont ? *OwnFont : Grid->Font;
  const brimo::TextMetrics tm = canvas.GetTextMetrics();
  const int zero = brimo::TextExtent(canvas, tm, "0", 1).cx;
  int width = (zero - tm.Overhang) * link_->DisplayWidth() + tm.Overhang + 6;
  if (Grid->GetHeadingOn()) {
    canvas.GetFont() = OwnHeadingFont ? *OwnHeadingFont : *Grid->HeadingFont;
    const std::string heading = GetHeading();
    const brimo::TextMetrics htm = canvas.GetTextMetrics();
    width = std::max(width,
                     brimo::TextExtent(canvas, htm, heading.c_str(), int(heading.size())).cx + 6);
  }
  return width;
}

void TtsDBCol::ApplyDerivedValues() {
  if (!IsAssigned(avWidth)) TtsCol::SetWidth(DerivedWidth());
  if (!link_) return;
  if (!IsAssigned(avVisible)) TtsCol::SetVisible(link_->Visible());
  if (!IsAssigned(avControlType)) TtsAxisItem::SetControlType(link_->ControlType());
  if (!IsAssigned(avMaxLength)) TtsCol::SetMaxLength(link_->MaxLength());
  if (!IsAssigned(avAllowGrayed) && link_->Field->DataType == ftBoolean)
    TtsCol::SetAllowGrayed(!link_->Field->Required);
}

std::string TtsDBCol::GetHeading() const {
  if (!HeadingText.empty()) return HeadingText;
  if (link_) {
    if (!link_->Field->DisplayLabel.empty()) return link_->Field->DisplayLabel;
    if (!link_->FieldName().empty()) return link_->FieldName();
  }
  return FieldName;
}

uint8_t TtsDBCol::GetAlignment() const {
  return link_ && !IsAssigned(avAlignment) ? link_->Alignment() : LegacyAlignment;
}

TtsHorzAlignment TtsDBCol::GetHorzAlignment() const {
  constexpr bool alignmentInForce = true;  // the field's alignment always applies
  if (link_ && !IsAssigned(avAlignment))
    return gm::AlignmentToHorzAlignment(link_->Alignment(), alignmentInForce);
  return HorzAlignment;
}

// The widest text of the field over every record, with the grid's redraw
// held and the dataset returned to its record (also when reading fails).
int TtsDBCol::GetMaxTextWidth() {
  TtsDataset* ds = Binding ? Binding->Dataset() : nullptr;
  if (!link_ || !ds || !ds->Active()) return TtsCol::GetMaxTextWidth();
  const int row = Grid->CurDataRow;
  Grid->BeginUpdate();
  ScopeExit redraw([this, row] {
    Grid->CurDataRow = row;
    Grid->EndUpdate();
  });
  TtsDatasetHold hold(*ds);
  brimo::Canvas& canvas = MeasureCanvas();
  canvas.GetFont() = OwnFont ? *OwnFont : Grid->Font;
  const brimo::TextMetrics tm = canvas.GetTextMetrics();
  constexpr bool addOverhang = false, breaksAsNothing = false;
  int best = 0;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const std::string text = link_->Field->DisplayText();
    int width = 0;
    brimo::MeasureFlatText(canvas, tm, text.c_str(), width, addOverhang, breaksAsNothing,
                           int(text.size()));
    best = std::max(best, width);
  }
  return best;
}

void TtsDBCol::SetWidth(int v) {
  AssignedValues |= avWidth;
  TtsCol::SetWidth(v);
}

void TtsDBCol::SetVisible(bool v) {
  AssignedValues |= avVisible;
  TtsCol::SetVisible(v);
}

void TtsDBCol::SetAllowGrayed(bool v) {
  AssignedValues |= avAllowGrayed;
  TtsCol::SetAllowGrayed(v);
}

void TtsDBCol::SetControlType(TtsControlType v) {
  AssignedValues |= avControlType;
  TtsAxisItem::SetControlType(v);
}

void TtsDBCol::SetMaxLength(int v) {
  AssignedValues |= avMaxLength;
  TtsCol::SetMaxLength(v);
}

void TtsDBCol::AlignmentChanged(uint8_t oldAlignment, TtsHorzAlignment oldHorz) {
  if (GetAlignment() != oldAlignment || GetHorzAlignment() != oldHorz) RepaintAndRefresh();
}

void TtsDBCol::SetAlignment(uint8_t v) {
  const uint8_t oldAlignment = GetAlignment();
  const TtsHorzAlignment oldHorz = GetHorzAlignment();
  AssignedValues |= avAlignment;
  TtsAxisItem::SetAlignment(v);
  AlignmentChanged(oldAlignment, oldHorz);
}

void TtsDBCol::SetHorzAlignment(TtsHorzAlignment v) {
  const uint8_t oldAlignment = GetAlignment();
  const TtsHorzAlignment oldHorz = GetHorzAlignment();
  AssignedValues |= avAlignment;
  TtsAxisItem::SetHorzAlignment(v);
  AlignmentChanged(oldAlignment, oldHorz);
}

bool TtsDBCol::CanModify() const {
  return TtsCol::CanModify() && !(link_ && (link_->ForbidsEdit() || link_->ForbidsChange()));
}

bool TtsDBCol::IsDefault() const { return TtsCol::IsDefault() && AssignedValues == 0; }

const brimo::PropTable& TtsDBCol::StreamProps() const { return DBColProps(); }

void TtsDBCol::ResetProperties(TtsResetGroups g) {
  TtsCol::ResetProperties(g);
  if (g.Has(rgAlign) || g.Has(rgAlignment) || g.Has(rgHorzAlignment))
    AssignedValues &= uint8_t(~avAlignment);
  if (g.Has(rgColWidth)) AssignedValues &= uint8_t(~avWidth);
  if (g.Has(rgVisible)) AssignedValues &= uint8_t(~avVisible);
  if (g.Has(rgMaxLength)) AssignedValues &= uint8_t(~avMaxLength);
  if (g.Has(rgControlType)) AssignedValues &= uint8_t(~avControlType);
  ApplyDerivedValues();
}

TtsDataSource* TtsDBCol::GetComboDatasource() const {
  return OwnCombo ? OwnCombo->ComboGrid()->DataSource : nullptr;
}

void TtsDBCol::SetComboDatasource(TtsDataSource* source) {
  ForgetWaitingDefRef(*Grid, drColComboDatasource, GetDataCol());
  if (OwnCombo) OwnCombo->ComboGrid()->DataSource = source;
}

void TtsDBCol::AssignCol(TtsCol& o) {
  TtsCol::AssignCol(o);
  if (auto* d = dynamic_cast<TtsDBCol*>(&o)) {
    SetComboDatasource(d->GetComboDatasource());
    AssignedValues = d->AssignedValues;
    if (d->link_ != link_) {
      if (link_ && link_->Column == this) link_->Column = nullptr;
      link_ = d->link_;
    }
  }
}

void TtsDBCol::Assign(TtsCol& o) {
  auto* d = dynamic_cast<TtsDBCol*>(&o);
  if (!d) {
    TtsCol::Assign(o);
    return;
  }
  TtsBaseGrid::ModelStep step(*Grid);
  const int width = Width, baseWidth = BaseWidth;
  AssignCol(o);
  Width = width;
  BaseWidth = baseWidth;
  RepaintAndRefresh();
}

// ----- stream properties -----

const brimo::PropTable& DBColProps() {
  static const brimo::PropTable t = [] {
    brimo::PropTable t("TtsDBCol", &ColProps());
    t.Define = [](void* o, brimo::Filer& f) {
      if (ColProps().Define) ColProps().Define(o, f);
      auto* c = static_cast<TtsDBCol*>(o);
      f.DefineProperty(
          "AssignedValues",
          [c](brimo::Reader& r) {
            const std::string text = r.ReadString();
            if (text.size() != 1)
              throw brimo::EReadError("Invalid AssignedValues: one character expected");
            c->SetAssignedValues(static_cast<uint8_t>(text[0]));
          },
          [c](brimo::Writer& w) { w.WriteString(std::string(1, char(c->AssignedValues))); },
          // Written also when no flag is set: reading the column's Width or
          // Visible marks them, and this byte puts the saved flags back.
          c->AssignedValues != 0 || c->FieldLink() || !c->FieldName.empty());
      f.DefineProperty(
          "ComboDatasource",
          [c](brimo::Reader& r) {
            ReadDefRef(*c->Grid, drColComboDatasource, c->GetDataCol(), 0, r.ReadIdent(),
                       [c](brimo::Component* found) {
                         c->SetComboDatasource(dynamic_cast<TtsDataSource*>(found));
                       });
          },
          [c](brimo::Writer& w) { w.WriteIdent(DefRefName(*c->Grid, c->GetComboDatasource())); },
          !DefRefName(*c->Grid, c->GetComboDatasource()).empty());
    };
    return t;
  }();
  return t;
}

// ----- column store -----

TtsDBGridCols::TtsDBGridCols(TtsBaseGrid* grid, TtsDatasetBinding* binding, int count)
    : TtsGridCols(grid, 0), binding_(binding) {
  Resize(0, count);
}

std::unique_ptr<TtsCol> TtsDBGridCols::CreateColumn() {
  return std::make_unique<TtsDBCol>(grid_, binding_);
}

std::unique_ptr<TtsGridCols> TtsDBGridCols::CreateUnboundFor(TtsBaseGrid* grid, int count) const {
  return std::make_unique<TtsDBGridCols>(grid, nullptr, count);
}

void UseBoundColumns(TtsBaseGrid& grid, TtsDatasetBinding& binding) {
  grid.GridCols = std::make_unique<TtsDBGridCols>(&grid, &binding, grid.GridCols->Count);
}
