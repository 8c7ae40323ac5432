// The off-screen surface that all grids (and, in a second instance, all
// editor windows) share for double-buffered painting: one image sized to the
// largest window that asked since the last release, a use count, and a
// recursive lock that records its owner so that a window can see that
// another window of the same thread is painting through it.
#pragma once
#include <QImage>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "graphics.h"

namespace brimo {

class TtsMemoryCanvas {
 public:
  TtsMemoryCanvas() = default;
  ~TtsMemoryCanvas();
  TtsMemoryCanvas(const TtsMemoryCanvas&) = delete;
  TtsMemoryCanvas& operator=(const TtsMemoryCanvas&) = delete;

  // How the canvas on the image is made (a test device may replace it);
  // applies from the next allocation.
  using CanvasFactory = std::function<std::unique_ptr<Canvas>(QImage*)>;
  void SetCanvasFactory(CanvasFactory f) { factory_ = std::move(f); }

  void Acquire(int width, int height);
  void Grow(int width, int height);
  void Release();
  void SetClipRect(const Rect& r);
  // The point the image's top-left pixel stands for: a window that keeps
  // only part of its client area (WinControl::SurfaceRect) paints here in
  // its own coordinates. ImageRect maps such a rectangle to the image's.
  void SetOrigin(Point origin);
  Rect ImageRect(const Rect& r) const;
  void Lock(const void* control);
  void Unlock();
  bool HeldByOther(const void* control) const;

  bool HasDC() const { return surface_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int UseCount() const { return useCount_; }
  const void* OwnerControl() const { return ownerControl_; }
  // The surface to paint into; none while no window holds a use.
  Canvas* GetCanvas() { return canvas_.get(); }
  const QImage* Image() const { return surface_.get(); }

 private:
  void Allocate(int w, int h);
  CanvasFactory factory_;
  std::unique_ptr<QImage> surface_;
  std::unique_ptr<Canvas> canvas_;
  int width_ = 0, height_ = 0;
  Point origin_;
  int useCount_ = 0;
  std::unique_ptr<std::recursive_mutex> mutex_;
  std::thread::id ownerThread_{};
  const void* ownerControl_ = nullptr;
  // The controls of the locks this thread holds, outermost first: an inner
  // unlock gives the owner back to the lock around it.
  std::vector<const void*> ownerStack_;
};

}  // namespace brimo
