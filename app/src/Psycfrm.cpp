#include "Psycfrm.h"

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
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <vector>

#include "EditFloat.h"
#include "Help.h"
#include "Main.h"
#include "SSHolder.h"
#include "StatusMessages.h"
#include "Unitsdlg.h"
#include "uExternalCalc.h"
#include "uGraph.h"

namespace brimo {

TPsychroRec PsychroRec;
std::function<void(TPsychroRec&, int32_t)> PsychroCallHook;

namespace {
constexpr int kEnglish = 3;
constexpr int kPsychroHelpContext = kHelpFirstTable + 6;
constexpr TColor kChartPen = clGray;  // $808080
constexpr TColor kGreyed = clGray;
constexpr float kStandardPressureSI = 0.101325f;       // MPa
constexpr float kStandardPressureEnglish = 14.69595f;  // psia
constexpr int32_t kPsychroUnitsSI = 1, kPsychroUnitsEnglish = 2;

QString Text(const std::string& s) { return QString::fromStdString(s); }

std::string FormatSingle(float v) { return IsMissing(v) ? std::string() : FormatValue(v); }

// The shortest text that reads back as the same single-precision value
// (empty for one that is not finite).
QString SingleText(float v) {
  if (!std::isfinite(v)) return QString();
  std::string t;
  for (int digits = 6; digits <= 9; ++digits) {
    t = FormatGeneral(v, digits);
    double back = 0;
    if (ReadNumber(Text(t), back) && float(back) == v) break;
  }
  return Text(t);
}

bool IsEnglish(int units) { return units == 3 || units == 4; }

// Chart data. Relative humidity curves: humidity ratio at T = -15, -10 ..
// 60 °C at standard pressure, for 10, 40, 60, 80 and 100 %.
constexpr int kCurvePoints = 16, kCurveCount = 5;
constexpr float kCurveT0 = -15.0f, kCurveTStep = 5.0f;
constexpr float kHumidityCurves[kCurveCount][kCurvePoints] = {
    {0.0001f, 0.00016f, 0.00025f, 0.00038f, 0.00054f, 0.00075f, 0.00105f, 0.00144f, 0.00195f,
     0.00262f, 0.00347f, 0.00457f, 0.00594f, 0.00767f, 0.00982f, 0.01248f},
    {0.00041f, 0.00064f, 0.00099f, 0.0015f, 0.00215f, 0.00303f, 0.00421f, 0.00579f, 0.00788f,
     0.0106f, 0.01413f, 0.01867f, 0.02448f, 0.03187f, 0.04125f, 0.05314f},
    {0.00061f, 0.00096f, 0.00149f, 0.00226f, 0.00323f, 0.00456f, 0.00634f, 0.00873f, 0.01189f,
     0.01604f, 0.02144f, 0.02843f, 0.03745f, 0.04906f, 0.064f, 0.08326f},
    {0.00082f, 0.00128f, 0.00198f, 0.00301f, 0.00431f, 0.00609f, 0.00848f, 0.0117f, 0.01596f,
     0.02157f, 0.02892f, 0.0385f, 0.05096f, 0.06718f, 0.08836f, 0.1162f},
    {0.00102f, 0.0016f, 0.00248f, 0.00377f, 0.0054f, 0.00763f, 0.01064f, 0.01469f, 0.02008f,
     0.0272f, 0.03657f, 0.04888f, 0.06503f, 0.08631f, 0.11452f, 0.15237f}};

// Wet-bulb lines: from the saturation curve at T1 down to zero humidity.
struct TWetBulbLine {
  float T1, w1, T2;
};
constexpr TWetBulbLine kWetBulbSI[] = {{-10, 0.0016f, -5.48081f}, {0, 0.00377f, 10.6514f},
                                       {10, 0.00763f, 28.81644f}, {20, 0.01469f, 55.01749f},
                                       {30, 0.0272f, 95.64939f},  {40, 0.04888f, 156.42529f},
                                       {50, 0.08631f, 255.5904f}};
constexpr TWetBulbLine kWetBulbEnglish[] = {
    {20, 0.00214f, 30.89096f},   {30, 0.00344f, 47.48815f},  {40, 0.00519f, 63.1861f},
    {50, 0.00763f, 83.86959f},   {60, 0.01104f, 108.7351f},  {70, 0.01576f, 139.17258f},
    {80, 0.02224f, 176.9871f},   {90, 0.03105f, 224.53558f}, {100, 0.04299f, 284.92635f},
    {110, 0.05915f, 362.31804f}, {120, 0.08106f, 423.49927f}};

// Axis ranges (x low, x high, y low, y high) by unit system.
struct TChartRange {
  float XLow, XHigh, YLow, YHigh;
};
TChartRange ChartRange(int units) {
  if (units >= 1 && units <= 2) return {-10, 55, 0, 0.03f};
  if (units >= 3 && units <= 4) return {20, 130, 0, 0.03f};
  return {0, 0, 0, 0};
}

}  // namespace

std::string PsychroLabel(int units, TPsychroLabel kind) {
  static const char* const kSILabels[] = {"°C",
                                          "MPa",
                                          "m3/kg",
                                          "kJ/kg (dry air)",
                                          "kJ/kg/K (dry air)",
                                          "kg water/kg dry air",
                                          "kg water/kg dry air"};
  static const char* const kEnglishLabels[] = {"°F",
                                               "psia",
                                               "ft3/lbm",
                                               "Btu/lbm (dry air)",
                                               "Btu/lbm/R (dry air)",
                                               "lb water/lb dry air",
                                               "lb water/lb dry air"};
  if (units == 1 || units == 2) return kSILabels[kind];
  if (units == 3 || units == 4) return kEnglishLabels[kind];
  return std::string();
}

namespace {
// A single-precision value of the record converted into another scale by
// `convert` (linear, in double). The stored value carries the rounding of a
// float, and so does the result when it is stored: converted there and
// back, 0 F would come back as -1.526E-6 F, and 1 F as 1.0000017. The
// result is therefore the shortest decimal within that rounding (a float's
// unit in the last place of the value, scaled into the result's units, and
// of the result): a value the user typed comes back as typed, and nothing
// moves by more than the precision the record holds.
float ConvertSingle(float stored, const std::function<void(double&)>& convert) {
  double y = stored;
  convert(y);
  double next = double(stored) + 1.0;
  convert(next);
  const double scale = std::fabs(next - y);  // result units per stored unit
  auto ulp = [](double v) {
    const float f = std::fabs(float(v));
    return double(std::nextafter(f, HUGE_VALF)) - double(f);
  };
  const double band = scale * ulp(stored) + ulp(y);
  if (!std::isfinite(band)) return float(y);
  return float(ShortestDecimalWithin(y, band));
}
}  // namespace

void UpdatePsychroUnits() {
  TPsychroRec& r = PsychroRec;
  const int from = PerMassUnits(r.Units), to = PerMassUnits(CurrentUnits);
  if (r.Units != 0 && from == to) return;
  auto temperature = [&](float& t) {
    if (IsMissing(t) || r.Units == 0) return;
    t = ConvertSingle(t, [&](double& d) { ConvertTemperature(d, from, to); });
  };
  temperature(r.T);
  temperature(r.Twet);
  temperature(r.Tdew);
  if (!IsMissing(r.ht) && r.Units != 0)
    r.ht = ConvertSingle(r.ht, [&](double& d) { ConvertEnthalpy(d, from, to, 1.0L); });
  r.Units = uint8_t(to);
}

void SetPsychroChart(T2DPlot& plot) {
  const bool english = IsEnglish(CurrentUnits);
  plot.SetTitle(ptTitle, "Psychrometric Chart");
  plot.SetTitle(ptX, english ? "Dry bulb temperature, °F" : "Dry bulb temperature, °C");
  plot.SetTitle(ptY, "Humidity ratio");
  plot.OnDrawPlot = [](T2DPlot* p, Bitmap& image) { DrawPsychroChart(*p, image); };
  const TChartRange r = ChartRange(CurrentUnits);
  plot.SetScalesAndLimits(psLinear, psLinear, r.XLow, r.XHigh, r.YLow, r.YHigh);
}

void DrawPsychroChart(T2DPlot& plot, Bitmap& image) {
  if (image.Empty()) return;
  const bool english = IsEnglish(CurrentUnits);
  Canvas& c = image.GetCanvas();
  c.GetPen().Color = kChartPen;
  c.GetPen().Style = psSolid;
  c.GetPen().Width = 1;
  auto pixel = [&plot](double x, double y) {
    Point p;
    plot.DataToPixel(x, y, p.X, p.Y);
    return p;
  };
  for (const auto& curve : kHumidityCurves) {
    std::vector<Point> line;
    for (int i = 0; i < kCurvePoints; ++i) {
      double T = kCurveT0 + kCurveTStep * i;
      if (english) T = T * 1.8 + 32;
      line.push_back(pixel(T, curve[i]));
    }
    c.Polyline(line);
  }
  auto segments = [&](const auto& lines) {
    for (const TWetBulbLine& l : lines) {
      Point a = pixel(l.T1, l.w1), b = pixel(l.T2, 0);
      c.MoveTo(a.X, a.Y);
      c.LineTo(b.X, b.Y);
    }
  };
  if (english)
    segments(kWetBulbEnglish);
  else
    segments(kWetBulbSI);
}

// ----- window -----

TPsychform::TPsychform(QWidget* owner) : TAbsTable(owner) {
  setObjectName("Psychform");
  // The upper panel may be made lower than the labels need, as the splitter
  // allows; the window is never narrower than the labels and the diagram.
  setMinimumHeight(1);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* left = new QWidget(this);
  left->setObjectName("LeftPanel");
  // At least 380 wide, and wider where the captions and unit labels need it
  // to be shown whole (a minimum of the layout, not of the panel, which
  // would let a narrow window squeeze the labels to it).
  left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* leftLay = new QVBoxLayout(left);
  leftLay->setContentsMargins(2, 2, 2, 2);
  leftLay->addStrut(380 - 2 * 2);
  auto* bar = new QWidget(left);
  auto* barLay = new QHBoxLayout(bar);
  barLay->setContentsMargins(0, 0, 0, 0);
  CalcButton = MakeToolButton(bar, "CalcButton", "Calc", "Calculate", false);
  UnitsButton = MakeToolButton(bar, "UnitsButton", "Units", "Change Units", false);
  barLay->addWidget(CalcButton);
  barLay->addWidget(UnitsButton);
  barLay->addStretch();
  connect(CalcButton, &QToolButton::clicked, this, [this] { CalcButtonClick(); });
  connect(UnitsButton, &QToolButton::clicked, this, [this] { UnitsButtonClick(); });
  leftLay->addWidget(bar);

  auto* group = new QGroupBox("Psychrometric Properties", left);
  group->setObjectName("GroupBox1");
  auto* g = new QGridLayout(group);
  const char* names[ValueRowCount] = {"Temperature ",      "Wet Bulb Temp. ",   "Enthalpy",
                                      "Absolute Humidity", "Relative Humidity", "Dew Point Temp.",
                                      "Excess Water"};
  const char* valueNames[ValueRowCount] = {"TValue",   "TwetValue", "HtValue", "wValue",
                                           "PhiValue", "TdewValue", "OmfValue"};
  const char* unitNames[ValueRowCount] = {"TVunits",  "TwetUnits", "HtUnits", "wUnits",
                                          "PhiUnits", "TdewUnits", "OmfUnits"};
  for (int r = 0; r < ValueRowCount; ++r) {
    Values[r] = MakeValueLabel(group);
    Values[r]->setObjectName(valueNames[r]);
    Units[r] = new QLabel(group);
    Units[r]->setObjectName(unitNames[r]);
    g->addWidget(new QLabel(names[r], group), r, 0);
    g->addWidget(Values[r], r, 1);
    g->addWidget(Units[r], r, 2);
  }
  leftLay->addWidget(group);
  leftLay->addStretch();

  GraphPanel = MakeDiagramPanel("GraphPanel");
  lay->addWidget(left);
  lay->addWidget(GraphPanel, 1);

  OptionsMenu = new QMenu("Options", this);
  OptionsMenu->setObjectName("PsycMenu");
  miCalculate = OptionsMenu->addAction("&Calculate");
  miCalculate->setShortcut(QKeySequence(Qt::Key_F5));
  miChangeUnits = OptionsMenu->addAction("Change &Units");
  miChangeUnits->setShortcut(QKeySequence(Qt::Key_F6));
  connect(miCalculate, &QAction::triggered, this, [this] { CalcButtonClick(); });
  connect(miChangeUnits, &QAction::triggered, this, [this] { UnitsButtonClick(); });

  // FormCreate
  CreateTablePlot(GraphPanel);
  Plot->SetPenColor(kChartPen);
  Plot->SetImageList(&OffRangeArrows());
  ShowChart();
  if (MainForm) MainForm->menuBar()->insertMenu(MainForm->miLog->menuAction(), OptionsMenu);
  ShowValues();
}

void TPsychform::RestoreResults() {
  if (SSHolderForm) RestoreFrom(SSHolderForm->GridPsychro.get());
}

void TPsychform::SaveResults() {
  if (SSHolderForm) SaveInto(SSHolderForm->GridPsychro.get());
}

void TPsychform::CalcButtonClick() {
  TPsycDialog dlg(nullptr, this);
  if (RunModal(dlg) != QDialog::Accepted) return;
  ShowValues();
  if (!MainForm) return;
  TtsGrid& results = *MainForm->GridResults;
  results.BeginUpdate();
  struct EndUpdate {
    TtsGrid& g;
    ~EndUpdate() { g.EndUpdate(); }
  } endUpdate{results};
  WriteUnitsRowIfDue(results);
  WriteResultRow(results);
}

void TPsychform::UnitsButtonClick() {
  if (ShowUnitsDialog() != QDialog::Accepted) return;
  ShowValues();
  ShowChart();
}

void TPsychform::ShowValues() {
  UpdatePsychroUnits();
  const TPsychroRec& r = PsychroRec;
  const TPsychroLabel kinds[ValueRowCount] = {plTemperature,   plTemperature, plEnthalpy,
                                              plHumidityRatio, plTemperature, plTemperature,
                                              plExcessWater};
  for (int i = 0; i < ValueRowCount; ++i)
    Units[i]->setText(i == vrPhi ? QString("%") : Text(PsychroLabel(r.Units, kinds[i])));
  ShowChart();
  const float values[ValueRowCount] = {r.T, r.Twet, r.ht, r.w, r.phi, r.Tdew, r.omf};
  for (int i = 0; i < ValueRowCount; ++i)
    Values[i]->setText(r.NewResult == 1 ? Text(FormatSingle(values[i])) : QString());
}

void TPsychform::ShowChart() {
  if (!Plot) return;
  // The chart shows no state: the dialog's values and the results row do.
  SetPsychroChart(*Plot);
  Plot->ClearMarker();
}

void TPsychform::WriteUnitsRowIfDue(TtsGrid& grid) {
  UpdatePsychroUnits();  // stamps a record not yet in a unit system
  TPsychroRec& r = PsychroRec;
  const std::string t = PsychroLabel(r.Units, plTemperature);
  AddUnitsRowWhenDue(grid,
                     {"", t, t, PsychroLabel(r.Units, plEnthalpy),
                      PsychroLabel(r.Units, plHumidityRatio), "%", t,
                      PsychroLabel(r.Units, plExcessWater)},
                     r.Units);
}

void TPsychform::WriteResultRow(TtsGrid& grid) {
  TPsychroRec& r = PsychroRec;
  ++r.ResultCount;
  AddResultRow(
      grid,
      {std::to_string(r.ResultCount), FormatSingle(r.T), FormatSingle(r.Twet), FormatSingle(r.ht),
       FormatSingle(r.w), FormatSingle(r.phi), FormatSingle(r.Tdew), FormatSingle(r.omf)},
      kResultRowFlag);
  SelectLastResultRows(grid, 1);
}

// ----- dialog -----

namespace {
// The two fields of each job, by item index.
constexpr TPsycDialog::TField kJobFields[8][2] = {
    {TPsycDialog::fdT, TPsycDialog::fdW},    {TPsycDialog::fdT, TPsycDialog::fdPhi},
    {TPsycDialog::fdT, TPsycDialog::fdTwet}, {TPsycDialog::fdT, TPsycDialog::fdHt},
    {TPsycDialog::fdHt, TPsycDialog::fdW},   {TPsycDialog::fdHt, TPsycDialog::fdPhi},
    {TPsycDialog::fdW, TPsycDialog::fdPhi},  {TPsycDialog::fdT, TPsycDialog::fdTdew}};

// A field the job does not use: 0 where its text is not a number.
float FieldNumber(const QLineEdit* field) {
  double v = 0;
  return ReadNumber(field->text(), v) && std::isfinite(float(v)) ? float(v) : 0.0f;
}
}  // namespace

TPsycDialog::TPsycDialog(QWidget* owner, TPsychform* table) : TDialogBox(owner), Table(table) {
  setObjectName("PsycDialog");
  setWindowTitle("Psychrometric Properties");
  SetHelpContext(this, kPsychroHelpContext);
  auto* types = InputTypeBox(this,
                             {"&1. T  && w", "&2. T  && phi", "&3. T  && Twet", "&4. T  && Ht",
                              "&5. Ht && w", "&6. Ht && phi", "&7. w  && phi", "&8. T  && Tdew"},
                             InputTypes);
  connect(InputTypes, &QButtonGroup::idClicked, this, [this](int) { InputTypesClick(); });

  auto* values = new QWidget(this);
  auto* grid = new QGridLayout(values);
  const char* captions[FieldCount] = {"Temperature (T)",         "Wet Bulb Temp. (Twet)",
                                      "Enthalpy (Ht)",           "Absolute Humidity (w)",
                                      "Relative Humidity (phi)", "Dew Point Temp. (Tdew)"};
  const char* fieldNames[FieldCount] = {"TValue", "TwetValue", "HtValue",
                                        "WValue", "PhiValue",  "TdewValue"};
  for (int f = 0; f < FieldCount; ++f) {
    Captions[f] = new QLabel(captions[f], values);
    Fields[f] = new QLineEdit(values);
    Fields[f]->setObjectName(fieldNames[f]);
    // Room for a stored value written back with up to nine digits.
    Fields[f]->setMinimumWidth(EditWidthFor(*Fields[f], "-0.000888888888"));
    UnitLabels[f] = new QLabel(values);
    UnitLabels[f]->setMinimumWidth(130);
    grid->addWidget(Captions[f], f, 0);
    grid->addWidget(Fields[f], f, 1);
    grid->addWidget(UnitLabels[f], f, 2);
    SetUnitLabel(*Fields[f], UnitLabels[f]);
  }
  // Alt and a job's digit: the keys typed next go to the job's first field.
  for (int i = 0; i < 8; ++i) ClickOnMnemonicAtOnce(InputTypes->button(i), Fields[kJobFields[i][0]]);
  auto* top = new QHBoxLayout;
  top->addWidget(types);
  top->addWidget(values, 1);
  auto* lay = new QVBoxLayout(this);
  lay->addLayout(top);
  lay->addLayout(ButtonRow([this] { OKBtnClick(); }));
  OKBtn->setDefault(true);
  InstallEditBehaviour();
  FormCreate();
}

int TPsycDialog::ItemIndex() const { return InputTypes->checkedId(); }

void TPsycDialog::SetItemIndex(int index) {
  if (QAbstractButton* b = InputTypes->button(index)) b->setChecked(true);
}

void TPsycDialog::FormCreate() {
  const TPsychroRec& r = PsychroRec;
  SetItemIndex(r.Job - 1);
  UpdatePsychroUnits();
  InputTypesClick();
  const std::string t = PsychroLabel(r.Units, plTemperature);
  UnitLabels[fdT]->setText(Text(t));
  UnitLabels[fdTwet]->setText(Text(t));
  UnitLabels[fdTdew]->setText(Text(t));
  UnitLabels[fdHt]->setText(Text(PsychroLabel(r.Units, plEnthalpy)));
  UnitLabels[fdW]->setText(Text(PsychroLabel(r.Units, plHumidityRatio)));
  UnitLabels[fdPhi]->setText("%");
  const float stored[FieldCount] = {r.T, r.Twet, r.ht, r.w, r.phi, r.Tdew};
  for (int f = 0; f < FieldCount; ++f)
    if (!IsMissing(stored[f])) Fields[f]->setText(SingleText(stored[f]));
  const int job = r.Job;
  Fields[job == pjHtw || job == pjHtphi ? fdHt : job == pjwphi ? fdW : fdT]->setFocus();
}

void TPsycDialog::InputTypesClick() {
  for (int f = 0; f < FieldCount; ++f) {
    Fields[f]->setEnabled(false);
    PaintLabel(Captions[f], kGreyed);
    PaintLabel(UnitLabels[f], kGreyed);
  }
  const int i = ItemIndex();
  if (i < 0 || i > 7) return;
  for (TField f : kJobFields[i]) {
    Fields[f]->setEnabled(true);
    PaintLabel(Captions[f], clBlack);
    PaintLabel(UnitLabels[f], clBlack);
  }
}

void TPsycDialog::OKBtnClick() {
  setResult(0);
  TPsychroRec rec = PsychroRec;
  rec.Job = ItemIndex() + 1;
  // The two fields of the job are needed; the others read as 0 when empty.
  float v[FieldCount];
  for (int f = 0; f < FieldCount; ++f) {
    const bool needed = rec.Job >= 1 && rec.Job <= 8 &&
                        (kJobFields[rec.Job - 1][0] == f || kJobFields[rec.Job - 1][1] == f);
    // An empty humidity of a job that checks it reads as 0: the humidity
    // message below answers it.
    const bool ownCheck = (f == fdW && (rec.Job == pjTw || rec.Job == pjHtw)) ||
                          (f == fdPhi && (rec.Job == pjTphi || rec.Job == pjHtphi || rec.Job == pjwphi));
    if (!needed)
      v[f] = FieldNumber(Fields[f]);
    else if (!NeededNumber(Fields[f], v[f], ownCheck ? etZero : etRefused))
      return;
  }
  rec.T = v[fdT];
  rec.ht = v[fdHt];
  rec.w = v[fdW];
  rec.phi = v[fdPhi];
  rec.Twet = v[fdTwet];
  rec.Tdew = v[fdTdew];
  if ((rec.Job == pjTw || rec.Job == pjHtw) && !(rec.w > 0)) {
    // "greater then zero" corrected to "greater than zero".
    ShowMessageBox(TMsgKind::Error,
                   "Invalid parameter!\nAbsolute humidity (w) must be greater than zero");
    return;
  }
  if ((rec.Job == pjTphi || rec.Job == pjHtphi || rec.Job == pjwphi) && !(rec.phi > 0)) {
    // "greater then zero" corrected to "greater than zero".
    ShowMessageBox(TMsgKind::Error,
                   "Invalid parameter!\nRelative humidity (phi) must be greater than zero");
    return;
  }
  int32_t unit = kPsychroUnitsSI;
  rec.P = kStandardPressureSI;
  if (rec.Units == kEnglish) {
    unit = kPsychroUnitsEnglish;
    rec.P = kStandardPressureEnglish;
  }
  try {
    if (PsychroCallHook)
      PsychroCallHook(rec, unit);
    else
      lib::PSYCHROX(rec.Job, unit, rec.T, rec.Twet, rec.P, rec.ht, rec.w, rec.phi, rec.Tdew,
                    rec.omf, rec.ha, rec.sa, rec.hv, rec.sv, rec.Yv, rec.st, rec.Pv, rec.Pa,
                    rec.Rmix, rec.v, rec.Status);
  } catch (...) {
    ShowMessageBox(TMsgKind::Error, kMathExceptionMessage);
    return;
  }
  if (rec.Status == 0) {
    rec.NewResult = 1;
    PsychroRec = rec;
    accept();
    return;
  }
  ShowStateStatus(rec.Status);
}

}  // namespace brimo
