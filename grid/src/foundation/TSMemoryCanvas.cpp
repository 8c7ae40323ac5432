#include "TSMemoryCanvas.h"

namespace brimo {

TtsMemoryCanvas::~TtsMemoryCanvas() = default;

void TtsMemoryCanvas::Allocate(int w, int h) {
  // the content is not preserved when the surface grows
  canvas_.reset();
  surface_ = std::make_unique<QImage>(std::max(0, w), std::max(0, h), QImage::Format_RGB32);
  canvas_ = factory_ ? factory_(surface_.get()) : std::make_unique<Canvas>(surface_.get());
  canvas_->SetOrigin(origin_);
  width_ = std::max(0, w);
  height_ = std::max(0, h);
}

void TtsMemoryCanvas::Acquire(int width, int height) {
  if (!surface_)
    Allocate(width, height);
  else
    Grow(width, height);
  ++useCount_;
}

void TtsMemoryCanvas::Grow(int width, int height) {
  if (!surface_) return;
  if (width_ >= width && height_ >= height) return;
  Allocate(std::max(width_, width), std::max(height_, height));
}

void TtsMemoryCanvas::Release() {
  --useCount_;
  if (useCount_ == 0) {
    canvas_.reset();
    surface_.reset();
    width_ = height_ = 0;
  }
}

void TtsMemoryCanvas::SetClipRect(const Rect& r) {
  if (canvas_) canvas_->SetClipRect(r);
}

void TtsMemoryCanvas::SetOrigin(Point origin) {
  origin_ = origin;
  if (canvas_) canvas_->SetOrigin(origin);
}

Rect TtsMemoryCanvas::ImageRect(const Rect& r) const {
  return Rect{r.Left - origin_.X, r.Top - origin_.Y, r.Right - origin_.X, r.Bottom - origin_.Y};
}

void TtsMemoryCanvas::Lock(const void* control) {
  if (!mutex_) mutex_ = std::make_unique<std::recursive_mutex>();
  mutex_->lock();
  ownerThread_ = std::this_thread::get_id();
  ownerControl_ = control;
  ownerStack_.push_back(control);
}

void TtsMemoryCanvas::Unlock() {
  // Only the outermost unlock clears the owner. An inner lock of the same
  // thread (a grid destroyed or painted inside another grid's paint) hands the
  // owner back to the lock around it, so HeldByOther keeps answering for the
  // paint that still runs.
  if (!ownerStack_.empty()) ownerStack_.pop_back();
  if (ownerStack_.empty()) {
    ownerThread_ = std::thread::id{};
    ownerControl_ = nullptr;
  } else {
    ownerControl_ = ownerStack_.back();
  }
  if (mutex_) mutex_->unlock();
}

bool TtsMemoryCanvas::HeldByOther(const void* control) const {
  return ownerControl_ != control && ownerThread_ == std::this_thread::get_id();
}

}  // namespace brimo
