// A grid window to look at by hand: 12 columns of numbers as text, 60 rows,
// 45-pixel headings, a fixed column, grid lines, two coloured rows and the
// current cell; with "--select-row N" row N is shown selected (the focus
// marking then stays off, as it does while anything is selected).
//   grid_demo [--select-row N] [--width W --height H]
#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <string>
#include "TSGrid_draw.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int selectRow = 0, width = 1000, height = 640;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--select-row"))
      selectRow = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--width"))
      width = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--height"))
      height = std::atoi(argv[++i]);
  }
  TtsGrid grid;
  grid.setWindowTitle("Grid view");
  grid.SetCols(12);
  grid.SetRows(60);
  grid.SetStoreData(true);
  grid.FixedColCount = 1;
  grid.SetFixedCols(2);
  grid.AlwaysShowFocus = true;
  static const char* headings[] = {
      "#",        "Temperature",   "Pressure", "Specific Volume", "Internal Energy",
      "Enthalpy", "Entropy",       "Quality",  "Density",         "Cp",
      "Cv",       "Speed of Sound"};
  for (int c = 1; c <= 12; ++c) {
    grid.Col(c)->SetHeading(headings[c - 1]);
    grid.Col(c)->SetWidth(c == 1 ? 40 : 84);
  }
  grid.GridRows->RowObject(0)->SetHeight(45);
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
  if (selectRow > 0) grid.SelectRows(selectRow, selectRow, true);
  grid.ChangeCurrentCell(4, 5, false, false);
  grid.resize(width, height);
  grid.show();
  return app.exec();
}
