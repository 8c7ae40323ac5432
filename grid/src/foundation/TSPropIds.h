// The cell property ids. A property element's values are reached by these
// numbers, and the same numbers name the reset groups (a reset names the
// properties it sets back): bit n of a reset-group set is member n, 33
// members in 5 bytes. rgUnused19 keeps a number no property uses.
#pragma once

#include <cstdint>

enum TtsResetGroup : uint8_t {
  rgColor = 0,
  rgFont,
  rgDisplayPos,
  rgColWidth,
  rgRowHeight,
  rgReadOnly,
  rgAlign,
  rgAlignment,
  rg3D,
  rgSelection,
  rgVisible,
  rgRowChanged,
  rgHeadingButton,
  rgSortPicture,
  rgMaxLength,
  rgWordWrap,
  rgButtonType,
  rgDropDownStyle,
  rgCellReadOnly,
  rgUnused19,
  rgParentFont,
  rgMaskName,
  rgCombo,
  rgParentCombo,
  rgPictures,
  rgControlType,
  rgSpinOptions,
  rgSpinIncrement,
  rgHorzAlignment,
  rgVertAlignment,
  rgDateTimeDef,
  rgTag,
  rgObject
};
