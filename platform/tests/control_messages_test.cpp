// How Qt's events reach a window's message handlers: keys as the window's
// dialog code lets them, focus, fonts, and input posted to a window that it
// has not received yet.
#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>
#include "control.h"
#include "input.h"
#include "popupmenu.h"

using namespace brimo;

namespace {
class MessageWindow : public WinControl {
 public:
  int DlgCode = DLGC_WANTARROWS;
  std::vector<std::string> Calls;
  int WMGetDlgCode() override { return DlgCode; }
  int SpecialKey = 0;  // a dialog key the window keeps for itself
  bool CMWantSpecialKey(int key, int) override { return SpecialKey != 0 && key == SpecialKey; }
  void KeyDown(int key, int) override { Calls.push_back("KeyDown " + std::to_string(key)); }
  void KeyPress(const std::string& text) override { Calls.push_back("KeyPress " + text); }
  void WMSetFocus() override { Calls.push_back("SetFocus"); }
  void WMKillFocus() override { Calls.push_back("KillFocus"); }
  void CMFontChanged() override { Calls.push_back("FontChanged"); }
  void CMParentFontChanged() override { Calls.push_back("ParentFontChanged"); }
};

void Press(QWidget& w, int key, const QString& text = QString()) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&w, &e);
}
}  // namespace

TEST(WindowMessages, DialogCodeDecidesWhichKeysTheWindowTakes) {
  struct Case {
    const char* Name;
    int DlgCode, Key;
    const char* Text;
    std::vector<std::string> Calls;
  } cases[] = {
      {"Tab asked for", DLGC_WANTTAB, Qt::Key_Tab, "\t", {"KeyDown 9"}},
      {"Tab left to the form", DLGC_WANTARROWS, Qt::Key_Tab, "\t", {}},
      {"a character asked for", DLGC_WANTCHARS, Qt::Key_A, "a", {"KeyDown 65", "KeyPress a"}},
      {"a character not asked for", DLGC_WANTARROWS, Qt::Key_A, "a", {"KeyDown 65"}},
      {"Page Down", DLGC_WANTARROWS, Qt::Key_PageDown, "", {"KeyDown 34"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MessageWindow w;
    w.DlgCode = c.DlgCode;
    Press(w, c.Key, QString::fromUtf8(c.Text));
    EXPECT_EQ(w.Calls, c.Calls);
  }
}

TEST(WindowMessages, FocusAndFonts) {
  QWidget form;
  auto* w = new MessageWindow;
  w->setParent(&form);
  form.show();
  QApplication::setActiveWindow(&form);
  w->setFocus();
  w->clearFocus();
  QFont f = form.font();
  f.setPixelSize(20);
  form.setFont(f);  // the window has no font of its own: the parent's changed
  w->setFont(f);
  EXPECT_EQ(w->Calls, (std::vector<std::string>{"SetFocus", "KillFocus", "ParentFontChanged",
                                                "FontChanged"}));
}

// Posted input waits for its window until the window takes it; a window
// that goes away takes its waiting list with it.
TEST(WindowMessages, PostedInputWaitsUntilTheWindowTakesIt) {
  MessageWindow w;
  EXPECT_FALSE(InputWaiting(&w, wiEscapeDown));
  PostInput(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_TRUE(InputWaiting(&w, wiEscapeDown));
  EXPECT_FALSE(InputWaiting(&w, wiMouse));
  PostInput(&w, new QMouseEvent(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton,
                                Qt::NoButton, Qt::NoModifier));
  EXPECT_TRUE(InputWaiting(&w, wiMouse));
  QCoreApplication::processEvents();
  EXPECT_FALSE(InputWaiting(&w, wiEscapeDown));
  EXPECT_FALSE(InputWaiting(&w, wiMouse));

  auto gone = std::make_unique<MessageWindow>();
  const QObject* address = gone.get();
  PostInput(gone.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  gone.reset();
  EXPECT_FALSE(InputWaiting(address, wiEscapeDown));
}

// The corner between two shown bars is filled, not left with whatever the
// client area drew there before the bars came.
TEST(WindowMessages, CornerBetweenTheBarsIsFilled) {
  MessageWindow w;
  w.resize(100, 80);
  w.show();
  w.ScrollBars().ShowScrollBar(SB_VERT, true);
  w.ScrollBars().ShowScrollBar(SB_HORZ, true);
  {
    WinControl::WindowDC dc(w);
    dc.GetCanvas().GetBrush().Color = clRed;
    dc.GetCanvas().FillRect(Rect{0, 0, 100, 80});
  }
  QImage shown = w.grab().toImage();
  EXPECT_EQ(shown.pixelColor(99, 79), w.palette().color(QPalette::Button));
  EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
}

// Escape goes to the form first: a dialog cancels with it and the window
// never sees it; in a form that does not use it the window gets it.
TEST(WindowMessages, EscapeGoesToTheFormFirst) {
  QDialog dialog;
  auto* inDialog = new MessageWindow;
  inDialog->setParent(&dialog);
  dialog.show();
  Press(*inDialog, Qt::Key_Escape);
  EXPECT_TRUE(inDialog->Calls.empty());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());

  QWidget form;
  auto* inForm = new MessageWindow;
  inForm->setParent(&form);
  Press(*inForm, Qt::Key_Escape);
  EXPECT_EQ(inForm->Calls, std::vector<std::string>{"KeyDown 27"});
}

// A window that keeps a dialog key for itself gets it before the form,
// without asking for every key; other dialog keys still go to the form.
TEST(WindowMessages, AWindowMayKeepReturnFromTheForm) {
  struct ReturnTaker : QWidget {
    int Taken = 0;
    void keyPressEvent(QKeyEvent* e) override {
      if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Escape) {
        ++Taken;
        e->accept();
      } else {
        e->ignore();
      }
    }
  } form;
  auto* w = new MessageWindow;
  w->setParent(&form);
  Press(*w, Qt::Key_Return);
  EXPECT_EQ(form.Taken, 1);
  EXPECT_TRUE(w->Calls.empty());
  w->SpecialKey = VK_RETURN;
  Press(*w, Qt::Key_Return);
  Press(*w, Qt::Key_Escape);
  EXPECT_EQ(form.Taken, 2) << "only Escape went to the form";
  EXPECT_EQ(w->Calls, std::vector<std::string>{"KeyDown 13"});
}

// A context menu request shows the window's PopupMenu when the window's own
// handling declines it; a window without one leaves the request unhandled.
TEST(WindowMessages, ContextMenuShowsThePopupMenu) {
  MessageWindow w;
  w.resize(100, 100);
  QContextMenuEvent plain(QContextMenuEvent::Mouse, QPoint(10, 10), w.mapToGlobal(QPoint(10, 10)));
  QCoreApplication::sendEvent(&w, &plain);
  EXPECT_FALSE(plain.isAccepted());
  PopupMenu menu(&w);
  menu.Add("Copy", 0, nullptr);
  w.SetPopupMenu(&menu);
  QContextMenuEvent asked(QContextMenuEvent::Mouse, QPoint(10, 10), w.mapToGlobal(QPoint(10, 10)));
  QCoreApplication::sendEvent(&w, &asked);
  EXPECT_TRUE(asked.isAccepted());
  EXPECT_TRUE(menu.Menu().isVisible());
  menu.Menu().hide();
}
