#include "clipboard.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace brimo {

// Only a GUI application has a clipboard; a console one (and the time
// before the application object exists) has none.
static QClipboard* Board() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

bool SystemClipboardAvailable() { return Board() != nullptr; }

bool SystemClipboardHasText() {
  QClipboard* b = Board();
  const QMimeData* data = b ? b->mimeData() : nullptr;
  return data && data->hasText();
}

std::string SystemClipboardText() {
  QClipboard* b = Board();
  return b ? b->text().toStdString() : std::string();
}

void SetSystemClipboardText(const std::string& text) {
  if (QClipboard* b = Board()) b->setText(QString::fromStdString(text));
}

void ClearSystemClipboard() {
  if (QClipboard* b = Board()) b->clear();
}

}  // namespace brimo
