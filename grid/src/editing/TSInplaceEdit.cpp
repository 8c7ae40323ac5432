#include "TSInplaceEdit.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include "input.h"

using namespace brimo;

namespace {
constexpr int kFormatInset = 2;  // the text keeps 2 pixels from the cell's edges
}

TInplaceEdit::TInplaceEdit(QWidget* owner) : TtsGridEditBox(owner) {
  WordWrap = wwOff;
  setVisible(false);
  // the grid's may-modify hook guards every change, cut and paste included
  OnReadOnlyQuery = [this](TtsGridControl*, bool, bool& readOnly) { readOnly = !EditCanModify(); };
  // each edit of the text is the grid's at once, one store per edit (the
  // text loaded from the grid is no edit and is not written back)
  OnModified = [this](TtsGridControl*, bool changed, bool, bool) {
    if (changed && GridBase) GridBase->CommitInplaceText();
  };
}

void TInplaceEdit::SetGrid(TCustomGrid_ts* g) {
  GridBase = g;
  setParent(g);
  setVisible(false);
  WantTabs = g && (g->Options() & optTabs);
}

void TInplaceEdit::UpdateContents() {
  Text.clear();
  SelStart = SelLength = 0;
  if (!GridBase) return;
  int c = GridBase->Col(), r = GridBase->Row();
  mask_.Picture = GridBase->GetEditMask(c, r);
  FixedMask = mask_.Picture.empty() ? nullptr : &mask_;
  DropCachedMask();
  // the text is the grid's own, not an edit: no gate is asked
  AssignText(GridBase->GetEditText(c, r), false, false);
  SetMaxLength(GridBase->GetEditLimit());
}

void TInplaceEdit::Place(const Rect& r) {
  if (r.IsEmpty()) {
    if (isHidden()) return;
    bool hadFocus = hasFocus();
    Hide();
    if (hadFocus && GridBase) GridBase->setFocus(Qt::OtherFocusReason);
    return;
  }
  HandleNeeded();
  SetBounds(r.Left + kFormatInset, r.Top + kFormatInset, std::max(1, r.Width() - 2 * kFormatInset),
            std::max(1, r.Height() - kFormatInset));
  Invalidate();
  Show();
  raise();
  ScrollCaretIntoView(false, 0);
  if (GridBase && GridBase->hasFocus()) setFocus(Qt::OtherFocusReason);
}

TInplaceEdit::KeyRoute TInplaceEdit::RouteKey(uint16_t key, int shift, const KeyState& s) {
  int mods = shift & (ssShift | ssCtrl | ssAlt);
  bool ctrl = shift & ssCtrl;
  bool emptyOrAll = s.SelLength == 0 || s.SelLength == s.TextLength;
  bool leavesLeft = s.Caret == 0 && s.SelStart == 0 && emptyOrAll;
  bool leavesRight = s.Caret == s.TextLength && (s.SelLength == 0 || s.SelStart == 0) &&
                     s.SelStart + s.SelLength == s.TextLength;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE:
      return KeyRoute::Grid;
    case VK_TAB:
      return (shift & ssAlt) ? KeyRoute::Editor : KeyRoute::Grid;
    case VK_INSERT:
      if (mods == 0) return KeyRoute::Grid;
      if (mods == ssShift && !s.CanModify) return KeyRoute::Cleared;
      return KeyRoute::Editor;
    case VK_DELETE:
      if (ctrl) return KeyRoute::Grid;
      return s.CanModify ? KeyRoute::Editor : KeyRoute::Cleared;
    case VK_LEFT:
    case VK_HOME:
      return s.AlwaysShowEditor && (ctrl || leavesLeft) ? KeyRoute::Grid : KeyRoute::Editor;
    case VK_RIGHT:
    case VK_END:
      return s.AlwaysShowEditor && (ctrl || leavesRight) ? KeyRoute::Grid : KeyRoute::Editor;
    default:
      return key == VK_F2 ? KeyRoute::CaretToEnd : KeyRoute::Editor;
  }
}

void TInplaceEdit::DoKeyDown(uint16_t& key, int shift) {
  KeyState s{GridBase && (GridBase->Options() & optAlwaysShowEditor),
             EditCanModify(),
             CaretPos,
             SelStart,
             SelLength,
             static_cast<int>(Text.size())};
  // the grid's key-down event sees a key before the editor handles it
  auto offerToGrid = [&] {
    if (GridBase && GridBase->OnKeyDown) GridBase->OnKeyDown(key, shift);
  };
  switch (RouteKey(key, shift, s)) {
    case KeyRoute::Grid:
      if (GridBase) GridBase->InplaceKeyDown(key, shift);
      key = 0;
      return;
    case KeyRoute::Cleared:
      key = 0;
      return;
    case KeyRoute::CaretToEnd:
      offerToGrid();
      if (key != VK_F2) {
        // The handler made it another key: that key, like any other still
        // standing, is shown to the handler before the editor handles it.
        if (key != 0) offerToGrid();
        break;
      }
      CaretToEnd();
      key = 0;
      return;
    case KeyRoute::Editor:
      offerToGrid();
      break;
  }
  if (key != 0) TtsGridEditBox::DoKeyDown(key, shift);
}

void TInplaceEdit::DoKeyUp(uint16_t& key, int shift) {
  if (GridBase) GridBase->InplaceKeyUp(key, shift);
}

void TInplaceEdit::DoKeyPress(char& key) {
  if (GridBase) GridBase->InplaceKeyPress(key);
  auto b = static_cast<unsigned char>(key);
  if (b >= 32 && GridBase && !GridBase->CanEditAcceptKey(key)) {
    key = 0;
    QApplication::beep();
  }
  if ((b == 8 || b == 22 || b == 24 || b >= 32) && !EditCanModify()) key = 0;
  if (key == '\r') {
    if (SelStart == 0 && SelLength == static_cast<int>(Text.size())) {
      SetCaret(static_cast<int>(Text.size()), false);
      SetSelStart(static_cast<int>(Text.size()));
    } else {
      SelectAll();
    }
  }
  if (key == '\r' || key == '\t' || key == 27) key = 0;
  if (key != 0) TtsGridEditBox::DoKeyPress(key);
}

void TInplaceEdit::CaretToEnd() {
  SetCaret(static_cast<int>(Text.size()), false);
  SetSelStart(static_cast<int>(Text.size()));
  ScrollCaretIntoView(true, 0);
}

void TInplaceEdit::FocusGained() {
  // The focus is refused while the grid's form would not take the grid as
  // its focused control (the grid hidden or disabled on it).
  if (GridBase && GridBase->window() != GridBase &&
      !(GridBase->isVisible() && GridBase->isEnabled()))
    return;
  TtsGridEditBox::FocusGained();
}

void TInplaceEdit::DblClick() {
  if (GridBase) GridBase->DblClick();
}

void TInplaceEdit::mousePressEvent(QMouseEvent* e) {
  // a press soon after a click on the grid completes a double click
  if (e->button() == Qt::LeftButton && ClickTime != 0 &&
      GetTickCount() - ClickTime < static_cast<uint32_t>(DoubleClickTime())) {
    ClickTime = 0;
    DblClick();
    return;
  }
  TtsGridEditBox::mousePressEvent(e);
}

void TInplaceEdit::wheelEvent(QWheelEvent* e) {
  if (GridBase) QApplication::sendEvent(GridBase, e);
}
