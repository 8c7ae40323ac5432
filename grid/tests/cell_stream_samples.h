// Cell store streams that once broke the reader, shared by the store's and
// the persistence tests.
#pragma once
#include <string>

// Row 4: bitmap 1, empty; row 4 again: null over the only cell holding
// bitmap 1, then bitmap 1 once more; the stream ends inside that record.
// Overwriting the cell must not free a bitmap whose number the rest of the
// stream may still name.
inline const std::string kBitmapNamedAfterItsCellWasOverwritten{
    "\x04\x00\x00\x00\x02\x00\x00\x00\x03\x01\x00\x00\x00\x00"
    "\x04\x00\x00\x00\x03\x00\x00\x00\x05\x03\x01\x00\x00\x00",
    28};
