#include "popupmenu.h"
#include <QVariant>
#include "errors.h"

namespace brimo {

namespace {
const char kTagProperty[] = "brimoTag";
}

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
    QObject::connect(action, &QAction::triggered, action, [f = std::move(onClick)] { f(); });
  menu_->addAction(action);
}

void PopupMenu::Delete(int index) { delete At(index); }

void PopupMenu::Click(int index) { At(index)->trigger(); }

void PopupMenu::Popup(Point screen) { menu_->popup(QPoint(screen.X, screen.Y)); }

}  // namespace brimo
