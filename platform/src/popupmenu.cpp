#include "popupmenu.h"
#include <QVariant>
#include <exception>
#include "application.h"
#include "errors.h"

namespace brimo {

namespace {
const char kTagProperty[] = "brimoTag";
// Where a handler's failure goes while Click runs it; none for a choice
// made in the menu.
thread_local std::exception_ptr* gClickFailure = nullptr;

// Runs a handler. A failure must not pass through the menu's own code: from
// a choice in the menu it is shown to the user by the application's error
// handler and the program goes on; from Click it goes back to Click's caller.
void RunHandler(const std::function<void()>& onClick) {
  try {
    onClick();
  } catch (...) {
    if (gClickFailure)
      *gClickFailure = std::current_exception();
    else
      Application::ShowException(std::current_exception());
  }
}
}  // namespace

PopupMenu::PopupMenu(QWidget* popupComponent)
    : menu_(std::make_unique<QMenu>()), component_(popupComponent) {}

PopupMenu::~PopupMenu() = default;

int PopupMenu::Count() const { return int(menu_->actions().size()); }

QAction* PopupMenu::At(int index) const {
  const auto actions = menu_->actions();
  if (index < 0 || index >= actions.size())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return actions[index];
}

std::string PopupMenu::Caption(int index) const { return At(index)->text().toStdString(); }

int PopupMenu::Tag(int index) const { return At(index)->property(kTagProperty).toInt(); }

bool PopupMenu::IsSeparator(int index) const { return At(index)->isSeparator(); }

void PopupMenu::Add(const std::string& caption, int tag, std::function<void()> onClick,
                    QObject* owner) {
  auto* action = new QAction(QString::fromStdString(caption), owner ? owner : menu_.get());
  action->setProperty(kTagProperty, tag);
  if (caption == "-") action->setSeparator(true);
  if (onClick)
    QObject::connect(action, &QAction::triggered, action,
                     [f = std::move(onClick)] { RunHandler(f); });
  menu_->addAction(action);
}

void PopupMenu::Delete(int index) { delete At(index); }

void PopupMenu::Click(int index) {
  QAction* action = At(index);
  std::exception_ptr failure;
  std::exception_ptr* outer = gClickFailure;
  gClickFailure = &failure;
  action->trigger();
  gClickFailure = outer;
  if (failure) std::rethrow_exception(failure);
}

void PopupMenu::Popup(Point screen) { menu_->popup(QPoint(screen.X, screen.Y)); }

}  // namespace brimo
