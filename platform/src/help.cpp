#include "help.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace brimo {

namespace {

bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." &&
         name != "..";
}

// Moves the help window to a top-level window of its own when the modal
// dialog it was lent to closes, keeping its place on the screen.
class ModalOwnerWatch : public QObject {
 public:
  ModalOwnerWatch(QWidget* dialog, QWidget* window) : QObject(dialog), window_(window) {
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide && window_) {
      const QRect frame = window_->geometry();
      const bool shown = window_->isVisible();
      window_->setParent(nullptr, Qt::Window);
      window_->setGeometry(frame);
      if (shown) window_->show();
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
};

}  // namespace

FolderHelpViewer::~FolderHelpViewer() {
  if (QCoreApplication::instance()) delete window_.data();
}

bool FolderHelpViewer::Load(const QString& folder) {
  pages_.clear();
  folder_ = folder;
  QFile map(folder + "/" + kMapName);
  if (!map.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  std::map<int, QString> pages;
  QTextStream in(&map);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
    bool number = false;
    const int context = parts.size() == 2 ? parts[0].toInt(&number) : 0;
    const QString file = parts.size() == 2 ? parts[1].section('#', 0, 0) : QString();
    if (!number || !IsPlainFileName(file) || !QFileInfo(folder + "/" + file).isFile())
      return false;  // a damaged map or a missing page: not installed
    pages[context] = parts[1];
  }
  pages_ = std::move(pages);
  return Installed();
}

QString FolderHelpViewer::Version() const {
  return Installed() ? QString::fromLatin1(qVersion()) : QString();
}

QString FolderHelpViewer::PageOf(int context) const {
  auto it = pages_.find(context);
  if (it == pages_.end()) it = pages_.find(kContentsContext);
  if (it == pages_.end()) it = pages_.begin();
  return it->second;
}

QWidget* FolderHelpViewer::Window() const { return window_.data(); }

void FolderHelpViewer::EnsureWindow() {
  if (window_) return;
  auto* w = new QWidget(nullptr, Qt::Window);
  w->setObjectName("HelpWindow");
  w->setWindowTitle(QApplication::applicationName() + " Help");
  auto* contents = new QPushButton("&Contents", w);
  auto* back = new QPushButton("&Back", w);
  auto* forward = new QPushButton("&Forward", w);
  contents->setObjectName("HelpContents");
  back->setObjectName("HelpBack");
  forward->setObjectName("HelpForward");
  auto* browser = new QTextBrowser(w);
  browser->setSearchPaths({folder_});
  browser->setOpenExternalLinks(false);
  back->setEnabled(false);
  forward->setEnabled(false);
  QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
  QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
  QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
  QObject::connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
  QObject::connect(contents, &QPushButton::clicked, browser,
                   [this, browser] { browser->setSource(QUrl(PageOf(kContentsContext))); });
  auto* bar = new QHBoxLayout;
  bar->addWidget(contents);
  bar->addWidget(back);
  bar->addWidget(forward);
  bar->addStretch();
  auto* lay = new QVBoxLayout(w);
  lay->addLayout(bar);
  lay->addWidget(browser);
  w->resize(640, 560);
  window_ = w;
  browser_ = browser;
}

void FolderHelpViewer::FollowModalDialog() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == window_ || window_->parentWidget() == modal) return;
  const bool placed = window_->isVisible();
  const QRect frame = window_->geometry();
  window_->setParent(modal, Qt::Window);
  if (placed) window_->setGeometry(frame);
  new ModalOwnerWatch(modal, window_);
}

QRect HelpWindowPlace(const QRect& screen, const QRect& activeFrame, const QMargins& frame,
                      const QSize& help) {
  constexpr int kMinWidth = 360;
  const int sides = frame.left() + frame.right();
  const int right = screen.right() - activeFrame.right();
  const int left = activeFrame.left() - screen.left();
  const int room = std::max(right, left) - sides;
  QSize size = help;
  if (room < size.width()) size.setWidth(std::max(room, kMinWidth));
  const QSize outer = size.grownBy(frame);
  int x = right >= left ? activeFrame.right() + 1 : activeFrame.left() - outer.width();
  x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - outer.width()));
  const int y = std::clamp(activeFrame.top(), screen.top(),
                           std::max(screen.top(), screen.bottom() + 1 - outer.height()));
  return QRect(QPoint(x + frame.left(), y + frame.top()), size);
}

namespace {
// The thickness of a window's frame on each side (none before the window
// manager has framed it).
QMargins FrameOf(const QWidget& w) {
  const QRect outer = w.frameGeometry(), inner = w.geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void PlaceBeside(QWidget* help, const QWidget* active) {
  if (!active || !active->screen()) return;
  const QRect place = HelpWindowPlace(active->screen()->availableGeometry(),
                                      active->frameGeometry(), FrameOf(*active), help->size());
  help->setGeometry(place);
}
}  // namespace

bool FolderHelpViewer::ShowContext(int context) {
  if (!Installed()) return false;
  EnsureWindow();
  FollowModalDialog();
  browser_->setSource(QUrl(PageOf(context)));
  if (!window_->isVisible()) PlaceBeside(window_, QApplication::activeWindow());
  window_->show();
  window_->raise();
  window_->activateWindow();
  return true;
}

void FolderHelpViewer::CloseAll() { delete window_.data(); }

namespace {
HelpViewer* g_viewer = nullptr;
}

HelpViewer& CurrentHelpViewer() {
  static FolderHelpViewer builtIn;
  return g_viewer ? *g_viewer : builtIn;
}

void SetHelpViewer(HelpViewer* viewer) { g_viewer = viewer; }

}  // namespace brimo
