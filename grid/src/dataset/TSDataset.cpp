#include "TSDataset.h"

#include "persistent.h"

TtsField* TtsDataset::FindField(const std::string& name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (TtsField* f = Field(i); f && brimo::SameText(f->FieldName, name)) return f;
  return nullptr;
}

TtsDatasetPosition SaveDatasetPosition(const TtsDataset& ds) {
  return TtsDatasetPosition{ds.Active() ? ds.GetBookmark() : std::string()};
}

void RestoreDatasetPosition(TtsDataset& ds, const TtsDatasetPosition& pos) {
  if (!pos.Bookmark.empty() && ds.Active() && ds.GetBookmark() != pos.Bookmark)
    ds.GotoBookmark(pos.Bookmark);
}

// A failed return while another exception passes is dropped, so that the
// first one reaches the caller.
TtsDatasetHold::~TtsDatasetHold() noexcept(false) {
  if (std::uncaught_exceptions() == passing_) {
    RestoreDatasetPosition(ds_, pos_);
    return;
  }
  try {
    RestoreDatasetPosition(ds_, pos_);
  } catch (...) {}
}
