// The base grid's own in-place editor: its key table, loading the cell
// from the grid's hooks, read-only cells, committing, and a character typed
// on the grid opening the editor.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <map>
#include "TSInplaceEdit.h"
#include "grid_view_oracle.h"
#include "input.h"

using namespace brimo;

namespace {

class EditingGrid : public TCustomGrid_ts {
 public:
  std::map<std::pair<int, int>, std::string> texts;
  std::string mask;
  int limit = 0;
  std::vector<uint16_t> gridKeys;
  EditingGrid() {
    HandleNeeded();
    SetBounds(0, 0, 320, 120);
    SetOptions(Options() | optEditing | optAlwaysShowEditor);
  }
  std::string GetEditText(int32_t c, int32_t r) override { return texts[{c, r}]; }
  int stores = 0;
  void SetEditText(int32_t c, int32_t r, const std::string& t) override {
    texts[{c, r}] = t;
    ++stores;
  }
  std::string GetEditMask(int32_t, int32_t) override { return mask; }
  int GetEditLimit() override { return limit; }
  void InplaceKeyDown(uint16_t& key, int) override { gridKeys.push_back(key); }
};

TEST(InplaceEdit, KeyTable) {
  using R = TInplaceEdit::KeyRoute;
  // always-show-editor, may modify, caret, selection start and length, text length
  TInplaceEdit::KeyState mid{true, true, 2, 2, 0, 5}, start{true, true, 0, 0, 0, 5},
      all{true, true, 0, 0, 5, 5}, end{true, true, 5, 5, 0, 5}, locked{true, false, 2, 2, 0, 5},
      notAlways{false, true, 0, 0, 0, 5};
  struct Case {
    const char* name;
    uint16_t key;
    int shift;
    TInplaceEdit::KeyState state;
    R route;
  } cases[] = {
      {"up", VK_UP, 0, mid, R::Grid},
      {"page down", VK_NEXT, 0, mid, R::Grid},
      {"esc", VK_ESCAPE, 0, mid, R::Grid},
      {"tab", VK_TAB, 0, mid, R::Grid},
      {"alt+tab", VK_TAB, ssAlt, mid, R::Editor},
      {"insert", VK_INSERT, 0, mid, R::Grid},
      {"shift+insert read-only", VK_INSERT, ssShift, locked, R::Cleared},
      {"shift+insert", VK_INSERT, ssShift, mid, R::Editor},
      {"ctrl+delete", VK_DELETE, ssCtrl, mid, R::Grid},
      {"delete read-only", VK_DELETE, 0, locked, R::Cleared},
      {"left inside", VK_LEFT, 0, mid, R::Editor},
      {"left at the start", VK_LEFT, 0, start, R::Grid},
      {"home with all selected", VK_HOME, 0, all, R::Grid},
      {"ctrl+left", VK_LEFT, ssCtrl, mid, R::Grid},
      {"left, editor not always shown", VK_LEFT, 0, notAlways, R::Editor},
      {"right at the end", VK_RIGHT, 0, end, R::Grid},
      {"right inside", VK_RIGHT, 0, mid, R::Editor},
      {"f2", VK_F1 + 1, 0, mid, R::CaretToEnd},
      {"a letter", 'A', 0, mid, R::Editor},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TInplaceEdit::RouteKey(c.key, c.shift, c.state), c.route) << c.name;
}

TEST(InplaceEdit, LoadsTheCellEditsAndCommitsThroughTheHooks) {
  test::RecordingDevice device;
  EditingGrid g;
  g.HideEditor();  // the editor opened with the options; it loads again now
  g.texts[{1, 1}] = "12";
  g.mask = "##";
  g.ShowEditor();
  TInplaceEdit* e = g.InplaceEditor();
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->isHidden());
  EXPECT_EQ(e->Text, "12");
  EXPECT_EQ(e->SelLength, 2) << "loaded with all text selected";
  // Enter with everything selected puts the caret after the text
  e->WMChar('\r');
  EXPECT_EQ(e->SelLength, 0);
  EXPECT_EQ(e->CaretPos, 2);
  e->WMKeyDown(VK_BACK, 0);
  e->WMChar('x');  // refused by the mask
  e->WMChar('7');
  EXPECT_EQ(e->Text, "17");
  e->WMKeyDown(VK_DOWN, 0);
  ASSERT_EQ(g.gridKeys.size(), 1u);
  g.HideEditor();
  EXPECT_EQ((g.texts[{1, 1}]), "17");
  EXPECT_TRUE(e->isHidden());
  EXPECT_EQ(g.InplaceCol(), -1);
  // an edit limit of -1 makes the cell read-only in the editor
  g.limit = -1;
  g.HideEditor();
  g.ShowEditor();
  EXPECT_FALSE(g.CanEditModifyFlag());
  e->SelectAll();
  e->WMChar('9');
  e->WMKeyDown(VK_DELETE, 0);
  EXPECT_EQ(e->Text, "17");
}

TEST(InplaceEdit, ACharacterTypedOnTheGridOpensTheEditorWithIt) {
  test::RecordingDevice device;
  EditingGrid g;
  g.SetOptions(g.Options() & ~optAlwaysShowEditor);
  g.HideEditor();
  g.EditChar("\x05");
  EXPECT_FALSE(g.EditorMode()) << "control codes open nothing";
  g.setFocus();  // without always-show-editor the grid must be active
  g.SetOptions(g.Options() | optAlwaysShowEditor);
  g.HideEditor();
  g.EditChar("q");
  ASSERT_NE(g.InplaceEditor(), nullptr);
  QCoreApplication::sendPostedEvents(g.InplaceEditor());
  EXPECT_EQ(g.InplaceEditor()->Text, "q");
}

// Keys typed on the grid itself, as Qt delivers them: a character opens
// the editor and replaces the selected cell text, Backspace opens it and
// deletes; each change of the editor's text is the cell's at once, while
// the editor stays (loading the cell's text writes nothing back).
TEST(InplaceEdit, KeysTypedOnTheGridReachTheEditorAndEachChangeIsStored) {
  test::RecordingDevice device;
  EditingGrid g;
  auto type = [](QWidget& w, int qtKey, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&w, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&w, &up);
    QCoreApplication::sendPostedEvents();
  };
  struct Case {
    const char* name;
    int qtKey;
    const char* text;
    const char* stored;
  } cases[] = {
      {"a letter", Qt::Key_X, "x", "x"},
      {"a character of two bytes", 0, "\u00e9", "\u00e9"},
      {"Backspace", Qt::Key_Backspace, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.HideEditor();
    g.texts[{1, 1}] = "old";
    g.stores = 0;
    type(g, c.qtKey, QString::fromUtf8(c.text));
    ASSERT_NE(g.InplaceEditor(), nullptr);
    EXPECT_FALSE(g.InplaceEditor()->isHidden());
    EXPECT_EQ(g.InplaceEditor()->Text, c.stored);
    EXPECT_EQ((g.texts[{1, 1}]), c.stored) << "stored while the editor stays";
    EXPECT_EQ(g.stores, 1);
  }
  type(*g.InplaceEditor(), Qt::Key_Y, "y");
  EXPECT_EQ((g.texts[{1, 1}]), "y");
  g.SetOptions(g.Options() & ~optEditing);
  g.HideEditor();
  type(g, Qt::Key_Z, "z");
  EXPECT_TRUE(g.InplaceEditor()->isHidden()) << "without optEditing a key opens nothing";
}

// A grid on a shown, active form, with the focus.
struct GridOnForm {
  QWidget form;
  EditingGrid* g = new EditingGrid;
  GridOnForm() {
    g->setParent(&form);
    g->SetBounds(0, 0, 320, 120);
    form.resize(330, 130);
    form.show();
    QApplication::setActiveWindow(&form);
    g->setFocus();
  }
  // A point inside base cell (c, r): 64 x 24 cells with one-pixel lines.
  static Point At(int c, int r) { return Point{c * 65 + 10, r * 25 + 5}; }
};

// A press on another cell hides only the editor window (its text goes to
// its cell); the editor stays on and comes back at the new current cell.
TEST(InplaceEdit, APressOnAnotherCellKeepsTheEditorOn) {
  test::RecordingDevice device;
  GridOnForm f;
  EditingGrid& g = *f.g;
  g.texts[{2, 2}] = "b";
  g.HideEditor();
  g.ShowEditor();
  ASSERT_NE(g.InplaceEditor(), nullptr);
  g.InplaceEditor()->Text = "edited";
  Point p = GridOnForm::At(2, 2);
  g.MouseDown(mbLeft, ssLeft, p.X, p.Y);
  EXPECT_EQ((g.texts[{1, 1}]), "edited") << "the old cell's text is committed";
  EXPECT_EQ(g.Current(), (TGridCoord{2, 2}));
  EXPECT_TRUE(g.EditorMode());
  EXPECT_EQ(g.InplaceCol(), 2);
  EXPECT_FALSE(g.InplaceEditor()->isHidden());
  EXPECT_EQ(g.InplaceEditor()->Text, "b");
  g.MouseUp(mbLeft, 0, p.X, p.Y);
}

// Without always-show-editor the editor is still laid out while it, not the
// grid itself, holds the focus: the grid is the form's active control then.
TEST(InplaceEdit, TheEditorHoldingTheFocusCountsAsTheGridActive) {
  test::RecordingDevice device;
  GridOnForm f;
  EditingGrid& g = *f.g;
  g.SetOptions(g.Options() & ~optAlwaysShowEditor);
  g.setFocus();
  g.ShowEditor();
  ASSERT_NE(g.InplaceEditor(), nullptr);
  ASSERT_TRUE(g.InplaceEditor()->hasFocus());
  EXPECT_TRUE(g.CanEditShow());
  // a wider current column: the editor is laid out again over it
  g.SetColWidth(1, 100);
  EXPECT_EQ(g.InplaceEditor()->width(), 100 - 4);
  // another control of the form with the focus: the grid is not active
  QWidget other(&f.form);
  other.setFocusPolicy(Qt::StrongFocus);
  other.show();
  other.setFocus();
  EXPECT_FALSE(g.CanEditShow());
}

// Keys the editor keeps are offered to the grid's key-down event first (F2
// too); keys that leave the text go to the grid's key handling instead.
TEST(InplaceEdit, KeysAreOfferedToTheGridsKeyDownEventFirst) {
  test::RecordingDevice device;
  EditingGrid g;
  g.HideEditor();  // (commits the editor's empty text first)
  g.texts[{1, 1}] = "abc";
  g.ShowEditor();
  TInplaceEdit* e = g.InplaceEditor();
  ASSERT_NE(e, nullptr);
  std::vector<uint16_t> seen;
  bool swallow = true;
  g.OnKeyDown = [&](uint16_t& key, int) {
    seen.push_back(key);
    if (swallow) key = 0;
  };
  e->SelectAll();
  e->WMKeyDown(VK_DELETE, 0);
  EXPECT_EQ(e->Text, "abc") << "the event cleared Delete";
  e->WMKeyDown(VK_F1 + 1, 0);
  EXPECT_EQ(e->SelLength, 3) << "a cleared F2 leaves the selection";
  swallow = false;
  e->WMKeyDown(VK_F1 + 1, 0);
  EXPECT_EQ(e->SelLength, 0);
  EXPECT_EQ(e->CaretPos, 3);
  e->WMKeyDown(VK_DOWN, 0);
  EXPECT_EQ(seen, (std::vector<uint16_t>{VK_DELETE, VK_F1 + 1, VK_F1 + 1}));
  EXPECT_EQ(g.gridKeys, std::vector<uint16_t>{VK_DOWN});
  // F2 made Backspace by the event: the event is shown that key as well,
  // and the editor then handles it as Backspace.
  seen.clear();
  g.OnKeyDown = [&](uint16_t& key, int) {
    seen.push_back(key);
    if (key == VK_F1 + 1) key = VK_BACK;
  };
  e->WMKeyDown(VK_F1 + 1, 0);
  EXPECT_EQ(seen, (std::vector<uint16_t>{VK_F1 + 1, VK_BACK}));
}

// The editor takes no focus while its grid's form could not take the grid
// as its focused control.
TEST(InplaceEdit, FocusIsRefusedWhileTheFormCannotTakeTheGrid) {
  test::RecordingDevice device;
  GridOnForm f;
  EditingGrid& g = *f.g;
  TInplaceEdit* e = g.InplaceEditor();
  ASSERT_NE(e, nullptr);
  e->WMKillFocus();
  g.setEnabled(false);
  e->WMSetFocus();
  EXPECT_FALSE(e->CaretCreated);
  g.setEnabled(true);
  e->WMSetFocus();
  EXPECT_TRUE(e->CaretCreated);
}

// Switching the editor mode on puts the caret after the text, nothing selected.
TEST(InplaceEdit, EditorModeOnPutsTheCaretAfterTheText) {
  test::RecordingDevice device;
  EditingGrid g;
  g.SetEditorMode(false);
  g.texts[{1, 1}] = "abcd";
  g.SetEditorMode(true);
  ASSERT_NE(g.InplaceEditor(), nullptr);
  EXPECT_EQ(g.InplaceEditor()->Text, "abcd");
  EXPECT_EQ(g.InplaceEditor()->SelLength, 0);
  EXPECT_EQ(g.InplaceEditor()->CaretPos, 4);
}

// With the editing option the grid keeps Enter from its form.
TEST(InplaceEdit, EnterIsTheGridsWithTheEditingOption) {
  EditingGrid g;
  EXPECT_TRUE(g.CMWantSpecialKey(VK_RETURN, 0));
  EXPECT_FALSE(g.CMWantSpecialKey(VK_ESCAPE, 0));
  g.SetOptions(g.Options() & ~optEditing);
  EXPECT_FALSE(g.CMWantSpecialKey(VK_RETURN, 0));
}

}  // namespace
