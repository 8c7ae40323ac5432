// Selection sets and the current-cell object.
#include "TSGrid_select.h"

#include <algorithm>

#include "TSGLib.h"
#include "TSGrid_model.h"
#include "clipboard.h"

// ----- TtsSelection -----

bool TtsSelection::Assign(const TtsSelection& o) {
  if (Count == 0 && o.Count == 0) {
    bits_.assign(o.bits_.size(), false);
    First = Last = -1;
    Count = 0;
    return false;
  }
  bool changed = false;
  size_t n = std::max(bits_.size(), o.bits_.size());
  for (size_t i = 1; i < n && !changed; ++i) {
    bool a = i < bits_.size() && bits_[i], b = i < o.bits_.size() && o.bits_[i];
    changed = a != b;
  }
  bits_ = o.bits_;
  First = o.First;
  Last = o.Last;
  Count = o.Count;
  return changed;
}

void TtsSelection::Clear() {
  std::fill(bits_.begin(), bits_.end(), false);
  Count = 0;
  First = -1;
  Last = -1;
}

void TtsSelection::SetSize(int s) {
  if (s < 0) s = 0;
  if (s == GetSize()) return;
  if (s < GetSize()) {
    Count -= CountInRange(s, GetSize() - 1);
    if (Last >= s) Last = PrevSelected(s);
    if (First >= s) First = -1;
    if (Count <= 0) {
      Count = 0;
      First = -1;
      Last = -1;
    }
  }
  bits_.resize(s, false);
}

int TtsSelection::NextSelected(int n) const {
  if (Count <= 0 || n >= Last) return -1;
  for (int i = std::max(n + 1, 1); i < GetSize(); ++i)
    if (bits_[i]) return i;
  return -1;
}

int TtsSelection::PrevSelected(int n) const {
  if (Count <= 0 || First >= n) return -1;
  for (int i = std::min(n - 1, GetSize() - 1); i >= 1; --i)
    if (bits_[i]) return i;
  return -1;
}

int TtsSelection::CountInRange(int a, int b) const {
  if (a > b) std::swap(a, b);
  a = std::max(a, 1);
  b = std::min(b, GetSize() - 1);
  if (Count == 0 || Last < a || b < First) return 0;
  if (First >= a && b >= Last) return Count;
  int n = IsSelected(a) ? 1 : 0;
  int bound = GetSize();  // at most one step per item
  for (int i = NextSelected(a); i != -1 && i <= b && bound-- > 0; i = NextSelected(i)) ++n;
  return n;
}

void TtsSelection::Recount() {
  Count = 0;
  First = -1;
  Last = -1;
  for (int i = 1; i < GetSize(); ++i) {
    if (!bits_[i]) continue;
    ++Count;
    if (First < 0) First = i;
    Last = i;
  }
}

bool TtsSelection::Put(int n, bool on) {
  if (n < 1 || n >= GetSize() || bits_[n] == on) return false;
  if (on) {
    bits_[n] = true;
    ++Count;
    if (First < 0 || n < First) First = n;
    if (n > Last) Last = n;
  } else {
    // First and Last are looked up while bit n still counts, then n leaves.
    int next = (n == First) ? NextSelected(n) : First;
    int prev = (n == Last) ? PrevSelected(n) : Last;
    bits_[n] = false;
    --Count;
    First = Count == 0 ? -1 : next;
    Last = Count == 0 ? -1 : prev;
  }
  return true;
}

void TtsSelection::MoveItem(int from, int to) {
  if (from == to || from < 1 || to < 1 || from >= GetSize() || to >= GetSize()) return;
  bool mark = bits_[from];
  if (from < to)
    for (int i = from; i < to; ++i) bits_[i] = bits_[i + 1];
  else
    for (int i = from; i > to; --i) bits_[i] = bits_[i - 1];
  bits_[to] = mark;
  Recount();
}

// ----- clipboard -----

namespace {
class TtsSystemClipboard : public TtsClipboard {
 public:
  bool HasText() const override { return brimo::SystemClipboardHasText(); }
  std::string GetText() const override { return brimo::SystemClipboardText(); }
  void SetText(const std::string& s) override { brimo::SetSystemClipboardText(s); }
  void Clear() override { brimo::ClearSystemClipboard(); }
};
TtsClipboard g_processClipboard;
TtsSystemClipboard g_systemClipboard;
TtsClipboard* g_installedClipboard = nullptr;
}  // namespace

TtsClipboard& GridClipboard() {
  if (g_installedClipboard) return *g_installedClipboard;
  return brimo::SystemClipboardAvailable() ? static_cast<TtsClipboard&>(g_systemClipboard)
                                           : g_processClipboard;
}
void SetGridClipboard(TtsClipboard* c) { g_installedClipboard = c; }

// ----- text adapter -----

void TtsTextAdapter::SetSelStart(int v) {
  SelStart = std::clamp(v, 0, int(Text.size()));
  SelLength = std::min(SelLength, int(Text.size()) - SelStart);
}

void TtsTextAdapter::SetSelLength(int v) {
  SelLength = std::clamp(v, 0, int(Text.size()) - SelStart);
}

void TtsTextAdapter::CopySelection() const {
  if (SelLength > 0) GridClipboard().SetText(Text.substr(SelStart, SelLength));
}

// ----- TtsCurrentCell -----

namespace {
constexpr int kScrollBoth = 3;          // ScrollToCell: columns and rows
constexpr bool kKeepCurrent = false;    // ScrollToCell: the current cell stays
constexpr bool kKeepOldRowBar = false;  // ScrollToCell: no row-bar invalidation
constexpr int kAlignPlain = 0;          // ScrollToCell: no edge alignment
constexpr bool kModified = true, kNotByUser = false, kNotTyped = false, kAsChange = true;
constexpr bool kNoRepaint = false;
constexpr int kKeepSelection = 1;  // edit select mode
constexpr int kAlignNone = 0;      // LeftColToShow: a column left of the view becomes the left one
}  // namespace

TtsCurrentCell::~TtsCurrentCell() { Clear(); }

bool TtsCurrentCell::HasWindow() const { return grid->HandleAllocated(); }

int TtsCurrentCell::GetDataCol() const {
  if (!grid->CanFocusCells()) return -1;
  return grid->CurCol >= 1 && grid->CurCol < grid->ColCount() ? grid->DisplayToDataCol(grid->CurCol)
                                                              : -1;
}

int TtsCurrentCell::GetDataRow() const {
  if (!grid->CanFocusCells()) return -1;
  return grid->CurRow >= 1 && grid->CurRow < grid->RowCount() ? grid->DisplayToDataRow(grid->CurRow)
                                                              : -1;
}

// The value is loaded into this record only, not pushed through the grid's
// ApplyEditedValue: that one also sets up and places the editor window and
// uses up the grid's edit select mode, which a read (GetValue, the text
// sizes, the selection getters) must not do. The editor window takes the
// value where it is shown: ShowEditor and the paint of the current cell.
void TtsCurrentCell::LoadValue() {
  if (!grid->CanFocusCells()) return;
  int c = grid->CurDataCol, r = grid->CurDataRow;
  if (IsAt(c, r) || c < 1 || c > grid->Cols() || r < 1 || r > grid->Rows()) return;
  TtsBaseGrid::ValueFetchHold hold(*grid);
  brimo::Variant v;
  grid->GetCellValue(c, r, v);
  ApplyEditedValue(v, false);
}

TtsControlType TtsCurrentCell::GetControlType() {
  if (!grid->CanFocusCells()) return ctNone;
  return grid->CurrentControlType();
}

brimo::Variant TtsCurrentCell::GetValue() {
  if (!grid->CanFocusCells()) return brimo::Variant();
  LoadValue();
  return EditValue;
}

static std::string TextOf(const brimo::Variant& v) {
  return v.Type() == brimo::VarType::ObjectRef || v.IsEmpty() || v.IsNull() ? std::string()
                                                                            : v.ToString();
}

void TtsCurrentCell::ApplyEditedValue(const brimo::Variant& v, bool edited) {
  Start(v, false);
  Editor.Text = TextOf(v);
  if (KeepEditSelection) {
    Editor.SetSelStart(Editor.SelStart);
  } else if (SelectAllOnSetup) {
    Editor.SelectAll();
  } else {
    Editor.SelStart = Editor.SelLength = 0;
  }
  KeepEditSelection = SelectAllOnSetup = false;
  EditorChange();
  // a value set as an edit counts as the editor's change would
  if (edited) grid->HandleEditorModified(kModified, kNotByUser, kNotTyped);
}

void TtsCurrentCell::EditorChange() {
  SelStart = Editor.SelStart;
  SelLength = Editor.SelLength;
}

bool TtsCurrentCell::BeginCellEdit() {
  return grid->CurDataCol >= 1 && grid->CurDataCol <= grid->Cols() && grid->CurDataRow >= 1 &&
         grid->CurDataRow <= grid->RowCount() - 1 && !grid->CurrentReadOnly() &&
         grid->BeginCellEdit();
}

// The current cell's own edits (cut, paste) start an edit keeping the
// editor's selection as it is.
bool TtsCurrentCell::TryStartEdit() { return grid->TryStartEditWith(kKeepSelection, kNoRepaint); }

bool TtsCurrentCell::SetValue(const brimo::Variant& v, bool startEditing, bool repaint) {
  if (!grid->CanEdit()) return false;
  TtsControlType t = grid->CurrentControlType();
  if (!grid->CheckCellValueType(t == ctDefault ? ctText : t, v)) return false;
  // BeginCellEdit here refuses a read-only current cell as well, which the
  // grid's own start of a cell edit does not test: the user's value setters
  // rely on it (a list choice, a picked date, type-ahead and auto-fill all
  // come here), so that a cell made read-only while its list or picker was
  // open is not written when the user then chooses.
  if (!BeginCellEdit() || !grid->CanModifyCol(grid->CurDataCol, false)) return false;
  if (startEditing && !EditMode) grid->EnterEditMode(kKeepSelection, kNoRepaint);
  Clear();
  KeepEditSelection = true;
  grid->SetEditSelectMode(kKeepSelection);
  // through the editor, as a change: the editor's notices store the value,
  // fire OnCellEdit and mark the row
  grid->ApplyEditedValue(TtsBaseGrid::CoerceCellValue(t == ctDefault ? ctText : t, v), kAsChange,
                         kNotByUser);
  if (repaint) grid->InvalidateCell(grid->CurCol, grid->CurRow);
  return true;
}

void TtsCurrentCell::MoveToInsertRow(int dataCol) {
  TtsBaseGrid& g = *grid;
  if (g.GridMode != gmEditInsert || g.SelectionKind != gsNone || g.ColSelection.Count > 0 ||
      g.RowSelection.Count > 0 || (g.RangeLeft | g.RangeTop | g.RangeRight | g.RangeBottom) != 0)
    return;
  if (g.IsInsertRow(g.CurRow)) return;
  if (!g.CheckIndex(TtsAxis::Cols, dataCol, 1, g.Cols())) return;
  if (!g.CanLeaveCell(dataCol, g.Rows() + 1, false)) return;
  int oldRow = g.CurRow;
  g.InvalidateCell(0, oldRow);
  if (g.HideEditor(heNormal)) g.Update();
  g.ClearOtherSelections(0, false);
  g.HideFocus(false);
  SelectAllOnSetup = true;
  g.ChangeCurrentCell(g.DataToDisplayCol(dataCol), g.RowCount() - 1, false, false);
  // the view shows the insert row's column and ends at the last row
  g.MoveTopLeft(g.LeftColToShow(g.LeftCol(), g.CurCol, kAlignNone),
                std::max(g.GetMaxTopRow(), g.FirstScrollableRow()), smPlain);
  g.ShowEditor();
  g.InvalidateCell(0, oldRow);
  g.ShowFocus(false);
  g.NotifyCellChanged();
  g.FlushSelectChanged(false);
  g.NotifyGridStatus();
  g.Update();
}

void TtsCurrentCell::MakeVisible() {
  TtsBaseGrid& g = *grid;
  if (g.CurCol >= 1 && g.CurCol < g.ColCount() && g.CurRow >= 1 && g.CurRow < g.RowCount() &&
      g.CanFocusCells()) {
    g.ScrollToCell(g.CurCol, g.CurRow, kScrollBoth, kKeepCurrent, kKeepOldRowBar, kAlignPlain);
    g.Update();
  }
}

// The selection operations change the current cell's record and then the
// text editor's window, so what the user sees follows them.
void TtsCurrentCell::RefreshEditor() {
  if (!HasWindow() || !grid->CanFocusCells()) return;
  LoadValue();
  Editor.SelectAll();
  EditorChange();
  grid->ShowCurrentSelection(TtsBaseGrid::TtsSelectionShown::All);
}

int TtsCurrentCell::GetSelStart() {
  if (!grid->CanFocusCells()) return 0;
  LoadValue();
  return SelStart;
}

int TtsCurrentCell::GetSelLength() {
  if (!grid->CanFocusCells()) return 0;
  LoadValue();
  return SelLength;
}

void TtsCurrentCell::SetSelStart(int v) {
  if (!grid->CanFocusCells()) return;
  LoadValue();
  Editor.SetSelStart(v);
  EditorChange();
  grid->ShowCurrentSelection(TtsBaseGrid::TtsSelectionShown::Kept);
}

void TtsCurrentCell::SetSelLength(int v) {
  if (!grid->CanFocusCells()) return;
  LoadValue();
  Editor.SetSelLength(v);
  EditorChange();
  grid->ShowCurrentSelection(TtsBaseGrid::TtsSelectionShown::Kept);
}

bool TtsCurrentCell::CopyToClipboard() {
  if (!HasWindow() || !grid->CanFocusCells() || GetControlType() != ctText) return false;
  LoadValue();
  Editor.CopySelection();
  return true;
}

bool TtsCurrentCell::CutSelection(bool flag) { return EditSelection(TtsClipboardEdit::Cut, flag); }

bool TtsCurrentCell::PasteSelection(bool flag) {
  return EditSelection(TtsClipboardEdit::Paste, flag);
}

bool TtsCurrentCell::EditSelection(TtsClipboardEdit edit, bool byUser) {
  if (!HasWindow() || !grid->CanEdit() || GetControlType() != ctText) return false;
  LoadValue();
  if (!grid->EditSelectionInEditor(edit, byUser)) return false;
  if (!EditMode) grid->InvalidateCell(grid->CurCol, grid->CurRow);
  return true;
}

bool TtsCurrentCell::CutToClipboard() {
  if (!HasWindow() || !TryStartEdit()) return false;
  return CutSelection(true);
}

// The paste message (a program's Paste command) takes the grid as it finds
// it: a grid that cannot edit refuses before anything else, so on an insert
// grid without data rows, which has no cell yet, the message pastes
// nothing. The user's Ctrl+V and Shift+Ins (PasteCellFromClipboard) are
// typing: like a typed character they enter the insert row first, and the
// paste is the new row's first edit.
bool TtsCurrentCell::PasteFromClipboard() {
  if (!HasWindow() || !grid->CanEdit() || GetControlType() != ctText) return false;
  if (!GridClipboard().HasText()) return false;
  if (!TextFitsMaxLength(GridClipboard().GetText()) || !TryStartEdit()) return false;
  return PasteSelection(true);
}

static int Chars(const std::string& s) {
  return brimo::CharsOfBytes(s.c_str(), int(s.size()), int(s.size()));
}

bool TtsCurrentCell::TextFitsMaxLength(const std::string& text) {
  TtsCol* col = grid->Col(grid->CurDataCol);
  int maxLength = col ? col->MaxLength : 0;
  if (maxLength <= 0) return true;
  std::string current = TextOf(EditValue);
  // The selection is counted in characters of the text it covers.
  int start = std::clamp(SelStart, 0, int(current.size()));
  int len = std::clamp(SelLength, 0, int(current.size()) - start);
  int selected = Chars(current.substr(start, len));
  return Chars(current) + Chars(text) - selected <= maxLength;
}

bool TtsCurrentCell::AllTextSelected() {
  if (GetControlType() != ctText) return true;
  // The value is loaded first: loading a new cell's value resets the
  // cached selection, which a selection cached for another cell must not
  // answer for.
  const int length = int(TextOf(GetValue()).size());
  return SelStart == 0 && SelLength == length;
}

void TtsCurrentCell::Start(const brimo::Variant& v, bool ownsObject) {
  if (!grid->CanFocusCells()) return;
  Clear();
  DataCol = grid->CurDataCol;
  DataRow = grid->CurDataRow;
  Stretch = Shrink = true;
  TransparentColor = clNotSet;
  Center = true;
  KeepAspect = false;
  EditValue = v;
  OwnsObject = ownsObject;
}

void TtsCurrentCell::Clear() {
  DataCol = -1;
  DataRow = -1;
  if (OwnsObject && EditValue.Type() == brimo::VarType::ObjectRef && FreeObject)
    FreeObject(EditValue.ToObject());
  EditValue = brimo::Variant();
  OwnsObject = false;
}

bool TtsCurrentCell::PictureOption(TtsPictureKind kind, bool own) {
  switch (grid->EffectivePicture(grid->CurDataCol, grid->CurDataRow, kind)) {
    case dopOn:
      return true;
    case dopOff:
      return false;
    default:
      return own;
  }
}

bool TtsCurrentCell::GetStretchPicture() { return PictureOption(picStretch, Stretch); }
bool TtsCurrentCell::GetShrinkPicture() { return PictureOption(picShrink, Shrink); }
bool TtsCurrentCell::GetCenterPicture() { return PictureOption(picCenter, Center); }
bool TtsCurrentCell::GetKeepAspectRatio() { return PictureOption(picKeepAspectRatio, KeepAspect); }
