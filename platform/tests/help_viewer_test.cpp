// The help viewer over a small help folder: what counts as installed, the
// page a context opens, the window's Contents, Back and Forward, and a
// window lent to a modal dialog that outlives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include "help.h"

using namespace brimo;

namespace {

class HelpFolder : public ::testing::Test {
 protected:
  void Put(const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  void SetUp() override {
    Put("contents.html", "<html><body>Contents <a href=\"one.html\">one</a></body></html>");
    Put("one.html", "<html><body>Page one</body></html>");
    Put("two.html", "<html><body><a name=\"b\"></a>Page two</body></html>");
  }
  QString Shown(const FolderHelpViewer& v) const {
    return v.Browser() ? v.Browser()->source().toString() : QString();
  }
  QTemporaryDir dir;
};

TEST_F(HelpFolder, InstalledOnlyWithAMapWhosePagesAreAllThere) {
  struct Case {
    const char* map;
    bool installed;
  };
  const Case cases[] = {
      {"1000 contents.html\n# comment\n\n5 one.html\n6 two.html#b\n", true},
      {"", false},                  // names no page
      {"5 missing.html\n", false},  // a page that is not there
      {"5 ../one.html\n", false},   // outside the folder
      {"5 sub/one.html\n", false},
      {"five one.html\n", false},  // not a context number
      {"5 one.html extra\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    Put(FolderHelpViewer::kMapName, c.map);
    FolderHelpViewer v;
    EXPECT_EQ(v.Load(dir.path()), c.installed);
    EXPECT_EQ(v.Installed(), c.installed);
    EXPECT_EQ(v.Version().isEmpty(), !c.installed);
    EXPECT_EQ(v.ShowContext(5), c.installed);
  }
  FolderHelpViewer none;
  EXPECT_FALSE(none.Load(dir.path() + "/absent"));
  EXPECT_FALSE(none.ShowContext(1000));
  EXPECT_EQ(none.Window(), nullptr);
}

TEST_F(HelpFolder, AContextOpensItsPageAndTheWindowMovesBetweenPages) {
  Put(FolderHelpViewer::kMapName, "1000 contents.html\n5 one.html\n6 two.html#b\n");
  FolderHelpViewer v;
  ASSERT_TRUE(v.Load(dir.path()));
  ASSERT_TRUE(v.ShowContext(5));
  ASSERT_NE(v.Window(), nullptr);
  EXPECT_TRUE(v.Window()->isVisible());
  EXPECT_EQ(Shown(v), "one.html");
  EXPECT_TRUE(v.Browser()->toPlainText().contains("Page one"));
  v.ShowContext(6);
  EXPECT_EQ(Shown(v), "two.html#b");
  v.ShowContext(77);  // not in the map: the contents
  EXPECT_EQ(Shown(v), "contents.html");

  auto* back = v.Window()->findChild<QPushButton*>("HelpBack");
  auto* forward = v.Window()->findChild<QPushButton*>("HelpForward");
  auto* contents = v.Window()->findChild<QPushButton*>("HelpContents");
  ASSERT_TRUE(back && forward && contents);
  back->click();
  EXPECT_EQ(Shown(v), "two.html#b");
  EXPECT_TRUE(forward->isEnabled());
  forward->click();
  EXPECT_EQ(Shown(v), "contents.html");
  v.ShowContext(5);
  contents->click();
  EXPECT_EQ(Shown(v), "contents.html");

  v.CloseAll();
  EXPECT_EQ(v.Window(), nullptr);
  v.ShowContext(5);  // a new window
  EXPECT_EQ(Shown(v), "one.html");
}

TEST_F(HelpFolder, AWindowOpenedFromAModalDialogTakesInputAndOutlivesIt) {
  Put(FolderHelpViewer::kMapName, "5 one.html\n");
  FolderHelpViewer v;
  ASSERT_TRUE(v.Load(dir.path()));
  // A window of the running modal dialog gets input; any other is blocked.
  QWidget* during = nullptr;
  {
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
      v.ShowContext(5);
      during = v.Window()->parentWidget();
      dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(during, &dialog);
  }
  ASSERT_NE(v.Window(), nullptr);  // the dialog is gone, the help stays
  EXPECT_EQ(v.Window()->parentWidget(), nullptr);
  EXPECT_TRUE(v.Window()->isVisible());
}

}  // namespace

// The help window opens beside the active window on the side with more
// room, with its whole frame on the screen: the frame's own thickness
// counts, also where the help must be narrowed or pushed back.
TEST(HelpWindowPlace, OpensBesideTheActiveWindowWithItsFrameOnTheScreen) {
  const QRect screen(0, 0, 1280, 1024);
  const QMargins frame(1, 22, 1, 1);
  const QSize help(640, 560);
  struct Case {
    QRect active;                                   // the active window's frame
    bool right;                                     // the help opens on its right
  } cases[] = {{QRect(100, 100, 500, 400), true},   // room on the right
               {QRect(700, 50, 500, 400), false},   // room on the left
               {QRect(270, 200, 741, 616), false},  // the starting size: narrowed
               {QRect(0, 0, 1280, 1024), true},     // nothing free: pushed back
               {QRect(-40, 900, 300, 300), true}};  // partly off the screen
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.active.x() << "," << c.active.y());
    const QRect place = HelpWindowPlace(screen, c.active, frame, help);
    const QRect outer = place.marginsAdded(frame);
    EXPECT_TRUE(screen.contains(outer))
        << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
    EXPECT_GE(place.width(), 360);
    EXPECT_EQ(place.height(), help.height());
    const int freeRight = screen.right() - c.active.right();
    const int freeLeft = c.active.left() - screen.left();
    if (std::max(freeRight, freeLeft) >= help.width() + 2) {
      EXPECT_EQ(place.width(), help.width());
      if (c.right)
        EXPECT_EQ(outer.left(), c.active.right() + 1);
      else
        EXPECT_EQ(outer.right(), c.active.left() - 1);
    }
  }
}
