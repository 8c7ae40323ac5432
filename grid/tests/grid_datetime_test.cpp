// Date-time cells: which definition a cell uses, the events of opening and
// closing, the placement of the drop-down, the modal popup's answer (also
// when its loop fails), taking the value into the cell, removing a
// definition in use, a grid destroyed with its drop-down open, and the
// focus gate.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TSDateTimePickerDef.h"
#include "grid_view_oracle.h"
#include "system.h"
#include "text.h"
#include "grid_pointer.h"

using namespace brimo;
using namespace brimo::test;

namespace {

constexpr int kColWidth = 64, kRowHeight = 17;
constexpr int kDateCol = 2, kPopupCol = 3;

void SendKey(QWidget& w, int qtKey) {
  QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &down);
  QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &up);
}

// A definition whose picker control is a plain widget of a given size.
struct SizedDef : TtsSimpleDateTimeDef {
  explicit SizedDef(int w, int h) : width(w), height(h) {}
  int width, height;
  std::unique_ptr<QWidget> control;
  std::unique_ptr<TtsDateTimeDefComponent> NewInstance() const override {
    return std::make_unique<SizedDef>(width, height);
  }
  void Assign(Persistent& src) override {
    auto& from = dynamic_cast<SizedDef&>(src);
    width = from.width;
    height = from.height;
    GetControl()->resize(width, height);
  }
  QWidget* GetControl() override {
    if (!control) {
      control = std::make_unique<QWidget>();
      control->resize(width, height);
    }
    return control.get();
  }
};

// A popup picker that, once activated, picks a date, may accept, then
// closes its window (which always counts as giving up) and may fail.
struct ScriptedPopupDef : TtsSimpleDateTimeDef {
  struct Script {
    bool accept = true;
    bool fail = false;
    TtsBaseGrid* grid = nullptr;
  };
  static Script script;
  std::unique_ptr<TtsDateTimeDefComponent> NewInstance() const override {
    return std::make_unique<ScriptedPopupDef>();
  }
  void ActivateDropDown() override {
    Value = Variant::FromDate(EncodeDate(2024, 3, 14));
    if (script.accept) Accept();
    script.grid->DateTimeDropDownForm->close();
    if (script.fail) throw std::runtime_error("picker failed");
  }
};
ScriptedPopupDef::Script ScriptedPopupDef::script;

struct DateTimeCells : ::testing::Test {
  RecordingDevice device;
  LocaleSettings savedLocale = CurrentLocale();
  TtsSimpleDateTimeDef def;
  TtsGrid g;
  std::vector<std::string> events;

  void SetUp() override {
    SetCurrentLocale(LocaleSettings::US());
    SetUpGrid(g, 3, 8, kColWidth, kRowHeight, 300, 200);
    g.SetGridMode(gmEdit);
    g.Col(kDateCol)->SetButtonType(btDateTimeDropDown);
    g.Col(kDateCol)->SetDateTimeDef(&def);
    g.Col(kPopupCol)->SetButtonType(btDateTimePopup);
    for (int r = 1; r <= 8; ++r) g.SetCellValue(kDateCol, r, Variant::FromString("1/2/2020"));
    g.SetCurrentDataCell(kDateCol, 1);
    auto note = [this](const char* what) {
      return [this, what](TtsDateTimeDefComponent* picker, int c, int r) {
        EXPECT_NE(picker, &def);  // the grid's own instance
        events.push_back(std::string(what) + " " + std::to_string(c) + "," + std::to_string(r));
      };
    };
    g.OnDateTimeInit = note("Init");
    g.OnDateTimeDropDown = note("DropDown");
    g.OnDateTimeRollUp = note("RollUp");
  }
  void TearDown() override {
    g.CloseDropDowns(false);
    EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
    EXPECT_FALSE(TtsBaseGrid::DropDownHooksInstalled());
    SetCurrentLocale(savedLocale);
  }
  TtsSimpleDateTimeDef& Picker() { return dynamic_cast<TtsSimpleDateTimeDef&>(*g.DateTimePicker); }
  std::string EditText() { return g.CurrentCell->GetValue().ToString(); }
  std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(DateTimeCells, ACellUsesItsOwnThenTheOverlappingItemsThenTheGridsDefinition) {
  TtsSimpleDateTimeDef colDef, rowDef, cellDef, gridDef;
  struct Case {
    const char* what;
    bool colButton, rowButton, cellButton;
    TtsDrawOverlap overlap;
    bool withCellDef;
    TtsDateTimeDefComponent* expected;
  } cases[] = {
      {"both items, column on top", true, true, false, doDrawColOnTop, false, &colDef},
      {"both items, row on top", true, true, false, doDrawRowOnTop, false, &rowDef},
      {"column without the button gives way to the row", false, true, false, doDrawColOnTop, false,
       &rowDef},
      {"row without the button gives way to the column", true, false, false, doDrawRowOnTop, false,
       &colDef},
      {"the cell's own button and definition", true, true, true, doDrawColOnTop, true, &cellDef},
      {"the cell's own button without a definition: the grid's", true, true, true, doDrawRowOnTop,
       false, &gridDef},
  };
  g.SetDateTimeDef(&gridDef);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.Col(1)->SetButtonType(c.colButton ? btDateTimeDropDown : btNormal);
    g.Col(1)->SetDateTimeDef(&colDef);
    g.GridRows->EnsureRow(3)->SetButtonType(c.rowButton ? btDateTimePopup : btNormal);
    g.SetRowDateTimeDef(3, &rowDef);
    g.SetCellButtonType(1, 3, c.cellButton ? btDateTimeDropDown : btDefault);
    g.SetCellDateTimeDef(1, 3, c.withCellDef ? &cellDef : nullptr);
    g.SetDrawOverlap(c.overlap);
    EXPECT_EQ(g.EffectiveDateTimeDef(1, 3), c.expected);
  }
  EXPECT_EQ(g.EffectiveDateTimeDef(1, 2), &colDef);  // no row settings: the column
  g.Col(1)->SetDateTimeDef(nullptr);
  EXPECT_EQ(g.EffectiveDateTimeDef(1, 2), &gridDef);
  EXPECT_EQ(g.EffectiveDateTimeDef(0, 2), nullptr);
  EXPECT_EQ(g.EffectiveDateTimeDef(1, 9), nullptr);
  g.SetDateTimeDef(nullptr);
  g.Col(1)->SetDateTimeDef(nullptr);
  g.SetRowDateTimeDef(3, nullptr);
  g.SetCellDateTimeDef(1, 3, nullptr);
}

TEST_F(DateTimeCells, OpeningTwiceInitialisesOnceAndEveryCloseRollsUp) {
  // the button's toggle: open, the same cell again closes
  EXPECT_TRUE(g.ToggleDateTimeDropDown(kDateCol, 1));
  EXPECT_TRUE(g.IsDateTimeDroppedDown());
  EXPECT_EQ(TtsBaseGrid::DropDownGrids(), std::vector<TtsBaseGrid*>{&g});
  EXPECT_TRUE(Picker().GetDateTimeEditor()->GetValue().IsEmpty() == false);
  EXPECT_TRUE(g.ToggleDateTimeDropDown(kDateCol, 1));
  EXPECT_FALSE(g.IsDateTimeDroppedDown());
  EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
  EXPECT_EQ(TakeEvents(), (Events{"Init 2,1", "DropDown 2,1", "RollUp 2,1"}));

  // F4 opens and closes it again: the same visit, so no second Init
  SendKey(g, Qt::Key_F4);
  EXPECT_TRUE(g.IsDateTimeDroppedDown());
  SendKey(g, Qt::Key_F4);
  EXPECT_FALSE(g.IsDateTimeDroppedDown());
  EXPECT_EQ(TakeEvents(), (Events{"DropDown 2,1", "RollUp 2,1"}));

  // another cell is another visit
  g.SetCurrentDataCell(kDateCol, 2);
  EXPECT_TRUE(g.ToggleDateTimeDropDown(kDateCol, 2));
  g.CloseDropDowns(false);
  EXPECT_EQ(TakeEvents(), (Events{"Init 2,2", "DropDown 2,2", "RollUp 2,2"}));

  // no definition, or a read-only cell: nothing opens
  EXPECT_FALSE(g.ToggleDateTimeDropDown(1, 2));
  g.Col(kDateCol)->SetReadOnly(true);
  EXPECT_FALSE(g.ToggleDateTimeDropDown(kDateCol, 2));
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(DateTimeCells, TheDropDownLiesUnderTheCellAndInTheWorkArea) {
  struct Case {
    const char* what;
    int controlWidth;  // 0: no control
    int expectedWidth, expectedHeight, shiftRight;
  } cases[] = {
      {"a wide picker is aligned left", 200, 200, 120, 0},
      {"a narrow picker meets the column's right edge", 40, 40, 120, kColWidth - 40},
      {"no control: the column's width by 15", 0, kColWidth, 15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SizedDef sized(c.controlWidth, 120);
    TtsDateTimeDefComponent* used = c.controlWidth ? static_cast<TtsDateTimeDefComponent*>(&sized)
                                                   : static_cast<TtsDateTimeDefComponent*>(&def);
    g.Col(kDateCol)->SetDateTimeDef(used);
    ASSERT_TRUE(g.ToggleDateTimeDropDown(kDateCol, 1));
    Rect cell = g.CellClientRect(g.DataToDisplayCol(kDateCol), g.DataToDisplayRow(1));
    QPoint anchor = g.mapToGlobal(QPoint(cell.Left, cell.Bottom));
    QRect form = g.DateTimeDropDownForm->geometry();
    EXPECT_EQ(form,
              QRect(anchor.x() + c.shiftRight, anchor.y(), c.expectedWidth, c.expectedHeight));
    if (c.controlWidth) {
      EXPECT_EQ(g.DateTimePicker->GetControl()->pos(), QPoint(0, 0));
    }
    g.CloseDropDowns(false);
    g.Col(kDateCol)->SetDateTimeDef(&def);
  }

  // A work area ending just under the cell: the drop-down opens above it.
  Rect cell = g.CellClientRect(g.DataToDisplayCol(kDateCol), g.DataToDisplayRow(1));
  QPoint anchor = g.mapToGlobal(QPoint(cell.Left, cell.Bottom));
  auto source = std::make_unique<FixedSystemSource>();
  source->WorkArea = Rect{anchor.x() - 500, anchor.y() - 400, anchor.x() + 500, anchor.y() + 5};
  SystemSourceOverride shortScreen(std::move(source));
  ASSERT_TRUE(g.ToggleDateTimeDropDown(kDateCol, 1));
  QRect form = g.DateTimeDropDownForm->geometry();
  EXPECT_EQ(form.bottom() + 1, anchor.y() - (kRowHeight - g.HorzLineWidth));
  EXPECT_EQ(form.height(), 15);
}

// The popup answers after its loop: a picker that accepted and then closed
// the window is taken as accepted; one that only closed it gave up; and a
// loop that failed still takes the answer, rolls up and removes the
// window's handlers before the failure passes on.
TEST_F(DateTimeCells, ThePopupTakesAnAcceptedValueOverTheClosingOfItsWindow) {
  ScriptedPopupDef popupDef;
  g.Col(kPopupCol)->SetDateTimeDef(&popupDef);
  ScriptedPopupDef::script.grid = &g;
  struct Case {
    const char* what;
    bool accept, fail;
    const char* text;
  } cases[] = {
      {"accepted", true, false, "3/14/2024"},
      {"given up", false, false, ""},
      {"accepted, then the loop fails", true, true, "3/14/2024"},
      {"the loop fails before an answer", false, true, ""},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPopupDef::script.accept = c.accept;
    ScriptedPopupDef::script.fail = c.fail;
    g.SetCurrentDataCell(kPopupCol, ++row);
    TakeEvents();
    if (c.fail)
      EXPECT_THROW(g.ToggleDateTimeDropDown(kPopupCol, row), std::runtime_error);
    else
      EXPECT_TRUE(g.ToggleDateTimeDropDown(kPopupCol, row));
    EXPECT_EQ(EditText(), c.text);
    std::string cell = std::to_string(kPopupCol) + "," + std::to_string(row);
    EXPECT_EQ(TakeEvents(), (Events{"Init " + cell, "DropDown " + cell, "RollUp " + cell}));
    DropDownHost& form = *g.DateTimeDropDownForm;
    EXPECT_FALSE(form.IsDropDownStyle());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.OnActivate || form.OnClose);
    EXPECT_FALSE(g.DateTimeModalRunning || g.DateTimeAccepted);
    EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
  }
}

TEST_F(DateTimeCells, AnAcceptedValueBecomesTheCellsTextByThePickersKind) {
  const double afternoon = EncodeDate(2024, 3, 14) + EncodeTime(13, 5, 0, 0);
  const double midnight = EncodeDate(2024, 3, 14);
  LocaleSettings noAmPm = LocaleSettings::US();
  noAmPm.TimeAMString = noAmPm.TimePMString = "";
  struct Case {
    const char* what;
    TtsDateTimeKind kind;
    double value;
    const LocaleSettings& locale;
    const char* text;
  } cases[] = {
      {"a date drops the time", dtkDate, afternoon, LocaleSettings::US(), "3/14/2024"},
      {"a time", dtkTime, afternoon, LocaleSettings::US(), "1:05:00 PM"},
      {"date and time", dtkDateTime, afternoon, LocaleSettings::US(), "3/14/2024 1:05:00 PM"},
      {"date and time at midnight", dtkDateTime, midnight, LocaleSettings::US(), "3/14/2024"},
      {"no AM/PM strings", dtkTime, afternoon, noAmPm, "13:05:00"},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetCurrentLocale(c.locale);
    def.DateKind = c.kind;
    g.SetCurrentDataCell(kDateCol, ++row);
    g.ResetDateTimeDropDown();  // the changed definition is copied in again
    ASSERT_TRUE(g.ToggleDateTimeDropDown(kDateCol, row));
    Picker().Value = Variant::FromDate(c.value);
    Picker().Accept();
    EXPECT_EQ(EditText(), c.text);
    EXPECT_FALSE(g.IsDateTimeDroppedDown());
  }
  SetCurrentLocale(LocaleSettings::US());
  g.SetCurrentDataCell(kDateCol, ++row);

  // OnDateTimeGetValue has the last word
  g.OnDateTimeGetValue = [](TtsDateTimeDefComponent*, int, int, Variant& v) {
    v = Variant::FromString("chosen");
  };
  ASSERT_TRUE(g.ToggleDateTimeDropDown(kDateCol, row));
  Picker().Accept();
  EXPECT_EQ(EditText(), "chosen");
  g.OnDateTimeGetValue = nullptr;

  // giving up leaves the cell as it was
  g.SetCurrentDataCell(kDateCol, ++row);
  ASSERT_TRUE(g.ToggleDateTimeDropDown(kDateCol, row));
  Picker().Value = Variant::FromDate(afternoon);
  TakeEvents();
  Picker().Cancel();
  EXPECT_EQ(EditText(), "1/2/2020");
  EXPECT_FALSE(g.IsDateTimeDroppedDown());
  EXPECT_EQ(TakeEvents(), (Events{"RollUp 2," + std::to_string(row)}));
}

// The definition with a real calendar: a clicked day is the choice.
TEST_F(DateTimeCells, ADayClickedOnTheCalendarIsTakenIntoTheCell) {
  TtsDateTimePickerDef calendarDef;
  g.Col(kDateCol)->SetDateTimeDef(&calendarDef);
  ASSERT_TRUE(g.ToggleDateTimeDropDown(kDateCol, 1));
  auto& picker = dynamic_cast<TtsDateTimePickerDef&>(*g.DateTimePicker);
  QCalendarWidget* calendar = picker.Picker()->Calendar();
  EXPECT_TRUE(g.DateTimeDropDownForm->isAncestorOf(calendar));
  EXPECT_EQ(calendar->selectedDate(), QDate(2020, 1, 2));  // the cell's value
  calendar->setSelectedDate(QDate(2021, 7, 9));
  emit calendar->clicked(QDate(2021, 7, 9));
  EXPECT_EQ(EditText(), "7/9/2021");
  EXPECT_FALSE(g.IsDateTimeDroppedDown());
  g.Col(kDateCol)->SetDateTimeDef(&def);
}

// With the drop-down open the grid's keys are the picker's: Escape sent for
// Tab, F4 and Alt+arrows, the navigation keys sent as they are, the rest
// swallowed; Tab is left for the grid to move on.
TEST_F(DateTimeCells, KeysWhileTheDropDownIsOpenGoToThePicker) {
  TtsDateTimePickerDef calendarDef;
  g.Col(kDateCol)->SetDateTimeDef(&calendarDef);
  struct Case {
    uint16_t key;
    int shift;
    bool staysOpen, cleared;
    QDate shown;  // the calendar's day afterwards (while open)
  };
  const QDate start(2020, 1, 2);
  const Case cases[] = {
      {VK_RIGHT, 0, true, true, QDate(2020, 1, 3)},
      {VK_LEFT, 0, true, true, QDate(2020, 1, 1)},
      {VK_DOWN, 0, true, true, QDate(2020, 1, 9)},
      {VK_UP, 0, true, true, QDate(2019, 12, 26)},
      {VK_NEXT, 0, true, true, QDate(2020, 2, 2)},
      {VK_PRIOR, 0, true, true, QDate(2019, 12, 2)},
      {'A', 0, true, true, start},
      {VK_RIGHT, ssShift, true, true, start},
      {VK_RIGHT, ssCtrl, true, true, start},
      {'A', ssAlt, true, false, start},
      {VK_TAB, 0, false, false, {}},
      {VK_TAB, ssShift, false, false, {}},
      {VK_F1 + 3, 0, false, true, {}},
      {VK_DOWN, ssAlt, false, true, {}},
      {VK_ESCAPE, 0, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " shift " << c.shift);
    ASSERT_TRUE(g.ToggleDateTimeDropDown(kDateCol, 1));
    QCalendarWidget* calendar =
        dynamic_cast<TtsDateTimePickerDef&>(*g.DateTimePicker).Picker()->Calendar();
    uint16_t key = c.key;
    g.ProcessKeyDown(key, c.shift);
    EXPECT_EQ(g.IsDateTimeDroppedDown(), c.staysOpen);
    EXPECT_EQ(key == 0, c.cleared);
    if (c.staysOpen) {
      EXPECT_EQ(calendar->selectedDate(), c.shown);
    }
    g.CloseDropDowns(false);
    EXPECT_EQ(g.CellValue(kDateCol, 1).ToString(), "1/2/2020");  // nothing was chosen
  }
  // Enter chooses the day shown
  ASSERT_TRUE(g.ToggleDateTimeDropDown(kDateCol, 1));
  for (uint16_t key : {uint16_t(VK_RIGHT), uint16_t(VK_RETURN)}) g.ProcessKeyDown(key, 0);
  EXPECT_FALSE(g.IsDateTimeDroppedDown());
  EXPECT_EQ(EditText(), "1/3/2020");
  g.Col(kDateCol)->SetDateTimeDef(&def);
}

TEST_F(DateTimeCells, RemovingADefinitionInUseClearsEveryReferenceToIt) {
  auto* doomed = new TtsSimpleDateTimeDef;
  g.SetDateTimeDef(doomed);
  g.Col(1)->SetDateTimeDef(doomed);
  g.Col(kDateCol)->SetDateTimeDef(doomed);
  g.SetCellDateTimeDef(kPopupCol, 2, doomed);
  ASSERT_TRUE(g.ToggleDateTimeDropDown(kDateCol, 1));
  g.CloseDropDowns(false);
  EXPECT_EQ(g.DateTimeDefInUse, doomed);
  delete doomed;
  EXPECT_EQ(g.DateTimeDef, nullptr);
  EXPECT_EQ(g.Col(1)->DateTimeDef, nullptr);
  EXPECT_EQ(g.Col(kDateCol)->DateTimeDef, nullptr);
  EXPECT_EQ(g.GetCellDateTimeDef(kPopupCol, 2), nullptr);
  EXPECT_EQ(g.DateTimeDefInUse, nullptr);
  EXPECT_FALSE(g.ToggleDateTimeDropDown(kDateCol, 1));
}

TEST(DateTimeGrid, AGridDestroyedWithItsDropDownOpenLeavesTheRegistry) {
  RecordingDevice device;
  TtsDateTimePickerDef calendarDef;
  auto g = std::make_unique<TtsGrid>();
  SetUpGrid(*g, 2, 2, kColWidth, kRowHeight, 200, 80);
  g->Col(1)->SetButtonType(btDateTimeDropDown);
  g->Col(1)->SetDateTimeDef(&calendarDef);
  g->SetCurrentDataCell(1, 1);
  ASSERT_TRUE(g->ToggleDateTimeDropDown(1, 1));
  EXPECT_EQ(TtsBaseGrid::DropDownGrids().size(), 1u);
  g.reset();
  EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
  EXPECT_FALSE(TtsBaseGrid::DropDownHooksInstalled());
  EXPECT_TRUE(calendarDef.Links().empty());
}

namespace {

struct FocusProbe : TtsGrid {
  std::vector<bool> focusingAtFocusIn;
  void WMSetFocus() override {
    focusingAtFocusIn.push_back(IsFocusing());
    TtsGrid::WMSetFocus();
  }
};

struct ComboOwner : TtsGrid {
  bool dropped = false;
  bool IsComboDroppedDown() override { return dropped; }
};

}  // namespace

TEST(GridFocusGate, AComboListTakesTheFocusOnlyFromADesignedOwnerWithItDroppedDown) {
  RecordingDevice device;
  ComboOwner owner;
  TtsComboGrid list(&owner);
  EXPECT_TRUE(owner.CanTakeFocus());
  struct Case {
    bool designed, dropped, takes;
  } cases[] = {
      {false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    owner.DesignCopy = c.designed;
    owner.dropped = c.dropped;
    EXPECT_EQ(list.CanTakeFocus(), c.takes) << c.designed << c.dropped;
  }

  // The grid's SetFocus counts as focusing while the focus arrives.
  QWidget form;
  QWidget other(&form);
  other.setFocusPolicy(Qt::StrongFocus);
  FocusProbe g;
  SetUpGrid(g, 2, 2, kColWidth, kRowHeight, 200, 80);
  g.setParent(&form);
  form.show();
  QApplication::setActiveWindow(&form);
  other.setFocus();
  g.focusingAtFocusIn.clear();
  g.SetFocus();
  EXPECT_TRUE(g.HasFocus());
  EXPECT_EQ(g.focusingAtFocusIn, std::vector<bool>{true});
  EXPECT_FALSE(g.IsFocusing());
  // a window on the grid (its editor) holding the focus is the grid's focus
  QWidget onGrid(&g);
  onGrid.setFocusPolicy(Qt::StrongFocus);
  onGrid.show();
  onGrid.setFocus();
  EXPECT_TRUE(g.HasFocus());
  other.setFocus();
  EXPECT_FALSE(g.HasFocus());
}

// A press on the button of the cell whose drop-down is open closes it; the
// grid's own press handling must not close it first and let the button open
// it again.
TEST_F(DateTimeCells, TheCellsButtonOpensAndClosesItsDropDown) {
  uint32_t clock = 100000;
  SetTickSource([&clock] { return clock += 1000; });
  QPoint pointer;
  WinControl::SetCursorPosProvider([&] {
    QPoint p = g.mapToGlobal(pointer);
    return Point{p.x(), p.y()};
  });
  g.show();
  g.activateWindow();
  g.setFocus();
  TtsCellDrawRecord rec;
  g.GetCellDrawInfo(g.DataToDisplayCol(kDateCol), g.DataToDisplayRow(1), rec, true);
  pointer = QPoint(rec.ButtonRect.Right - 4, rec.ButtonRect.Top + 4);
  auto click = [&] {
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      SendMouse(g, type, pointer);
  };
  click();
  EXPECT_TRUE(g.IsDateTimeDroppedDown());
  click();
  EXPECT_FALSE(g.IsDateTimeDroppedDown());
  EXPECT_EQ(TakeEvents(), (Events{"Init 2,1", "DropDown 2,1", "RollUp 2,1"}));
  SetTickSource({});
  WinControl::SetCursorPosProvider({});
}
