// The help viewer: pages in a help folder beside the program, opened by
// context number and shown in one help window of the program.
//
// A help folder counts as installed when it holds a context map
// ("contexts.map") that names at least one page and every page it names
// exists. The map has one entry a line, "<context> <page>[#anchor]";
// blank lines and lines starting with "#" are skipped; a page name is a
// plain file name inside the folder (no folders, no "..").
//
// The help window is a text browser with Contents, Back and Forward. While
// a modal dialog runs, the window is made a child window of that dialog so
// that it takes input; when the dialog goes, the window stays open on its
// own.
//
// Everything the program asks of help goes through a HelpViewer; tests
// install their own with SetHelpViewer.
#pragma once
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <map>

class QTextBrowser;
class QWidget;

namespace brimo {

class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  // Reads the context map of `folder`; answers whether help is installed.
  virtual bool Load(const QString& folder) = 0;
  virtual bool Installed() const = 0;
  // The viewer's version text; empty when help is not installed.
  virtual QString Version() const = 0;
  // Shows the page of `context` (the contents page when the map has no
  // such context); false when help is not installed.
  virtual bool ShowContext(int context) = 0;
  // Closes every help window (the next request opens a new one).
  virtual void CloseAll() = 0;
};

// The viewer of the help folder.
class FolderHelpViewer : public HelpViewer {
 public:
  // The context of the contents page (the map's first entry when absent).
  static constexpr int kContentsContext = 1000;
  static constexpr const char* kMapName = "contexts.map";

  ~FolderHelpViewer() override;
  bool Load(const QString& folder) override;
  bool Installed() const override { return !pages_.empty(); }
  QString Version() const override;
  bool ShowContext(int context) override;
  void CloseAll() override;

  // Whether the map names the context itself (not the contents fallback).
  bool Maps(int context) const { return pages_.count(context) != 0; }
  // The help window while one is open (null otherwise).
  QWidget* Window() const;
  QTextBrowser* Browser() const { return window_ ? browser_ : nullptr; }

 private:
  QString PageOf(int context) const;
  void EnsureWindow();
  void FollowModalDialog();

  QString folder_;
  std::map<int, QString> pages_;  // context -> page[#anchor]
  QPointer<QWidget> window_;
  QTextBrowser* browser_ = nullptr;  // in window_
};

// Where a help window opens beside the window the user works in (its frame
// `activeFrame`), not over it: on the side with more room of `screen` (the
// work area), narrowed to that room down to a readable width, its frame
// wholly on the screen when the screen is large enough. `frame` is the
// window frame's thickness on each side (taken from the active window: the
// help window's frame is not known before it is first shown). Answers the
// help window's client rectangle.
QRect HelpWindowPlace(const QRect& screen, const QRect& activeFrame, const QMargins& frame,
                      const QSize& help);

// The process's viewer (a FolderHelpViewer unless replaced). The caller of
// SetHelpViewer keeps ownership; null restores the built-in viewer.
HelpViewer& CurrentHelpViewer();
void SetHelpViewer(HelpViewer* viewer);

}  // namespace brimo
