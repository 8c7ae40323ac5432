// The "Combo" property of a column's, row's or cell's stream: the own combo
// definition's list grid as a whole component image.
#pragma once
#include <functional>

#include "filer.h"
#include "TSGrid_model.h"

// Defines "Combo" on the filer for an object of grid g. own answers the
// object's definition (or none) and isCombo whether its button type is
// btCombo: only then is a definition written. create makes the object's
// definition when a stream carries one and the object has none. A list
// grid's objects carry no definitions: an image read for one is dropped.
void DefineComboProperty(brimo::Filer& f, TtsBaseGrid& g, std::function<TtsCombo*()> own,
                         bool isCombo, std::function<TtsCombo*()> create);
