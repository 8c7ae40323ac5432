// A grid window to look at by hand: 12 columns of numbers as text, 60 rows,
// 45-pixel headings, a fixed column, grid lines, two coloured rows and the
// current cell; with "--select-row N" row N is shown selected (the focus
// marking then stays off, as it does while anything is selected). With
// "--then-select A B" rows A to B are selected half a second after the
// window shows, on the live window; "--then-deselect A B" deselects rows A
// to B a second after that. "--changed-row N" marks row N changed (its row
// bar then shows the changed picture while it is the current row);
// "--then-current N" makes row N current two seconds after the window
// shows (its indicator drawn at once). "--look" shows a few appearance
// settings (blue grid lines, horizontal only; a pale heading; a dashed red
// focus border; the selection in a colour), "--3d" the cells in 3-D;
// "--then-look" and "--then-3d" apply them a second after the window shows.
// Selected cells show the selection colours (the look's green with
// "--look"), the coloured rows included.
// "--grid-menu" gives the grid its own right-click menu (preview, print,
// export). "--moving" lets columns and rows be moved by dragging a selected
// heading or row-bar cell. "--fixed-cols N" freezes the first N columns
// (one by default). "--spin A B" gives columns A to B a vertical spin button
// (hold it and press a key to see that only the pressed cell steps).
//   grid_demo [--select-row N] [--then-select A B] [--then-deselect A B]
//             [--changed-row N] [--then-current N] [--width W --height H]
//             [--look] [--3d] [--then-look] [--then-3d] [--grid-menu]
//             [--moving] [--fixed-cols N] [--spin A B]
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include "TSGrid_draw.h"
#include "application.h"

int main(int argc, char** argv) {
  brimo::Application app(argc, argv);
  int selectRow = 0, width = 1000, height = 640;
  int thenSelect[2] = {0, 0}, thenDeselect[2] = {0, 0};
  int changedRow = 0, thenCurrent = 0, fixedCols = 1;
  int spinCols[2] = {0, 0};
  bool look = false, threeD = false, thenLook = false, thenThreeD = false, gridMenu = false,
       moving = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--look")) look = true;
    if (!std::strcmp(argv[i], "--3d")) threeD = true;
    if (!std::strcmp(argv[i], "--then-look")) thenLook = true;
    if (!std::strcmp(argv[i], "--then-3d")) thenThreeD = true;
    if (!std::strcmp(argv[i], "--grid-menu")) gridMenu = true;
    if (!std::strcmp(argv[i], "--moving")) moving = true;
  }
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--then-select") && i + 2 < argc) {
      thenSelect[0] = std::atoi(argv[++i]);
      thenSelect[1] = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--then-deselect") && i + 2 < argc) {
      thenDeselect[0] = std::atoi(argv[++i]);
      thenDeselect[1] = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--spin") && i + 2 < argc) {
      spinCols[0] = std::atoi(argv[++i]);
      spinCols[1] = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--select-row"))
      selectRow = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--changed-row"))
      changedRow = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--then-current"))
      thenCurrent = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--width"))
      width = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--height"))
      height = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--fixed-cols"))
      fixedCols = std::atoi(argv[++i]);
  }
  TtsGrid grid;
  grid.setWindowTitle("Grid view");
  grid.SetCols(12);
  grid.SetRows(60);
  grid.SetStoreData(true);
  grid.SetFixedColCount(fixedCols);
  grid.SetFixedCols(fixedCols + 1);
  grid.AlwaysShowFocus = true;
  grid.ProvideGridMenu = gridMenu;
  grid.ColMoving = grid.RowMoving = moving;
  static const char* headings[] = {
      "#",        "Temperature",   "Pressure", "Specific Volume", "Internal Energy",
      "Enthalpy", "Entropy",       "Quality",  "Density",         "Cp",
      "Cv",       "Speed of Sound"};
  for (int c = 1; c <= 12; ++c) {
    grid.Col(c)->SetHeading(headings[c - 1]);
    grid.Col(c)->SetWidth(c == 1 ? 40 : 84);
  }
  grid.GridRows->RowObject(0)->SetHeight(45);
  for (int c = std::max(1, spinCols[0]); c <= std::min(12, spinCols[1]); ++c)
    grid.Col(c)->SetButtonType(btVertSpin);
  for (int r = 1; r <= 60; ++r) {
    grid.SetCellValue(1, r, brimo::Variant::FromString(std::to_string(r)));
    for (int c = 2; c <= 12; ++c)
      grid.SetCellValue(c, r, brimo::Variant::FromString(std::to_string(r * 13.25 + c * 0.5)));
  }
  // two coloured rows, as the program colours its units rows
  grid.OnGetDrawInfo = [](int, int row, TtsDrawInfo& info) {
    if (row == 3) info.Color = 0xC0FFC0;
    if (row == 7) {
      info.Color = 0xFFE0C0;
      info.Font->SetColor(0x000080);
    }
  };
  // Selected cells take the selection colours over their row's colours: an
  // inverted coloured row would show a colour of its own (purple for the
  // green row) inside the selected block.
  grid.SetSelectionColor(brimo::clHighlight);
  grid.SetSelectionFontColor(brimo::clHighlightText);
  grid.SetSelectionType(sltColor);
  if (selectRow > 0) grid.SelectRows(selectRow, selectRow, true);
  if (changedRow > 0) grid.SetRowChanged(changedRow, true);
  auto applyLook = [&grid] {
    grid.SetLineColor(0xC08040);  // blue-grey (TColor is $00BBGGRR)
    grid.SetGridLines(glHorzLines);
    grid.SetHeadingColor(0xC0F0FF);  // pale yellow
    grid.SetFocusBorderColor(0x0000FF);
    grid.SetFocusBorder(fbDash);
    grid.SetSelectionColor(0x80C080);
    grid.SetSelectionFontColor(clNotSet);  // each row's own text colour
  };
  auto apply3D = [&grid] {
    grid.SetIs3D(true);
    grid.SetHeading3D(false);
  };
  if (look) applyLook();
  if (threeD) apply3D();
  if (thenLook) QTimer::singleShot(1000, applyLook);
  if (thenThreeD) QTimer::singleShot(1000, apply3D);
  grid.ChangeCurrentCell(4, 5, false, false);
  grid.resize(width, height);
  grid.show();
  if (thenSelect[0] > 0)
    QTimer::singleShot(500, [&] { grid.SelectRows(thenSelect[0], thenSelect[1], true); });
  if (thenDeselect[0] > 0)
    QTimer::singleShot(1500, [&] { grid.SelectRows(thenDeselect[0], thenDeselect[1], false); });
  if (thenCurrent > 0)
    QTimer::singleShot(2000, [&] { grid.SetCurrentDisplayCell(grid.CurCol, thenCurrent); });
  return app.exec();
}
