// A grid to edit by keyboard: a text column, a numeric column, a column
// under a "##-##" picture mask, a column with a drop-down list of
// substances and one that takes only its list's phases, 8 rows, stored
// data, in edit mode from the start. Typing edits the current cell, Tab and
// the arrows move, Escape in the editor undoes the cell, Ctrl+X/C/V go
// through the system clipboard; the edit events are written to standard
// output as they fire (the end of a cell's edit with the value the grid
// stored). A notes field below the grid takes the focus by click: the
// grid's pending cell edit ends first. With "--insert" the grid runs in
// insert mode: an insert row below the last row, Escape on it, untouched,
// turns it back. With "--move-cols" a heading press moves its column and
// selects none, so that a cell range survives a column moved by its heading.
#include <QLineEdit>
#include <cstdio>
#include <string>
#include "TSDateTimePickerDef.h"
#include "TSEditAdapters.h"
#include "TSGrid_draw.h"
#include "TSMask.h"
#include "application.h"

int main(int argc, char** argv) {
  brimo::Application app(argc, argv);
  brimo::TtsSimpleMaskDefs masks(nullptr);
  masks.AddMask("code", "##-##");
  TtsGrid grid;
  grid.SetCols(3);
  grid.SetRows(8);
  grid.SetStoreData(true);
  grid.SetMaskDefs(&masks);
  static const char* headings[] = {"Fluid", "Temperature", "Code"};
  static const char* fluids[] = {"Water",   "Ammonia", "Nitrogen", "Argon",
                                 "Methane", "Ethane",  "Propane",  "Helium"};
  for (int c = 1; c <= 3; ++c) {
    grid.Col(c)->SetHeading(headings[c - 1]);
    grid.Col(c)->SetWidth(110);
  }
  grid.Col(3)->SetMaskName("code");
  for (int r = 1; r <= 8; ++r) {
    grid.SetCellValue(1, r, brimo::Variant::FromString(fluids[r - 1]));
    grid.SetCellValue(2, r, brimo::Variant::FromString(std::to_string(250 + 12 * r)));
  }
  auto say = [](const std::string& s) {
    std::printf("%s\n", s.c_str());
    std::fflush(stdout);
  };
  grid.OnComboDropDown = [&](TtsCombo*, int c, int r) {
    say("combo dropped " + std::to_string(c) + "," + std::to_string(r));
  };
  grid.OnComboRollUp = [&](TtsCombo*, int c, int r) {
    say("combo rolled up " + std::to_string(c) + "," + std::to_string(r));
  };
  grid.OnStartCellEdit = [&](int c, int r, bool&) {
    say("start cell " + std::to_string(c) + "," + std::to_string(r));
  };
  grid.OnStartRowEdit = [&](int r, bool&) { say("start row " + std::to_string(r)); };
  grid.OnEndCellEdit = [&](int c, int r, bool&) {
    say("end cell " + std::to_string(c) + "," + std::to_string(r) + ": stored \"" +
        grid.CellValue(c, r).ToString() + "\"");
  };
  grid.OnEndRowEdit = [&](int r, bool&) { say("end row " + std::to_string(r)); };
  grid.OnInvalidMaskValue = [&](int c, int r, bool&) {
    say("invalid mask value " + std::to_string(c) + "," + std::to_string(r));
  };
  grid.OnUndoCellEdit = [&](int c, int r, bool, bool&) {
    say("undo cell " + std::to_string(c) + "," + std::to_string(r));
  };
  // A date column dropped below the cell, and a date-and-time column in a
  // popup window (F4 or the cell's button).
  brimo::TtsDateTimePickerDef measuredDef, checkedDef;
  checkedDef.DateKind = brimo::dtkDateTime;
  checkedDef.PickerCaption = "Checked at";
  grid.SetCols(5);
  grid.Col(4)->SetHeading("Measured");
  grid.Col(4)->SetWidth(100);
  grid.Col(4)->SetButtonType(btDateTimeDropDown);
  grid.Col(4)->SetDateTimeDef(&measuredDef);
  grid.Col(5)->SetHeading("Checked");
  grid.Col(5)->SetWidth(150);
  grid.Col(5)->SetButtonType(btDateTimePopup);
  grid.Col(5)->SetDateTimeDef(&checkedDef);
  for (int r = 1; r <= 8; ++r)
    grid.SetCellValue(4, r, brimo::Variant::FromString("3/" + std::to_string(r) + "/2026"));
  // a check-box column: a click or the space bar toggles it in place
  const int checkCol = grid.Cols() + 1;
  grid.SetCols(checkCol);
  grid.Col(checkCol)->SetHeading("Stored");
  grid.Col(checkCol)->SetWidth(70);
  grid.Col(checkCol)->SetControlType(ctCheck);
  grid.Col(checkCol)->SetAllowGrayed(true);
  grid.Col(checkCol)->SetCheckBoxValues("Yes|No|Unknown");
  for (int r = 1; r <= grid.Rows(); ++r)
    grid.SetCellValue(checkCol, r, brimo::Variant::FromString(r % 3 == 0 ? "Yes" : "No"));
  grid.OnCellEdit = [&](int c, int r, bool) {
    if (c == checkCol) say("check " + std::to_string(r) + ": " + grid.CellValue(c, r).ToString());
  };
  // a substance column with a sorted drop-down list (the button, F4 or
  // Alt+Down open it); typing completes from the list
  const int substanceCol = grid.Cols() + 1;
  grid.SetCols(substanceCol);
  grid.Col(substanceCol)->SetHeading("Substance");
  grid.Col(substanceCol)->SetWidth(110);
  grid.Col(substanceCol)->SetButtonType(btCombo);
  {
    TtsCombo substances(&grid);
    TtsComboGrid& list = *substances.ComboGrid();
    static const char* sorted[] = {"Ammonia", "Argon", "Water"};
    list.SetStoreData(true);
    list.SetRows(3);
    for (int r = 1; r <= 3; ++r) list.SetCellValue(1, r, brimo::Variant::FromString(sorted[r - 1]));
    substances.SetValueColSorted(true);
    substances.SetAutoFill(true);  // searches from the top of the list too
    grid.Col(substanceCol)->AssignCombo(&substances);
  }
  // a phase column taking only its list's values: a click anywhere on the
  // cell's editor opens the list
  const int phaseCol = grid.Cols() + 1;
  grid.SetCols(phaseCol);
  grid.Col(phaseCol)->SetHeading("Phase");
  grid.Col(phaseCol)->SetWidth(100);
  grid.Col(phaseCol)->SetButtonType(btCombo);
  {
    TtsCombo phases(&grid);
    TtsComboGrid& list = *phases.ComboGrid();
    static const char* names[] = {"Liquid", "Mixture", "Vapour"};
    list.SetStoreData(true);
    list.SetRows(3);
    for (int r = 1; r <= 3; ++r) list.SetCellValue(1, r, brimo::Variant::FromString(names[r - 1]));
    grid.Col(phaseCol)->AssignCombo(&phases);
  }
  grid.Col(phaseCol)->SetDropDownStyle(ddDropDownList);
  // the grid sits on a form above a notes field: clicking the field (or
  // Tab out of the grid) leaves the grid, which first finishes its edit
  QWidget form;
  form.setWindowTitle("Edit grid");
  grid.setParent(&form);
  grid.SetBounds(0, 0, 940, 220);
  QLineEdit notes(&form);
  notes.setPlaceholderText("Notes");
  notes.setGeometry(4, 226, 932, 24);
  grid.OnInsertRow = [&](int r, bool) { say("insert row " + std::to_string(r)); };
  grid.OnDeleteRow = [&](int r, bool) { say("delete row " + std::to_string(r)); };
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--insert") grid.SetGridMode(gmEditInsert);
    if (std::string(argv[i]) == "--move-cols") grid.ColSelectMode = csNone;
  }
  grid.OnEnter = [&] { say("grid entered"); };
  grid.OnExit = [&] { say("grid left"); };
  form.resize(940, 254);
  form.show();
  form.activateWindow();
  grid.setFocus();
  grid.EnterEditMode(0, true);
  const int exitCode = app.exec();
  grid.setParent(nullptr);  // the grid lives on this stack, not in the form
  return exitCode;
}
