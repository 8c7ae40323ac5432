#include "Comprfrm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EditFloat.h"
#include "Help.h"
#include "Main.h"
#include "SSHolder.h"
#include "StatusMessages.h"
#include "uExternalCalc.h"

namespace brimo {

TComprState Compr;

const char* const ChartPhaseNames[6] = {"Undefined",        "Tr > 1",          "Compressed Liquid",
                                        "Saturated Liquid", "Saturated Vapor", "Superheated Vapor"};

const char* ChartPhaseName(int32_t phase) {
  return phase >= 0 && phase <= 5 ? ChartPhaseNames[phase] : ChartPhaseNames[cpUndefined];
}

namespace {
constexpr int kComprHelpContext = kHelpFirstTable + 5;
const char* const kRowNames[4] = {"Z", "(H* - H) / R / Tc", "(S* - S) / R", "ln(f / P)"};

QString Text(const std::string& s) { return QString::fromStdString(s); }

double Part(const TChartGroup& g, int row) {
  switch (row) {
    case 0:
      return g.Z;
    case 1:
      return g.DH;
    case 2:
      return g.DS;
    default:
      return g.FP;
  }
}

// A table of the four rows by the given column headings; labels[row][col].
template <size_t Cols>
QWidget* ValueTable(QWidget* parent, const char* const (&headings)[Cols],
                    QLabel* (&labels)[4][Cols]) {
  auto* w = new QWidget(parent);
  auto* g = new QGridLayout(w);
  for (size_t c = 0; c < Cols; ++c) {
    auto* h = new QLabel(headings[c], w);
    h->setAlignment(Qt::AlignCenter);
    g->addWidget(h, 0, int(c) + 1);
  }
  for (int r = 0; r < 4; ++r) {
    g->addWidget(new QLabel(kRowNames[r], w), r + 1, 0);
    for (size_t c = 0; c < Cols; ++c) {
      labels[r][c] = MakeValueLabel(w);
      g->addWidget(labels[r][c], r + 1, int(c) + 1);
    }
  }
  return w;
}

// Fills a table's labels from its column groups; empty without a result.
template <size_t Cols>
void ShowGroups(QLabel* (&labels)[4][Cols], const TChartGroup* const (&groups)[Cols], bool has) {
  for (int r = 0; r < 4; ++r)
    for (size_t c = 0; c < Cols; ++c)
      labels[r][c]->setText(has ? Text(FormatValue(Part(*groups[c], r))) : QString());
}

void Mark(QAction* a, bool marked) {
  a->setCheckable(marked);
  a->setChecked(marked);
}

// A result row: count, Tr, Pr, W (first row only), the outputs' name, the
// four values, then quality and phase (first row only).
std::vector<std::string> Row(const std::string& name, const TChartGroup* g) {
  std::vector<std::string> cells = {"", "", "", "", name};
  if (g)
    for (int r = 0; r < 4; ++r) cells.push_back(FormatValue(Part(*g, r)));
  return cells;
}

// Text of a plain field the calculation does not use as a number; 0 where
// it is not one.
double FieldNumber(const QLineEdit* field) {
  double v = 0;
  return ReadNumber(field->text(), v) ? v : 0.0;
}

// A stored value written back into a field (empty when it is not finite).
QString FullPrecision(double v) {
  return std::isfinite(v) ? Text(FormatGeneral(v, 15)) : QString();
}
}  // namespace

// ----- window -----

TComprform::TComprform(QWidget* owner) : TAbsTable(owner) {
  setObjectName("Comprform");
  setMinimumSize(1, 1);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QWidget(this);
  auto* barLay = new QHBoxLayout(bar);
  barLay->setContentsMargins(0, 0, 0, 0);
  CalcButton = MakeToolButton(bar, "CalcButton", "Calculate", "Calculate", false);
  GenPropButton =
      MakeToolButton(bar, "GenPropButton", "General Properties", "General Properties", true);
  SatPropButton =
      MakeToolButton(bar, "SatPropButton", "Saturation Properties", "Saturation Properties", true);
  auto* modes = new QButtonGroup(this);
  modes->addButton(GenPropButton);
  modes->addButton(SatPropButton);
  for (QToolButton* b : {CalcButton, GenPropButton, SatPropButton}) barLay->addWidget(b);
  barLay->addStretch();
  connect(CalcButton, &QToolButton::clicked, this, [this] { CalcButtonClick(); });
  connect(GenPropButton, &QToolButton::clicked, this, [this] { GenPropButtonClick(); });
  connect(SatPropButton, &QToolButton::clicked, this, [this] { SatPropButtonClick(); });
  lay->addWidget(bar);

  Notebook = new QStackedWidget(this);
  Notebook->setObjectName("Notebook1");
  // page 0: general
  auto* gen = new QGroupBox("Compressibility General Properties", Notebook);
  auto* genLay = new QVBoxLayout(gen);
  auto* inputs = new QHBoxLayout;
  TrValue = MakeValueLabel(gen);
  PrValue = MakeValueLabel(gen);
  WValue = MakeValueLabel(gen);
  StateValue = new QLabel(gen);
  StateValue->setObjectName("StateValue");
  StateValue->setMinimumWidth(120);
  for (auto [name, label] :
       {std::pair{"Tr", TrValue}, {"Pr", PrValue}, {"W", WValue}, {"Phase", StateValue}}) {
    inputs->addWidget(new QLabel(name, gen));
    inputs->addWidget(label);
  }
  inputs->addStretch();
  genLay->addLayout(inputs);
  const char* const genHeads[3] = {"#0 + W * #1", "#0 : Simple", "#1 : Deviation"};
  genLay->addWidget(ValueTable(gen, genHeads, GenValues));
  genLay->addStretch();
  Notebook->addWidget(gen);
  // page 1: saturated
  auto* sat = new QGroupBox("Compressibility Saturated Properties", Notebook);
  auto* satLay = new QVBoxLayout(sat);
  auto* satInputs = new QHBoxLayout;
  SatTrValue = MakeValueLabel(sat);
  SatPrValue = MakeValueLabel(sat);
  SatWValue = MakeValueLabel(sat);
  SatXValue = MakeValueLabel(sat);
  for (auto [name, label] :
       {std::pair{"Tr", SatTrValue}, {"Pr", SatPrValue}, {"W", SatWValue}, {"X", SatXValue}}) {
    satInputs->addWidget(new QLabel(name, sat));
    satInputs->addWidget(label);
  }
  satInputs->addStretch();
  satLay->addLayout(satInputs);
  SatTabs = new QTabWidget(sat);
  const char* const satHeads[4] = {"#f + X * #fg", "#f", "#fg", "#g"};
  SatTabs->addTab(ValueTable(SatTabs, satHeads, SatGeneral), "General");
  SatTabs->addTab(ValueTable(SatTabs, genHeads, SatLiquid), "Saturated Liquid");
  SatTabs->addTab(ValueTable(SatTabs, genHeads, SatVapor), "Saturated Vapor");
  satLay->addWidget(SatTabs);
  Notebook->addWidget(sat);
  lay->addWidget(Notebook, 1);

  ComprMenu = new QMenu("Options", this);
  ComprMenu->setObjectName("ComprMenu");
  miCalculate = ComprMenu->addAction("&Calculate");
  miCalculate->setShortcut(QKeySequence(Qt::Key_F5));
  ComprMenu->addSeparator();
  miGeneralProperties = ComprMenu->addAction("&General Properties");
  miSaturationProperties = ComprMenu->addAction("&Saturation Properties");
  connect(miCalculate, &QAction::triggered, this, [this] { CalcButtonClick(); });
  connect(miGeneralProperties, &QAction::triggered, this, [this] { GenPropButtonClick(); });
  connect(miSaturationProperties, &QAction::triggered, this, [this] { SatPropButtonClick(); });

  // FormCreate
  if (MainForm) MainForm->menuBar()->insertMenu(MainForm->miLog->menuAction(), ComprMenu);
  ShowMode();
  ShowValues();
}

void TComprform::RestoreResults() {
  if (SSHolderForm) RestoreFrom(SSHolderForm->GridCompress.get());
}

void TComprform::SaveResults() {
  if (SSHolderForm) SaveInto(SSHolderForm->GridCompress.get());
}

void TComprform::GenPropButtonClick() {
  Compr.SaturationMode = false;
  ShowMode();
  ShowValues();
}

void TComprform::SatPropButtonClick() {
  Compr.SaturationMode = true;
  ShowMode();
  ShowValues();
}

void TComprform::ShowMode() {
  const bool sat = Compr.SaturationMode;
  Mark(miGeneralProperties, !sat);
  Mark(miSaturationProperties, sat);
  GenPropButton->setChecked(!sat);
  SatPropButton->setChecked(sat);
  Notebook->setCurrentIndex(sat ? 1 : 0);
}

void TComprform::ShowValues() {
  const TSatComprRec& s = Compr.Saturation;
  const bool satHas = s.HasResult == 1;
  auto value = [](bool has, double v) { return has ? Text(FormatValue(v)) : QString(); };
  SatTrValue->setText(value(satHas, s.Tr));
  SatPrValue->setText(value(satHas, s.Pr));
  SatWValue->setText(value(satHas, s.W));
  SatXValue->setText(value(satHas, s.X));
  const TChartGroup* const general[4] = {&s.Mixture, &s.Liquid, &s.Difference, &s.Vapor};
  const TChartGroup* const liquid[3] = {&s.Liquid, &s.Liquid0, &s.Liquid1};
  const TChartGroup* const vapor[3] = {&s.Vapor, &s.Vapor0, &s.Vapor1};
  ShowGroups(SatGeneral, general, satHas);
  ShowGroups(SatLiquid, liquid, satHas);
  ShowGroups(SatVapor, vapor, satHas);

  const TComprRec& g = Compr.General;
  const bool genHas = g.HasResult == 1;
  TrValue->setText(value(genHas, g.Tr));
  PrValue->setText(value(genHas, g.Pr));
  WValue->setText(value(genHas, g.W));
  StateValue->setText(genHas ? ChartPhaseName(g.Phase) : "");
  const TChartGroup* const columns[3] = {&g.Fluid, &g.Simple, &g.Deviation};
  ShowGroups(GenValues, columns, genHas);
}

void TComprform::CalcButtonClick() {
  std::unique_ptr<QDialog> dlg;
  if (Compr.SaturationMode)
    dlg = std::make_unique<TSatComprDialog>(nullptr, this);
  else
    dlg = std::make_unique<TComprDialog>(nullptr, this);
  if (RunModal(*dlg) != QDialog::Accepted) return;
  ShowValues();
  if (!MainForm) return;
  TtsGrid& results = *MainForm->GridResults;
  results.BeginUpdate();
  struct EndUpdate {
    TtsGrid& g;
    ~EndUpdate() { g.EndUpdate(); }
  } endUpdate{results};
  WriteResultRows(results);
}

void TComprform::WriteResultRows(TtsGrid& grid) {
  ++Compr.ResultCount;
  std::vector<std::vector<std::string>> rows;
  auto head = [](std::vector<std::string> cells, double Tr, double Pr, double W) {
    cells[0] = std::to_string(Compr.ResultCount);
    cells[1] = FormatValue(Tr);
    cells[2] = FormatValue(Pr);
    cells[3] = FormatValue(W);
    return cells;
  };
  if (Compr.SaturationMode) {
    const TSatComprRec& s = Compr.Saturation;
    auto first = head(Row("#f + X * #fg", &s.Mixture), s.Tr, s.Pr, s.W);
    first.push_back(FormatValue(s.X));
    first.push_back(ChartPhaseName(s.Phase));
    rows = {first,
            Row("#f : Sat. liq.", &s.Liquid),
            Row("#fg : Difference", &s.Difference),
            Row("#g : Sat. vap.", &s.Vapor),
            Row("Sat. liquid", nullptr),
            Row("#0 + W * #1", &s.Liquid),
            Row("#0 : Simple", &s.Liquid0),
            Row("#1 : Deviation", &s.Liquid1),
            Row("Sat. vapour", nullptr),
            Row("#0 + W * #1", &s.Vapor),
            Row("#0 : Simple", &s.Vapor0),
            Row("#1 : Deviation", &s.Vapor1)};
  } else {
    const TComprRec& g = Compr.General;
    auto first = head(Row("#0 + W * #1", &g.Fluid), g.Tr, g.Pr, g.W);
    first.push_back("");
    first.push_back(ChartPhaseName(g.Phase));
    rows = {first, Row("#0 : Simple", &g.Simple), Row("#1 : Deviation", &g.Deviation)};
  }
  for (const auto& r : rows) AddResultRow(grid, r, kResultRowFlag);
  SelectLastResultRows(grid, int(rows.size()));
}

// ----- general-state dialog -----

TComprDialog::TComprDialog(QWidget* owner, TComprform* table) : TDialogBox(owner), Table(table) {
  setObjectName("ComprDialog");
  setWindowTitle("General Properties");
  SetHelpContext(this, kComprHelpContext);
  auto* group = new QGroupBox("Inputs", this);
  auto* g = new QGridLayout(group);
  const char* captions[3] = {"Reduced Temperature (Tr)", "Reduced Pressure (Pr)",
                             "Acentric Factor (W)"};
  const char* names[3] = {"TrValue", "PrValue", "WValue"};
  TEditFloat* fields[3];
  for (int i = 0; i < 3; ++i) {
    fields[i] = new TEditFloat(group);
    fields[i]->setObjectName(names[i]);
    g->addWidget(new QLabel(captions[i], group), i, 0);
    g->addWidget(fields[i], i, 1);
  }
  TrValue = fields[0];
  PrValue = fields[1];
  WValue = fields[2];
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(group);
  lay->addLayout(ButtonRow([this] { OKClick(); }));
  OKBtn->setDefault(true);
  InstallEditBehaviour();
  // FormCreate
  const TComprRec& r = Compr.General;
  if (!IsMissing(r.Tr)) TrValue->SetValue(r.Tr);
  if (!IsMissing(r.Pr)) PrValue->SetValue(r.Pr);
  if (!IsMissing(r.W)) WValue->SetValue(r.W);
  TrValue->setFocus();
}

void TComprDialog::OKClick() {
  setResult(0);
  for (TEditFloat* f : {TrValue, PrValue, WValue})
    if (!f->Commit()) return;
  TComprRec rec = Compr.General;
  rec.HasResult = 0;
  rec.Tr = TrValue->Value();
  rec.Pr = PrValue->Value();
  rec.W = WValue->Value();
  // The outputs are the call's own: a state without a result comes back
  // empty instead of repeating the previous one.
  rec.Fluid = rec.Simple = rec.Deviation = TChartGroup();
  rec.Phase = cpUndefined;
  double out[12];
  for (double& o : out) o = MissingValue;
  try {
    lib::ZMTP_EXPORT(rec.Tr, rec.Pr, rec.W, rec.Phase, out);
  } catch (...) {
    ShowMessageBox(TMsgKind::Error, kMathExceptionMessage);
    return;
  }
  TChartGroup* groups[3] = {&rec.Fluid, &rec.Simple, &rec.Deviation};
  for (int i = 0; i < 3; ++i)
    *groups[i] = {out[4 * i], out[4 * i + 1], out[4 * i + 2], out[4 * i + 3]};
  rec.HasResult = 1;
  Compr.General = rec;
  accept();
}

// ----- saturation dialog -----

TSatComprDialog::TSatComprDialog(QWidget* owner, TComprform* table)
    : TDialogBox(owner), Table(table) {
  setObjectName("SatComprDialog");
  setWindowTitle("Saturated Properties");
  SetHelpContext(this, kComprHelpContext);
  auto* fields = new QWidget(this);
  auto* g = new QGridLayout(fields);
  const char* captions[4] = {"Reduced Temperature (Tr)", "Reduced Pressure (Pr)",
                             "Acentricity Factor (W)", "Quality (X)"};
  const char* names[4] = {"TrValue", "PrValue", "WValue", "XValue"};
  QLineEdit* edits[4];
  for (int i = 0; i < 4; ++i) {
    edits[i] = new QLineEdit(fields);
    edits[i]->setObjectName(names[i]);
    g->addWidget(new QLabel(captions[i], fields), i, 0);
    g->addWidget(edits[i], i, 1);
  }
  TrValue = edits[0];
  PrValue = edits[1];
  WValue = edits[2];
  XValue = edits[3];
  auto* group = new QGroupBox("Inputs", this);
  auto* gl = new QVBoxLayout(group);
  Tinput = new QRadioButton("Tr / x / W", group);
  Tinput->setObjectName("Tinput");
  PInput = new QRadioButton("Pr / x / W", group);
  PInput->setObjectName("PInput");
  gl->addWidget(Tinput);
  gl->addWidget(PInput);
  connect(Tinput, &QRadioButton::clicked, this, [this] { TinputClick(); });
  connect(PInput, &QRadioButton::clicked, this, [this] { TinputClick(); });
  auto* top = new QHBoxLayout;
  top->addWidget(fields, 1);
  top->addWidget(group);
  auto* lay = new QVBoxLayout(this);
  lay->addLayout(top);
  lay->addLayout(ButtonRow([this] { OKBtnClick(); }));
  OKBtn->setDefault(true);
  InstallEditBehaviour();
  // FormCreate
  const TSatComprRec& r = Compr.Saturation;
  const double stored[4] = {r.Tr, r.Pr, r.W, r.X};
  for (int i = 0; i < 4; ++i)
    if (!IsMissing(stored[i])) edits[i]->setText(FullPrecision(stored[i]));
  (Compr.TrGiven ? Tinput : PInput)->setChecked(true);
  TrValue->setEnabled(Compr.TrGiven);
  PrValue->setEnabled(!Compr.TrGiven);
  (Compr.TrGiven ? TrValue : PrValue)->setFocus();
}

void TSatComprDialog::TinputClick() {
  Compr.TrGiven = Tinput->isChecked();
  TrValue->setEnabled(Compr.TrGiven);
  PrValue->setEnabled(!Compr.TrGiven);
}

void TSatComprDialog::OKBtnClick() {
  setResult(0);
  Compr.Saturation.Given = Tinput->isChecked() ? sgTr : sgPr;
  TSatComprRec rec = Compr.Saturation;
  rec.HasResult = 0;
  // The given Tr or Pr, W and X are needed; the other of Tr and Pr is the
  // library's to compute.
  const bool trGiven = Tinput->isChecked();
  QLineEdit* given = trGiven ? TrValue : PrValue;
  double number = 0;
  if (!NeededNumber(given, number)) return;
  (trGiven ? rec.Tr : rec.Pr) = number;
  (trGiven ? rec.Pr : rec.Tr) = FieldNumber(trGiven ? PrValue : TrValue);
  if (!NeededNumber(WValue, rec.W) || !NeededNumber(XValue, rec.X)) return;
  TChartGroup* groups[8] = {&rec.Mixture, &rec.Liquid,  &rec.Difference, &rec.Vapor,
                            &rec.Liquid0, &rec.Liquid1, &rec.Vapor0,     &rec.Vapor1};
  for (TChartGroup* grp : groups) *grp = TChartGroup();
  rec.Phase = cpUndefined;
  double out[32];
  for (double& o : out) o = MissingValue;
  try {
    lib::ZMTPX_EXPORT(rec.Given, rec.Tr, rec.Pr, rec.W, rec.X, rec.Phase, out);
  } catch (...) {
    ShowMessageBox(TMsgKind::Error, kMathExceptionMessage);
    return;
  }
  for (int i = 0; i < 8; ++i)
    *groups[i] = {out[4 * i], out[4 * i + 1], out[4 * i + 2], out[4 * i + 3]};
  rec.HasResult = 1;
  Compr.Saturation = rec;
  accept();
}

}  // namespace brimo
