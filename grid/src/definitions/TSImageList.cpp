#include "TSImageList.h"
#include <algorithm>
#include <cmath>
#include <QImage>
#include "errors.h"
#include "TSGrid_model.h"

namespace brimo {

std::string TtsImageEntry::DisplayName() {
  std::string g = GetGroupName();
  return g.empty() ? GetName() : g + "." + GetName();
}

TtsImageLink::~TtsImageLink() {
  try {
    SetImageList(nullptr);
  } catch (...) {}
}

void TtsImageLink::SetImageList(TtsImageListComponent* c) {
  if (c == imageList_) return;
  if (imageList_) imageList_->RemoveLink(this);
  if (c) c->AddLink(this);
}

void TtsGridImageLink::ItemChanged(TtsImageEntry* item) {
  if (Grid) Grid->ImageListItemChanged(item);
}
void TtsGridImageLink::ListChanged() {
  if (Grid) Grid->ImageListChanged();
}

void TtsImageListComponent::AddLink(TtsImageLink*) { throw EAbstractError(); }
void TtsImageListComponent::RemoveLink(TtsImageLink*) { throw EAbstractError(); }
TtsImageEntry* TtsImageListComponent::GetImage(const Variant&) { throw EAbstractError(); }
std::string TtsImageListComponent::GetListId() { throw EAbstractError(); }
int TtsImageListComponent::IndexOfImageId(int) { throw EAbstractError(); }
bool TtsImageListComponent::HasImage(const Variant&) { throw EAbstractError(); }
int TtsImageListComponent::IndexOfName(const std::string&) { throw EAbstractError(); }
bool TtsImageListComponent::GetNextKey(const Variant&, Variant&) { throw EAbstractError(); }
bool TtsImageListComponent::GetPriorKey(const Variant&, Variant&) { throw EAbstractError(); }

// ------------------------------------------------------------ simple list
TtsSimpleImageList::~TtsSimpleImageList() {
  for (TtsImageLink* l : links_) BindLink(l, nullptr);
  links_.clear();
}

TtsSimpleImageList::Entry* TtsSimpleImageList::AddImage(const std::string& name, int w, int h,
                                                        const std::string& group) {
  auto e = std::make_unique<Entry>();
  e->Name = name;
  e->Group = group;
  e->Id = entries_.empty() ? 1 : entries_.back()->Id + 1;
  if (w > 0 && h > 0) e->Bmp->SetSize(w, h);
  entries_.push_back(std::move(e));
  for (TtsImageLink* l : links_) l->ListChanged();
  return entries_.back().get();
}

void TtsSimpleImageList::ChangeImage(int index) {
  if (index < 0 || index >= Count()) return;
  for (TtsImageLink* l : links_) l->ItemChanged(entries_[index].get());
}

void TtsSimpleImageList::AddLink(TtsImageLink* link) {
  if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
  BindLink(link, this);
}

void TtsSimpleImageList::RemoveLink(TtsImageLink* link) {
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
  BindLink(link, nullptr);
}

int TtsSimpleImageList::IndexOfKey(const Variant& key) {
  if (key.Type() == VarType::String) return IndexOfName(key.ToString());
  if (!key.IsNumeric()) return -1;
  int i = key.ToInt32();
  return i >= 0 && i < Count() ? i : -1;
}

TtsImageEntry* TtsSimpleImageList::GetImage(const Variant& key) {
  int i = IndexOfKey(key);
  return i < 0 ? nullptr : entries_[i].get();
}

int TtsSimpleImageList::IndexOfImageId(int id) {
  for (int i = 0; i < Count(); ++i)
    if (entries_[i]->Id == id) return i;
  return -1;
}

int TtsSimpleImageList::IndexOfName(const std::string& name) {
  for (int i = 0; i < Count(); ++i)
    if (SameText(entries_[i]->DisplayName(), name)) return i;
  return -1;
}

bool TtsSimpleImageList::GetNextKey(const Variant& key, Variant& next) {
  int i = IndexOfKey(key);
  if (i < 0 || i + 1 >= Count()) return false;
  next = Variant::FromInteger(i + 1);
  return true;
}

bool TtsSimpleImageList::GetPriorKey(const Variant& key, Variant& prior) {
  int i = IndexOfKey(key);
  if (i <= 0) return false;
  prior = Variant::FromInteger(i - 1);
  return true;
}

// ------------------------------------------------------------ picture drawing
namespace {
// Integer halving toward zero, and rounding to the nearest with ties to even.
int Half(int v) { return v / 2; }
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

PicturePlacement PictureGeometry(const Rect& rect, int sw0, int sh0, bool center, bool stretch,
                                 bool shrink, bool keep) {
  // Positions and sizes; the ratios are single precision as the picture
  // options were designed with, the results rounded from them.
  int dx = rect.Left, dy = rect.Top, dw = rect.Width(), dh = rect.Height();
  int sx = 0, sy = 0, sw = sw0, sh = sh0;
  if (keep) {
    if (!shrink) {
      if (dw < sw) {
        sx = center ? Half(sw - dw) : 0;
        sw = dw;
      }
      if (dh < sh) {
        sy = center ? Half(sh - dh) : 0;
        sh = dh;
      }
    }
    if (!stretch) {
      if (sw < dw) {
        if (center) dx += Half(dw - sw);
        dw = sw;
      }
      if (sh < dh) {
        if (center) dy += Half(dh - sh);
        dh = sh;
      }
    }
    float sRatio = sh > 0 ? static_cast<float>(sw) / static_cast<float>(sh) : 0.0f;
    float dRatio = dh > 0 ? static_cast<float>(dw) / static_cast<float>(dh) : 0.0f;
    if (sh > 0 && dh > 0 && sw > 0) {
      if (sRatio > dRatio) {
        int h = RoundEven(static_cast<double>(dw) / static_cast<double>(sRatio));
        if (center) dy += Half(dh - h);
        dh = h;
      } else {
        int w = RoundEven(static_cast<double>(sRatio) * static_cast<double>(dh));
        if (center) dx += Half(dw - w);
        dw = w;
      }
    }
  } else {
    if (sw < dw) {
      if (!stretch) {
        if (center) dx += RoundEven((dw - sw) / 2.0);
        dw = sw;
      }
    } else if (!shrink) {
      sx = center ? RoundEven((sw - dw) / 2.0) : 0;
      sw = dw;
    }
    if (sh < dh) {
      if (!stretch) {
        if (center) dy += RoundEven((dh - sh) / 2.0);
        dh = sh;
      }
    } else if (!shrink) {
      sy = center ? RoundEven((sh - dh) / 2.0) : 0;
      sh = dh;
    }
  }
  return PicturePlacement{Rect{dx, dy, dx + dw, dy + dh}, Rect{sx, sy, sx + sw, sy + sh}};
}

void DrawPicture(Canvas& canvas, const Rect& rect, const Bitmap* bitmap, TColor transparentColor,
                 bool center, bool stretch, bool shrink, bool keepAspectRatio) {
  canvas.FillRect(rect);
  if (!bitmap || bitmap->Empty() || rect.IsEmpty()) return;
  PicturePlacement p = PictureGeometry(rect, bitmap->Width(), bitmap->Height(), center, stretch,
                                       shrink, keepAspectRatio);
  if (p.Dest.IsEmpty() || p.Source.IsEmpty()) return;
  QImage part =
      bitmap->Image()
          .copy(p.Source.Left, p.Source.Top, p.Source.Width(), p.Source.Height())
          .scaled(p.Dest.Width(), p.Dest.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
          .convertToFormat(QImage::Format_RGB32);
  Rect whole{0, 0, part.width(), part.height()};
  CopyMode saved = canvas.GetCopyMode();
  if (transparentColor == 0x1FFFFFFF) {
    canvas.SetCopyMode(cmSrcCopy);
    canvas.CopyRect(p.Dest, part, whole);
  } else {
    // The mask is white where the picture is transparent and black
    // elsewhere: (dest xor src) and mask xor src keeps dest under white
    // and gives src under black.
    QRgb key = Color::ToQColor(transparentColor).rgb() | 0xFF000000u;
    QImage mask(part.size(), QImage::Format_RGB32);
    for (int y = 0; y < part.height(); ++y) {
      const QRgb* s = reinterpret_cast<const QRgb*>(part.constScanLine(y));
      QRgb* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
      for (int x = 0; x < part.width(); ++x)
        m[x] = ((s[x] | 0xFF000000u) == key) ? 0xFFFFFFFFu : 0xFF000000u;
    }
    canvas.SetCopyMode(cmSrcInvert);
    canvas.CopyRect(p.Dest, part, whole);
    canvas.SetCopyMode(cmSrcAnd);
    canvas.CopyRect(p.Dest, mask, whole);
    canvas.SetCopyMode(cmSrcInvert);
    canvas.CopyRect(p.Dest, part, whole);
  }
  canvas.SetCopyMode(saved);
}

}  // namespace brimo
