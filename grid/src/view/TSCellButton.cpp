// The cell button objects and their bitmap ownership.
#include "TSCellButton.h"

#include "TSGrid_draw.h"

namespace {
const brimo::Bitmap* SharedArrow() { return &gridunit::Picture(GridPicture::ArrowCombo); }
const brimo::Bitmap* SharedDetail() { return &gridunit::Picture(GridPicture::ButDetail); }
}  // namespace

TtsCustomButton::TtsCustomButton(TtsBaseGrid* grid, const brimo::Bitmap* bitmap, TColor color,
                                 int buttonWidth, int buttonHeight)
    : Grid(grid),
      Bitmap(bitmap),
      ButtonHeight(buttonHeight),
      ButtonWidth(buttonWidth),
      Color(color) {}

TtsCustomButton::~TtsCustomButton() = default;

void TtsCustomButton::SetBitmap(const brimo::Bitmap* bitmap) {
  if (bitmap == Bitmap) return;
  // the own copy goes first; the new bitmap stays the caller's
  std::unique_ptr<brimo::Bitmap> dropped = std::move(ownBitmap_);
  Bitmap = bitmap;
}

void TtsCustomButton::TakeCopyOf(const brimo::Bitmap& bitmap) {
  auto copy = std::make_unique<brimo::Bitmap>();
  copy->Assign(bitmap);
  Bitmap = copy.get();
  ownBitmap_ = std::move(copy);
}

int TtsCustomButton::EdgeWidth() const { return Grid ? Grid->ButtonEdgeWidth : 0; }

// ----- combo -----

TtsComboButton::TtsComboButton(TtsBaseGrid* grid, const brimo::Bitmap* bitmap, TColor color,
                               int buttonWidth, int buttonHeight)
    : TtsCustomButton(grid, nullptr, color, buttonWidth, buttonHeight) {
  if (bitmap && bitmap != SharedArrow()) TakeCopyOf(*bitmap);
}

const brimo::Bitmap* TtsComboButton::GetBitmap() const { return Bitmap ? Bitmap : SharedArrow(); }

bool TtsComboButton::IsDefaultBitmap() const { return GetBitmap() == SharedArrow(); }

// ----- normal -----

TtsNormalButton::TtsNormalButton(TtsBaseGrid* grid, const brimo::Bitmap* bitmap, TColor color,
                                 int buttonWidth, int buttonHeight)
    : TtsCustomButton(grid, nullptr, color, buttonWidth, buttonHeight) {
  if (bitmap && bitmap != SharedDetail()) TakeCopyOf(*bitmap);
}

const brimo::Bitmap* TtsNormalButton::GetBitmap() const { return Bitmap ? Bitmap : SharedDetail(); }

bool TtsNormalButton::IsDefaultBitmap() const { return GetBitmap() == SharedDetail(); }

std::unique_ptr<TtsNormalButton> TtsNormalButton::Clone(TtsBaseGrid* grid) const {
  return std::make_unique<TtsNormalButton>(grid, GetBitmap(), GetColor(), GetButtonWidth(),
                                           GetButtonHeight());
}

// ----- date-time -----

TtsDateTimeButton::TtsDateTimeButton(TtsBaseGrid* grid, const brimo::Bitmap* bitmap, TColor color,
                                     int buttonWidth, int buttonHeight)
    : TtsCustomButton(grid, nullptr, color, buttonWidth, buttonHeight) {
  if (bitmap == SharedDetail())
    PopupStyle = true;
  else if (bitmap && bitmap != SharedArrow())
    TakeCopyOf(*bitmap);
}

const brimo::Bitmap* TtsDateTimeButton::GetBitmap() const {
  if (Bitmap) return Bitmap;
  return PopupStyle ? SharedDetail() : SharedArrow();
}

bool TtsDateTimeButton::IsDefaultBitmap() const {
  const brimo::Bitmap* b = GetBitmap();
  return b == SharedArrow() || b == SharedDetail();
}
