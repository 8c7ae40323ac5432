// The grid the loading harnesses read into: three columns (two named, one
// coloured), four rows (one coloured), a coloured cell and a value in every
// cell, so that a failed read that changed any of it shows.
#pragma once
#include <string>
#include "TSGrid_model.h"

namespace fuzz_support {

inline void FillGrid(TtsGrid& g) {
  g.SetCols(3);
  g.SetRows(4);
  g.SetStoreData(true);
  g.Col(1)->SetFieldName("T");
  g.Col(2)->SetFieldName("P");
  g.Col(2)->SetColor(0x0000FF00);
  g.GridRows->EnsureRow(3)->SetColor(0x00FF0000);
  g.SetCellColor(2, 4, 0x000000FF);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c)
      g.SetCellValue(c, r, brimo::Variant::FromString("keep" + std::to_string(c * 10 + r)));
}

}  // namespace fuzz_support
