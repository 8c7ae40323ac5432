// Every result row stands under a units row of its own unit system, in
// every table that writes units rows, whatever was deleted before it: the
// last units row with its results, a units row between two groups, or the
// whole table. Checked in the grid's row flags, in a copy (the clipboard
// text) and in the exported file. And when a result gets a units row
// first, from each state a table can be in.
#include <QClipboard>
#include <QFile>
#include <map>

#include "ResultsCommands.h"
#include "table_fixture.h"

using namespace brimo_test;

namespace {

constexpr int kTabAir = 3, kTabGases = 4;

enum TKind { kWaterState, kR22Saturation, kAir, kGas, kPsychro };
enum TDeletion { kLastGroup, kUnitsRowBetweenGroups, kWholeTable };

struct TCase {
  std::string name;
  TKind kind;
  TDeletion deletion;
};

using TTable = std::vector<std::vector<std::string>>;

// The table of a comma-separated text (fields quoted with their quotes
// doubled where they hold a delimiter, a quote or a line end).
TTable SplitCsv(const std::string& text) {
  TTable table;
  std::vector<std::string> row(1);
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (quoted) {
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        row.back() += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        row.back() += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      row.emplace_back();
    } else if (ch == '\n') {
      table.push_back(std::move(row));
      row.assign(1, std::string());
    } else if (ch != '\r') {
      row.back() += ch;
    }
  }
  return table;
}

class UnitsRowsFixture : public FluidTableTest {
 protected:
  void SetUp() override {
    FluidTableTest::SetUp();
    UnitsRowQuestionHook = [this](const QString& text) {
      questions << text;
      return TUnitsRowAnswer::Yes;
    };
  }
  void TearDown() override {
    UnitsRowQuestionHook = nullptr;
    SaveDialogHook = nullptr;
    FluidTableTest::TearDown();
  }

  void Open(TKind kind) {
    switch (kind) {
      case kWaterState:
        SelectTable(kTabWater, 0);
        Table()->GenPropButtonClick();
        break;
      case kR22Saturation:
        SelectTable(kTabFreons, kR22);
        Table()->SatPropButtonClick();
        break;
      case kAir:
        form->MainTabs->setCurrentIndex(kTabAir);
        break;
      case kGas:
        form->MainTabs->setCurrentIndex(kTabGases);
        break;
      case kPsychro:
        form->miTablesPsychrometrics->trigger();
        break;
    }
    QApplication::processEvents();
  }

  // Through the window's Units button, to unit system `code` (1..4).
  void SwitchUnits(int code) {
    UnitsDialogRunHook = [code](TUnitsDialog& d) {
      QRadioButton* buttons[] = {d.SIUnits, d.SiMoleUnits, d.BritishUnits, d.BritishMoleUnits};
      buttons[code - 1]->setChecked(true);
      return int(QDialog::Accepted);
    };
    auto* button = form->TableWindow->findChild<QToolButton*>("UnitsButton");
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(CurrentUnits, code);
    system_ = code;
  }

  // A temperature given in SI or English units per mass, in the current
  // unit system (the molar systems count in kelvin and rankine).
  double Temperature(double si, double english) const {
    double t = system_ >= 3 ? english : si;
    ConvertTemperature(t, system_ >= 3 ? 3 : 1, system_);
    return t;
  }

  int ComputeOnce(TKind kind) {
    const bool english = system_ >= 3;
    switch (kind) {
      case kWaterState:
        return RunGeneral([this, english](TFluidPropDialog& d) {
          d.SetItemIndex(TFluidPropDialog::itTP);
          d.InputTypesClick();
          d.TValue->SetValue(Temperature(200, 400));
          d.PValue->SetValue(english ? 150 : 1);
        });
      case kR22Saturation:
        return PressOk<TFluidSatDialog>(
            [this] { Table()->Calculate(); },
            [this](TFluidSatDialog& d) { d.TValue->SetValue(Temperature(0, 32)); });
      case kAir:
        return PressOk<TAirDialog>(
            [this] { dynamic_cast<TAirForm*>(form->TableWindow)->CalcButton->click(); },
            [this, english](TAirDialog& d) {
              d.Inputs[TAirDialog::fT]->click();
              d.PValue->SetValue(english ? 70 : 0.5);
              d.Values[TAirDialog::fT]->SetValue(Temperature(100, 200));
            });
      case kGas:
        return PressOk<TGasDialog>(
            [this] { dynamic_cast<TGasForm*>(form->TableWindow)->CalcButton->click(); },
            [this, english](TGasDialog& d) {
              d.Inputs[TGasDialog::fT]->click();
              d.PValue->SetValue(english ? 70 : 0.5);
              d.Values[TGasDialog::fT]->SetValue(Temperature(100, 200));
            });
      case kPsychro: {
        int result = -1;
        ModalRunHook = [&](QDialog& dialog) {
          auto& d = dynamic_cast<TPsycDialog&>(dialog);
          d.SetItemIndex(pjTphi - 1);
          d.InputTypesClick();
          d.Fields[TPsycDialog::fdT]->setText(english ? "77" : "25");
          d.Fields[TPsycDialog::fdPhi]->setText("50");
          d.OKBtnClick();
          return result = d.result();
        };
        dynamic_cast<TPsychform*>(form->TableWindow)->CalcButtonClick();
        return result;
      }
    }
    return -1;
  }

  // The fluid table's other request in the current system: a water
  // saturation state, an R-22 general state.
  void ComputeOtherRequest(TKind kind) {
    const bool english = system_ >= 3;
    if (kind == kWaterState) {
      Table()->SatPropButtonClick();
      EXPECT_EQ(PressOk<TFluidSatDialog>(
                    [this] { Table()->Calculate(); },
                    [this](TFluidSatDialog& d) { d.TValue->SetValue(Temperature(100, 212)); }),
                QDialog::Accepted);
      Table()->GenPropButtonClick();
    } else {
      Table()->GenPropButtonClick();
      EXPECT_EQ(RunGeneral([this, english](TFluidPropDialog& d) {
                  d.SetItemIndex(TFluidPropDialog::itTP);
                  d.InputTypesClick();
                  d.TValue->SetValue(Temperature(25, 77));
                  d.PValue->SetValue(english ? 150 : 1);
                }),
                QDialog::Accepted);
      Table()->SatPropButtonClick();
    }
  }

  // Computes a result in the current system and notes the system of each
  // row it wrote (a units row written first gives the system's labels).
  void Compute(TKind kind) {
    const int before = Results().Rows();
    ASSERT_EQ(ComputeOnce(kind), QDialog::Accepted) << messages.join("|").toStdString();
    ASSERT_GT(Results().Rows(), before);
    for (int r = before + 1; r <= Results().Rows(); ++r) {
      const std::vector<std::string> row = Row(r);
      if (row[0].empty())
        unitsOf_.emplace(system_, row);
      else
        systemOf_[row[0]] = system_;
    }
  }

  std::vector<int> UnitsRows() const {
    std::vector<int> rows;
    const TArrRowProps& flags = form->CurrentRowProps();
    for (size_t i = 0; i < flags.size(); ++i)
      if (IsUnitsRowFlag(flags[i])) rows.push_back(int(i) + 1);
    return rows;
  }

  // Every result row of a table's text (after its heading line) stands
  // under the units row of the system it was computed in.
  void ExpectUnderOwnUnits(const TTable& text, const char* where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(int(text.size()), Results().Rows() + 1);
    const std::vector<std::string>* heading = nullptr;
    for (size_t i = 1; i < text.size(); ++i) {
      const std::vector<std::string>& row = text[i];
      if (row[0].empty()) {
        heading = &row;
        continue;
      }
      ASSERT_TRUE(systemOf_.count(row[0])) << row[0];
      const int system = systemOf_[row[0]];
      ASSERT_TRUE(unitsOf_.count(system)) << system;
      ASSERT_NE(heading, nullptr) << "row " << row[0] << " stands under no units row";
      EXPECT_EQ(*heading, unitsOf_[system]) << "row " << row[0] << " (" << system << ")";
    }
  }

  QStringList questions;
  int system_ = 1;                                   // the current unit system
  std::map<std::string, int> systemOf_;              // result's first cell
  std::map<int, std::vector<std::string>> unitsOf_;  // system's units row
};

class UnitsRowsTest : public UnitsRowsFixture, public ::testing::WithParamInterface<TCase> {};

TEST_P(UnitsRowsTest, EveryResultStandsUnderItsOwnUnitsRowAfterADelete) {
  const TCase& c = GetParam();
  Open(c.kind);
  // Two results in English units, then one in SI under a units row of its
  // own.
  SwitchUnits(3);
  Compute(c.kind);
  Compute(c.kind);
  SwitchUnits(1);
  Compute(c.kind);
  const std::vector<int> units = UnitsRows();
  ASSERT_EQ(units.size(), 2u);
  const int last = Results().Rows();
  Results().SelectRows(1, last, false);
  switch (c.deletion) {
    case kLastGroup:
      Results().SelectRows(units[1], last, true);
      break;
    case kUnitsRowBetweenGroups:
      Results().SelectRows(units[1], units[1], true);
      break;
    case kWholeTable:
      form->miSelectAll->trigger();
      break;
  }
  form->miDelete->trigger();
  // The SI units row between the groups stays while SI results stand below
  // it, and the question says so.
  EXPECT_EQ(questions.join("|").toStdString(), c.deletion == kUnitsRowBetweenGroups
                                                   ? kDeleteNeededUnitsRowQuestion
                                                   : kDeleteUnitsRowQuestion);
  // A new SI result.
  Compute(c.kind);

  // The row flags: each result row's last units row above is of its system.
  const TArrRowProps& flags = form->CurrentRowProps();
  ASSERT_EQ(int(flags.size()), Results().Rows());
  uint8_t above = 0;
  for (int r = 1; r <= Results().Rows(); ++r) {
    const uint8_t flag = flags[size_t(r - 1)];
    if (IsUnitsRowFlag(flag)) {
      above = flag;
      continue;
    }
    EXPECT_EQ(above, systemOf_[Row(r)[0]]) << "row " << r;
  }
  // The copy of the whole table.
  form->miSelectAll->trigger();
  form->miCopy->trigger();
  ExpectUnderOwnUnits(SplitClipboardTable(QApplication::clipboard()->text().toStdString()),
                      "copy");
  // The export.
  const QString path = progDir.filePath("results.csv");
  SaveDialogHook = [path](const QString&, const QString&, const QString&) { return path; };
  form->miExport->trigger();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ExpectUnderOwnUnits(SplitCsv(file.readAll().toStdString()), "export");
}

// Whether a result gets a units row first, from each state a table can be
// in: it does exactly when the table's last units row is of another unit
// system or there is none, and then it records that system.
class UnitsRowDueTest : public UnitsRowsFixture, public ::testing::WithParamInterface<TKind> {};

TEST_P(UnitsRowDueTest, AUnitsRowComesFirstExactlyWhenTheLastOneIsOfAnotherSystem) {
  const TKind kind = GetParam();
  const bool fluid = kind == kWaterState || kind == kR22Saturation;
  constexpr int kOther = -1, kResult = 0, kNone = 0, kNotApplicable = -1;
  struct TStart {
    const char* what;
    std::vector<int> steps;   // a unit system to switch to, a result, or the other request
    int fluid, gas, psychro;  // the units row's system expected, kNone without
  };
  const TStart starts[] = {
      {"a new table", {kResult}, 1, 1, 1},
      {"a result in the same system before", {kResult, kResult}, kNone, kNone, kNone},
      {"results in another system before", {kResult, 3, kResult}, 3, 3, 3},
      {"a change of system and back", {kResult, 3, 1, kResult}, kNone, kNone, kNone},
      // Air and gas rows show both bases and are the same in 1 and 2, but
      // a change of system writes a units row as before; psychrometric
      // rows have no molar form and record the per-mass code.
      {"the molar counterpart", {kResult, 2, kResult}, 2, 2, kNone},
      {"back under an earlier system", {kResult, 3, kResult, 1, kResult}, 1, 1, 1},
      {"the table's other request in the same system",
       {kResult, kOther},
       kNone,
       kNotApplicable,
       kNotApplicable},
  };
  Open(kind);
  for (const TStart& start : starts) {
    SCOPED_TRACE(start.what);
    const int expected = fluid ? start.fluid : kind == kPsychro ? start.psychro : start.gas;
    if (expected == kNotApplicable) continue;
    // A new table: every row deleted (Yes keeps none with none left).
    form->miSelectAll->trigger();
    form->miDelete->trigger();
    ASSERT_EQ(Results().Rows(), 0);
    SwitchUnits(1);
    for (size_t i = 0; i < start.steps.size(); ++i) {
      const int step = start.steps[i];
      if (step > 0) {
        SwitchUnits(step);
        continue;
      }
      const int before = Results().Rows();
      if (step == kOther)
        ComputeOtherRequest(kind);
      else
        Compute(kind);
      if (i + 1 < start.steps.size()) continue;
      const uint8_t written = IsUnitsRow(form->CurrentRowProps(), before + 1)
                                  ? form->CurrentRowProps()[size_t(before)]
                                  : kNone;
      EXPECT_EQ(written, expected);
    }
  }
}

const char* KindName(TKind kind) {
  const char* names[] = {"Water", "R22Saturation", "Air", "Gas", "Psychrometrics"};
  return names[kind];
}

std::vector<TCase> Cases() {
  const TKind kinds[] = {kWaterState, kR22Saturation, kAir, kGas, kPsychro};
  const std::pair<const char*, TDeletion> deletions[] = {
      {"LastGroup", kLastGroup},
      {"UnitsRowBetweenGroups", kUnitsRowBetweenGroups},
      {"WholeTable", kWholeTable}};
  std::vector<TCase> cases;
  for (TKind kind : kinds)
    for (const auto& [deletionName, deletion] : deletions)
      cases.push_back({std::string(KindName(kind)) + "_" + deletionName, kind, deletion});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Tables, UnitsRowsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TCase>& info) {
                           return info.param.name;
                         });

INSTANTIATE_TEST_SUITE_P(Tables, UnitsRowDueTest,
                         ::testing::Values(kWaterState, kR22Saturation, kAir, kGas, kPsychro),
                         [](const ::testing::TestParamInfo<TKind>& info) {
                           return std::string(KindName(info.param));
                         });

}  // namespace
