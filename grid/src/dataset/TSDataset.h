// What the dataset binding reads of a dataset: its fields and records, and
// how to step through them by bookmark.
//
// A bookmark is an opaque, non-empty text naming one record; the empty text
// names none. Bookmarks are ordered by the dataset's own comparison, which
// need not be the order of the texts. Moving to a bookmark that names no
// record throws and leaves the dataset where it was. Field answers are of the
// dataset's current record. Nothing here is checked beyond that: a field
// reached after its dataset went away is the caller's fault.
#pragma once
#include <cstdint>
#include <exception>
#include <string>

#include "TSCommon.h"
#include "persistent.h"

// Field types, in the order whose codes the print form's totals use
// (3 integer, 6 float, 7 currency).
enum TtsFieldType : uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic
};

class TtsField {
 public:
  virtual ~TtsField() = default;
  std::string FieldName, DisplayLabel;
  TtsFieldType DataType = ftString;
  uint8_t Alignment = brimo::taLeftJustify;
  bool ReadOnly = false, Visible = true, Required = false, Calculated = false, Lookup = false;
  int DataSize = 0, FieldNo = 0;
  int DisplayWidth = 10;  // characters
  // Of the current record.
  virtual bool IsNull() const = 0;
  virtual std::string DisplayText() const = 0;
};

class TtsDataset {
 public:
  virtual ~TtsDataset() = default;
  virtual bool Active() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  // The current record's bookmark; empty when there is no current record.
  virtual std::string GetBookmark() const = 0;
  virtual void GotoBookmark(const std::string& bookmark) = 0;
  // Negative, 0 or positive as a sorts before, with or after b (both non-empty).
  virtual int CompareBookmarks(const std::string& a, const std::string& b) const = 0;
  // Nested; bound controls do not follow the record while disabled.
  virtual void DisableControls() = 0;
  virtual void EnableControls() = 0;
  virtual int FieldCount() const = 0;
  virtual TtsField* Field(int index) const = 0;  // 0-based
  TtsField* FindField(const std::string& name) const;
};

// A component, so a form holds it by name and streams name it.
class TtsDataSource : public brimo::Component {
 public:
  explicit TtsDataSource(TtsDataset* dataSet = nullptr, brimo::Component* owner = nullptr)
      : brimo::Component(owner), DataSet(dataSet) {}
  TtsDataset* DataSet;
};

// A saved position of the dataset: the record it was on, if any.
struct TtsDatasetPosition {
  std::string Bookmark;
};

TtsDatasetPosition SaveDatasetPosition(const TtsDataset& ds);
// Back to the saved record; a position with no record leaves the dataset alone.
void RestoreDatasetPosition(TtsDataset& ds, const TtsDatasetPosition& pos);

// Holds a dataset on its record: when the scope ends, by any exit, the
// dataset is back on the record it was on when the hold began.
class TtsDatasetHold {
 public:
  explicit TtsDatasetHold(TtsDataset& ds) : ds_(ds), pos_(SaveDatasetPosition(ds)) {}
  ~TtsDatasetHold() noexcept(false);
  TtsDatasetHold(const TtsDatasetHold&) = delete;
  TtsDatasetHold& operator=(const TtsDatasetHold&) = delete;
  const TtsDatasetPosition& Position() const { return pos_; }

 private:
  TtsDataset& ds_;
  TtsDatasetPosition pos_;
  int passing_ = std::uncaught_exceptions();
};

// Bound controls held still for the scope.
class TtsControlsDisabled {
 public:
  explicit TtsControlsDisabled(TtsDataset& ds) : ds_(ds) { ds_.DisableControls(); }
  ~TtsControlsDisabled() { ds_.EnableControls(); }
  TtsControlsDisabled(const TtsControlsDisabled&) = delete;
  TtsControlsDisabled& operator=(const TtsControlsDisabled&) = delete;

 private:
  TtsDataset& ds_;
};
