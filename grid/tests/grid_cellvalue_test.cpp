// Cell values, change notifications, spin steps, the cell's clipboard and
// the editing keys, driven through the grid's window: key events sent to
// it, typed characters reaching the editor window through the event loop.
// The model checker runs after each step.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>
#include "TSEditAdapters.h"
#include "TSMask.h"
#include "grid_model_check.h"
#include "grid_view_oracle.h"

using namespace brimo;
using namespace brimo::test;

namespace {
// 4 columns of 40 pixels, 10 rows of 16; column 3 is read-only.
constexpr int kCols = 4, kRows = 10;
constexpr int kLeaveAsIs = 1;  // edit select mode: the editor text as it is

void SetUpEditGrid(TtsGrid& g) {
  SetUpGrid(g, kCols, kRows, 40, 16, 200, 15 + 6 * 16 + 2);
  g.UpdateScrollBars();
  g.Col(3)->SetReadOnly(true);
}

void Key(TtsGrid& g, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, qtKey, mods, text);
  QCoreApplication::sendEvent(&g, &down);
  QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
  QCoreApplication::sendEvent(&g, &up);
  QCoreApplication::processEvents();
}

// Characters typed while the grid has the keyboard: the first starts the
// edit, the editor window then receives the keys itself.
void Type(TtsGrid& g, const std::string& text) {
  for (char c : text) {
    QWidget* target = g.EditControl->Control->isVisible() && g.CurrentCell->EditMode
                          ? static_cast<QWidget*>(g.EditControl->Control.get())
                          : static_cast<QWidget*>(&g);
    QString s(QChar::fromLatin1(c));
    QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, s);
    QCoreApplication::sendEvent(target, &down);
    QCoreApplication::processEvents();
  }
}

void KeyToEditor(TtsGrid& g, int qtKey, Qt::KeyboardModifiers mods) {
  QKeyEvent down(QEvent::KeyPress, qtKey, mods);
  QCoreApplication::sendEvent(g.EditControl->Control.get(), &down);
  QCoreApplication::processEvents();
}

std::string Stored(TtsGrid& g, int c, int r) {
  Variant v;
  g.ReadStoredCell(c, r, v, ctText);
  return v.IsEmpty() || v.IsNull() ? std::string() : v.ToString();
}

std::string Step(const char* what, int from, int to) {
  return std::string(what) + " " + std::to_string(from) + ">" + std::to_string(to);
}

std::string EditorText(TtsGrid& g) { return g.EditControl->Edit().Text; }
}  // namespace

// The current cell's edit buffer wins over the stored value; OnCellLoaded
// answers either through its value or by setting the cell; a fetch from
// inside OnCellLoaded is refused with the grid's message.
TEST(GridCellValue, FetchPrefersTheEditBufferAndAsksOnCellLoaded) {
  RecordingDevice device;
  TtsGrid g;
  SetUpEditGrid(g);
  g.SetCellValue(1, 1, Variant::FromString("stored"));
  g.SetCellValue(2, 1, Variant::FromString("other"));
  EXPECT_EQ(g.CellValue(1, 1).ToString(), "stored");
  g.CurrentCell->Start(Variant::FromString("typed"), false);
  EXPECT_EQ(g.CellValue(1, 1).ToString(), "typed");
  EXPECT_EQ(g.CellValue(2, 1).ToString(), "other");
  EXPECT_TRUE(g.CellValue(kCols + 1, 1).IsEmpty());
  EXPECT_TRUE(g.CellValue(1, kRows + 1).IsEmpty());

  g.OnCellLoaded = [&g](int c, int, Variant& value) {
    if (c == 2) value = Variant::FromString("from handler");
    if (c == 4) g.SetCellValue(4, 2, Variant::FromString("set by handler"));
  };
  EXPECT_EQ(g.CellValue(2, 2).ToString(), "from handler");
  EXPECT_EQ(g.CellValue(4, 2).ToString(), "set by handler");
  EXPECT_FALSE(g.CellLoad.Pending);

  g.OnCellLoaded = [&g](int c, int r, Variant&) {
    if (c == 2) g.CellValue(1, r);
  };
  try {
    g.CellValue(2, 3);
    ADD_FAILURE() << "a nested fetch must be refused";
  } catch (const std::exception& e) {
    EXPECT_NE(
        std::string(e.what()).find("Cannot get Cell property value while in OnCellLoaded event"),
        std::string::npos);
  }
  EXPECT_FALSE(g.CellLoad.Pending);
  EXPECT_FALSE(g.InCellLoaded);
  EXPECT_MODEL_OK(g);
}

// Each control type gets its empty value; check-box values keep integers,
// strings and Null and turn the rest into the grayed state.
TEST(GridCellValue, StoredValuesByControlType) {
  RecordingDevice device;
  TtsGrid g;
  SetUpEditGrid(g);
  EXPECT_EQ(TtsBaseGrid::CheckBoxValueOf(Variant::FromInteger(1)).ToInt32(), 1);
  EXPECT_EQ(TtsBaseGrid::CheckBoxValueOf(Variant::FromString("Checked")).ToString(), "Checked");
  EXPECT_TRUE(TtsBaseGrid::CheckBoxValueOf(Variant::Null()).IsNull());
  EXPECT_EQ(TtsBaseGrid::CheckBoxValueOf(Variant::FromDouble(0.5)).ToInt32(), 2);
  EXPECT_EQ(g.StoreCellValue(ctText, Variant(), false, false).ToString(), "");
  EXPECT_EQ(g.StoreCellValue(ctCheck, Variant(), false, false).ToInt32(), 2);
  EXPECT_EQ(g.StoreCellValue(ctPicture, Variant(), false, false).ToInt32(), 0);
  EXPECT_EQ(g.StoreCellValue(ctText, Variant::FromString("abc"), false, false).ToString(), "abc");
  EXPECT_EQ(g.CurrentCell->EditValue.ToString(), "abc");
  EXPECT_MODEL_OK(g);
}

// A move reports column, row and cell in this order, and only what changed;
// the mouse status is reported once per change.
TEST(GridCellValue, ChangeNotificationsInOrder) {
  RecordingDevice device;
  TtsGrid g;
  SetUpEditGrid(g);
  std::vector<std::string> events;
  g.OnColChanged = [&](int a, int b) { events.push_back(Step("col", a, b)); };
  g.OnRowChanged = [&](int a, int b) { events.push_back(Step("row", a, b)); };
  g.OnCellChanged = [&](int, int, int, int) { events.push_back("cell"); };
  g.OnMouseStatusChanged = [&](TtsMouseStatus a, TtsMouseStatus b) {
    events.push_back(Step("mouse", a, b));
  };
  Key(g, Qt::Key_Down);
  g.SetCurrentDisplayCell(2, 3);
  g.NotifyCellChanged();
  g.NotifyCellChanged();
  g.SetMouseStatus(msColSelect);
  g.SetMouseStatus(msColSelect);
  g.SetMouseStatus(msNone);
  EXPECT_EQ(events, (std::vector<std::string>{"row 1>2", "cell", "col 1>2", "row 2>3", "cell",
                                              "mouse 0>2", "mouse 2>0"}));
  EXPECT_MODEL_OK(g);
}

// Spin steps through SpinCellValue: the number at the caret, an empty cell
// from "0", the mask keeping its width, a refusing handler, and cells
// without automatic increments.
TEST(GridCellValue, SpinSteps) {
  enum Setup { Plain, NoAutoIncrement, Refusing, Masked, Changing };
  struct Case {
    const char* Name;
    Setup Kind;
    const char* Start;
    int Caret;
    bool Up;
    double Increment;
    const char* Want;
  } cases[] = {
      {"an empty cell steps from 0", Plain, "", 0, true, 1, "1"},
      {"down from an empty cell", Plain, "", 0, false, 1, "-1"},
      {"the number at the caret", Plain, "a 12 b 7", 3, true, 1, "a 13 b 7"},
      {"the second number", Plain, "a 12 b 7", 7, true, 5, "a 12 b 12"},
      {"decimals kept", Plain, "1.50", 1, true, 0.25, "1.75"},
      {"without automatic increments nothing", NoAutoIncrement, "4", 0, true, 1, "4"},
      {"a refusing handler keeps the value", Refusing, "4", 0, true, 1, "4"},
      {"a handler may change the step", Changing, "4", 0, true, 1, "40"},
      {"within the mask", Masked, "41", 0, true, 1, "42"},
      {"a step the mask rejects does nothing", Masked, "99", 0, true, 1, "99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingDevice device;
    TtsSimpleMaskDefs masks(nullptr);
    masks.AddMask("two", "##");
    TtsGrid g;
    SetUpEditGrid(g);
    g.SetCurrentDisplayCell(1, 1);
    g.SetCellValue(1, 1, Variant::FromString(c.Start));
    g.Col(1)->SetButtonType(btVertSpin);
    g.Col(1)->SetSpinIncrement(c.Increment);
    if (c.Kind == NoAutoIncrement) g.Col(1)->SetSpinOptions(spoAll & ~(1 << spoAutoIncrement));
    if (c.Kind == Refusing)
      g.OnSpinIncrement = [](int, int, TtsSpinHalf, Variant&, int&, int&, bool& accept) {
        accept = false;
      };
    if (c.Kind == Changing)
      g.OnSpinIncrement = [](int, int, TtsSpinHalf, Variant& v, int&, int&, bool&) {
        v = Variant::FromString("40");
      };
    if (c.Kind == Masked) {
      g.SetMaskDefs(&masks);
      g.Col(1)->SetMaskName("two");
    }
    g.EnterEditMode(kLeaveAsIs, false);
    g.CurrentCell->SetSelStart(c.Caret);
    g.SpinCellValue(1, 1, c.Up);
    EXPECT_EQ(g.CurrentCell->GetValue().ToString(), c.Want);
    EXPECT_MODEL_OK(g);
  }
}

// Escape during a mouse operation ends it; every other key is left alone.
TEST(GridCellValue, EscapeEndsAMouseOperation) {
  RecordingDevice device;
  TtsGrid g;
  SetUpEditGrid(g);
  g.SetMouseStatus(msColSelect);
  Key(g, Qt::Key_Down);
  EXPECT_EQ(g.CurRow, 1);
  EXPECT_EQ(g.Press.MouseStatus, msColSelect);
  Key(g, Qt::Key_Escape);
  EXPECT_EQ(g.Press.MouseStatus, msNone);
  Key(g, Qt::Key_Down);
  EXPECT_EQ(g.CurRow, 2);
  EXPECT_MODEL_OK(g);
}

// A double click on a cell reports the data cell and its click position.
TEST(GridCellValue, DoubleClickReportsThePosition) {
  RecordingDevice device;
  TtsGrid g;
  SetUpEditGrid(g);
  std::vector<int> seen;
  g.OnDblClickCell = [&](int c, int r, TtsClickPosition pos) {
    seen.insert(seen.end(), {c, r, int(pos)});
  };
  g.DblClickCell(2, 3);
  g.DblClickCell(0, 3);
  g.DblClickCell(2, 0);
  EXPECT_EQ(seen, (std::vector<int>{2, 3, cpCell, 0, 3, cpRowBar, 2, 0, cpHeading}));
}

// The walk through a user's edit: typing starts an edit in the editor,
// Tab skips the read-only column, Enter at the row's end wraps, Escape
// undoes the pending edit, F2 puts the caret after the text, the clipboard
// keys copy and paste, and a spin steps an empty cell from "0".
TEST(GridCellValue, EditingByKeyboard) {
  RecordingDevice device;
  TtsGrid g;
  SetUpEditGrid(g);
  g.SetCurrentDisplayCell(1, 1);

  Type(g, "12");
  EXPECT_TRUE(g.CurrentCell->EditMode);
  EXPECT_EQ(EditorText(g), "12");
  EXPECT_EQ(g.CellValue(1, 1).ToString(), "12");
  EXPECT_MODEL_OK(g);

  Key(g, Qt::Key_Tab);
  EXPECT_EQ(g.CurCol, 2);
  EXPECT_EQ(Stored(g, 1, 1), "12");
  Type(g, "ab");
  Key(g, Qt::Key_Tab);  // column 3 is read-only
  EXPECT_EQ(g.CurCol, 4);
  EXPECT_EQ(Stored(g, 2, 1), "ab");
  Key(g, Qt::Key_Return);  // the row's last cell: on to the next row
  EXPECT_EQ(g.CurCol, 1);
  EXPECT_EQ(g.CurRow, 2);
  EXPECT_MODEL_OK(g);

  Type(g, "x");
  EXPECT_EQ(Stored(g, 1, 2), "x");
  Key(g, Qt::Key_Escape);
  EXPECT_EQ(Stored(g, 1, 2), "");
  EXPECT_FALSE(g.RowEditPending);
  EXPECT_MODEL_OK(g);

  Key(g, Qt::Key_Up);
  EXPECT_EQ(g.CurRow, 1);
  EXPECT_EQ(EditorText(g), "12");
  KeyToEditor(g, Qt::Key_End, Qt::NoModifier);
  KeyToEditor(g, Qt::Key_Home, Qt::ShiftModifier);
  Key(g, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(GridClipboard().GetText(), "12");
  Key(g, Qt::Key_Down);
  Key(g, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(g.CurrentCell->GetValue().ToString(), "12");
  Key(g, Qt::Key_Tab);
  EXPECT_EQ(Stored(g, 1, 2), "12");
  EXPECT_MODEL_OK(g);

  // Escape without a pending edit leaves edit mode (the editor is not kept
  // up); F2 brings it back with the caret after the text
  Key(g, Qt::Key_Up);
  g.SetAlwaysShowEditor(false);
  Key(g, Qt::Key_Escape);
  EXPECT_FALSE(g.CurrentCell->EditMode);
  Key(g, Qt::Key_F2);
  EXPECT_TRUE(g.CurrentCell->EditMode);
  EXPECT_EQ(EditorText(g), "ab");
  EXPECT_EQ(g.EditControl->GetSelStart(), 2);
  EXPECT_EQ(g.EditControl->GetSelLength(), 0);

  Key(g, Qt::Key_Down);
  g.Col(g.CurDataCol)->SetButtonType(btVertSpin);
  g.SpinCellValue(g.CurDataCol, g.CurDataRow, true);
  EXPECT_EQ(g.CurrentCell->GetValue().ToString(), "1");
  EXPECT_MODEL_OK(g);
}

// A text cell takes every value but Empty, Null and a string as its text,
// an object value (its identity) too; other cells take the value as it is.
TEST(GridCellValue, TextCellsCoerceEveryOtherValueToText) {
  struct Thing : brimo::Object {
  } thing;
  const Variant obj = Variant::FromObject(&thing);
  EXPECT_EQ(TtsBaseGrid::CoerceCellValue(ctText, obj).Type(), VarType::String);
  EXPECT_EQ(TtsBaseGrid::CoerceCellValue(ctText, Variant::FromInteger(7)).ToString(), "7");
  EXPECT_TRUE(TtsBaseGrid::CoerceCellValue(ctText, Variant::Null()).IsNull());
  EXPECT_TRUE(TtsBaseGrid::CoerceCellValue(ctText, Variant()).IsEmpty());
  EXPECT_EQ(TtsBaseGrid::CoerceCellValue(ctPicture, obj).Type(), VarType::ObjectRef);
  EXPECT_EQ(TtsBaseGrid::CoerceCellValue(ctCheck, Variant::FromInteger(1)).Type(),
            VarType::Integer);
}

// A value the program sets for the current cell reaches it whatever holds
// the cell's value (its value read, edit mode on, left with Escape, a typed
// edit) and however the cell is drawn (at once, after a redraw hold, later
// when scrolled back, in a browse grid): the grid answers it, shows it, and
// F2 edits it.
TEST(GridCellValue, ValueSetForTheCurrentCellReachesIt) {
  enum class Holds { Read, EditMode, LeftByEscape, Typed };
  enum class Drawn { AtOnce, AfterHold, ScrolledOut };
  struct Case {
    std::string Name;
    TtsGridMode Mode;
    Holds How;
    Drawn When;
  };
  const std::pair<Holds, const char*> holds[] = {{Holds::Read, "its value read"},
                                                 {Holds::EditMode, "edit mode on"},
                                                 {Holds::LeftByEscape, "edit mode left by Esc"},
                                                 {Holds::Typed, "a typed edit"}};
  const std::pair<Drawn, const char*> drawn[] = {{Drawn::AtOnce, "drawn at once"},
                                                 {Drawn::AfterHold, "set in a redraw hold"},
                                                 {Drawn::ScrolledOut, "scrolled out of view"}};
  std::vector<Case> cases;
  for (const auto& [how, howName] : holds)
    for (const auto& [when, whenName] : drawn)
      cases.push_back({std::string(howName) + ", " + whenName, gmEdit, how, when});
  cases.push_back({"browse grid, its value read", gmBrowse, Holds::Read, Drawn::AtOnce});
  cases.push_back({"browse grid, its value read, hold", gmBrowse, Holds::Read, Drawn::AfterHold});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingDevice device;
    TtsGrid g;
    SetUpEditGrid(g);
    g.SetAlwaysShowEditor(false);
    g.SetGridMode(c.Mode);
    g.SetCellValue(1, 2, Variant::FromString("old"));
    g.SetCurrentDisplayCell(1, 2);
    g.Update();
    switch (c.How) {
      case Holds::Read:
        ASSERT_EQ(g.CurrentCell->GetValue().ToString(), "old");
        break;
      case Holds::EditMode:
        Key(g, Qt::Key_F2);
        break;
      case Holds::LeftByEscape:
        Key(g, Qt::Key_F2);
        Key(g, Qt::Key_Escape);
        break;
      case Holds::Typed:
        Type(g, "x");
        break;
    }
    ASSERT_TRUE(g.CurrentCell->IsAt(1, 2));
    if (c.When == Drawn::ScrolledOut) g.SetTopRow(8);
    if (c.When == Drawn::AfterHold) g.BeginUpdate();
    g.SetCellValue(1, 2, Variant::FromString("new"));
    if (c.When == Drawn::AfterHold) g.EndUpdate();
    if (c.When == Drawn::ScrolledOut) g.SetTopRow(1);
    g.Update();
    EXPECT_EQ(Stored(g, 1, 2), "new");
    EXPECT_EQ(g.CellValue(1, 2).ToString(), "new");
    EXPECT_EQ(g.CurrentCell->GetValue().ToString(), "new");
    if (!g.CurrentCell->EditMode) {
      device.Clear();
      g.InvalidateCell(g.CurCol, g.CurRow);
      g.Update();
      std::vector<std::string> texts;
      for (const DrawnText& t : device.Texts()) texts.push_back(t.Text);
      EXPECT_NE(std::find(texts.begin(), texts.end(), "new"), texts.end()) << "the cell shows it";
      EXPECT_EQ(std::find(texts.begin(), texts.end(), "old"), texts.end());
      if (c.Mode == gmEdit) Key(g, Qt::Key_F2);
    }
    if (c.Mode == gmEdit) {
      EXPECT_EQ(EditorText(g), "new") << "the edit starts from it";
      Key(g, Qt::Key_Down);
      EXPECT_EQ(Stored(g, 1, 2), "new");
    }
    EXPECT_MODEL_OK(g);
  }
}
