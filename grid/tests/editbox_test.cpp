// The in-place text editor window, its base window and its adapters: the
// key table and what goes on to the grid, typing, maximum length, masks,
// undo, clipboard, double clicks on an injected clock, caret and scroll
// geometry, and the pixels of selection and caret on the surface. Text is
// measured by the fixed-pitch device: 6 pixels a character, 13 a line.
#include <gtest/gtest.h>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <string>
#include <vector>
#include "TSEditAdapters.h"
#include "TSGridEditBox.h"
#include "TSGrid_select.h"
#include "grid_view_oracle.h"
#include "input.h"

using namespace brimo;
using brimo::test::RecordingDevice;

namespace {

// Records every event the editor raises, as the grid would receive them.
struct FakeOwner {
  std::vector<std::string> log;
  bool readOnly = false, cancelStart = false, cancelEscape = false, acceptMask = false;
  bool wantEscape = false;
  void Bind(TtsGridControl& c) {
    c.OnNavigate = [this](TtsGridControl*, uint16_t& key, int) {
      log.push_back("Navigate " + std::to_string(key));
    };
    c.OnChar = [this](TtsGridControl*, char& key) {
      log.push_back("Char " + std::to_string(static_cast<unsigned char>(key)));
    };
    c.OnStartEdit = [this](TtsGridControl*, bool& cancel) { cancel = cancelStart; };
    c.OnReadOnlyQuery = [this](TtsGridControl*, bool, bool& ro) { ro = readOnly; };
    c.OnChange = [this](TtsGridControl*, bool value) {
      log.push_back(std::string("Change ") + (value ? "value" : "selection"));
    };
    c.OnModified = [this](TtsGridControl*, bool changed, bool byUser, bool typed) {
      log.push_back("Modified " + std::to_string(changed) + std::to_string(byUser) +
                    std::to_string(typed));
    };
    c.OnEscape = [this](TtsGridControl*, bool, bool& cancel) {
      log.push_back("Escape");
      cancel = cancelEscape;
    };
    c.OnWantKey = [this](TtsGridControl*, uint16_t, bool& want) { want = wantEscape; };
    c.OnInvalidMaskEdit = [this](TtsGridControl*, const std::string& text, bool& accept) {
      log.push_back("InvalidMask " + text);
      accept = acceptMask;
    };
    c.OnClick = [this](TtsGridControl*) { log.push_back("Click"); };
    c.OnDblClick = [this](TtsGridControl*) { log.push_back("DblClick"); };
    c.OnMouseUp = [this](TtsGridControl*, MouseButton, int, int, int) { log.push_back("MouseUp"); };
    c.OnKillFocus = [this](TtsGridControl*) { log.push_back("KillFocus"); };
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
};

class Editor : public ::testing::Test {
 protected:
  RecordingDevice device;
  TtsGridEditBox e;
  FakeOwner owner;
  void SetUp() override {
    SetGridClipboard(nullptr);
    GridClipboard().Clear();
    e.WordWrap = wwOff;
    e.SetBounds(0, 0, 60, 17);  // ten characters, one line
    e.HandleNeeded();
    owner.Bind(e);
  }
  void Type(const std::string& bytes) {
    for (char c : bytes) e.WMChar(c);
  }
  // Sends a key-down; answers whether the editor kept it (the grid saw nothing).
  bool Key(uint16_t key, int shift = 0) {
    size_t before = owner.Count("Navigate " + std::to_string(key));
    e.WMKeyDown(key, shift);
    return size_t(owner.Count("Navigate " + std::to_string(key))) == before;
  }
  void Caret(int pos) {
    e.SetCaret(pos, true);
    e.SetSelStart(pos);
  }
};

TEST_F(Editor, KeyTableAndHandOffToTheGrid) {
  struct Case {
    const char* name;
    const char* text;
    int caret;    // -1: the whole text selected
    bool repeat;  // an auto-repeat (no key-up since the last key-down)
    uint16_t key;
    int shift;
    bool kept;
    int caretAfter;
  } cases[] = {
      {"right with all selected goes on", "abc", -1, false, VK_RIGHT, 0, false, 0},
      {"right inside the text moves", "abc", 1, false, VK_RIGHT, 0, true, 2},
      {"right at the end goes on", "abc", 3, false, VK_RIGHT, 0, false, 3},
      {"held right at the end stays", "abc", 3, true, VK_RIGHT, 0, true, 3},
      {"left at the start goes on", "abc", 0, false, VK_LEFT, 0, false, 0},
      {"empty text counts as all selected", "", 0, false, VK_LEFT, 0, false, 0},
      {"up on one line goes on", "abc", 1, false, VK_UP, 0, false, 1},
      {"page down on one line goes on", "abc", 1, false, VK_NEXT, 0, false, 1},
      {"home is always kept", "abc", 2, false, VK_HOME, 0, true, 0},
      {"end is always kept", "abc", 0, false, VK_END, 0, true, 3},
      {"ctrl+home kept when it moves", "abc", 2, false, VK_HOME, ssCtrl, true, 0},
      {"ctrl+home at the start goes on", "abc", 0, false, VK_HOME, ssCtrl, false, 0},
      {"ctrl+end with all selected goes on", "abc", -1, false, VK_END, ssCtrl, false, 0},
      {"ctrl+right moves by words", "ab cd", 0, false, VK_RIGHT, ssCtrl, true, 3},
      {"shift+right always kept", "abc", 3, false, VK_RIGHT, ssShift, true, 3},
      {"shift+ctrl+left kept when it moves", "ab cd", 5, false, VK_LEFT, ssShift | ssCtrl, true, 3},
      {"shift+ctrl+left at the start goes on", "ab", 0, false, VK_LEFT, ssShift | ssCtrl, false, 0},
      {"enter goes on", "abc", 1, false, VK_RETURN, 0, false, 1},
      {"tab goes on", "abc", 1, false, VK_TAB, 0, false, 1},
      {"esc without an undo point goes on", "abc", 1, false, VK_ESCAPE, 0, false, 1},
      {"f2 kept", "abc", 1, false, VK_F1 + 1, 0, true, 1},
      {"alt+right not in the table", "abc", 1, false, VK_RIGHT, ssAlt, false, 1},
  };
  for (const Case& c : cases) {
    e.SetText(c.text);
    if (c.caret < 0) {
      e.SelectAll();
    } else {
      Caret(c.caret);
    }
    e.KeyRepeat = c.repeat;
    EXPECT_EQ(Key(c.key, c.shift), c.kept) << c.name;
    EXPECT_EQ(e.CaretPos, c.caretAfter) << c.name;
    EXPECT_EQ(e.Text, c.text) << c.name;
  }
}

TEST_F(Editor, ARightPressLeavesTheCellOnceAndAHeldKeyStops) {
  e.SetText("ab");
  Caret(1);
  e.KeyRepeat = false;
  EXPECT_TRUE(Key(VK_RIGHT));  // to the end
  EXPECT_TRUE(Key(VK_RIGHT));  // an auto-repeat at the end stays
  uint16_t k = VK_RIGHT;
  e.WMKeyUp(k, 0);
  EXPECT_FALSE(Key(VK_RIGHT));  // a fresh press at the end goes to the grid
}

TEST_F(Editor, Utf8CharactersAreInsertedWholeAfterTheirLastByte) {
  const std::string euro = "\xE2\x82\xAC", e_acute = "\xC3\xA9", smile = "\xF0\x9F\x98\x80";
  Type(euro.substr(0, 2));
  EXPECT_EQ(e.Text, "") << "no part of a character is inserted";
  Type(euro.substr(2));
  EXPECT_EQ(e.Text, euro);
  EXPECT_EQ(e.CaretPos, 3) << "the caret steps over the character in one move";
  Type(e_acute + smile + "x");
  EXPECT_EQ(e.Text, euro + e_acute + smile + "x");
  EXPECT_EQ(e.CaretPos, int(e.Text.size()));
  // a stray continuation byte, and a cut-off character, are never inserted
  Type("\x82");
  Type("\xC3y");
  EXPECT_EQ(e.Text, euro + e_acute + smile + "x");
  // backspace removes one whole character
  e.WMKeyDown(VK_BACK, 0);
  e.WMKeyDown(VK_BACK, 0);
  EXPECT_EQ(e.Text, euro + e_acute);
  EXPECT_EQ(owner.Count("Modified 111"), 4) << "one typed modification per character";
}

// Ctrl with a letter, and the other keys whose characters are control codes,
// typed as real key presses: nothing of them lands in the text (those with
// an action in the key table, Ctrl+A, C, V, X and Z, are tested there).
TEST_F(Editor, ControlCodesAreNeverInserted) {
  Type("ab");
  auto press = [&](int key, Qt::KeyboardModifiers modifiers, char code) {
    QKeyEvent k(QEvent::KeyPress, key, modifiers, QString(QChar(code)));
    QApplication::sendEvent(&e, &k);
    QCoreApplication::sendPostedEvents(&e);  // the typed character follows the key
  };
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (std::string("ACVXZ").find(letter) != std::string::npos) continue;
    SCOPED_TRACE(std::string("Ctrl+") + letter);
    press(Qt::Key_A + (letter - 'A'), Qt::ControlModifier, char(letter - 'A' + 1));
    EXPECT_EQ(e.Text, "ab");
  }
  struct Case {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    char Code;
  } cases[] = {
      {"Ctrl+[", Qt::Key_BracketLeft, Qt::ControlModifier, '\x1B'},
      {"Ctrl+\\", Qt::Key_Backslash, Qt::ControlModifier, '\x1C'},
      {"Ctrl+Shift+6", Qt::Key_AsciiCircum, Qt::ControlModifier | Qt::ShiftModifier, '\x1E'},
      {"Delete's character", Qt::Key_Delete, Qt::NoModifier, '\x7F'},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, '\t'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Caret(2);
    press(c.Key, c.Modifiers, c.Code);
    EXPECT_EQ(e.Text, "ab");
  }
  Type(std::string("\0\x05\x1F\x7F", 4));
  EXPECT_EQ(e.Text, "ab");
}

TEST_F(Editor, MaximumLengthCountsCharactersAndTheSelection) {
  struct Case {
    const char* text;
    bool selectAll;
    int max;
    const char* typed;
    const char* result;
  } cases[] = {
      {"abcd", false, 5, "x", "abcdx"},
      {"abcde", false, 5, "x", "abcde"},
      {"abcde", true, 5, "x", "x"},  // the selection's characters are subtracted
      {"\xC3\xA9\xC3\xA9", false, 3, "\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"abcd", false, 0, "xyz", "abcdxyz"},  // 0: no limit
  };
  for (const Case& c : cases) {
    e.SetText(c.text);
    e.SetMaxLength(c.max);
    if (c.selectAll)
      e.SelectAll();
    else
      Caret(int(e.Text.size()));
    Type(c.typed);
    EXPECT_EQ(e.Text, c.result) << c.text << " + " << c.typed;
  }
  // Ctrl+Enter stores CR LF and counts as two characters
  e.WordWrap = wwOn;
  e.SetBounds(0, 0, 60, 40);
  e.SetText("abc");
  e.SetMaxLength(4);
  Caret(3);
  e.WMKeyDown(VK_RETURN, ssCtrl);
  EXPECT_EQ(e.Text, "abc");
  e.SetMaxLength(5);
  e.WMKeyDown(VK_RETURN, ssCtrl);
  EXPECT_EQ(e.Text, "abc\r\n");
}

TEST_F(Editor, MasksCheckTypingAndFillInLiterals) {
  TtsSimpleMaskDefs defs(nullptr);
  defs.AddMask("date", "##-##");
  e.SetMaskDefs(&defs);
  e.SetMaskName("date");
  Type("1234");
  EXPECT_EQ(e.Text, "12-34");
  EXPECT_EQ(e.CaretPos, 5);
  e.SetText("1");
  Caret(1);
  Type("x");
  EXPECT_EQ(e.Text, "1");
  EXPECT_EQ(owner.Count("InvalidMask x"), 1);
  owner.acceptMask = true;  // the grid overrules the mask
  Type("x");
  EXPECT_EQ(e.Text, "1x");
  // a changed mask is looked up again
  defs.ChangeMask("date", "AA");
  owner.acceptMask = false;
  e.SetText("");
  Type("7");
  EXPECT_EQ(e.Text, "");
}

TEST_F(Editor, MaximumLengthIsCheckedOnWhatTheMaskWillInsert) {
  TtsSimpleMaskDefs defs(nullptr);
  defs.AddMask("code", "##-##");
  e.SetMaskDefs(&defs);
  e.SetMaskName("code");
  e.SetMaxLength(3);
  Type("12");
  Type("3");  // the mask makes it "-3": four characters in all
  EXPECT_EQ(e.Text, "12");
  GridClipboard().SetText("3");
  e.WMKeyDown('V', ssCtrl);
  EXPECT_EQ(e.Text, "12") << "a paste is held to the same rule";
  e.SetMaxLength(4);
  Type("3");
  EXPECT_EQ(e.Text, "12-3");
}

TEST_F(Editor, EscUndoesToTheTextBeforeTheEditThenGoesToTheGrid) {
  e.SetText("old");
  Caret(3);
  Type("ab");
  e.WMKeyDown(VK_BACK, 0);
  EXPECT_EQ(e.Text, "olda");
  EXPECT_TRUE(Key(VK_ESCAPE));
  EXPECT_EQ(e.Text, "old");
  EXPECT_EQ(owner.Count("Escape"), 1);
  EXPECT_FALSE(Key(VK_ESCAPE)) << "no undo point left: the grid gets Esc";
  // a grid that used Esc itself cancels the undo, and the key is still taken
  Type("z");
  owner.cancelEscape = true;
  EXPECT_TRUE(Key('Z', ssCtrl));
  EXPECT_NE(e.Text, "old");
  // a value the grid sets clears the undo point
  e.SetText("new");
  owner.cancelEscape = false;
  EXPECT_FALSE(Key(VK_ESCAPE));
  // typing over a selected text undoes to the text with the selection
  e.SelectAll();
  Type("q");
  EXPECT_EQ(e.Text, "q");
  Key(VK_ESCAPE);
  EXPECT_EQ(e.Text, "new");
}

TEST_F(Editor, Clipboard) {
  e.SetText("hello");
  Caret(0);
  GridClipboard().SetText("kept");
  e.WMKeyDown('C', ssCtrl);
  EXPECT_EQ(GridClipboard().GetText(), "kept") << "copy of an empty selection";
  e.WMKeyDown(VK_DELETE, ssShift);
  EXPECT_EQ(e.Text, "hello") << "cut of an empty selection";
  e.SetSelStart(1);
  e.SetSelLength(3);
  e.WMKeyDown(VK_INSERT, ssCtrl);
  EXPECT_EQ(GridClipboard().GetText(), "ell");
  e.WMKeyDown('X', ssCtrl);
  EXPECT_EQ(e.Text, "ho");
  EXPECT_EQ(owner.Count("Modified 110"), 1);
  GridClipboard().SetText("a\rb");
  e.WMKeyDown(VK_INSERT, ssShift);
  EXPECT_EQ(e.Text, "ha\rbo") << "pasted text keeps bare CR";
  EXPECT_EQ(owner.Count("Modified 111"), 1) << "a paste counts as typed";
  owner.readOnly = true;
  e.SelectAll();
  e.WMKeyDown('X', ssCtrl);
  e.WMKeyDown('V', ssCtrl);
  EXPECT_EQ(e.Text, "ha\rbo") << "a read-only cell refuses silently";
  GridClipboard().Clear();
  EXPECT_FALSE(e.PasteFromClipboard(false));
}

TEST_F(Editor, GatesAskTheGridBeforeEveryChange) {
  e.SetText("abc");
  owner.readOnly = true;
  e.SetText("changed");
  EXPECT_EQ(e.Text, "abc") << "SetText needs CanModify";
  Caret(3);
  Type("x");
  e.WMKeyDown(VK_BACK, 0);
  EXPECT_EQ(e.Text, "abc");
  owner.readOnly = false;
  e.Editable = false;
  Type("x");
  EXPECT_EQ(e.Text, "abc") << "keyboard edits need Editable";
  e.Editable = true;
  owner.cancelStart = true;
  Type("x");
  EXPECT_EQ(e.Text, "abc");
  EXPECT_EQ(owner.Count("Modified 111"), 0);
}

// A window class may replace the gates: every change then asks its own.
TEST(EditorGates, AWindowClassReplacesTheGates) {
  struct LockedEditor : TtsGridEditBox {
    int asked = 0;
    bool CanStartEdit(bool) override {
      ++asked;
      return false;
    }
    bool CanModify(bool byUser) override { return byUser || TtsGridEditBox::CanModify(byUser); }
  } e;
  e.SetBounds(0, 0, 60, 17);
  e.HandleNeeded();
  e.SetText("abc");  // CanModify(false) still lets the grid's value in
  e.SetCaret(3, true);
  e.SetSelStart(3);
  e.WMChar('x');
  e.WMKeyDown(VK_BACK, 0);
  e.ChangeText("typed", true);
  EXPECT_EQ(e.Text, "abc");
  EXPECT_EQ(e.asked, 3);
}

TEST_F(Editor, DoubleClicksOnAnInjectedClock) {
  uint32_t now = 1000;
  SetTickSource([&] { return now; });
  struct Case {
    const char* name;
    int dx, ticks;
    bool moveBetween;
    int doubles;
  } cases[] = {
      {"same point, in time", 0, 100, false, 1},
      {"one pixel apart", 1, 100, false, 0},
      {"too slow", 0, DoubleClickTime() + 1, false, 0},
      {"moved between", 0, 100, true, 0},
  };
  for (const Case& c : cases) {
    owner.log.clear();
    e.LastClickTime = 0;
    now += 10000;
    e.WMLButtonDown(ssLeft, 5, 5);
    e.WMLButtonUp(0, 5, 5);
    if (c.moveBetween) e.WMMove();
    now += uint32_t(c.ticks);
    e.WMLButtonDown(ssLeft, 5 + c.dx, 5);
    e.WMLButtonUp(0, 5 + c.dx, 5);
    EXPECT_EQ(owner.Count("DblClick"), c.doubles) << c.name;
    EXPECT_EQ(owner.Count("Click"), 2) << c.name;
  }
  // nothing pairs when double clicks are not tracked, and a system double
  // click the window did not see coming is a plain button-down
  e.TrackDoubleClicks = false;
  owner.log.clear();
  now += 10000;
  e.WMLButtonDown(ssLeft, 5, 5);
  e.WMLButtonDblClk(ssLeft, 5, 5);
  EXPECT_EQ(owner.Count("DblClick"), 0);
  SetTickSource(nullptr);
}

TEST_F(Editor, DoubleClickSelectsAllAndClickComesBeforeMouseUp) {
  uint32_t now = 5000;
  SetTickSource([&] { return now; });
  e.SetText("word");
  e.WMLButtonDown(ssLeft, 30, 5);
  EXPECT_EQ(GetCapture(), &e);
  e.WMLButtonUp(0, 200, 5);  // released outside the window
  ASSERT_EQ(owner.log.size() >= 2, true);
  EXPECT_EQ(owner.log[owner.log.size() - 2], "Click");
  EXPECT_EQ(owner.log.back(), "MouseUp");
  EXPECT_EQ(GetCapture(), nullptr);
  now += 50;
  e.WMLButtonDown(ssLeft, 30, 5);
  EXPECT_EQ(e.SelStart, 0);
  EXPECT_EQ(e.SelLength, 4);
  e.WMLButtonUp(0, 30, 5);
  SetTickSource(nullptr);
}

TEST_F(Editor, SingleLineCaretAndScrollGeometry) {
  // left: typing past the right edge scrolls the caret to about 3/4 width
  Type("abcdefghij");
  EXPECT_GT(e.HorzOrigin, 0);
  EXPECT_LE(e.CaretX, 45);
  EXPECT_GE(e.CaretX, 45 - 6);
  EXPECT_EQ(e.CaretX, 6 * (e.CaretPos - e.HorzOrigin));
  // moving left past the left edge brings it back near a quarter
  for (int i = 0; i < 10; ++i) Key(VK_LEFT);
  EXPECT_EQ(e.CaretPos, 0);
  EXPECT_EQ(e.HorzOrigin, 0);
  e.SetText("abcdefghijklmnopqrst");
  Caret(12);
  e.HorzOrigin = 12;
  e.ComputeCaretPoint();
  Key(VK_LEFT);
  EXPECT_GE(e.CaretX, 15 - 6);
  EXPECT_LE(e.CaretX, 15 + 6);
  // right-aligned text longer than the window shows its end, caret there
  e.SetHorzAlignment(htaRight);
  e.SetText("abcdefghijklmnopqrst");
  EXPECT_EQ(e.CaretPos, 20);
  EXPECT_EQ(e.HorzOrigin, 20);
  EXPECT_EQ(e.CaretX, 60 - e.RightMargin);
  bool pref = false;
  EXPECT_EQ(e.PositionFromPoint(59, 5, pref), 20);
  EXPECT_EQ(e.PositionFromPoint(59 - 6 * 3, 5, pref), 17);
  // centre: the caret of "ab" sits half the free width in
  e.SetHorzAlignment(htaCenter);
  e.SetText("ab");
  EXPECT_EQ(e.CaretX, (60 - 12) / 2);
}

TEST_F(Editor, WrappedLayoutCaretLinesAndSoftWrapSides) {
  e.WordWrap = wwOn;
  e.SetBounds(0, 0, 60, 40);  // three lines of 13
  e.SetText("aaaa bbbb cccc");
  ASSERT_TRUE(e.MultiLine());
  ASSERT_EQ(e.LineCount(), 2);
  int wrapAt = e.LineStart(1);
  bool pref = true;
  // right of the end of the first line: the end of that line
  int pos = e.PositionFromPoint(58, 2, pref);
  EXPECT_EQ(pos, wrapAt);
  EXPECT_FALSE(pref);
  e.SetCaret(pos, pref);
  EXPECT_EQ(e.CaretLine, 0);
  // at the start of the next line: the same byte, shown below
  pos = e.PositionFromPoint(0, 15, pref);
  EXPECT_EQ(pos, wrapAt);
  EXPECT_TRUE(pref);
  e.SetCaret(pos, pref);
  EXPECT_EQ(e.CaretLine, 1);
  EXPECT_EQ(e.CaretX, 0);
  EXPECT_EQ(e.CaretY, 13);
  // a window under a line and a third stays single-line, breaks as blanks
  e.SetBounds(0, 0, 60, 16);  // 16 - 13 is below a third of 13
  e.SetText("ab\r\ncd");
  EXPECT_FALSE(e.MultiLine());
  e.SetCaret(6, false);
  EXPECT_EQ(e.CaretX, 6 * 5) << "the line break measures as one blank";
}

// Word moves in a wrapped layout: one ending at a line end goes on to the
// start of the next line, and over the blanks that start it.
TEST_F(Editor, WordMovesCrossLineEndsAndTheBlanksAfterThem) {
  struct Case {
    const char* what;
    const char* text;
    int from;
    bool fromShownAbove;  // the caret shown at the end of the upper line
    int to, toLine;
  };
  const Case cases[] = {
      {"to a soft wrap", "aaaa bbbb cccc", 5, false, 10, 1},
      {"from the end of a wrapped line", "aaaa bbbb cccc", 10, true, 10, 1},
      {"over a line break and blanks", "aaaa bbbb\r\n  cc", 5, false, 13, 1},
  };
  e.WordWrap = wwOn;
  e.SetBounds(0, 0, 60, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e.SetText(c.text);
    ASSERT_TRUE(e.MultiLine());
    e.SetCaret(c.from, !c.fromShownAbove);
    e.SetSelStart(c.from);
    EXPECT_TRUE(Key(VK_RIGHT, ssCtrl));
    EXPECT_EQ(e.CaretPos, c.to);
    EXPECT_EQ(e.CaretLine, c.toLine);
  }
}

TEST_F(Editor, SelectionSettersClipAndDoNotMoveTheCaret) {
  e.SetText("hello");
  Caret(0);
  e.SetSelStart(2);
  e.SetSelLength(99);
  EXPECT_EQ(e.SelLength, 3);
  EXPECT_EQ(e.CaretPos, 0);
  e.SetSelStart(9);
  EXPECT_EQ(e.SelStart, 2) << "past the end is ignored";
  e.SetSelLength(-1);
  EXPECT_EQ(e.SelLength, 3);
}

TEST_F(Editor, MouseDragLeftOfTheWindowScrollsToTheTextStart) {
  e.SetText("abcdefghijklmnopqrstuvwxyz");
  Caret(26);
  e.ScrollCaretIntoView(false, 0.25);
  ASSERT_GT(e.HorzOrigin, 5);
  e.WMLButtonDown(ssLeft, 30, 5);
  int anchor = e.CaretPos;
  e.MouseMove(ssLeft, 1, 5);   // to the left edge
  e.MouseMove(ssLeft, -5, 5);  // outside: posted moves keep scrolling
  for (int i = 0; i < 100 && e.HorzOrigin > 0; ++i) QCoreApplication::sendPostedEvents(&e);
  EXPECT_EQ(e.HorzOrigin, 0);
  EXPECT_EQ(e.CaretPos, 0);
  EXPECT_EQ(e.SelStart, 0);
  EXPECT_EQ(e.SelLength, anchor);
  e.WMLButtonUp(0, -5, 5);
  EXPECT_FALSE(e.MouseSelecting);
}

TEST_F(Editor, PaintsSelectionAndCaretOnTheSurface) {
  e.AlwaysShowFocus = true;
  e.Color = brimo::clWhite;
  e.SetText("abcdef");
  e.SetSelStart(1);
  e.SetSelLength(2);
  e.Invalidate();
  e.Update();
  TColor highlight = Color::ToRGB(::clHighlight);
  EXPECT_EQ(Color::ToRGB(e.SurfacePixel(6 + 3, 8)), highlight);
  EXPECT_EQ(Color::ToRGB(e.SurfacePixel(3 * 6 + 3, 8)), brimo::clWhite);
  EXPECT_EQ(Color::ToRGB(e.SurfacePixel(6 - 1, 8)), brimo::clWhite);
  // without any focus, and not asked to, the selection is not drawn
  e.AlwaysShowFocus = false;
  e.Invalidate();
  e.Update();
  EXPECT_EQ(Color::ToRGB(e.SurfacePixel(6 + 3, 8)), brimo::clWhite);
  // the caret: a bar of the font height at the caret point, inverted
  e.SystemCaret().SetBlinkTime(0);
  e.SetCaret(4, true);
  e.WMSetFocus();
  ASSERT_TRUE(e.CaretCreated);
  EXPECT_EQ(Color::ToRGB(e.SurfacePixel(e.CaretX, e.CaretY + 1)), brimo::clBlack);
  EXPECT_EQ(Color::ToRGB(e.SurfacePixel(e.CaretX + 1, e.CaretY + 1)), brimo::clWhite);
  e.Invalidate();
  e.Update();
  EXPECT_EQ(Color::ToRGB(e.SurfacePixel(e.CaretX, e.CaretY + 1)), brimo::clBlack)
      << "kept over a paint";
  e.WMKillFocus();
  EXPECT_EQ(Color::ToRGB(e.SurfacePixel(e.CaretX, e.CaretY + 1)), brimo::clWhite);
  EXPECT_EQ(owner.Count("KillFocus"), 1);
}

// An italic font whose device reports an overhang of 3 pixels.
class ItalicCanvas : public brimo::test::RecordingCanvas {
 public:
  using RecordingCanvas::RecordingCanvas;
  TextMetrics GetTextMetrics() override { return TextMetrics{13, 11, 2, 0, 6, 6, 3, true}; }
};

TEST(EditorCaret, SlantedForItalicFontsABarOtherwise) {
  gridunit::SetCanvasFactory(
      [](QImage* i) -> std::unique_ptr<Canvas> { return std::make_unique<ItalicCanvas>(i); });
  {
    TtsGridEditBox e;
    e.SetBounds(0, 0, 60, 17);
    e.HandleNeeded();
    e.SystemCaret().SetBlinkTime(0);
    e.WMSetFocus();
    ASSERT_TRUE(e.CaretBitmap);
    EXPECT_EQ(e.CaretBitmap->width(), 4);
    EXPECT_EQ(e.CaretBitmap->height(), 13);
    EXPECT_EQ(e.CaretBitmap->pixel(0, 12) & 0xFFFFFF, 0xFFFFFFu);  // bottom left
    EXPECT_EQ(e.CaretBitmap->pixel(3, 0) & 0xFFFFFF, 0xFFFFFFu);   // top right
    EXPECT_EQ(e.CaretBitmap->pixel(0, 0) & 0xFFFFFF, 0u);
    e.WMKillFocus();
  }
  gridunit::SetCanvasFactory(nullptr);
  RecordingDevice device;
  TtsGridEditBox e;
  e.SetBounds(0, 0, 60, 17);
  e.HandleNeeded();
  e.SystemCaret().SetBlinkTime(0);
  e.WMSetFocus();
  EXPECT_FALSE(e.CaretBitmap);
  EXPECT_EQ(e.SystemCaret().ShapeSize(), (Size{1, 13}));
}

TEST_F(Editor, DialogCodeKeepsKeysFromADialog) {
  EXPECT_EQ(e.WMGetDlgCode(0, 0), dlgcWantArrows | dlgcWantChars | dlgcWantTab);
  EXPECT_FALSE(e.WMGetDlgCode(VK_TAB, ssCtrl) & dlgcWantTab) << "Ctrl+Tab is the dialog's";
  EXPECT_FALSE(e.WMGetDlgCode(VK_ESCAPE, 0) & dlgcWantAllKeys);
  owner.wantEscape = true;
  EXPECT_TRUE(e.WMGetDlgCode(VK_ESCAPE, 0) & dlgcWantAllKeys);
  EXPECT_TRUE(e.WMGetDlgCode(VK_RETURN, 0) & dlgcWantAllKeys);
}

// ----- adapters

TEST(EditAdapters, DefaultAdapterAnswersNeutrally) {
  TtsDefaultGridControl a(nullptr);
  a.SetColor(brimo::clWhite);
  EXPECT_EQ(a.GetColor(), clNotSet);
  a.SetValue(brimo::Variant::FromString("x"));
  EXPECT_TRUE(a.GetValue().IsEmpty());
  EXPECT_FALSE(a.GetHandle());
  EXPECT_FALSE(a.IsTextEditor());
  EXPECT_EQ(a.GetMaxLength(), 0);
}

TEST(EditAdapters, TextAdapterConvertsCharactersAndBoundsChanges) {
  RecordingDevice device;
  TtsEditGridControl a(nullptr);
  a.SetWidth(60);
  a.SetHeight(17);
  a.SetMaxLength(-5);
  EXPECT_EQ(a.GetMaxLength(), 0);
  a.SetValue(brimo::Variant::FromString("\xC3\xA9t\xC3\xA9"));
  a.SetSelStart(2);
  EXPECT_EQ(a.Edit().SelStart, 3) << "bytes of two characters";
  EXPECT_EQ(a.GetSelStart(), 2);
  a.SetSelLength(1);
  EXPECT_EQ(a.GetSelText(), "\xC3\xA9");
  EXPECT_EQ(a.GetSelLength(), 1);
  // SetLeft with the current value sends no move: a double click survives
  a.Edit().LastClickTime = 77;
  a.SetLeft(a.GetLeft());
  EXPECT_EQ(a.Edit().LastClickTime, 77u);
  // IsMultiLine follows the text
  a.SetWordWrap(wwOn);
  a.SetHeight(40);
  a.SetValue(brimo::Variant::FromString("short"));
  EXPECT_FALSE(a.IsMultiLine());
  a.SetValue(brimo::Variant::FromString("a longer text that wraps"));
  EXPECT_TRUE(a.IsMultiLine());
}

}  // namespace

// A key with Ctrl or Alt held is a command or nothing, whatever printable
// text the keyboard gives it; AltGr, which composes characters, types
// (reported as the group switch, or as Ctrl and Alt together).
TEST_F(Editor, ChordsWithCtrlOrAltTypeNothingAndAltGrTypes) {
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    const char* typed;
  } cases[] = {
      {"plain", Qt::Key_1, Qt::NoModifier, "1", "1"},
      {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, "1", ""},
      {"Ctrl+Shift+2", Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier, "@", ""},
      {"Alt+a", Qt::Key_A, Qt::AltModifier, "a", ""},
      {"Alt+Shift+B", Qt::Key_B, Qt::AltModifier | Qt::ShiftModifier, "B", ""},
      {"Meta+Alt+c", Qt::Key_C, Qt::MetaModifier | Qt::AltModifier, "c", ""},
      {"AltGr+E as the group switch", Qt::Key_E, Qt::GroupSwitchModifier, "\u20AC", "\u20AC"},
      {"AltGr+q as Ctrl+Alt", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@", "@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.SetText("x");
    Caret(1);
    QKeyEvent k(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text));
    QApplication::sendEvent(&e, &k);
    QCoreApplication::sendPostedEvents(&e);
    EXPECT_EQ(e.Text, std::string("x") + c.typed);
  }
}

// Text an input method commits is typed: once, after any pre-edit, in place
// of a selection, through the gates and the mask; the window answers the
// input method's questions about its caret and text.
TEST_F(Editor, InputMethodCommitsAreTyped) {
  EXPECT_TRUE(e.testAttribute(Qt::WA_InputMethodEnabled));
  const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本
  auto commit = [&](const QString& text, const QString& preedit = {}) {
    QInputMethodEvent ev(preedit, {});
    ev.setCommitString(text);
    QApplication::sendEvent(&e, &ev);
    QCoreApplication::sendPostedEvents(&e);
  };
  auto compose = [&](const QString& preedit) {
    QInputMethodEvent ev(preedit, {});
    QApplication::sendEvent(&e, &ev);
    QCoreApplication::sendPostedEvents(&e);
  };
  struct Case {
    const char* name;
    std::string before;
    int selStart, selLength;
    std::vector<QString> preedits;
    bool readOnly;
    const char* mask;
    QString commit;
    std::string after;
  } cases[] = {
      {"plain", "ab", 2, 0, {}, false, nullptr, QString::fromUtf8(nihon), "ab" + nihon},
      {"a pre-edit first",
       "ab",
       1,
       0,
       {"\u306B", "\u306B\u307B"},
       false,
       nullptr,
       QString::fromUtf8(nihon),
       "a" + nihon + "b"},
      {"replacing a selection",
       "abcd",
       1,
       2,
       {},
       false,
       nullptr,
       "\u00E9",
       "a\xC3\xA9"
       "d"},
      {"a read-only cell", "ab", 2, 0, {}, true, nullptr, "x", "ab"},
      {"through the mask", "", 0, 0, {}, false, "##-##", "12x34", "12-34"},
      {"a pre-edit alone", "ab", 2, 0, {"\u306B"}, false, nullptr, "", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TtsSimpleMaskDefs defs(nullptr);
    if (c.mask) defs.AddMask("m", c.mask);
    e.SetMaskDefs(c.mask ? &defs : nullptr);
    e.SetMaskName(c.mask ? "m" : "");
    e.SetText(c.before);
    Caret(c.selStart);
    e.SetSelLength(c.selLength);
    owner.readOnly = c.readOnly;
    for (const QString& p : c.preedits) compose(p);
    commit(c.commit);
    EXPECT_EQ(e.Text, c.after);
    owner.readOnly = false;
    e.SetMaskDefs(nullptr);
  }
  // the questions: the caret's place and the text around it, in UTF-16 units
  e.SetText("a" + nihon + "b");
  Caret(4);           // after 日
  e.SetSelLength(3);  // 本 selected
  EXPECT_TRUE(e.inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_EQ(e.inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf8(e.Text));
  EXPECT_EQ(e.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
  EXPECT_EQ(e.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 3);
  EXPECT_EQ(e.inputMethodQuery(Qt::ImCurrentSelection).toString(),
            QString::fromUtf8("\xE6\x9C\xAC"));
  const QRect caret = e.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_EQ(caret.topLeft(), QPoint(e.CaretX, e.CaretY));
  EXPECT_GT(caret.height(), 0);
}

// A commit that replaces text around the caret (counted in UTF-16 units, as
// input methods count) takes that text's place; one with no text deletes it.
// One the gates refuse (the maximum length, a read-only cell, the mask)
// leaves the text as it was.
TEST_F(Editor, InputMethodCommitReplacesTheTextItNames) {
  const struct {
    const char* name;
    std::string before;
    int caret;  // bytes
    QString commit;
    int from, length;
    int maxLength;
    bool readOnly;
    const char* mask;
    std::string after;
  } cases[] = {
      {"the character before the caret", "a2", 2, "X", -1, 1, 0, false, nullptr, "aX"},
      {"after a two-byte character",
       "\xC3\xA9"
       "2",
       3, "X", -1, 1, 0, false, nullptr, "\xC3\xA9X"},
      {"a character outside the basic plane", "a\xF0\x9F\x98\x80", 5, "X", -2, 2, 0, false, nullptr,
       "aX"},
      {"the character after the caret", "a2b", 1, "X", 0, 1, 0, false, nullptr, "aXb"},
      {"past the longest text", "ab", 2, "X", -1, 1, 2, false, nullptr, "aX"},
      {"too long for the column", "ab", 2, "X", 0, 0, 2, false, nullptr, "ab"},
      {"a read-only cell", "a2", 2, "X", -1, 1, 0, true, nullptr, "a2"},
      {"refused by the mask", "12", 2, "x", -1, 1, 0, false, "##", "12"},
      {"deleting the character before the caret", "a2", 2, "", -1, 1, 0, false, nullptr, "a"},
      {"deleting a two-byte character",
       "a\xC3\xA9"
       "b",
       3, "", -1, 1, 0, false, nullptr, "ab"},
      {"deleting past the text's end", "ab", 1, "", 0, 5, 0, false, nullptr, "a"},
      {"deleting in a read-only cell", "a2", 2, "", -1, 1, 0, true, nullptr, "a2"},
      {"deleting through the mask", "12", 2, "", -1, 1, 0, false, "##", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TtsSimpleMaskDefs defs(nullptr);
    if (c.mask) defs.AddMask("m", c.mask);
    e.SetMaskDefs(c.mask ? &defs : nullptr);
    e.SetMaskName(c.mask ? "m" : "");
    e.SetMaxLength(c.maxLength);
    e.SetText(c.before);
    Caret(c.caret);
    owner.readOnly = c.readOnly;
    QInputMethodEvent ev;
    ev.setCommitString(c.commit, c.from, c.length);
    QApplication::sendEvent(&e, &ev);
    QCoreApplication::sendPostedEvents(&e);
    EXPECT_EQ(e.Text, c.after);
    owner.readOnly = false;
    e.SetMaskDefs(nullptr);
  }
  e.SetMaxLength(0);
}

// A commit whose range splits a character of two UTF-16 units takes the
// whole character (the range's ends move out of it), in a plain, a masked
// and a length-limited cell alike: the text stays valid UTF-8. A combining
// mark is a character of its own, as it is to the caret.
TEST_F(Editor, InputMethodCommitNeverSplitsACharacter) {
  const std::string smile =
      "ab\xF0\x9F\x98\x80"
      "cd";  // a b U+1F600 c d: 6 units
  const std::string acute =
      "ae\xCC\x81"
      "b";  // a e U+0301 b: 4 units
  const struct {
    const char* name;
    const std::string& before;
    QString commit;
    int from, length;  // from the caret at the text's end
    std::string after;
  } cases[] = {
      {"X from inside the pair", smile, "X", -3, 1, "abXcd"},
      {"X up to inside the pair", smile, "X", -4, 1, "abXcd"},
      {"X across the pair, ends inside it", smile, "X", -3, 2,
       "abX"
       "d"},
      {"nothing from inside the pair", smile, "", -3, 1, "abcd"},
      {"nothing up to inside the pair", smile, "", -4, 1, "abcd"},
      {"X over the letter and its mark", acute, "X", -3, 2, "aXb"},
      {"X over the letter under a mark", acute, "X", -3, 1,
       "aX\xCC\x81"
       "b"},
      {"nothing over the mark alone", acute, "", -2, 1, "aeb"},
  };
  enum Column { text, masked, maxLength };
  const char* const columnNames[] = {"text", "masked", "max length 5"};
  for (int col = text; col <= maxLength; ++col)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(columnNames[col]) + ", " + c.name);
      TtsSimpleMaskDefs defs(nullptr);
      defs.AddMask("m", "&&&&&&&&");
      e.SetMaskDefs(col == masked ? &defs : nullptr);
      e.SetMaskName(col == masked ? "m" : "");
      e.SetMaxLength(col == maxLength ? 5 : 0);
      e.SetText(c.before);
      Caret(int(c.before.size()));
      QInputMethodEvent ev;
      ev.setCommitString(c.commit, c.from, c.length);
      QApplication::sendEvent(&e, &ev);
      QCoreApplication::sendPostedEvents(&e);
      EXPECT_EQ(QString::fromStdString(e.Text).toStdString(), e.Text) << "not valid UTF-8";
      EXPECT_EQ(e.Text, c.after);
      e.SetMaskDefs(nullptr);
    }
  e.SetMaxLength(0);
}
