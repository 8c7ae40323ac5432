// PopupMenu: a pop-up menu of entries, each with a caption, a tag and a click
// handler, shown at a screen point. The caption "-" makes a separator.
//
// An entry belongs to an owner object: when the owner goes, its entries
// leave the menu, so a menu that outlives a window never calls into it.
// The menu itself owns the entries added without an owner.
#pragma once
#include <QMenu>
#include <functional>
#include <memory>
#include <string>
#include "types.h"

namespace brimo {

class PopupMenu {
 public:
  // popupComponent: the window the menu is shown for (not owned).
  explicit PopupMenu(QWidget* popupComponent = nullptr);
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  int Count() const;
  // Entries by index 0 .. Count() - 1; an index out of range raises EListError.
  std::string Caption(int index) const;
  int Tag(int index) const;
  bool IsSeparator(int index) const;
  // Appends an entry; owner null means the menu owns it.
  void Add(const std::string& caption, int tag, std::function<void()> onClick,
           QObject* owner = nullptr);
  // Takes the entry out of the menu and frees it.
  void Delete(int index);
  // Runs the entry's click handler as choosing it does; a failure of the
  // handler reaches the caller. (A failure of a handler chosen in the shown
  // menu is shown by the application's error handler, Application.)
  void Click(int index);
  // Shows the menu at a screen point and returns; the choice arrives later.
  void Popup(Point screen);

  QWidget* PopupComponent() const { return component_; }
  QMenu& Menu() { return *menu_; }

 private:
  QAction* At(int index) const;
  std::unique_ptr<QMenu> menu_;
  QWidget* component_;
};

}  // namespace brimo
