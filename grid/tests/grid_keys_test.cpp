// Escape, Enter, Tab and the drop-down keys from every state a user starts
// from: a new grid (edit mode still off) and one edited before, the grid or
// its editor holding the focus, inside a dialog with a default button or in
// a plain window, in each grid mode. The keys are real key events sent to
// the window with the focus, passed on to its parents when it does not take
// them, so a dialog gets what the grid leaves to it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TSCombo.h"
#include "TSDateTimePickerDef.h"
#include "TSEditAdapters.h"
#include "TSScopeExit.h"
#include "grid_model_check.h"
#include "grid_view_oracle.h"
#include "system.h"
#include "text.h"
#include "grid_pointer.h"

using namespace brimo;
using namespace brimo::test;

namespace {

// 3 columns of 70 pixels and 4 rows of 18: text "a<row>", a combo of three
// substances holding "Ammonia", and a date-time drop-down holding 1/2/2020.
constexpr int kColWidth = 70, kRowHeight = 18, kRows = 4;
constexpr int kTextCol = 1, kComboCol = 2, kDateCol = 3;
// Steps that are no key: a click on the current cell's button, a click on
// the current row's row bar, a click in the middle of the current cell.
constexpr int kClickButton = -1, kClickRowBar = -2, kClickCell = -3;

enum class Host { Window, Dialog };
// Where the keys start from: a new grid (edit mode off, the grid focused);
// the same with AlwaysShowEditor off; "x" typed into the cell (the editor
// focused, the edit running); "x" typed into the text cell of the row and
// Tab, which finishes it on the next cell, where edit mode stays on with
// AlwaysShowEditor (the editor focused) and goes off without (the grid
// focused).
enum class Start { New, NewNoAlwaysEditor, Typing, EditedEditorFocused, EditedGridFocused };
enum class Outcome { Open, Accepted, Rejected };

struct Step {
  int Key;
  Qt::KeyboardModifiers Mods = Qt::NoModifier;
};

// The steps named in a text: keys by name ("Esc", "Alt+Down", "x"), and
// "Button" for a click on the current cell's button, "Bar" for one on the
// current row's row bar, "Click" for one in the middle of the current cell.
std::vector<Step> StepsOf(const std::string& names) {
  const std::map<std::string, Step> known = {
      {"Esc", {Qt::Key_Escape}},
      {"Enter", {Qt::Key_Return}},
      {"Tab", {Qt::Key_Tab}},
      {"F4", {Qt::Key_F4}},
      {"F2", {Qt::Key_F2}},
      {"Bar", {kClickRowBar}},
      {"Down", {Qt::Key_Down}},
      {"Right", {Qt::Key_Right}},
      {"x", {Qt::Key_X}},
      {"Alt+Down", {Qt::Key_Down, Qt::AltModifier}},
      {"Button", {kClickButton}},
      {"Click", {kClickCell}},
      {"Up", {Qt::Key_Up}},
      {"Left", {Qt::Key_Left}},
      {"Home", {Qt::Key_Home}},
      {"End", {Qt::Key_End}},
      {"Del", {Qt::Key_Delete}},
      {"Ctrl+C", {Qt::Key_C, Qt::ControlModifier}},
      {"Ctrl+V", {Qt::Key_V, Qt::ControlModifier}},
      {"Shift+Ins", {Qt::Key_Insert, Qt::ShiftModifier}},
      {"Shift+Up", {Qt::Key_Up, Qt::ShiftModifier}},
      {"Shift+Down", {Qt::Key_Down, Qt::ShiftModifier}},
      {"Shift+Left", {Qt::Key_Left, Qt::ShiftModifier}},
      {"Shift+Right", {Qt::Key_Right, Qt::ShiftModifier}},
      {"Ctrl+Left", {Qt::Key_Left, Qt::ControlModifier}},
      {"Ctrl+Right", {Qt::Key_Right, Qt::ControlModifier}},
  };
  std::vector<Step> steps;
  std::istringstream in(names);
  for (std::string name; in >> name;) steps.push_back(known.at(name));
  return steps;
}

// The grid in its window; the dialog's OK button is its default button.
struct Bench {
  std::unique_ptr<QWidget> window;
  TtsGrid* grid = nullptr;
  QDialog* dialog = nullptr;

  Bench(Host host, TtsGridMode mode, TtsDateTimePickerDef& calendar) {
    if (host == Host::Dialog) {
      dialog = new QDialog;
      window.reset(dialog);
      auto* ok = new QPushButton("OK", dialog);
      ok->setDefault(true);
      ok->setGeometry(10, 140, 80, 24);
      QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    } else {
      window = std::make_unique<QWidget>();
    }
    grid = new TtsGrid;
    grid->setParent(window.get());
    TtsGrid& g = *grid;
    SetUpGrid(g, 3, kRows, kColWidth, kRowHeight, 260, 120);
    TtsCol* combo = g.Col(kComboCol);
    combo->SetButtonType(btCombo);
    {
      TtsCombo fresh(&g);
      combo->AssignCombo(&fresh);
    }
    TtsComboGrid* list = combo->GetCombo()->ComboGrid();
    list->SetStoreData(true);
    list->SetRows(3);
    const char* substances[] = {"Ammonia", "Argon", "Water"};
    for (int r = 1; r <= 3; ++r) list->SetCellValue(1, r, Variant::FromString(substances[r - 1]));
    g.Col(kDateCol)->SetButtonType(btDateTimeDropDown);
    g.Col(kDateCol)->SetDateTimeDef(&calendar);
    const char* texts[kRows] = {"a1", "a2", "a3", "a4"};
    for (int r = 1; r <= kRows; ++r) {
      g.SetCellValue(kTextCol, r, Variant::FromString(texts[r - 1]));
      g.SetCellValue(kComboCol, r, Variant::FromString("Ammonia"));
      g.SetCellValue(kDateCol, r, Variant::FromString("1/2/2020"));
    }
    g.SetGridMode(mode);
    window->resize(280, 180);
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  ~Bench() {
    grid->CloseDropDowns(false);
    window.reset();
  }

  QWidget* Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w : grid;
  }
  bool GridHasFocus() { return grid->HasFocus(); }
  void Press(const Step& s) {
    if (s.Key == kClickButton || s.Key == kClickRowBar || s.Key == kClickCell) {
      TtsGrid& g = *grid;
      const Rect cell = g.GetCellRect(s.Key == kClickRowBar ? 0 : g.CurCol, g.CurRow);
      const QPoint at(s.Key == kClickButton ? cell.Right - 3 : (cell.Left + cell.Right) / 2,
                      (cell.Top + cell.Bottom) / 2);
      SendMouse(*grid, QEvent::MouseButtonPress, at);
      SendMouse(*grid, QEvent::MouseButtonRelease, at);
    } else {
      // a letter's text, with Ctrl its control character (Ctrl+V gives 22)
      QString text;
      if (s.Key >= Qt::Key_A && s.Key <= Qt::Key_Z)
        text = QChar(char((s.Mods & Qt::ControlModifier ? 1 : 'a') + (s.Key - Qt::Key_A)));
      QKeyEvent down(QEvent::KeyPress, s.Key, s.Mods, text);
      QApplication::sendEvent(Focused(), &down);
      QKeyEvent up(QEvent::KeyRelease, s.Key, s.Mods, text);
      QApplication::sendEvent(Focused(), &up);
    }
    QCoreApplication::sendPostedEvents();  // the characters a key posted
    grid->Update();                        // the editor revealed after the paint
  }
  Outcome Result() {
    if (!dialog || dialog->isVisible()) return Outcome::Open;
    return dialog->result() == QDialog::Accepted ? Outcome::Accepted : Outcome::Rejected;
  }
  std::string Text(int dataCol, int dataRow) {
    Variant v;
    grid->GetCellValue(dataCol, dataRow, v);
    return v.ToString();
  }
};

// What the tests with a dialog around the grid run under: a recording
// device, the United States settings and a work area of 1920 x 1040; the
// locale and the screen are restored afterwards.
struct UsDesktop {
  RecordingDevice device;
  LocaleSettings savedLocale = CurrentLocale();
  std::unique_ptr<SystemSourceOverride> screen;
  UsDesktop() {
    SetCurrentLocale(LocaleSettings::US());
    screen = std::make_unique<SystemSourceOverride>([] {
      auto source = std::make_unique<FixedSystemSource>();
      source->WorkArea = {0, 0, 1920, 1040};
      return source;
    }());
  }
  ~UsDesktop() {
    screen.reset();
    SetCurrentLocale(savedLocale);
  }
};

}  // namespace

TEST(GridKeys, EscapeEnterTabAndTheListKeysFromEveryStart) {
  UsDesktop desktop;
  struct Case {
    const char* Name;
    TtsGridMode Mode;
    Start From;
    Host In;
    int Col, Row;      // the data cell the keys start at
    const char* Keys;  // pressed one after the other
    Outcome Want;
    int WantCol, WantRow, WantRows;
    int CheckCol;  // whose text, in the row the keys end at
    const char* WantText;
    bool WantGridFocus;  // the grid or its editor keeps the focus
  };
  const Case cases[] = {
      // Escape
      {"insert row entered in a new grid, Esc leaves it", gmEditInsert, Start::New, Host::Window,
       kTextCol, 4, "Down Esc", Outcome::Open, kTextCol, 4, 4, kTextCol, "a4", true},
      {"the same in a dialog", gmEditInsert, Start::New, Host::Dialog, kTextCol, 4, "Down Esc",
       Outcome::Open, kTextCol, 4, 4, kTextCol, "a4", true},
      {"the same without AlwaysShowEditor", gmEditInsert, Start::NewNoAlwaysEditor, Host::Dialog,
       kTextCol, 4, "Down Esc", Outcome::Open, kTextCol, 4, 4, kTextCol, "a4", true},
      {"typed on the insert row: Esc undoes, a second Esc leaves it", gmEditInsert, Start::New,
       Host::Dialog, kTextCol, 4, "Down x Esc Esc", Outcome::Open, kTextCol, 4, 4, kTextCol, "a4",
       true},
      {"Esc with nothing to undo is the dialog's", gmEdit, Start::New, Host::Dialog, kTextCol, 1,
       "Esc", Outcome::Rejected, kTextCol, 1, 4, kTextCol, "a1", true},
      {"Esc undoes the typing, not the dialog's", gmEdit, Start::Typing, Host::Dialog, kTextCol, 1,
       "Esc", Outcome::Open, kTextCol, 1, 4, kTextCol, "a1", true},
      {"Esc undoes the typing in a window", gmEdit, Start::Typing, Host::Window, kTextCol, 1, "Esc",
       Outcome::Open, kTextCol, 1, 4, kTextCol, "a1", true},
      {"browse: Esc is the dialog's", gmBrowse, Start::New, Host::Dialog, kTextCol, 1, "Esc",
       Outcome::Rejected, kTextCol, 1, 4, kTextCol, "a1", true},
      {"list box: Esc does nothing", gmListBox, Start::New, Host::Window, kTextCol, 2, "Esc",
       Outcome::Open, kTextCol, 2, 4, kTextCol, "a2", true},
      // Enter
      {"new grid, Enter moves on", gmEdit, Start::New, Host::Window, kTextCol, 1, "Enter",
       Outcome::Open, kComboCol, 1, 4, kTextCol, "a1", true},
      {"new grid in a dialog, Enter is the default button's", gmEdit, Start::New, Host::Dialog,
       kTextCol, 1, "Enter", Outcome::Accepted, kTextCol, 1, 4, kTextCol, "a1", true},
      {"typing in a dialog, Enter finishes and moves on", gmEdit, Start::Typing, Host::Dialog,
       kTextCol, 1, "Enter", Outcome::Open, kComboCol, 1, 4, kTextCol, "x", true},
      {"browse: Enter does nothing", gmBrowse, Start::New, Host::Window, kTextCol, 1, "Enter",
       Outcome::Open, kTextCol, 1, 4, kTextCol, "a1", true},
      {"list box in a dialog: Enter is the default button's", gmListBox, Start::New, Host::Dialog,
       kTextCol, 1, "Enter", Outcome::Accepted, kTextCol, 1, 4, kTextCol, "a1", true},
      // Tab
      {"new grid in a dialog, Tab moves on", gmEdit, Start::New, Host::Dialog, kTextCol, 1, "Tab",
       Outcome::Open, kComboCol, 1, 4, kTextCol, "a1", true},
      {"typing in a dialog, Tab finishes and moves on", gmEdit, Start::Typing, Host::Dialog,
       kTextCol, 1, "Tab", Outcome::Open, kComboCol, 1, 4, kTextCol, "x", true},
      {"insert grid, Tab moves on", gmEditInsert, Start::New, Host::Dialog, kTextCol, 1, "Tab",
       Outcome::Open, kComboCol, 1, 4, kTextCol, "a1", true},
      {"list box in a dialog: Tab leaves the grid", gmListBox, Start::New, Host::Dialog, kTextCol,
       1, "Tab", Outcome::Open, kTextCol, 1, 4, kTextCol, "a1", false},
      // the combo list opened with the grid focused
      {"F4, Esc: the list closes, not the dialog", gmEdit, Start::New, Host::Dialog, kComboCol, 1,
       "F4 Esc", Outcome::Open, kComboCol, 1, 4, kComboCol, "Ammonia", true},
      {"F4, Down, Enter: the list's row is taken, the dialog stays", gmEdit, Start::New,
       Host::Dialog, kComboCol, 1, "F4 Down Enter", Outcome::Open, kComboCol, 1, 4, kComboCol,
       "Argon", true},
      {"F4, Down, Enter in a window", gmEdit, Start::New, Host::Window, kComboCol, 1,
       "F4 Down Enter", Outcome::Open, kComboCol, 1, 4, kComboCol, "Argon", true},
      {"Alt+Down, Esc", gmEdit, Start::New, Host::Dialog, kComboCol, 1, "Alt+Down Esc",
       Outcome::Open, kComboCol, 1, 4, kComboCol, "Ammonia", true},
      {"Alt+Down, Down, Enter", gmEdit, Start::New, Host::Dialog, kComboCol, 1,
       "Alt+Down Down Enter", Outcome::Open, kComboCol, 1, 4, kComboCol, "Argon", true},
      {"Alt+Down twice closes the list, then Esc is the dialog's", gmEdit, Start::New, Host::Dialog,
       kComboCol, 1, "Alt+Down Alt+Down Esc", Outcome::Rejected, kComboCol, 1, 4, kComboCol,
       "Ammonia", true},
      {"the combo button, Esc", gmEdit, Start::New, Host::Dialog, kComboCol, 1, "Button Esc",
       Outcome::Open, kComboCol, 1, 4, kComboCol, "Ammonia", true},
      {"the combo button, Down, Enter", gmEdit, Start::New, Host::Dialog, kComboCol, 1,
       "Button Down Enter", Outcome::Open, kComboCol, 1, 4, kComboCol, "Argon", true},
      {"insert grid: F4, Down, Enter", gmEditInsert, Start::New, Host::Dialog, kComboCol, 1,
       "F4 Down Enter", Outcome::Open, kComboCol, 1, 4, kComboCol, "Argon", true},
      {"after an edit, the grid focused: F4, Esc", gmEdit, Start::EditedGridFocused, Host::Dialog,
       kComboCol, 1, "F4 Esc", Outcome::Open, kComboCol, 1, 4, kTextCol, "x", true},
      {"after an edit, the grid focused: F4, Down, Enter", gmEdit, Start::EditedGridFocused,
       Host::Dialog, kComboCol, 1, "F4 Down Enter", Outcome::Open, kComboCol, 1, 4, kComboCol,
       "Argon", true},
      {"after an edit, the editor focused: F4, Esc", gmEdit, Start::EditedEditorFocused,
       Host::Dialog, kComboCol, 1, "F4 Esc", Outcome::Open, kComboCol, 1, 4, kTextCol, "x", true},
      {"after an edit, the editor focused: F4, Down, Enter", gmEdit, Start::EditedEditorFocused,
       Host::Dialog, kComboCol, 1, "F4 Down Enter", Outcome::Open, kComboCol, 1, 4, kComboCol,
       "Argon", true},
      {"browse: F4 opens nothing, Esc is the dialog's", gmBrowse, Start::New, Host::Dialog,
       kComboCol, 1, "F4 Esc", Outcome::Rejected, kComboCol, 1, 4, kComboCol, "Ammonia", true},
      {"list box: F4 opens nothing, Enter is the dialog's", gmListBox, Start::New, Host::Dialog,
       kComboCol, 1, "F4 Enter", Outcome::Accepted, kComboCol, 1, 4, kComboCol, "Ammonia", true},
      // the date-time drop-down opened with the grid focused
      {"date: F4, Esc", gmEdit, Start::New, Host::Dialog, kDateCol, 1, "F4 Esc", Outcome::Open,
       kDateCol, 1, 4, kDateCol, "1/2/2020", true},
      {"date: F4, Right, Enter takes the day", gmEdit, Start::New, Host::Dialog, kDateCol, 1,
       "F4 Right Enter", Outcome::Open, kDateCol, 1, 4, kDateCol, "1/3/2020", true},
      {"date: F4, Right, Enter in a window", gmEdit, Start::New, Host::Window, kDateCol, 1,
       "F4 Right Enter", Outcome::Open, kDateCol, 1, 4, kDateCol, "1/3/2020", true},
      {"date: Alt+Down, Esc", gmEdit, Start::New, Host::Dialog, kDateCol, 1, "Alt+Down Esc",
       Outcome::Open, kDateCol, 1, 4, kDateCol, "1/2/2020", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TtsDateTimePickerDef calendar;
    Bench k(c.In, c.Mode, calendar);
    TtsGrid& g = *k.grid;
    if (c.From == Start::NewNoAlwaysEditor || c.From == Start::EditedGridFocused)
      g.AlwaysShowEditor = false;
    const bool edited = c.From == Start::EditedEditorFocused || c.From == Start::EditedGridFocused;
    g.SetCurrentDataCell(edited ? c.Col - 1 : c.Col, c.Row);
    g.setFocus();
    g.Update();
    ASSERT_TRUE(k.GridHasFocus());
    ASSERT_FALSE(g.CurrentCell->EditMode) << "a new grid starts with edit mode off";
    if (c.From == Start::Typing || edited) k.Press({Qt::Key_X});
    if (edited) k.Press({Qt::Key_Tab});
    if (c.From == Start::Typing || c.From == Start::EditedEditorFocused) {
      ASSERT_EQ(QApplication::focusWidget(), g.ActiveControl()->Control.get());
    } else {
      ASSERT_EQ(QApplication::focusWidget(), &g);
    }
    ASSERT_EQ(g.CurDataCol, c.Col);
    for (const Step& s : StepsOf(c.Keys)) k.Press(s);
    EXPECT_EQ(k.Result(), c.Want);
    EXPECT_FALSE(g.IsDroppedDown());
    EXPECT_EQ(g.CurDataCol, c.WantCol);
    EXPECT_EQ(g.CurDataRow, c.WantRow);
    EXPECT_EQ(g.Rows(), c.WantRows);
    if (c.Mode == gmEditInsert) {
      EXPECT_EQ(g.InsertRowCount, 1);
    }
    EXPECT_EQ(k.Text(c.CheckCol, c.WantRow), c.WantText);
    if (c.Want == Outcome::Open) {
      EXPECT_EQ(k.GridHasFocus(), c.WantGridFocus);
    }
    EXPECT_MODEL_OK(g);
  }
}

// Escape on the insert row is the grid's only while it has something to
// leave: the insert row just entered goes back to the row above it. On the
// insert row not entered yet (where an insert grid without data rows
// starts), on one left by Escape already, or with its row selected, a dialog
// around the grid gets the key.
TEST(GridKeys, EscapeOnTheInsertRowWithNothingToLeave) {
  RecordingDevice device;
  struct Case {
    const char* Name;
    int Rows;          // data rows; the keys start at the last one
    const char* Keys;  // pressed one after the other
    Outcome Want;
  };
  const Case cases[] = {
      {"no data rows: the current cell is on the insert row", 0, "Esc", Outcome::Rejected},
      {"the insert row entered: Esc leaves it", 4, "Down Esc", Outcome::Open},
      {"the insert row entered and left by Esc, the next is the dialog's", 4, "Down Esc Esc",
       Outcome::Rejected},
      {"the insert row entered and its row selected", 4, "Down Bar Esc", Outcome::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TtsDateTimePickerDef calendar;
    Bench k(Host::Dialog, gmEditInsert, calendar);
    TtsGrid& g = *k.grid;
    g.SetRows(c.Rows);
    g.SetCurrentDataCell(kTextCol, std::max(1, c.Rows));
    g.setFocus();
    g.Update();
    ASSERT_TRUE(k.GridHasFocus());
    for (const Step& s : StepsOf(c.Keys)) k.Press(s);
    EXPECT_EQ(k.Result(), c.Want);
    if (c.Want == Outcome::Open) {
      EXPECT_EQ(g.Rows(), c.Rows);
      EXPECT_EQ(g.InsertRowCount, 1);
    }
    EXPECT_MODEL_OK(g);
  }
}

// The first row of an insert grid without data rows is started as any new
// row is: typing into the insert row's cell, F2 or a click on it enters the
// insert row (it becomes data row 1). Escape then drops the untouched row,
// turning it back into the insert row, and keeps the key from the dialog
// (after typing, the first Escape undoes it in the editor); Enter and Down
// keep the row.
TEST(GridKeys, FirstRowOfAnEmptyInsertGrid) {
  RecordingDevice device;
  struct Case {
    const char* Start;  // the step that starts the row
    const char* Then;   // the keys pressed after it
    int WantRows, WantInsertRows;
    const char* WantText;  // of the text cell of data row 1 when it is kept
  };
  const Case cases[] = {
      {"x", "Esc Esc", 0, 1, nullptr}, {"x", "Enter", 1, 1, "x"},    {"x", "Down", 2, 0, "x"},
      {"F2", "Esc", 0, 1, nullptr},    {"F2", "Enter", 1, 0, ""},    {"F2", "Down", 1, 0, ""},
      {"Click", "Esc", 0, 1, nullptr}, {"Click", "Enter", 1, 0, ""}, {"Click", "Down", 1, 0, ""},
  };
  for (const bool alwaysShowEditor : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Start) + " " + c.Then +
                   (alwaysShowEditor ? ", AlwaysShowEditor" : ", no AlwaysShowEditor"));
      TtsDateTimePickerDef calendar;
      Bench k(Host::Dialog, gmEditInsert, calendar);
      TtsGrid& g = *k.grid;
      g.AlwaysShowEditor = alwaysShowEditor;
      g.SetRows(0);
      g.SetCurrentDataCell(kTextCol, 1);
      g.setFocus();
      g.Update();
      ASSERT_TRUE(k.GridHasFocus());
      ASSERT_EQ(g.CurRow, 1);
      ASSERT_EQ(g.InsertRowCount, 1);
      for (const Step& s : StepsOf(c.Start)) k.Press(s);
      EXPECT_TRUE(g.CurrentCell->EditMode);
      EXPECT_EQ(g.Rows(), 1) << "the insert row became data row 1";
      if (std::string(c.Start) == "x") {
        EXPECT_EQ(g.InsertRowCount, 1) << "typing adds the next insert row";
        EXPECT_EQ(k.Text(kTextCol, 1), "x");
      }
      for (const Step& s : StepsOf(c.Then)) k.Press(s);
      EXPECT_EQ(k.Result(), Outcome::Open);
      EXPECT_EQ(g.Rows(), c.WantRows);
      EXPECT_EQ(g.InsertRowCount, c.WantInsertRows);
      if (c.WantText) {
        EXPECT_EQ(k.Text(kTextCol, 1), c.WantText);
      } else {
        EXPECT_EQ(g.CurRow, 1);
        EXPECT_TRUE(g.IsInsertRowShown(g.CurRow)) << "the current cell is on the insert row again";
      }
      EXPECT_MODEL_OK(g);
    }
  }
}

// Every way a user edits the insert row where an insert grid without data
// rows starts enters it as data row 1 and keeps what was given: typing, F2,
// a click, a paste by Ctrl+V or Shift+Ins (the grid focused, or the editor
// after F2), a choice from the combo list opened by F4, Alt+Down or the
// cell's button, and a day picked in the date column's drop-down. The
// dialog around the grid stays open.
TEST(GridKeys, EveryEditOfAnEmptyInsertGridEntersItsRow) {
  UsDesktop desktop;
  QGuiApplication::clipboard()->setText("Neon");
  // the picker opens at today on an empty cell; Right picks the next day
  const std::string tomorrow = QDate::currentDate().addDays(1).toString("M/d/yyyy").toStdString();
  struct Case {
    const char* Keys;
    int Col;  // the data column the keys start at
    std::string WantText;
  };
  const Case cases[] = {
      {"x", kTextCol, "x"},
      {"F2", kTextCol, ""},
      {"Click", kTextCol, ""},
      {"Ctrl+V", kTextCol, "Neon"},
      {"Shift+Ins", kTextCol, "Neon"},
      {"F2 Ctrl+V", kTextCol, "Neon"},
      {"F2 Shift+Ins", kTextCol, "Neon"},
      {"F4 Down Enter", kComboCol, "Argon"},
      {"Alt+Down Down Enter", kComboCol, "Argon"},
      {"Button Down Enter", kComboCol, "Argon"},
      {"F4 Right Enter", kDateCol, tomorrow},
      {"Alt+Down Right Enter", kDateCol, tomorrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    TtsDateTimePickerDef calendar;
    Bench k(Host::Dialog, gmEditInsert, calendar);
    TtsGrid& g = *k.grid;
    g.SetRows(0);
    g.SetCurrentDataCell(c.Col, 1);
    g.setFocus();
    g.Update();
    ASSERT_TRUE(k.GridHasFocus());
    ASSERT_EQ(g.InsertRowCount, 1);
    for (const Step& s : StepsOf(c.Keys)) k.Press(s);
    EXPECT_EQ(k.Result(), Outcome::Open);
    EXPECT_FALSE(g.IsDroppedDown());
    EXPECT_EQ(g.Rows(), 1) << "the insert row became data row 1";
    EXPECT_EQ(g.CurDataRow, 1);
    EXPECT_EQ(k.Text(c.Col, 1), c.WantText);
    EXPECT_MODEL_OK(g);
  }
}

// Several selected rows stay selected on a key that moves no row, in every
// grid mode: the row selection follows the current row only where there is
// none yet (a list grid's first key selects the current row) and on a
// row move (Down takes it along to the new current row).
TEST(GridKeys, KeysThatMoveNoRowKeepSeveralSelectedRows) {
  RecordingDevice device;
  QGuiApplication::clipboard()->setText("Neon");
  const char* keepers[] = {"F2",          "F4",        "Enter",      "Del",        "x",
                           "Ctrl+C",      "Ctrl+V",    "Shift+Up",   "Shift+Down", "Shift+Left",
                           "Shift+Right", "Ctrl+Left", "Ctrl+Right", "Left",       "Right"};
  struct Case {
    std::string Keys;
    TtsGridMode Mode;
    bool Selected;              // rows 1..3 selected before the keys
    std::vector<int> WantRows;  // the rows selected after them
  };
  std::vector<Case> cases;
  for (TtsGridMode mode : {gmListBox, gmEdit, gmEditInsert, gmBrowse}) {
    for (const char* key : keepers) cases.push_back({key, mode, true, {1, 2, 3}});
    cases.push_back({"Down", mode, true, {3}});
    cases.push_back(
        {"F2", mode, false, mode == gmListBox ? std::vector<int>{2} : std::vector<int>{}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys + " in mode " + std::to_string(int(c.Mode)) +
                 (c.Selected ? ", rows 1..3 selected" : ", none selected"));
    TtsDateTimePickerDef calendar;
    Bench k(Host::Window, c.Mode, calendar);
    TtsGrid& g = *k.grid;
    g.SetRowSelectMode(rsMulti);
    g.SetCurrentDataCell(kComboCol, 2);
    if (c.Selected) g.SelectRows(1, 3, true);
    g.setFocus();
    g.Update();
    ASSERT_TRUE(k.GridHasFocus());
    ASSERT_EQ(g.CurRow, 2);
    ASSERT_EQ(g.RowSelection.Count, c.Selected ? 3 : 0);
    for (const Step& s : StepsOf(c.Keys)) k.Press(s);
    std::vector<int> rows;
    for (int r = 1; r <= g.Rows(); ++r)
      if (g.IsRowSelected(r)) rows.push_back(r);
    EXPECT_EQ(rows, c.WantRows);
    EXPECT_EQ(g.SelectionKind, c.WantRows.empty() ? gsNone : gsRowsSelected);
    for (int r = 1; r <= kRows; ++r) EXPECT_EQ(k.Text(kTextCol, r), "a" + std::to_string(r));
    EXPECT_MODEL_OK(g);
  }
}

namespace {
// Ends the test run when a step does not come back within the limit: a
// hang fails the run instead of stalling it.
class Watchdog {
 public:
  Watchdog(std::chrono::seconds limit, std::string what)
      : thread_([this, limit, what = std::move(what)] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
            std::fprintf(stderr, "no answer within %llds: %s\n",
                         static_cast<long long>(limit.count()), what.c_str());
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

void ClickEditorRightOfText(TtsGrid& g) {
  QWidget* editor = g.ActiveControl() ? g.ActiveControl()->Control.get() : nullptr;
  if (!editor || !editor->isVisible()) return;
  const QPoint at(editor->width() - 2, editor->height() / 2);
  SendMouse(*editor, QEvent::MouseButtonPress, at);
  SendMouse(*editor, QEvent::MouseButtonRelease, at);
}
}  // namespace

// Hostile clipboard texts: a NUL ends the text (what follows it is no part
// of it), a lone CR is kept, a megabyte, bytes that are no UTF-8 (read as
// replacement characters), a character beyond the basic plane. Each is
// pasted over part of the editor's text, into the cell with the grid
// focused, and given as the cell's value by the program (the editor then
// holds the NUL itself); the caret then goes over the text and a click falls
// right of it. Nothing hangs (the watchdog ends a run that does), and the
// cell paints (that only the part of a long text that shows is laid out is
// the canvas's own test).
TEST(GridKeys, HostileClipboardTextsAreTakenAndPaintedWithoutAHang) {
  using namespace std::chrono_literals;
  const std::string megabyte(1 << 20, 'x');
  struct Text {
    const char* Name;
    std::string Bytes;
  };
  const Text texts[] = {
      {"a NUL inside", std::string("a\0b", 3)},
      {"a NUL first", std::string(1, '\0') + std::string(200, 'x')},
      {"a lone CR", "a\rb"},
      {"a megabyte", megabyte},
      {"no UTF-8", "\xC3(\xFF\xFE"},
      {"beyond the basic plane", "\xF0\x9F\x98\x80 H\xE2\x82\x82O"},
  };
  enum class Where { EditorPart, Cell, Value, CellRange };
  const std::pair<Where, const char*> wheres[] = {
      {Where::EditorPart, "over part of the editor's text"},
      {Where::Cell, "into the cell, the grid focused"},
      {Where::Value, "as the cell's value"},
      {Where::CellRange, "with a range of cells selected"}};
  for (const Text& t : texts) {
    for (const auto& [where, whereName] : wheres) {
      const std::string name = std::string(t.Name) + ", " + whereName;
      SCOPED_TRACE(name);
      Watchdog watchdog(120s, name);
      const QString clip = QString::fromUtf8(t.Bytes.data(), qsizetype(t.Bytes.size()));
      QGuiApplication::clipboard()->setText(clip);
      const qsizetype nul = clip.indexOf(QChar(u'\0'));
      const std::string pasted = (nul < 0 ? clip : clip.left(nul)).toStdString();
      TtsDateTimePickerDef calendar;
      Bench k(Host::Window, gmEdit, calendar);
      TtsGrid& g = *k.grid;
      // row 2: the current cell of the new grid (row 1) has its value loaded
      if (where == Where::Value) g.SetCellValue(kTextCol, 2, Variant::FromString(t.Bytes));
      g.SetCurrentDataCell(kTextCol, 2);
      g.setFocus();
      g.Update();
      std::string want;
      switch (where) {
        case Where::EditorPart:  // "a2", its "2" replaced
          for (const Step& s : StepsOf("F2 Shift+Left Ctrl+V")) k.Press(s);
          want = "a" + pasted;
          break;
        case Where::Cell:
          k.Press({Qt::Key_V, Qt::ControlModifier});
          want = pasted;
          break;
        case Where::Value:
          k.Press({Qt::Key_F2});
          want = t.Bytes;
          break;
        case Where::CellRange: {  // dragged over cells (1,2)..(2,3): nothing is pasted
          // a press at a cell's left edge starts a range; the drag reads the pointer
          const Rect from = g.GetCellRect(1, 2), to = g.GetCellRect(2, 3);
          QPoint pointer(from.Left + 1, from.Top + 5);
          WinControl::SetCursorPosProvider([&g, &pointer] {
            const QPoint s = g.mapToGlobal(pointer);
            return Point{s.x(), s.y()};
          });
          ScopeExit noPointer([] { WinControl::SetCursorPosProvider({}); });
          SendMouse(g, QEvent::MouseButtonPress, pointer);
          pointer = QPoint(to.Left + 5, to.Top + 5);
          SendMouse(g, QEvent::MouseMove, pointer);
          SendMouse(g, QEvent::MouseButtonRelease, pointer);
          ASSERT_EQ(g.SelectionKind, gsCellsSelected);
          k.Press({Qt::Key_V, Qt::ControlModifier});
          want = "a2";
          break;
        }
      }
      if (where != Where::CellRange) {
        ASSERT_EQ(g.EditControl->Edit().Text, want) << "the editor holds the text";
      }
      for (const Step& s : StepsOf("Home Right Right Ctrl+Right Left")) k.Press(s);
      ClickEditorRightOfText(g);
      k.Press({Qt::Key_End});
      ClickEditorRightOfText(g);
      int paints = g.PaintCount();
      g.InvalidateCell(g.CurCol, g.CurRow);
      g.Update();
      if (QWidget* editor = g.ActiveControl()->Control.get()) editor->repaint();
      EXPECT_GT(g.PaintCount(), paints) << "the cell painted";
      k.Press({Qt::Key_Return});  // the edit ends, the value is stored
      EXPECT_EQ(k.Text(kTextCol, 2), want);
      paints = g.PaintCount();
      g.InvalidateCell(1, 2);
      g.Update();
      EXPECT_GT(g.PaintCount(), paints) << "the stored cell painted";
      EXPECT_MODEL_OK(g);
    }
  }
}

// A choice made in a combo list or a date picker is the value of the cell
// the drop-down was opened for. When the grid changes under the open
// drop-down (the program makes the column read-only, which moves the
// current cell on where read-only cells are skipped, or moves the current
// cell itself, or a start-edit handler refuses), no other cell takes the
// choice, and a read-only cell keeps its value.
TEST(GridKeys, AChoiceAfterTheCurrentCellMovedOnReachesNoOtherCell) {
  UsDesktop desktop;
  enum class Change { None, ReadOnlySkipped, ReadOnlyKept, CurrentCellMoved, StartRefused };
  struct Case {
    const char* Name;
    int Col;  // the data column whose drop-down opens (row 2)
    const char* Open;
    const char* Choose;
    Change What;
    std::string WantText;  // of the opened cell afterwards
  };
  const Case cases[] = {
      {"combo, nothing changed", kComboCol, "F4", "Down Enter", Change::None, "Argon"},
      {"combo, read-only, current cell moved on", kComboCol, "F4", "Down Enter",
       Change::ReadOnlySkipped, "Ammonia"},
      {"combo, read-only, current cell kept", kComboCol, "F4", "Down Enter", Change::ReadOnlyKept,
       "Ammonia"},
      {"combo, current cell moved by the program", kComboCol, "F4", "Down Enter",
       Change::CurrentCellMoved, "Ammonia"},
      {"combo, start-edit refused", kComboCol, "F4", "Down Enter", Change::StartRefused, "Ammonia"},
      {"date, nothing changed", kDateCol, "F4", "Right Enter", Change::None, "1/3/2020"},
      {"date, read-only, current cell moved on", kDateCol, "F4", "Right Enter",
       Change::ReadOnlySkipped, "1/2/2020"},
      {"date, read-only, current cell kept", kDateCol, "F4", "Right Enter", Change::ReadOnlyKept,
       "1/2/2020"},
      {"date, current cell moved by the program", kDateCol, "F4", "Right Enter",
       Change::CurrentCellMoved, "1/2/2020"},
      {"date, start-edit refused", kDateCol, "F4", "Right Enter", Change::StartRefused, "1/2/2020"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TtsDateTimePickerDef calendar;
    Bench k(Host::Window, gmEdit, calendar);
    TtsGrid& g = *k.grid;
    g.SkipReadOnly = c.What != Change::ReadOnlyKept;
    g.SetCurrentDataCell(c.Col, 2);
    g.setFocus();
    g.Update();
    std::vector<std::string> before;
    for (int col = 1; col <= 3; ++col)
      for (int r = 1; r <= kRows; ++r) before.push_back(k.Text(col, r));
    for (const Step& s : StepsOf(c.Open)) k.Press(s);
    ASSERT_TRUE(g.IsDroppedDown());
    switch (c.What) {
      case Change::None:
        break;
      case Change::ReadOnlySkipped:
      case Change::ReadOnlyKept:
        g.Col(c.Col)->SetReadOnly(true);
        break;
      case Change::CurrentCellMoved:
        g.SetCurrentDataCell(c.Col, 3);
        break;
      case Change::StartRefused:
        g.OnStartCellEdit = [](int, int, bool& cancel) { cancel = true; };
        break;
    }
    for (const Step& s : StepsOf(c.Choose)) k.Press(s);
    EXPECT_FALSE(g.IsDroppedDown());
    EXPECT_EQ(k.Text(c.Col, 2), c.WantText) << "the grid's answer before the cell is left";
    g.OnStartCellEdit = nullptr;
    g.Col(c.Col)->SetReadOnly(false);
    g.SetCurrentDataCell(kTextCol, 4);  // every edit finished
    EXPECT_EQ(k.Text(c.Col, 2), c.WantText);
    size_t i = 0;
    for (int col = 1; col <= 3; ++col)
      for (int r = 1; r <= kRows; ++r, ++i)
        if (col != c.Col || r != 2) {
          EXPECT_EQ(k.Text(col, r), before[i]) << "cell " << col << "," << r;
        }
    EXPECT_MODEL_OK(g);
  }
}

// Text an input method commits reaches the cell as typed text, whether the
// grid has the focus (the commit starts the edit, the cell's text replaced
// as by a typed character) or the cell's editor has it; a chord with Ctrl or
// Alt types nothing into the cell either way, AltGr types.
TEST(GridKeys, InputMethodTextAndChordsInACell) {
  const QString nihon = QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC");
  enum class Input {
    Commit,
    PreeditThenCommit,
    CommitReplacing,
    CommitDeleting,
    CtrlDigit,
    AltLetter,
    AltGr
  };
  struct Case {
    const char* name;
    const char* steps;  // before the input: "" leaves the grid focused
    Input input;
    QString want;
  } cases[] = {
      {"commit, grid focused", "", Input::Commit, nihon},
      {"pre-edit then commit, grid focused", "", Input::PreeditThenCommit, nihon},
      {"commit into the editor", "F2", Input::Commit, "a2" + nihon},
      {"commit over the editor's selection", "F2 Shift+Left", Input::Commit, "a" + nihon},
      {"commit replacing the character before the caret", "F2", Input::CommitReplacing, "aX"},
      {"commit deleting the character before the caret", "F2", Input::CommitDeleting, "a"},
      {"commit deleting, grid focused (no text to count from)", "", Input::CommitDeleting, "a2"},
      {"Ctrl+1, grid focused", "", Input::CtrlDigit, "a2"},
      {"Ctrl+1 in the editor", "F2", Input::CtrlDigit, "a2"},
      {"Alt+x, grid focused", "", Input::AltLetter, "a2"},
      {"Alt+x in the editor", "F2", Input::AltLetter, "a2"},
      {"AltGr in the editor", "F2", Input::AltGr, "a2\u20AC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TtsDateTimePickerDef calendar;
    Bench k(Host::Window, gmEdit, calendar);
    TtsGrid& g = *k.grid;
    g.SetCurrentDataCell(kTextCol, 2);
    g.setFocus();
    g.Update();
    for (const Step& s : StepsOf(c.steps)) k.Press(s);
    QWidget* target = k.Focused();
    EXPECT_TRUE(target->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(target->inputMethodQuery(Qt::ImEnabled).toBool());
    auto key = [&](int code, Qt::KeyboardModifiers mods, const QString& text) {
      QKeyEvent down(QEvent::KeyPress, code, mods, text);
      QApplication::sendEvent(target, &down);
    };
    switch (c.input) {
      case Input::PreeditThenCommit: {
        QInputMethodEvent preedit(QString::fromUtf8("\xE3\x81\xAB"), {});
        QApplication::sendEvent(target, &preedit);
        QCoreApplication::sendPostedEvents();
        [[fallthrough]];
      }
      case Input::Commit: {
        QInputMethodEvent commit;
        commit.setCommitString(nihon);
        QApplication::sendEvent(k.Focused(), &commit);
        break;
      }
      case Input::CommitReplacing:
      case Input::CommitDeleting: {
        QInputMethodEvent commit;
        commit.setCommitString(c.input == Input::CommitReplacing ? "X" : "", -1, 1);
        QApplication::sendEvent(k.Focused(), &commit);
        break;
      }
      case Input::CtrlDigit:
        key(Qt::Key_1, Qt::ControlModifier, "1");
        break;
      case Input::AltLetter:
        key(Qt::Key_X, Qt::AltModifier, "x");
        break;
      case Input::AltGr:
        key(Qt::Key_E, Qt::GroupSwitchModifier, "\u20AC");
        break;
    }
    QCoreApplication::sendPostedEvents();
    g.Update();
    k.Press({Qt::Key_Return});  // the edit ends, the value is stored
    EXPECT_EQ(QString::fromStdString(k.Text(kTextCol, 2)), c.want);
    EXPECT_MODEL_OK(g);
  }
}

// A chord with Meta (the Super key) held belongs to the desktop: it types
// its letter into no column, and neither deletes nor cuts, whether the grid
// or the cell's editor has the focus.
TEST(GridKeys, MetaChordsTypeAndDeleteNothing) {
  const struct {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Mods;
    const char* Text;
  } chords[] = {
      {"Meta+a", Qt::Key_A, Qt::MetaModifier, "a"},
      {"Meta+Shift+a", Qt::Key_A, Qt::MetaModifier | Qt::ShiftModifier, "A"},
      {"Ctrl+Meta+a", Qt::Key_A, Qt::ControlModifier | Qt::MetaModifier, "a"},
      {"Meta+Del", Qt::Key_Delete, Qt::MetaModifier, ""},
      {"Meta+Backspace", Qt::Key_Backspace, Qt::MetaModifier, "\b"},
      {"Ctrl+Meta+x", Qt::Key_X, Qt::ControlModifier | Qt::MetaModifier, "\x18"},
  };
  const struct {
    const char* Name;
    int Col;
    int MaxLength;
  } columns[] = {
      {"text", kTextCol, 0},
      {"combo", kComboCol, 0},
      {"date", kDateCol, 0},
      {"text of at most 3 characters", kTextCol, 3},
  };
  for (const auto& chord : chords)
    for (const auto& column : columns)
      for (TtsGridMode mode : {gmEdit, gmEditInsert})
        for (const char* steps : {"", "F2", "F2 Shift+Left"}) {
          SCOPED_TRACE(std::string(chord.Name) + ", " + column.Name +
                       (mode == gmEdit ? ", gmEdit" : ", gmEditInsert") + ", steps \"" + steps +
                       "\"");
          TtsDateTimePickerDef calendar;
          Bench k(Host::Window, mode, calendar);
          TtsGrid& g = *k.grid;
          if (column.MaxLength) g.Col(column.Col)->SetMaxLength(column.MaxLength);
          g.SetCurrentDataCell(column.Col, 2);
          g.setFocus();
          g.Update();
          const std::string before = k.Text(column.Col, 2);
          for (const Step& s : StepsOf(steps)) k.Press(s);
          QKeyEvent down(QEvent::KeyPress, chord.Key, chord.Mods, QString::fromLatin1(chord.Text));
          QApplication::sendEvent(k.Focused(), &down);
          QKeyEvent up(QEvent::KeyRelease, chord.Key, chord.Mods, QString::fromLatin1(chord.Text));
          QApplication::sendEvent(k.Focused(), &up);
          QCoreApplication::sendPostedEvents();
          g.Update();
          k.Press({Qt::Key_Return});  // any edit ends, its value stored
          EXPECT_EQ(k.Text(column.Col, 2), before);
        }
}
