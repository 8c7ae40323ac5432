// Date-time cells: the picker made from the cell's definition, the drop-down
// and popup that show it, taking its value into the cell, and the grid's
// focus gate.
#include <QApplication>
#include <typeinfo>

#include "TSCommon.h"
#include "TSGrid_model.h"
#include "input.h"
#include "text.h"

using namespace brimo;

namespace {

bool IsDateTimeButton(TtsButtonType t) { return t == btDateTimeDropDown || t == btDateTimePopup; }

constexpr int kNoControlHeight = 15;

}  // namespace

// ----- which definition a cell uses -----

TtsDateTimeDefComponent* TtsBaseGrid::EffectiveDateTimeDef(int c, int r) {
  // the insert row (the row after the last, where an insert grid without
  // data rows starts) has its column's drop-down as any row has
  if (c < 1 || c > Cols() || r < 1 || r > Rows() + InsertRowCount) return nullptr;
  TtsDateTimeDefComponent* def = nullptr;
  TtsCellElement* cell = FindCellElement(c, r, false);
  if (cell && IsDateTimeButton(cell->ButtonType)) {
    def = cell->DateTimeDef;
  } else {
    TtsCol* col = Col(c);
    TtsRow* row = GridRows->RowObject(r);
    TtsDateTimeDefComponent* colDef = col ? col->DateTimeDef : nullptr;
    TtsDateTimeDefComponent* rowDef = row ? row->DateTimeDef : nullptr;
    if (DrawOverlap == doDrawRowOnTop)
      def = row && IsDateTimeButton(row->ButtonType) ? rowDef : colDef;
    else
      def = col && IsDateTimeButton(col->ButtonType) ? colDef : rowDef;
  }
  return def ? def : DateTimeDef;
}

// ----- the picker -----

bool TtsBaseGrid::PrepareDateTimePicker(int c, int r) {
  TtsDateTimeDefComponent* def = EffectiveDateTimeDef(c, r);
  const TtsDateTimeDefComponent* picker = DateTimePicker.get();
  if (picker && (!def || typeid(*picker) != typeid(*def))) {
    DateTimePicker.reset();
    // a new picker has none of the settings yet
    ForgetDateTimeDef();
    DateTimePickerReady = false;
  }
  if (!def) return false;
  if (!DateTimePicker) DateTimePicker = def->NewInstance();
  if (QWidget* control = DateTimePicker->GetControl()) {
    DropDownHost& form = DateTimeDropDownHost();
    if (control->parentWidget() != &form) {
      control->setParent(&form);
      control->show();
    }
  }
  DateTimePicker->SetOnAccept([this] { DateTimePickerAccepted(); });
  DateTimePicker->SetOnCancel([this] { DateTimePickerCancelled(); });
  return true;
}

void TtsBaseGrid::InitDateTimePicker(int c, int r, TtsButtonType buttonType) {
  if (DateTimePickerReady) return;
  TtsDateTimeDefComponent* def = EffectiveDateTimeDef(c, r);
  if (def && def != DateTimeDefInUse) {
    DateTimeDefInUse = def;
    DateTimePicker->Assign(*def);
  }
  DateTimePicker->GetDateTimeEditor()->SetPopupMode(buttonType == btDateTimePopup);
  DateTimePicker->PrepareDropDown();
  DateTimeInit(DateTimePicker.get(), c, r);
  DateTimePickerReady = true;
}

Variant TtsBaseGrid::GetCellDateTime() {
  return Variant::FromDate(VariantToDateTime(CurrentCell->GetValue()));
}

// ----- events -----

void TtsBaseGrid::DateTimeInit(TtsDateTimeDefComponent* picker, int c, int r) {
  DoDateTimeInit(picker, c, r);
}

void TtsBaseGrid::DateTimeDropDown(TtsDateTimeDefComponent* picker, int c, int r) {
  DoDateTimeDropDown(picker, c, r);
}

void TtsBaseGrid::DateTimeRollUp(TtsDateTimeDefComponent* picker, int c, int r) {
  DoDateTimeRollUp(picker, c, r);
}

void TtsBaseGrid::DateTimeGetValue(TtsDateTimeDefComponent* picker, int c, int r, Variant& value) {
  DoDateTimeGetValue(picker, c, r, value);
}

void TtsBaseGrid::DoDateTimeInit(TtsDateTimeDefComponent* picker, int c, int r) {
  if (OnDateTimeInit) OnDateTimeInit(picker, c, r);
}

void TtsBaseGrid::DoDateTimeDropDown(TtsDateTimeDefComponent* picker, int c, int r) {
  if (OnDateTimeDropDown) OnDateTimeDropDown(picker, c, r);
}

void TtsBaseGrid::DoDateTimeRollUp(TtsDateTimeDefComponent* picker, int c, int r) {
  if (OnDateTimeRollUp) OnDateTimeRollUp(picker, c, r);
}

void TtsBaseGrid::DoDateTimeGetValue(TtsDateTimeDefComponent* picker, int c, int r,
                                     Variant& value) {
  if (OnDateTimeGetValue) OnDateTimeGetValue(picker, c, r, value);
}

// ----- opening and closing -----

bool TtsBaseGrid::ToggleDateTimeDropDown(int c, int r) {
  if (IsDateTimeDroppedDown() && DateTimeDroppedCol == c && DateTimeDroppedRow == r) {
    CloseDropDowns(false);
    return true;
  }
  if (!CanEnterCell(c, r, {btDateTimeDropDown, btDateTimePopup})) return false;
  DropDownDateTime(c, r);
  return true;
}

void TtsBaseGrid::CloseDropDownsExceptAt(int displayCol, int displayRow) {
  bool ownCell = IsDateTimeDroppedDown() && DateTimeDroppedCol == DisplayToDataCol(displayCol) &&
                 DateTimeDroppedRow == DisplayToDataRow(displayRow);
  if (!ownCell && !OwnsOpenDropDown(displayCol, displayRow)) CloseDropDowns(false);
}

void TtsBaseGrid::DropDownDateTime(int c, int r) {
  CloseDropDowns(false);
  OpenDateTimeDropDown(c, r);
  if (DateTimeDropDownMode() && IsDateTimeDroppedDown()) InstallDropDownHooks(this);
}

void TtsBaseGrid::OpenDateTimeDropDown(int c, int r) {
  DateTimeDropDownHost();
  if (!PrepareDateTimePicker(c, r)) return;
  TtsDateTimeEditor* editor = DateTimePicker->GetDateTimeEditor();
  editor->SetValue(Variant());
  TtsButtonType buttonType = GetEffectiveButtonType(c, r);
  InitDateTimePicker(c, r, buttonType);
  if (DateTimeDroppedCol == -1 && DateTimeDroppedRow == -1) {
    DateTimeDropDown(DateTimePicker.get(), c, r);
    DateTimeDroppedCol = c;
    DateTimeDroppedRow = r;
  }
  SetDateTimeFormStyle(c, r, buttonType);
  // a value an init or drop-down handler preset wins over the cell's
  if (editor->GetValue().IsEmpty()) editor->SetValue(GetCellDateTime());
  PlaceDateTimeDropDown(c, r);
  ShowDateTimeDropDown();
  if (Destroying()) return;
  Update();
  if (DateTimePicker && DateTimePicker->GetControl()) DateTimePicker->GetControl()->update();
}

void TtsBaseGrid::SetDateTimeFormStyle(int, int, TtsButtonType buttonType) {
  DropDownHost& form = DateTimeDropDownHost();
  form.SetDropDownStyle(buttonType != btDateTimePopup);
  if (!DateTimeDropDownMode())
    form.setWindowTitle(QString::fromStdString(DateTimePicker->GetDateTimeEditor()->Caption()));
}

void TtsBaseGrid::PlaceDateTimeDropDown(int c, int r) {
  DropDownHost& form = DateTimeDropDownHost();
  QWidget* control = DateTimePicker ? DateTimePicker->GetControl() : nullptr;
  int colWidth = GetColWidth(DataToDisplayCol(DateTimeDroppedCol));
  Size client =
      control ? Size{control->width(), control->height()} : Size{colWidth, kNoControlHeight};
  QRect frame = form.frameGeometry();
  Size outer{client.cx + frame.width() - form.width(), client.cy + frame.height() - form.height()};
  Rect cell = CellClientRect(DataToDisplayCol(c), DataToDisplayRow(r));
  Point at = ClientToScreen(Point{cell.Left, cell.Bottom});
  if (outer.cx < colWidth) at.X += colWidth - outer.cx;
  if (control && control->pos() != QPoint(0, 0)) control->move(0, 0);
  if (DateTimeDropDownMode()) {
    at = FitDropDownToWorkArea(c, r, at, outer);
    form.setGeometry(at.X, at.Y, outer.cx, outer.cy);
    form.raise();
  } else {
    at = CentreInWorkArea(outer);
    form.resize(client.cx, client.cy);
    form.move(at.X, at.Y);
  }
}

void TtsBaseGrid::ShowDateTimeDropDown() {
  DropDownHost& form = DateTimeDropDownHost();
  form.setEnabled(true);
  if (DateTimeDropDownMode()) {
    form.show();
    DateTimePicker->ActivateDropDown();
    return;
  }
  DateTimeAccepted = DateTimeCancelled = false;
  DateTimeModalRunning = true;
  form.OnActivate = [this] {
    if (DateTimePicker) DateTimePicker->ActivateDropDown();
  };
  form.OnClose = [this] { DateTimePickerCancelled(); };
  // Whatever ends the loop, the handlers go and the answer is taken; a
  // picker that accepted and then closed the form counts as accepted.
  ScopeExit answer([this, &form] {
    ScopeExit done([this] { DateTimeModalRunning = false; });
    form.OnActivate = nullptr;
    form.OnClose = nullptr;
    if (DateTimeAccepted)
      CommitDateTimeValue();
    else if (DateTimeCancelled)
      CancelDateTimeValue();
    else
      CloseDropDowns(false);  // no answer (the loop failed): still closed and rolled up
  });
  form.RunModal();
}

void TtsBaseGrid::EndDateTimeDropDown() {
  if (DateTimeDroppedCol == -1 && DateTimeDroppedRow == -1) return;
  int c = DateTimeDroppedCol, r = DateTimeDroppedRow;
  DateTimeDroppedCol = DateTimeDroppedRow = -1;
  if (!Destroying()) DateTimeRollUp(DateTimePicker.get(), c, r);
}

// ----- taking the picker's value -----

void TtsBaseGrid::DateTimePickerAccepted() {
  DateTimeAccepted = true;
  if (DateTimeDropDownMode()) CommitDateTimeValue();
}

void TtsBaseGrid::DateTimePickerCancelled() {
  DateTimeCancelled = true;
  if (DateTimeDropDownMode()) CancelDateTimeValue();
}

void TtsBaseGrid::CommitDateTimeValue() {
  ScopeExit clearAccepted([this] { DateTimeAccepted = false; });
  Variant picked = DateTimePicker ? DateTimePicker->GetDateTimeEditor()->GetValue() : Variant();
  const bool openedHere = OpenedForCurrentCell(DateTimeDroppedCol, DateTimeDroppedRow);
  if (picked.IsEmpty() || !openedHere || (IsDesignGrid() && !GetStoreData())) {
    ShowEditor();
    CloseDropDowns(false);
    FocusGrid();
    return;
  }
  bool wasOpen = CloseDateTimeDropDown(false, true);
  ScopeExit finish([this, wasOpen] {
    if (wasOpen) EndDateTimeDropDown();
    FocusGrid();
  });
  Variant value;
  {
    ScopeExit showEditor([this] { ShowEditor(); });
    value = ReadDateTimeValue(CurDataCol, CurDataRow);
  }
  if (value.IsEmpty()) return;
  TtsControlType type = CurrentControlType();
  if (type == ctDefault) type = ctText;
  if (!CheckCellValueType(type, value)) return;
  // the value goes in as the user's edit of the cell, its text selected
  bool refused = false;
  if (!VariantsEqual(value, CurrentCell->GetValue())) {
    ScopeExit selectText([this, type] {
      if (type == ctText) CurrentCell->Editor.SelectAll();
    });
    EnterCurrentInsertRow();  // a date picked there is the new row's first edit
    refused = !CurrentCell->SetValue(value, true, true);
  }
  // A value the cell did not take as it is goes into the editor as it is.
  // An edit the grid refused (a read-only cell, a start-edit handler's
  // cancel) leaves the cell as it was instead: the value would be shown and
  // answered as the cell's though nothing keeps it. A design grid edits
  // nothing and shows the value in its editor.
  if ((!refused || IsDesignGrid()) && !VariantsEqual(value, CurrentCell->GetValue()))
    StoreCellValue(type, value, false, false);
}

void TtsBaseGrid::CancelDateTimeValue() {
  ScopeExit clearCancelled([this] { DateTimeCancelled = false; });
  ShowEditor();
  CloseDropDowns(false);
  QWidget* focused = QApplication::focusWidget();
  if (focused != this && !isAncestorOf(focused)) FocusGrid();
}

std::string TtsBaseGrid::DateTimeText(double value, TtsDateTimeKind kind) {
  const LocaleSettings& locale = CurrentLocale();
  std::string format;
  switch (kind) {
    case dtkTime:
      format = locale.LongTimeFormat;
      break;
    case dtkDateTime: {
      format = BuildDateFormat(true);
      int h = 0, n = 0, s = 0, ms = 0;
      DecodeTime(value, h, n, s, ms);
      if (h != 0 || n != 0 || s != 0) format += " " + locale.LongTimeFormat;
      break;
    }
    default:
      format = BuildDateFormat(true);
  }
  format = ExpandYearFormat(format);
  if (!HasAmPmStrings()) format = RemoveAmPmDesignator(format);
  return FormatDateTime(format, value, locale);
}

Variant TtsBaseGrid::ReadDateTimeValue(int c, int r) {
  TtsDateTimeEditor* editor = DateTimePicker ? DateTimePicker->GetDateTimeEditor() : nullptr;
  Variant value = editor ? editor->GetValue() : Variant();
  DateTimeGetValue(DateTimePicker.get(), c, r, value);
  if (value.Type() != VarType::Date && value.Type() != VarType::Double) return value;
  return Variant::FromString(DateTimeText(value.ToDouble(), editor ? editor->Kind() : dtkDate));
}

// ----- removing a definition -----

void TtsBaseGrid::ClearRowDateTimeDefs(TtsDateTimeDefComponent* d) {
  for (int r = 0; r < RowCount(); ++r) {
    TtsRow* row = GridRows->RowObject(r);
    if (row && row->DateTimeDef == d) {
      row->SetDateTimeDef(nullptr);
      GridRows->DisposeIfDefault(r);
    }
  }
}

void TtsBaseGrid::ClearCellDateTimeDefs(TtsDateTimeDefComponent* d) {
  for (TtsCellElement* e : CellProps->ToList()) {
    if (e->DateTimeDef != d) continue;
    TtsCellElement* ref = e;
    CellProps->SetElementProp(e->DataCol, e->DataRow, false, 0, rgDateTimeDef,
                              TsVariant::MakeObject(nullptr), ref);
  }
}

void TtsBaseGrid::DateTimeDefRemoved(TtsDateTimeDefComponent* d) {
  if (DateTimeDefInUse == d) {
    // the picker's copy must not be compared with a freed definition
    ForgetDateTimeDef();
    DateTimePickerReady = false;
  }
  if (DateTimeDef == d) SetDateTimeDef(nullptr);
  for (int i = 0; i < ColCount(); ++i)
    if (Col(i)->DateTimeDef == d) Col(i)->SetDateTimeDef(nullptr);
  ClearRowDateTimeDefs(d);
  ClearCellDateTimeDefs(d);
}

// ----- the focus gate -----

bool TtsBaseGrid::CanTakeFocus() const {
  if (!IsComboGrid) return true;
  return OwnerGrid && OwnerGrid->IsDesignGrid() && OwnerGrid->IsComboDroppedDown();
}

void TtsBaseGrid::SetFocus() {
  ++FocusEntryCount;
  ScopeExit leave([this] { --FocusEntryCount; });
  if (CanTakeFocus()) setFocus(Qt::OtherFocusReason);
}

// A disabled grid cannot take the focus; a hidden one takes it when shown.
void TtsBaseGrid::FocusGrid() {
  if (!isEnabled()) return;
  if (window()->focusWidget() == this)
    setFocus(Qt::OtherFocusReason);  // back from the editor or the drop-down
  else
    SetFocus();
}

// ----- keys while the drop-down is open -----

void TtsBaseGrid::ProcessDateTimeKey(uint16_t& key, int shift) {
  if (key == 0 || (key >= VK_SHIFT && key <= VK_MENU)) return;
  enum class Send { Nothing, Escape, SameKey };
  Send send = Send::Nothing;
  bool clear = true;
  switch (shift & (ssShift | ssAlt | ssCtrl)) {
    case 0:
      switch (key) {
        case VK_TAB:
          send = Send::Escape;
          clear = false;
          break;
        case VK_F4:
          send = Send::Escape;
          break;
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          send = Send::SameKey;
          break;
        default:
          break;
      }
      break;
    case ssShift:
      if (key == VK_TAB) {
        send = Send::Escape;
        clear = false;
      }
      break;
    case ssAlt:
      if (key == VK_UP || key == VK_DOWN)
        send = Send::Escape;
      else
        clear = false;
      break;
    default:  // Ctrl, and any two modifiers together
      break;
  }
  const uint16_t sent = send == Send::Escape ? uint16_t(VK_ESCAPE) : key;
  if (clear) key = 0;
  if (send == Send::Nothing) return;
  QWidget* control = DateTimePicker ? DateTimePicker->GetControl() : nullptr;
  if (control)
    SendKeyDown(control, sent);
  else if (sent == VK_ESCAPE)
    CancelDateTimeValue();  // a picker without a control still closes by key
}
