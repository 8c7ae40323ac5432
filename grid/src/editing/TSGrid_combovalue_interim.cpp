// Interim stand-ins for the combo drop-down's value operations, which the
// drop-down half of the combo brings; this file goes when that lands.
#include "TSEditAdapters.h"
#include "TSGrid_model.h"

void TtsBaseGrid::PrepareCombo(int dataCol, int dataRow) {
  TtsCombo* combo = GetCombo();
  if (ComboPreparedMark) return;
  TtsCombo* def = EffectiveCombo(dataCol, dataRow);
  if (def && def != combo && def != BoundCombo) combo->Assign(*def);
  BoundCombo = def == combo ? nullptr : def;
  ComboPreparedMark = true;
}

void TtsBaseGrid::ApplyComboValue(const brimo::Variant& value) { SetEditValue(value, true, true); }

void TtsBaseGrid::SetEditValue(const brimo::Variant& value, bool selectText, bool repaint) {
  if (value.IsEmpty()) return;
  CurrentCell->LoadValue();
  if (CurrentCell->EditValue.ToString() != value.ToString()) {
    CurrentCell->SetValue(value, true, repaint);
    if (EditControl && EditControl->GetVisible()) EditControl->SetValue(CurrentCell->EditValue);
  }
  if (selectText) {
    CurrentCell->Editor.SelectAll();
    CurrentCell->EditorChange();
    if (EditControl && EditControl->GetVisible()) EditControl->Edit().SelectAll();
  }
}

void TtsBaseGrid::DoComboGetValue(int gridDataCol, int gridDataRow, int comboDataRow,
                                  brimo::Variant& value) {
  if (OnComboGetValue) OnComboGetValue(GetCombo(), gridDataCol, gridDataRow, comboDataRow, value);
}
