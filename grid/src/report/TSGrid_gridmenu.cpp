// The grid's own right-click menu: preview, print and export entries, added
// to the window's PopupMenu or to a menu the grid makes itself, and found
// again by their tag.
#include "TSGridReport.h"
#include "TSGrid_model.h"

namespace {
const char kPreviewCaption[] = "Preview Grid...";
const char kPrintCaption[] = "Print Grid...";
const char kExportCaption[] = "Export Grid...";
const char kSeparatorCaption[] = "-";
}  // namespace

bool TtsBaseGrid::GridMenuWanted() const {
  return ProvideGridMenu || (GridReport && GridReport->ProvideGridMenu);
}

void TtsBaseGrid::CreateGridMenu() {
  gridMenu_.reset();
  gridMenu_ = std::make_unique<brimo::PopupMenu>(this);
  AddGridMenuItems(*gridMenu_);
}

void TtsBaseGrid::AddGridMenuItems(brimo::PopupMenu& menu) {
  for (int i = 0; i < menu.Count(); ++i)
    if (menu.Tag(i) == kGridMenuTag) return;
  auto add = [&](const std::string& caption, void (TtsBaseGrid::*click)()) {
    menu.Add(caption, kGridMenuTag,
             click ? std::function<void()>([this, click] { (this->*click)(); })
                   : std::function<void()>(),
             this);
  };
  if (&menu == GetPopupMenu()) add(kSeparatorCaption, nullptr);
  struct Entry {
    std::string Caption;
    void (TtsBaseGrid::*Click)();
  };
  const Entry entries[] = {
      {GridReport ? GridReport->PreviewCaption() : kPreviewCaption,
       &TtsBaseGrid::GridMenuPreviewClick},
      {GridReport ? GridReport->PrintCaption() : kPrintCaption, &TtsBaseGrid::GridMenuPrintClick},
      {GridReport ? GridReport->ExportCaption() : kExportCaption,
       &TtsBaseGrid::GridMenuExportClick},
  };
  for (const Entry& e : entries)
    if (!e.Caption.empty()) add(e.Caption, e.Click);
}

void TtsBaseGrid::ShowGridMenu(int x, int y) {
  // An own menu emptied by a report change gets the entries back here; one
  // that holds them is left as it is.
  if (!GetPopupMenu() && !gridMenu_) CreateGridMenu();
  brimo::PopupMenu* shown = GetPopupMenu() ? GetPopupMenu() : gridMenu_.get();
  AddGridMenuItems(*shown);
  shown->Popup(ClientToScreen(brimo::Point{x, y}));
}

void TtsBaseGrid::RemoveGridMenuItems() {
  brimo::PopupMenu* menu = GetPopupMenu() ? GetPopupMenu() : gridMenu_.get();
  if (!menu) return;
  for (int i = menu->Count() - 1; i >= 0; --i)
    if (menu->Tag(i) == kGridMenuTag) menu->Delete(i);
}
