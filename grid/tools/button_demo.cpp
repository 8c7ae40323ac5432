// Cell buttons in a grid window, to look at by hand: columns with a combo,
// a detail, a vertical spin, a horizontal spin and a date-time button over
// 8 rows of text. Row 2's combo is shown hot and row 4's vertical spin with
// its down half held (the states a pointer would set); column 6 is
// read-only, so its combo is not drawn. The options choose the look:
//   button_demo [--flat] [--inactive background|picture|none]
#include <cstring>
#include <string>
#include "TSGrid_draw.h"
#include "application.h"

int main(int argc, char** argv) {
  brimo::Application app(argc, argv);
  TtsGrid grid;
  grid.setWindowTitle("Cell buttons");
  grid.FlatButtons = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--flat")) {
      grid.FlatButtons = true;
    } else if (!std::strcmp(argv[i], "--inactive") && i + 1 < argc) {
      std::string v = argv[++i];
      grid.InactiveButtonState = v == "picture" ? ibsPicture
                                 : v == "none"  ? ibsNone
                                                : ibsBackGround;
    }
  }
  grid.SetCols(6);
  grid.SetRows(8);
  grid.SetStoreData(true);
  static const char* headings[] = {"Combo",       "Detail",    "Vertical spin",
                                   "Horiz. spin", "Date-time", "Read-only combo"};
  static const TtsButtonType types[] = {btCombo,    btNormal,           btVertSpin,
                                        btHorzSpin, btDateTimeDropDown, btCombo};
  for (int c = 1; c <= 6; ++c) {
    grid.Col(c)->SetHeading(headings[c - 1]);
    grid.Col(c)->SetWidth(110);
    grid.Col(c)->SetButtonType(types[c - 1]);
    for (int r = 1; r <= 8; ++r)
      grid.SetCellValue(c, r, brimo::Variant::FromString(std::to_string(r * 10 + c)));
  }
  grid.Col(6)->SetReadOnly(true);
  grid.SetDefaultRowHeight(22);
  grid.Press.HoverCol = grid.DataToDisplayCol(1);
  grid.Press.HoverRow = 2;
  grid.SetMouseStatus(msButtonDown);
  grid.Press.ButtonCol = grid.DataToDisplayCol(3);
  grid.Press.ButtonRow = 4;
  grid.Press.PressedSpinHalf = shDownLeft;
  grid.resize(720, 240);
  grid.show();
  return app.exec();
}
