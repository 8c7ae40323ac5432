// The grid model's own consistency check: counts, stores, display and data
// maps, sparse objects, cell indexes, stored values, selections and visible
// lists agree with each other. Tests call it after operations; a build with
// BRIMO_GRID_CHECKS also runs it at the end of every public operation that
// changes the model and stops the program on the first broken rule.
#pragma once

#include <string>

class TtsBaseGrid;

// The first broken rule, or "" when the model is consistent.
std::string CheckGridModel(TtsBaseGrid& g);

#ifdef BRIMO_GRID_CHECKS
constexpr bool kGridChecksOn = true;
#else
constexpr bool kGridChecksOn = false;
#endif
