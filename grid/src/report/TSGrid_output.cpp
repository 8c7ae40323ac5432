// Services of printing, export and the grid menu that the data model calls.
// Everything here only shows or prints; it is recorded until the output
// layer takes it over.
#include "TSGrid_model.h"

void TtsBaseGrid::CreateGridMenu() {
  Rec("CreateGridMenu");
  AddGridMenuItems();
}
void TtsBaseGrid::AddGridMenuItems() { Rec("AddGridMenuItems"); }
void TtsBaseGrid::ShowGridMenu(int x, int y) {
  Rec("ShowGridMenu " + std::to_string(x) + " " + std::to_string(y));
}
