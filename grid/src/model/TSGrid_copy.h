// Copying one grid into another by property kinds: the grid's published
// properties by name, its columns, rows and cell elements, the selections
// and the stored values.
#pragma once

#include <string>
#include <vector>

class TtsBaseGrid;

// The grid-level properties that a copy takes over, in the order it sets
// them ("Cols", "DefaultColWidth", "GridMode", ...).
const std::vector<std::string>& GridPropertyNames();
// Whether two grids agree on one of those properties (false for an unknown name).
bool SameGridProperty(TtsBaseGrid& a, TtsBaseGrid& b, const std::string& name);
// Whether a ';'-separated name list contains a name (case-insensitive).
bool NameListContains(const std::string& list, const std::string& name);
