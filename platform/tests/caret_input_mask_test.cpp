// The self-drawn caret, posted character events, the mouse-capture
// hand-off and picture masks.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <vector>
#include "event_wait.h"
#include "caret.h"
#include "control.h"
#include "input.h"
#include "picturemask.h"

namespace brimo {
namespace {

class WhiteWindow : public WinControl {
 public:
  int paints = 0;
  void Paint(Canvas& c) override {
    ++paints;
    c.GetBrush().Color = clWhite;
    c.FillRect(Rect{0, 0, width(), height()});
  }
};

struct ShownWindow : ::testing::Test {
  WhiteWindow w;
  void SetUp() override {
    w.SetBounds(0, 0, 40, 20);
    w.HandleNeeded();
    w.Update();
  }
  int Black() const {
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x)
        if (Color::ToRGB(w.SurfacePixel(x, y)) == clBlack) ++n;
    return n;
  }
};

TEST_F(ShownWindow, CaretBarInvertsItsPixelsAndSurvivesPaints) {
  Caret caret(w);
  caret.SetBlinkTime(0);
  caret.Create(1, 13);
  caret.SetPos(5, 2);
  EXPECT_EQ(Black(), 0) << "a created caret is hidden";
  caret.Show();
  EXPECT_EQ(Black(), 13);
  EXPECT_EQ(Color::ToRGB(w.SurfacePixel(5, 2)), clBlack);
  caret.SetPos(10, 2);
  EXPECT_EQ(Color::ToRGB(w.SurfacePixel(5, 2)), clWhite);
  EXPECT_EQ(Color::ToRGB(w.SurfacePixel(10, 14)), clBlack);
  // a paint over the caret neither leaves a stale bar nor loses it
  w.Invalidate();
  w.Update();
  EXPECT_EQ(Black(), 13);
  caret.Hide();
  EXPECT_EQ(Black(), 0);
  caret.Show();
  caret.Destroy();
  EXPECT_EQ(Black(), 0);
}

TEST_F(ShownWindow, SlantedCaretShapeAndBlinkingByTimer) {
  QImage shape(3, 4, QImage::Format_RGB32);
  shape.fill(Qt::black);
  for (int i = 0; i < 3; ++i) shape.setPixel(i, 3 - i, 0xFFFFFF);
  Caret caret(w);
  caret.SetBlinkTime(15);
  caret.Create(shape);
  caret.Show();
  EXPECT_EQ(Black(), 3);
  EXPECT_EQ(Color::ToRGB(w.SurfacePixel(0, 3)), clBlack);
  EXPECT_EQ(Color::ToRGB(w.SurfacePixel(2, 1)), clBlack);
  // the timer turns it off and on again; the test waits on events only
  std::vector<bool> phases;
  EXPECT_TRUE(RunEventsUntil([&] {
    if (phases.empty() || phases.back() != caret.Drawn()) phases.push_back(caret.Drawn());
    return phases.size() >= 3;
  }));
  ASSERT_GE(phases.size(), 2u);
  EXPECT_NE(phases[0], phases[1]);
  caret.Hide();
  EXPECT_EQ(Black(), 0);
  EXPECT_FALSE(caret.Drawn());
}

class CharSink : public QObject {
 public:
  std::string got;
  bool event(QEvent* e) override {
    if (e->type() == CharEvent::Kind()) {
      got += static_cast<char>(static_cast<CharEvent*>(e)->Byte);
      return true;
    }
    return QObject::event(e);
  }
};

TEST(InputUnit, PostedCharactersArriveLaterInOrderByteByByte) {
  CharSink sink;
  PostText(&sink, "a\xC3\xA9");
  PostChar(&sink, 'z');
  EXPECT_EQ(sink.got, "") << "posted, not sent";
  QCoreApplication::sendPostedEvents(&sink);
  EXPECT_EQ(sink.got, "a\xC3\xA9z");
}

TEST(InputUnit, MouseCaptureIsHandedOffBetweenWindows) {
  WinControl a, b;
  SetCapture(&a);
  EXPECT_TRUE(a.MouseCapture());
  SetCapture(&b);
  EXPECT_FALSE(a.MouseCapture());
  EXPECT_TRUE(b.MouseCapture());
  EXPECT_EQ(GetCapture(), &b);
  ReleaseCapture();
  EXPECT_FALSE(b.MouseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  {
    WinControl gone;
    SetCapture(&gone);
  }
  EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window holds nothing";
}

TEST(PictureMaskTest, InsertionsAndWholeTexts) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* insert;
    int at;
    bool fill;
    bool ok;
    const char* result;
  } cases[] = {
      {"##-##", "", "1", 0, true, true, "1"},
      {"##-##", "12", "3", 2, true, true, "-3"},  // the literal is filled in
      {"##-##", "12", "3", 2, false, false, "3"},
      {"##-##", "12", "-", 2, false, true, "-"},
      {"##-##", "12-34", "5", 5, true, false, "5"},  // past the pattern
      {"##-##", "", "x", 0, true, false, "x"},
      {"AA#", "\xC3\xA9", "b", 1, true, true, "b"},  // a non-ASCII letter is one slot
      {"\\##", "", "5", 0, true, true, "#5"},
      {"&&", "a", "\x01", 1, true, false, "\x01"},
      {"####", "12", "9", 0, true, true, "9"},
  };
  for (const Case& c : cases) {
    std::string insert = c.insert;
    PictureMask m(c.pattern);
    EXPECT_EQ(m.AcceptInsert(c.text, insert, c.at, c.fill), c.ok) << c.pattern << " " << c.text;
    EXPECT_EQ(insert, c.result) << c.pattern << " " << c.text;
  }
  std::string completion;
  EXPECT_TRUE(PictureMask("##-##").AcceptText("12-34", completion));
  EXPECT_TRUE(PictureMask("##/").AcceptText("12", completion));
  EXPECT_EQ(completion, "/");
  EXPECT_FALSE(PictureMask("##-##").AcceptText("12-", completion));
  EXPECT_FALSE(PictureMask("##").AcceptText("123", completion));
}

}  // namespace
}  // namespace brimo
