// The flags that govern the editor, the focus mark, read-only cells, tab
// keys, the button look and the row-bar indicators, with what each change
// shows at once.
#include "TSEditAdapters.h"
#include "TSGrid_draw.h"

namespace {
constexpr bool kHideFocus = true, kSelectableOnly = true, kRefreshEditor = true;
constexpr int kSelectAll = 0;  // edit select mode
}  // namespace

void TtsBaseGrid::SetAlwaysShowEditor(bool on) {
  if (on == AlwaysShowEditor) return;
  AlwaysShowEditor = on;
  if (CellEditPending) return;  // the running edit keeps its editor
  if (on) HideFocus(false);
  SetEditMode(on, kRefreshEditor, kSelectAll);
  if (!on) {
    CurrentCell->RefreshEditor();
    ShowFocus(false);
  }
}

void TtsBaseGrid::SetAlwaysShowFocus(bool on) {
  if (on == AlwaysShowFocus) return;
  const bool unfocused = !hasFocus();
  if (unfocused && AlwaysShowFocus) HideFocus(false);
  AlwaysShowFocus = on;
  Rec("SetAlwaysShowFocus " + std::to_string(on));
  if (TtsCustomGridControl* editor = ActiveControl()) editor->SetAlwaysShowFocus(on);
  if (unfocused) {
    RefreshEditor(true);
    if (on) ShowFocus(false);
  }
}

void TtsBaseGrid::SetSkipReadOnly(bool on) {
  if (on == SkipReadOnly) return;
  SkipReadOnly = on;
  MoveToEnterableCol(CurCol, kHideFocus, !kSelectableOnly, SkipsReadOnly());
}

void TtsBaseGrid::SetWantTabs(bool on) {
  if (on == WantTabs) return;
  WantTabs = on;
  if (TtsCustomGridControl* editor = ActiveControl()) editor->SetWantTabs(on);
}

void TtsBaseGrid::SetFlatButtons(bool on) {
  if (on == FlatButtons) return;
  FlatButtons = on;
  Invalidate();
}

void TtsBaseGrid::SetRowBarIndicator(bool on) {
  if (on == RowBarIndicator) return;
  RowBarIndicator = on;
  if (CurRow >= 1 && CurRow < RowCount()) InvalidateCell(0, CurRow);
}

void TtsBaseGrid::SetRowChangedIndicator(TtsRowChangedIndicator mode) {
  if (mode == RowChangedIndicator) return;
  RowChangedIndicator = mode;
  if (mode == riOff || mode == riAutoReset) {
    // the marks kept from earlier edits no longer show
    for (int r = 1; r <= Rows(); ++r) SetRowChanged(r, false);
  }
  if (CurRow >= 1 && CurRow < RowCount()) InvalidateCell(0, CurRow);
}
