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

// The clipboard's text ends at its first NUL character, as a text on the
// clipboard always does for the programs that read it as a zero-terminated
// string: what follows is no part of it.
std::string SystemClipboardText() {
  QClipboard* b = Board();
  if (!b) return std::string();
  const QString text = b->text();
  const qsizetype end = text.indexOf(QChar(u'\0'));
  return (end < 0 ? text : text.left(end)).toStdString();
}

void SetSystemClipboardText(const std::string& text) {
  if (QClipboard* b = Board()) b->setText(QString::fromStdString(text));
}

void ClearSystemClipboard() {
  if (QClipboard* b = Board()) b->clear();
}

}  // namespace brimo
