// Helpers for the view's tests: a canvas device with fixed text metrics that
// records text output instead of drawing glyphs (fills, lines and copies are
// real), a grid window set up with known sizes, and the oracle of
// incremental drawing: whatever the grid drew at once or by a partial
// repaint must equal, pixel for pixel, a full repaint into a second image.
#pragma once
#include <gtest/gtest.h>
#include <QDialog>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>
#include "TSGrid_draw.h"

namespace brimo::test {

struct DrawnText {
  int X, Y;
  std::string Text;
  Rect Clip;
  TColor Color;
};

// Every character is 6 pixels wide, a line 13 pixels high (as the grid's
// default font).
class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(QImage* image) : Canvas(image) { All().push_back(this); }
  ~RecordingCanvas() override { std::erase(All(), this); }
  std::vector<DrawnText> Texts;
  Size TextExtent(const char* text, int bytes) override {
    int n = 0;
    for (int i = 0; i < bytes; ++i)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
    return Size{n * 6, 13};
  }
  TextMetrics GetTextMetrics() override { return TextMetrics{13, 11, 2, 0, 6, 6, 0, false}; }
  void ExtTextOut(int x, int y, int options, const Rect* rect, const char* text,
                  int bytes) override {
    if (rect && (options & etoOpaque)) FillRect(*rect);
    Rect clip = rect ? *rect : Rect{};
    if (ClipRect()) clip = IntersectRect(clip, *ClipRect());
    Texts.push_back(DrawnText{x, y, std::string(text, size_t(std::max(0, bytes))), clip,
                              Color::ToRGB(GetFont().FontColor())});
  }
  static std::vector<RecordingCanvas*>& All() {
    static std::vector<RecordingCanvas*> all;
    return all;
  }
};

// Installs the recording device for the grid's canvases for one test.
class RecordingDevice {
 public:
  RecordingDevice() {
    gridunit::SetCanvasFactory([](QImage* image) -> std::unique_ptr<Canvas> {
      return std::make_unique<RecordingCanvas>(image);
    });
  }
  ~RecordingDevice() { gridunit::SetCanvasFactory(nullptr); }
  // Text drawn since the last Clear, on every recording canvas.
  std::vector<DrawnText> Texts() const {
    std::vector<DrawnText> all;
    for (auto* c : RecordingCanvas::All()) all.insert(all.end(), c->Texts.begin(), c->Texts.end());
    return all;
  }
  void Clear() {
    for (auto* c : RecordingCanvas::All()) c->Texts.clear();
  }
};

// A grid of cols x rows with every column `width` and every row `height`
// pixels (lines included), a 14-pixel row bar and a 15-pixel heading, shown
// in a frameless window of w x h, painted once (the first paint goes straight
// to the window, later ones through the shared canvas).
inline void SetUpGrid(TtsGrid& g, int cols, int rows, int width, int height, int w, int h) {
  g.SetCols(cols);
  g.SetRows(rows);
  g.SetStoreData(true);
  for (int c = 1; c <= cols; ++c) g.Col(c)->SetWidth(width);
  g.SetDefaultRowHeight(height);
  // frameless: the window is its client area (the frame has tests of its own)
  g.SetBorderStyle(brimo::bsNone);
  g.SetBounds(0, 0, w, h);
  g.HandleNeeded();
  g.Update();
}

inline QImage RepaintedImage(TtsBaseGrid& g) {
  QImage image(g.ClientWidth(), g.ClientHeight(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  auto canvas = gridunit::MakeCanvas(&image);
  canvas->SetClipRect(g.ClientRect());
  g.PaintTo(*canvas);
  return image;
}

// The first pixel where the window surface and a full repaint differ
// (within the client area: the scroll bars cover the rest).
inline ::testing::AssertionResult SurfaceMatchesRepaint(TtsBaseGrid& g) {
  QImage full = RepaintedImage(g);
  QImage surface = g.Surface().copy(0, 0, g.ClientWidth(), g.ClientHeight());
  if (surface.size() != full.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < full.height(); ++y)
    for (int x = 0; x < full.width(); ++x)
      if (surface.pixel(x, y) != full.pixel(x, y))
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << "): surface " << std::hex
               << (surface.pixel(x, y) & 0xFFFFFF) << ", repaint " << (full.pixel(x, y) & 0xFFFFFF);
  return ::testing::AssertionSuccess();
}

// Where a grid lives and how it is set: in a plain window or in a dialog
// (which takes Escape and Enter for itself), in each grid mode. Tests whose
// fault shows in one host or mode only run through every pair.
struct GridHost {
  bool Dialog;
  TtsGridMode Mode;
  std::string Name() const {
    static const char* const modes[] = {"gmListBox", "gmEdit", "gmEditInsert", "gmBrowse"};
    return std::string(Dialog ? "dialog, " : "window, ") + modes[int(Mode)];
  }
  bool Edits() const { return Mode == gmEdit || Mode == gmEditInsert; }
  // The host's top window, shown by the test once the grid is in it.
  std::unique_ptr<QWidget> MakeWindow() const {
    if (Dialog) return std::make_unique<QDialog>();
    return std::make_unique<QWidget>();
  }
};
inline std::vector<GridHost> EveryGridHost() {
  std::vector<GridHost> hosts;
  for (bool dialog : {false, true})
    for (TtsGridMode mode : {gmBrowse, gmEdit, gmEditInsert, gmListBox})
      hosts.push_back(GridHost{dialog, mode});
  return hosts;
}

}  // namespace brimo::test
