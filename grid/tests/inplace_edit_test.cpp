// The base grid's own in-place editor: its key table, loading the cell
// from the grid's hooks, read-only cells, committing, and a character typed
// on the grid opening the editor.
#include <gtest/gtest.h>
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

}  // namespace
