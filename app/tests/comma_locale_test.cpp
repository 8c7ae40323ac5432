// The program under a comma-decimal locale (de_DE.UTF-8) as the user of that
// locale meets it: the C library's conversions and the default QLocale both
// use a comma, as they do once QApplication has taken the user's locale.
// The diagrams' axis labels and status-bar read-outs, numbers typed into the
// float and plain fields, the results row they give, its copy and its
// export, and the settings file read back under another locale.
#include <QClipboard>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <clocale>
#include <cmath>
#include <string>

#include "IniFiles.h"
#include "Psycfrm.h"
#include "ResultsCommands.h"
#include "table_fixture.h"
#include "uGraph.h"

using namespace brimo_test;

namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

class CommaLocaleTest : public FluidTableTest {
 protected:
  void SetUp() override {
    savedCLocale = std::setlocale(LC_ALL, nullptr);
    savedQLocale = QLocale();
    // Missing, the locale would leave these tests passing on the point:
    // they fail instead.
    ASSERT_NE(std::setlocale(LC_ALL, kCommaLocale), nullptr)
        << kCommaLocale << " is not installed (scripts/deps.sh generates it)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    SetResultDecimalSeparator(0);  // the locale's
    ASSERT_EQ(ResultDecimalSeparator(), ',');
    PsychroRec = TPsychroRec();
    FluidTableTest::SetUp();
  }
  void TearDown() override {
    SaveDialogHook = nullptr;
    FluidTableTest::TearDown();
    PsychroRec = TPsychroRec();
    QLocale::setDefault(savedQLocale);
    std::setlocale(LC_ALL, savedCLocale.c_str());
  }

  // A number as the program shows it under this locale: short, a comma
  // (never a point), and reading back as the value within `tolerance`.
  static void ExpectShown(const QString& text, double value, double tolerance) {
    EXPECT_LE(text.size(), 12) << text.toStdString();
    EXPECT_FALSE(text.contains('.')) << text.toStdString();
    double back = 0;
    ASSERT_TRUE(ReadNumber(text, back)) << text.toStdString();
    EXPECT_NEAR(back, value, tolerance) << text.toStdString();
  }
  // Every tick label of both axes of a diagram.
  static void ExpectAxisLabels(const T2DPlot& plot, const char* diagram) {
    SCOPED_TRACE(diagram);
    struct Axis {
      double low, high;
      bool log;
      TTickLabelFormat logFormat;
    } axes[] = {{plot.XLowLimit(), plot.XHighLimit(), plot.XScale() == psLog, tfGeneral},
                {plot.YLowLimit(), plot.YHighLimit(), plot.YScale() == psLog, tfGeneral2}};
    for (const Axis& a : axes) {
      TPlotTicks t = a.log ? LogTicks(a.low, a.high) : LinearTicks(a.low, a.high);
      ASSERT_GE(t.LastIndex, 2) << a.low << ".." << a.high;
      for (int i = 0; i <= t.LastIndex; ++i) {
        double v = t.First + i * t.Step;
        if (a.log) v = std::pow(10.0, v);
        const QString label =
            QString::fromStdString(TickLabel(v, a.log ? a.logFormat : tfFixed, t.Step));
        if (!a.log) {
          EXPECT_TRUE(label.contains(',')) << label.toStdString();
        }
        ExpectShown(label, v, a.log ? 0.05 * v : 0.5 * std::pow(10.0, -TickDecimals(t.Step)));
      }
    }
  }
  QString Status(int panel) const { return form->StatusPanels[panel]->text(); }

  std::string savedCLocale;
  QLocale savedQLocale;
};

}  // namespace

TEST_F(CommaLocaleTest, NumberFormatsKeepTheirDigits) {
  // The read-outs' fixed notation is made with a point, then given the
  // separator where it is shown; the results format carries the comma.
  const std::tuple<double, int, const char*> fixed[] = {
      {0.125, 2, "0.13"},
      {-2.5, 2, "-2.50"},
      {9.99995, 4, "10.0000"},
      {3.42132e20, 2, "342132000000000000000.00"}};
  for (auto& [v, d, text] : fixed) EXPECT_EQ(RoundFixed(v, d), text) << v;
  EXPECT_EQ(FormatFixed(7.6, 4), "7,6000");
  const std::pair<double, const char*> general[] = {
      {273.16, "273,2"}, {123456, "1,235E5"}, {0.000012, "1,2E-5"}, {-1.0625, "-1,063"}};
  for (auto& [v, text] : general) EXPECT_EQ(FormatResult(v), text) << v;
  EXPECT_EQ(FormatGeneral(0.1, 15), "0,1");
}

TEST_F(CommaLocaleTest, DiagramAxisLabelsAndStatusBarReadouts) {
  T2DPlot* plot = Table()->Plot;
  ASSERT_NE(plot, nullptr);
  ExpectAxisLabels(*plot, "water T-s");

  // The mouse over the middle of the plot area, then a Ctrl+click there.
  const QPoint middle(70 + plot->PlotWidth() / 2, 20 + plot->PlotHeight() / 2);
  QTest::mouseMove(plot, middle);
  const QRegularExpression moved("^Values:  S = (\\d+,\\d{4});  T = (\\d+,\\d{2})$");
  QRegularExpressionMatch m = moved.match(Status(0));
  ASSERT_TRUE(m.hasMatch()) << Status(0).toStdString();
  double s = 0, T = 0;
  ASSERT_TRUE(ReadNumber(m.captured(1), s) && ReadNumber(m.captured(2), T));
  double sAt = 0, TAt = 0;
  ASSERT_TRUE(plot->PixelToData(middle.x(), middle.y(), sAt, TAt));
  EXPECT_NEAR(s, sAt, 5e-5);
  EXPECT_NEAR(T, TAt, 5e-3);
  QTest::mouseClick(plot, Qt::LeftButton, Qt::ControlModifier, middle);
  const QRegularExpression picked(
      "^Values:  S = \\d+,\\d{4};  T = \\d+,\\d{2};  P = \\d+,\\d{2};  V = \\d+,\\d{4};  X = "
      "(\\d+,\\d{2})?;  Phase = \\d$");
  EXPECT_TRUE(picked.match(Status(1)).hasMatch()) << Status(1).toStdString();

  Table()->miPVGraph->trigger();
  ExpectAxisLabels(*plot, "water P-v");
  QTest::mouseMove(plot, middle + QPoint(5, 5));
  EXPECT_TRUE(QRegularExpression("^Values:  V = \\d+,\\d{4};  P = \\d+,\\d{2}$")
                  .match(Status(0))
                  .hasMatch())
      << Status(0).toStdString();

  form->miTablesPsychrometrics->trigger();
  ASSERT_NE(form->TableWindow->Plot, nullptr);
  ExpectAxisLabels(*form->TableWindow->Plot, "psychrometric chart");
}

TEST_F(CommaLocaleTest, TypedNumbersGiveAResultsRowCopiedAndExportedWithCommas) {
  // General Properties of water, T & P: "150.5" and "0.2" typed, Enter.
  int result = -1;
  ModalRunHook = [&](QDialog& d) {
    auto& dlg = dynamic_cast<TFluidPropDialog&>(d);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    QTest::keyClicks(dlg.TValue, "150.5");
    EXPECT_EQ(dlg.TValue->text(), "150,5");
    QTest::keyClick(dlg.TValue, Qt::Key_Tab);
    EXPECT_TRUE(dlg.PValue->hasFocus());
    dlg.PValue->selectAll();
    QTest::keyClicks(dlg.PValue, "0.2");
    EXPECT_EQ(dlg.PValue->text(), "0,2");
    QTest::keyClick(dlg.PValue, Qt::Key_Return);
    return result = dlg.result();
  };
  Table()->Calculate();
  EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
  ASSERT_EQ(result, QDialog::Accepted);
  const TStateRec& state = form->WaterObj->State;
  EXPECT_EQ(state.T, 150.5);
  EXPECT_EQ(state.P, 0.2);

  // The row: T, P, v, u, h, s in the results format with the comma.
  const int last = Results().Rows();
  const std::vector<std::string> row = Row(last);
  ASSERT_EQ(row.size(), 9u);
  EXPECT_EQ(row[1], "150,5");
  EXPECT_EQ(row[2], "0,2");
  const double values[] = {state.v, state.u, state.h, state.s};
  for (int i = 0; i < 4; ++i)
    ExpectShown(QString::fromStdString(row[size_t(3 + i)]), values[i], 5e-4 * std::fabs(values[i]));

  // Copied (the row is selected) and exported as shown.
  form->miCopy->trigger();
  const QStringList lines = QApplication::clipboard()->text().split("\r\n");
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[1].split('\t').mid(1, 2), (QStringList{"150,5", "0,2"}))
      << lines[1].toStdString();
  const QString path = cfgDir.path() + "/results.csv";
  SaveDialogHook = [&](const QString&, const QString&, const QString&) { return path; };
  form->miExport->trigger();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString csv = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(csv.contains(",\"150,5\",\"0,2\",")) << csv.toStdString();
}

TEST_F(CommaLocaleTest, PlainAndRangedFieldsReadTheComma) {
  // The psychrometric dialog's plain fields: T "25.5", phi "50", OK.
  form->miTablesPsychrometrics->trigger();
  auto* psych = dynamic_cast<TPsychform*>(form->TableWindow);
  ASSERT_NE(psych, nullptr);
  int result = -1;
  ModalRunHook = [&](QDialog& d) {
    auto& dlg = dynamic_cast<TPsycDialog&>(d);
    dlg.SetItemIndex(pjTphi - 1);
    dlg.InputTypesClick();
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    for (auto [field, keys] : {std::pair{TPsycDialog::fdT, "25.5"}, {TPsycDialog::fdPhi, "50"}}) {
      dlg.Fields[field]->setFocus();
      dlg.Fields[field]->selectAll();
      QTest::keyClicks(dlg.Fields[field], keys);
    }
    EXPECT_EQ(dlg.Fields[TPsycDialog::fdT]->text(), "25,5");
    dlg.OKBtnClick();
    return result = dlg.result();
  };
  psych->CalcButtonClick();
  EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(PsychroRec.T, 25.5f);
  EXPECT_EQ(psych->Values[TPsychform::vrT]->text(), "25,5");
  EXPECT_EQ(Row(Results().Rows())[1], "25,5");

  // A float field's range is told in the numbers the user types.
  TEditFloat field;
  field.MinValue = 0.5;
  field.MaxValue = 1.5;
  field.SetValue(1);
  QTest::keyClicks(&field, "2");
  QTest::keyClick(&field, Qt::Key_Return);
  EXPECT_EQ(messages, QStringList{"Value must be between 0,5 and 1,5."});
}

TEST_F(CommaLocaleTest, SettingsReadBackTheSameUnderAnotherLocale) {
  CurrentUnits = 3;
  SelectTable(kTabFreons, kR134a);
  ASSERT_TRUE(form->WriteSettings());
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale::c());
  TIniFile ini(form->SettingsWrittenTo);
  EXPECT_EQ(ini.ReadInteger("Main", "Units", -1), 3);
  EXPECT_EQ(ini.ReadInteger("Main", "LastTable", -1), kTabFreons);
  EXPECT_EQ(ini.ReadInteger("Main", "Freon", -1), kR134a);
}
