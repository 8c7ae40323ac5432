// The text editor's input: the key table and which keys go on to the grid,
// typing (UTF-8 characters arrive byte by byte and are inserted whole),
// deleting, the clipboard, the maximum-length and mask checks, undo to the
// text before the edit, and selection with the mouse with automatic
// scrolling while the button is held outside the window.
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>
#include "TSGLib.h"
#include "TSGridEditBox.h"
#include "TSGrid_select.h"
#include "TSMbcs.h"
#include "TSScopeExit.h"
#include "input.h"

using brimo::CharsOfBytes;
using brimo::CountedCharLengthAt;
using brimo::IsLineBreakChar;
using brimo::PrevCharLength;
using namespace brimo;  // virtual keys and shift states

namespace {
// Bytes a UTF-8 character takes after its lead byte; 0 for a byte that
// cannot start one.
int Utf8Length(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

int CharCount(const std::string& s) {
  return CharsOfBytes(s.c_str(), static_cast<int>(s.size()), static_cast<int>(s.size()));
}
}  // namespace

// ----- masks and maximum length

void TtsGridEditBox::SetMaskDefs(TtsMaskDefsComponent* c) {
  if (MaskLink->MaskDefs() == c) return;
  MaskLink->SetMaskDefs(c);
  DropCachedMask();
}

void TtsGridEditBox::SetMaskName(const std::string& name) {
  if (name == MaskName) return;
  MaskName = name;
  DropCachedMask();
}

bool TtsGridEditBox::FitsMaxLength(const std::string& s) {
  if (MaxLength == 0) return true;
  int n = CharCount(Text) + CharCount(s) - CharCount(GetSelText());
  if (s == "\r") ++n;  // a typed Enter is stored with its line feed
  return n <= MaxLength;
}

bool TtsGridEditBox::MaskAccepts(std::string& s) {
  if (!MaskLooked) {
    CachedMask = FixedMask ? FixedMask : MaskLink->FindMask(MaskName);
    MaskLooked = true;
  }
  if (!CachedMask || !(CachedMask->CheckFlags & mcCheckTyping)) return true;
  if (CachedMask->ValidateInsert(Text, s, SelStart + 1, mmTyping,
                                 (CachedMask->Options & moFillLiterals) != 0))
    return true;
  bool accept = false;
  if (OnInvalidMaskEdit) OnInvalidMaskEdit(this, s, accept);
  return accept;
}

// ----- typing

bool TtsGridEditBox::InsertTyped(const std::string& typed) {
  std::string s = typed;
  // The mask may lengthen the insertion (literals it fills in), so the
  // maximum length is checked again on what will really be inserted.
  if (!FitsMaxLength(s) || !CanStartEdit(true) || !MaskAccepts(s) || !FitsMaxLength(s))
    return false;
  if (SelLength > 0) DeleteSelection(false);
  changed_ = true;
  SaveUndoText();
  std::string ins;
  for (char c : s) {
    ins += c;
    if (c == '\r') ins += '\n';
  }
  int at = CaretPos;
  Text.insert(size_t(at), ins);
  if (at < HorzOrigin) HorzOrigin += static_cast<int>(s.size()) + (s == "\r" ? 1 : 0);
  Wrap();
  SetCaret(at, CaretPrefersNextLine);
  CollapseAt(at);
  AfterTextChange();
  ScrollCaretIntoView(false, 0.25);
  // step over the inserted characters; a caret shown at the end of a
  // wrapped line first steps onto the next line
  int target = at + static_cast<int>(ins.size());
  for (int guard = CharCount(ins) + 2; CaretPos < target && guard > 0; --guard)
    MoveStep(Move::CharRight);
  CollapseAt(CaretPos);
  Invalidate();
  Update();
  return true;
}

void TtsGridEditBox::DoKeyPress(char& key) {
  std::string held = std::move(PendingBytes);
  PendingBytes.clear();
  TtsGridControl::DoKeyPress(key);
  bool changed = false;
  if (key != 0) {
    auto b = static_cast<unsigned char>(key);
    if (!held.empty()) {
      if ((b & 0xC0) == 0x80) {
        held += key;
        if (static_cast<int>(held.size()) == Utf8Length(static_cast<unsigned char>(held[0])))
          changed = InsertTyped(held);
        else
          PendingBytes = held;  // more bytes of this character to come
      }
      // anything else ends a cut-off character, which is dropped whole
    } else if (b < 0x20 || b == 0x7F) {
      // A control code is never text: every Ctrl+letter arrives as one
      // here (the window's shortcuts too), and an invisible character in a
      // cell would only corrupt its value. The actions of those that have
      // one (Backspace, Tab, Enter, Esc, Ctrl+A/C/V/X/Z) live in key-down
      // or in the grid.
    } else if (Utf8Length(b) > 1) {
      PendingBytes = std::string(1, key);
    } else if (Utf8Length(b) == 1) {
      changed = InsertTyped(std::string(1, key));
    }
    // a byte that cannot start a character is never inserted
  }
  if (key != 0 && OnChar) OnChar(this, key);
  if (changed) {
    if (OnChange) OnChange(this, true);
    if (OnModified) OnModified(this, true, true, true);
  }
}

// ----- deleting

void TtsGridEditBox::DeleteSelection(bool fromKeyboard) {
  if (fromKeyboard && !CanStartEdit(true)) return;
  SaveUndoText();
  int start = SelStart;
  Text.erase(size_t(start), size_t(SelLength));
  if (start < HorzOrigin) HorzOrigin = std::max(start, HorzOrigin - SelLength);
  Wrap();
  SetCaret(start, CaretPrefersNextLine);
  SelLength = 0;
  SelStartChars = SelLengthChars = 0;
  CollapseAt(start);
  AfterTextChange();
  ScrollCaretIntoView(false, 0.25);
  Invalidate();
  changed_ = true;
}

void TtsGridEditBox::DeleteForward(bool fromKeyboard) {
  if (SelLength > 0) return DeleteSelection(fromKeyboard);
  int n = static_cast<int>(Text.size());
  if (CaretPos >= n || (fromKeyboard && !CanStartEdit(true))) return;
  SaveUndoText();
  int cl = CountedCharLengthAt(Text.c_str(), CaretPos);
  bool lastOfLine = CaretPos + cl == LineStart(CaretLine) + LineLength(CaretLine);
  Text.erase(size_t(CaretPos), size_t(cl));
  if (CaretPos < HorzOrigin) HorzOrigin = std::max(CaretPos, HorzOrigin - cl);
  Wrap();
  SetCaret(CaretPos, !lastOfLine);
  CollapseAt(CaretPos);
  AfterTextChange();
  ScrollCaretIntoView(false, 0.25);
  Invalidate();
  Update();
  changed_ = true;
}

void TtsGridEditBox::DeleteBack(bool fromKeyboard) {
  if (SelLength > 0) return DeleteSelection(fromKeyboard);
  if (CaretPos == 0 || (fromKeyboard && !CanStartEdit(true))) return;
  DoMove(Move::CharLeft, false);
  if (CaretLine < LineCount() - 1 && CaretCol == LineLength(CaretLine))
    DoMove(Move::CharLeft, false);
  DeleteForward(false);
}

// ----- clipboard

void TtsGridEditBox::CopyToClipboard() {
  if (SelLength > 0) GridClipboard().SetText(GetSelText());
}

void TtsGridEditBox::CutToClipboard(bool fromKeyboard) {
  if (SelLength == 0 || !CanStartEdit(fromKeyboard)) return;
  SaveUndoText();
  GridClipboard().SetText(GetSelText());
  ReplaceSelection(std::string());
  if (OnChange) OnChange(this, true);
  if (OnModified) OnModified(this, true, fromKeyboard, false);
}

bool TtsGridEditBox::PasteFromClipboard(bool fromKeyboard) {
  if (!GridClipboard().HasText()) return false;
  std::string s = GridClipboard().GetText();
  // checked again after the mask, which may lengthen the text
  if (!FitsMaxLength(s) || !CanStartEdit(fromKeyboard) || !MaskAccepts(s) || !FitsMaxLength(s))
    return true;
  SaveUndoText();
  ReplaceSelection(s);
  if (OnChange) OnChange(this, true);
  if (OnModified) OnModified(this, true, fromKeyboard, true);
  return true;
}

// ----- undo

void TtsGridEditBox::SaveUndoText() {
  if (UndoAvailable) return;
  UndoText = Text;
  UndoAvailable = true;
}

bool TtsGridEditBox::KeyUndo() {
  if (!UndoAvailable) return false;
  bool cancel = false;
  if (OnEscape) OnEscape(this, true, cancel);
  if (!cancel) {
    Undo();
    undone_ = true;
  }
  return true;
}

void TtsGridEditBox::Undo() {
  AssignText(UndoText, false, false);
  AfterTextChange();
  UndoAvailable = false;
}

// ----- caret moves

void TtsGridEditBox::SetSelection(int start, int length) {
  if (start == SelStart && length == SelLength) return;
  SelStart = start;
  SelLength = length;
  SelStartChars = SelLengthChars = 0;
  Invalidate();
  if (OnChange) OnChange(this, false);
}

bool TtsGridEditBox::MoveStep(Move m) {
  const char* t = Text.c_str();
  int n = static_cast<int>(Text.size());
  bool multi = MultiLine();
  bool moved = false;
  auto refresh = [&] {
    Invalidate();
    Update();
  };
  switch (m) {
    case Move::CharRight:
    case Move::WordRight: {
      if (!multi) {
        if (CaretPos >= n) break;
        int step =
            m == Move::CharRight ? CountedCharLengthAt(t, CaretPos) : WordRightLength(t, CaretPos);
        int np = CaretPos + std::max(1, step);
        SetCaret(np, np < n);
        ScrollCaretIntoView(false, 0.25);
        refresh();
        break;
      }
      // a word move reaching the start of a line goes on over the blanks there
      auto pastBlanks = [&](int pos) {
        while (m == Move::WordRight && pos < n && IsBlankChar(t, pos))
          pos += CountedCharLengthAt(t, pos);
        return pos;
      };
      if (CaretLine < LineCount() - 1 && CaretCol == LineLength(CaretLine)) {
        SetCaret(pastBlanks(CaretPos), true);  // onto the next line at the same position
        moved = ScrollCaretIntoView(false, 0);
        refresh();
        break;
      }
      if (CaretPos >= n) break;
      int step =
          m == Move::CharRight ? CountedCharLengthAt(t, CaretPos) : WordRightLength(t, CaretPos);
      int np = CaretPos + std::max(1, step);
      int lineEnd = LineStart(CaretLine) + LineLength(CaretLine);
      // a word move ending at a line end takes the step onto the next line
      if (m == Move::WordRight && np == lineEnd) np = pastBlanks(np);
      SetCaret(np, m == Move::WordRight || np != lineEnd);
      moved = ScrollCaretIntoView(false, 0);
      refresh();
      break;
    }
    case Move::CharLeft:
    case Move::WordLeft: {
      if (CaretPos == 0 && !(multi && CaretCol == 0 && CaretLine > 0)) break;
      if (multi && m == Move::CharLeft && CaretCol == 0 && CaretLine > 0 &&
          !IsLineBreakChar(t, CaretPos - 1)) {
        SetCaret(CaretPos, false);  // a soft wrap: shown at the end of the upper line
      } else {
        int step = m == Move::CharLeft ? PrevCharLength(t, CaretPos) : WordLeftLength(t, CaretPos);
        SetCaret(CaretPos - std::max(1, step), true);
      }
      moved = ScrollCaretIntoView(false, multi ? 0 : 0.25);
      refresh();
      break;
    }
    case Move::LineUp:
    case Move::LineDown: {
      if (!multi) break;
      int y = CaretY + (m == Move::LineDown ? LineHeight() : -LineHeight());
      bool pref = true;
      int pos = PositionFromPoint(CaretX, y, pref);
      SetCaret(pos, pref);
      moved = ScrollCaretIntoView(true, 0);
      break;
    }
    case Move::PageUp:
    case Move::PageDown: {
      if (!multi) break;
      int dir = m == Move::PageDown ? 1 : -1;
      int page = std::max(1, height() / std::max(1, LineHeight()));
      page = dir > 0 ? std::min(page, LineCount() - 1 - CaretLine) : std::min(page, CaretLine);
      int wanted = TopLine + dir * page;
      int top = std::clamp(wanted, 0, LineCount() - 1);
      int y = CaretY + (wanted - top) * LineHeight();
      moved = top != TopLine;
      TopLine = top;
      ComputeCaretPoint();
      bool pref = true;
      int pos = PositionFromPoint(CaretX, std::max(0, y), pref);
      SetCaret(pos, pref);
      moved = ScrollCaretIntoView(true, 0) || moved;
      break;
    }
    case Move::LineStart:
      SetCaret(LineStart(CaretLine), true);
      moved = ScrollCaretIntoView(false, 0);
      break;
    case Move::LineEnd: {
      int end = LineStart(CaretLine) + LineLength(CaretLine);
      bool hardBreak = multi && end > LineStart(CaretLine) && IsLineBreakChar(t, end - 1);
      if (hardBreak) end -= PrevCharLength(t, end);
      SetCaret(end, hardBreak);
      moved = ScrollCaretIntoView(false, 0);
      break;
    }
    case Move::TextStart:
      SetCaret(0, true);
      moved = ScrollCaretIntoView(false, 0);
      break;
    case Move::TextEnd:
      SetCaret(n, false);
      moved = ScrollCaretIntoView(false, 0);
      break;
  }
  if (moved) Invalidate();
  return moved;
}

bool TtsGridEditBox::DoMove(Move m, bool extend) {
  bool homeOrEnd = m == Move::LineStart || m == Move::LineEnd;
  if (!extend) {
    if (homeOrEnd)
      SetSelection(SelStart, 0);
    else
      SetSelection(CaretPos, 0);
  }
  if (CaretPos != SelStart && CaretPos != SelStart + SelLength) SetSelection(CaretPos, 0);
  int old = CaretPos;
  int anchor = SelLength == 0 ? old : (old == SelStart ? SelStart + SelLength : SelStart);
  MoveStep(m);
  if (!extend) {
    if (!(homeOrEnd && CaretPos == old)) SetSelection(CaretPos, 0);
  } else if (CaretPos != old) {
    SetSelection(std::min(anchor, CaretPos), std::abs(anchor - CaretPos));
  }
  PlaceSystemCaret();
  return CaretPos != old;
}

// ----- keys

// Unshifted arrows and pages, Ctrl+Left and Ctrl+Right: whether the editor
// keeps the key (moving the caret) or hands it to the grid.
bool TtsGridEditBox::NavigationMove(Move m) {
  if (WholeTextSelected()) return false;  // a freshly entered cell moves on at once
  bool vertical = m == Move::LineUp || m == Move::LineDown;
  bool page = m == Move::PageUp || m == Move::PageDown;
  if (vertical && LineCount() <= 1) return false;
  if (page && !MultiLine()) return false;
  int n = static_cast<int>(Text.size());
  bool atBoundary = false;
  switch (m) {
    case Move::CharRight:
    case Move::WordRight:
      atBoundary = CaretPos >= n;
      break;
    case Move::CharLeft:
    case Move::WordLeft:
      atBoundary = CaretPos == 0;
      break;
    case Move::LineDown:
    case Move::PageDown:
      atBoundary = CaretLine >= LineCount() - 1;
      break;
    default:
      atBoundary = CaretLine == 0;
      break;
  }
  // one press at the boundary leaves the cell; a held key does not run on
  if (atBoundary) return KeyRepeat;
  DoMove(m, false);
  return true;
}

void TtsGridEditBox::DoKeyDown(uint16_t& key, int shift) {
  TtsGridControl::DoKeyDown(key, shift);
  if (key == 0) return;
  changed_ = undone_ = false;
  int state = shift & (ssShift | ssCtrl | ssAlt);
  auto consume = [&](bool taken) {
    if (taken) key = 0;
  };
  auto moveOf = [](uint16_t k, bool ctrl, Move& m) {
    switch (k) {
      case VK_PRIOR:
        m = Move::PageUp;
        return !ctrl;
      case VK_NEXT:
        m = Move::PageDown;
        return !ctrl;
      case VK_HOME:
        m = ctrl ? Move::TextStart : Move::LineStart;
        return true;
      case VK_END:
        m = ctrl ? Move::TextEnd : Move::LineEnd;
        return true;
      case VK_LEFT:
        m = ctrl ? Move::WordLeft : Move::CharLeft;
        return true;
      case VK_RIGHT:
        m = ctrl ? Move::WordRight : Move::CharRight;
        return true;
      case VK_UP:
        m = Move::LineUp;
        return !ctrl;
      case VK_DOWN:
        m = Move::LineDown;
        return !ctrl;
      default:
        return false;
    }
  };
  if (Editable || Selectable) {
    Move m{};
    switch (state) {
      case 0:
        if (key == VK_BACK) {
          DeleteBack(true);
          key = 0;
        } else if (key == VK_ESCAPE) {
          consume(KeyUndo());
        } else if (key == VK_HOME || key == VK_END) {
          moveOf(key, false, m);
          DoMove(m, false);
          key = 0;
        } else if (key == VK_DELETE) {
          DeleteForward(true);
          key = 0;
        } else if (key == VK_F2) {
          SetSelection(CaretPos, 0);
          key = 0;
        } else if (moveOf(key, false, m)) {
          consume(NavigationMove(m));
        }
        break;
      case ssShift:
        if (key == VK_INSERT) {
          PasteFromClipboard(true);
          key = 0;
        } else if (key == VK_DELETE) {
          CutToClipboard(true);
          key = 0;
        } else if (moveOf(key, false, m)) {
          DoMove(m, true);
          key = 0;
        }
        break;
      case ssCtrl:
        if (key == VK_RETURN) {
          if (InsertTyped("\r")) changed_ = true;
          key = 0;
        } else if (key == VK_HOME || key == VK_END) {
          int target = key == VK_HOME ? 0 : static_cast<int>(Text.size());
          if (!WholeTextSelected() && CaretPos != target) {
            moveOf(key, true, m);
            DoMove(m, false);
            key = 0;
          }
        } else if (key == VK_LEFT || key == VK_RIGHT) {
          moveOf(key, true, m);
          consume(NavigationMove(m));
        } else if (key == VK_INSERT || key == 'C') {
          CopyToClipboard();
          key = 0;
        } else if (key == 'A') {
          SelectAll();
          key = 0;
        } else if (key == 'V') {
          PasteFromClipboard(true);
          key = 0;
        } else if (key == 'X') {
          CutToClipboard(true);
          key = 0;
        } else if (key == 'Z') {
          consume(KeyUndo());
        }
        break;
      case ssShift | ssCtrl:
        if ((key == VK_HOME || key == VK_END || key == VK_LEFT || key == VK_RIGHT) &&
            moveOf(key, true, m))
          consume(DoMove(m, true));
        break;
      default:
        break;
    }
  }
  KeyRepeat = true;
  uint16_t pressed = key;
  if (key != 0 && OnNavigate) OnNavigate(this, key, shift);
  if ((changed_ || undone_) && OnChange) OnChange(this, true);
  if (changed_ && OnModified) OnModified(this, true, true, pressed == VK_RETURN);
}

void TtsGridEditBox::DoKeyUp(uint16_t& key, int shift) {
  TtsGridControl::DoKeyUp(key, shift);
  KeyRepeat = false;
  if (key != 0 && OnNavigateKeyUp) OnNavigateKeyUp(this, key, shift);
}

// ----- mouse

void TtsGridEditBox::MouseDown(MouseButton b, int shift, int x, int y) {
  CaretShowPending = false;
  bool second = (shift & ssDouble) != 0;
  if (!Designing() && !second) {
    // the focus arrives now; its caret waits until the caret is placed
    CaretShowAllowed = false;
    ScopeExit allow([&] { CaretShowAllowed = true; });
    SetFocus();
  }
  if (b == mbLeft && (Editable || Selectable) && !second) {
    bool pref = true;
    int pos = PositionFromPoint(x, y, pref);
    SetCaret(pos, pref);
    SetSelection(CaretPos, 0);
    ScrollCaretIntoView(true, 0);
    ShowCaret();
    SelectAnchor = CaretPos;
    MouseDownX = x;
    MouseDownY = y;
    MouseDownPointValid = true;
    MouseSelecting = MouseCapture();
  }
  if (CaretShowPending) {
    CaretShowPending = false;
    ShowCaret();
  }
  KeyRepeat = false;
  TtsGridControl::MouseDown(b, shift, x, y);
}

void TtsGridEditBox::MouseMove(int shift, int x, int y) {
  MouseSelecting = MouseCapture();
  if (MouseSelecting && (Editable || Selectable) &&
      !(MouseDownPointValid && x == MouseDownX && y == MouseDownY)) {
    MouseDownPointValid = false;
    TextMetrics tm = Measure().GetTextMetrics();
    int gap = FarEastLineGap(tm);
    int top = FirstLineTop(gap, TextRect(), &Lines, tm,
                           static_cast<brimo::TtsVertAlignment>(VertAlignment), gap);
    int limitedY = std::min(y, (LineCount() - TopLine - 1) * LineHeight() + top);
    bool multi = MultiLine();
    bool moved;
    const char* t = Text.c_str();
    if (!multi && x < 0) {
      if (CaretPos > 0) SetCaret(CaretPos - PrevCharLength(t, CaretPos), true);
      moved = ScrollCaretIntoView(false, 0);
    } else if (!multi && x > width()) {
      int n = static_cast<int>(Text.size());
      if (CaretPos < n) {
        int np = CaretPos + CountedCharLengthAt(t, CaretPos);
        SetCaret(np, np < n);
      }
      moved = ScrollCaretIntoView(false, 0);
    } else {
      bool pref = true;
      int pos = PositionFromPoint(x, limitedY, pref);
      SetCaret(pos, pref);
      moved = ScrollCaretIntoView(false, 0);
      ShowCaret();
    }
    int start = std::min(SelectAnchor, CaretPos), length = std::abs(SelectAnchor - CaretPos);
    bool selChanged = start != SelStart || length != SelLength;
    SetSelection(start, length);
    if (moved || selChanged) {
      Invalidate();
      Update();
    }
    // keep scrolling while the mouse is held outside: the window posts
    // itself the move again unless a mouse message is already waiting
    if (moved && MouseCapture() && !InputWaiting(this, wiMouse)) {
      QPointF at(x, y);
      PostInput(this, new QMouseEvent(QEvent::MouseMove, at, mapToGlobal(at), Qt::NoButton,
                                      Qt::LeftButton, Qt::NoModifier));
    }
  }
  TtsGridControl::MouseMove(shift, x, y);
}

void TtsGridEditBox::MouseUp(MouseButton b, int shift, int x, int y) {
  if (b == mbLeft) {
    if (GetCapture() == this) ReleaseCapture();
    SetMouseCapture(false);
    MouseSelecting = false;
  }
  TtsGridControl::MouseUp(b, shift, x, y);
}

void TtsGridEditBox::WMLButtonUp(int keyState, int x, int y) {
  ClickArmed = MouseDownSeen || Focused();
  MouseUp(mbLeft, keyState, x, y);
}

void TtsGridEditBox::DblClick() {
  SelectAll();
  TtsGridControl::DblClick();
}

// ----- input methods

// The text an input method commits takes the path of a key's text
// (KeyPress): its bytes arrive as character events, so the grid's key-press
// handler, the maximum length, the read-only and start-edit queries and the
// mask all apply, and it replaces a selection.
// The text a commit replaces is selected, counted in the input method's
// UTF-16 units and kept within the text; the commit's characters then
// replace the selection as typed ones do.
void TtsGridEditBox::SelectForCommit(int from, int length) {
  const QString text = QString::fromStdString(Text);
  const int caret =
      int(QString::fromUtf8(Text.data(), std::clamp(CaretPos, 0, int(Text.size()))).size());
  int start = std::clamp(caret + from, 0, int(text.size()));
  int end = std::clamp(start + length, start, int(text.size()));
  // An end that falls between the two units of one character (a surrogate
  // pair) moves out of it, so the commit takes the whole character: the
  // text never keeps half of one. (A combining mark is a character of its
  // own here, as it is to the caret and Backspace.)
  auto inPair = [&text](int at) {
    return at > 0 && at < int(text.size()) && text[at - 1].isHighSurrogate() &&
           text[at].isLowSurrogate();
  };
  if (inPair(start)) --start;
  if (inPair(end)) ++end;
  auto bytes = [&text](int units) { return int(text.left(units).toUtf8().size()); };
  SetSelection(bytes(start), bytes(end) - bytes(start));
}

// A commit with no text deletes the range it names as typing nothing in
// its place: the read-only and start-edit queries and the mask decide, and
// a deletion they refuse leaves the text.
void TtsGridEditBox::DeleteForCommit() {
  if (SelLength == 0 || !InsertTyped(std::string())) return;
  if (OnChange) OnChange(this, true);
  if (OnModified) OnModified(this, true, true, true);
}

QVariant TtsGridEditBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Positions are the text's byte offsets; the input method counts UTF-16 units.
  auto units = [this](int bytes) {
    return int(QString::fromUtf8(Text.data(), std::clamp(bytes, 0, int(Text.size()))).size());
  };
  switch (query) {
    case Qt::ImEnabled:
      return Editable;
    case Qt::ImCursorRectangle: {
      const int h =
          std::max(1, const_cast<TtsGridEditBox*>(this)->Measure().GetTextMetrics().Height);
      return QRect(CaretX, CaretY, 1, h);
    }
    case Qt::ImFont:
      return font();
    case Qt::ImSurroundingText:
      return QString::fromStdString(Text);
    case Qt::ImCursorPosition:
      return units(CaretPos);
    case Qt::ImAnchorPosition:  // the end of the selection away from the caret
      if (SelLength == 0) return units(CaretPos);
      return units(CaretPos == SelStart ? SelStart + SelLength : SelStart);
    case Qt::ImCurrentSelection:
      return QString::fromStdString(GetSelText());
    case Qt::ImMaximumTextLength:
      return MaxLength > 0 ? QVariant(MaxLength) : QVariant();
    default:
      return TtsGridControl::inputMethodQuery(query);
  }
}
