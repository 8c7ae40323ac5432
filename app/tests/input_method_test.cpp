// Text from an input method in a number field: what it commits enters once,
// replacing a selection, a character as a typed key, a longer text read
// whole as a paste; the text being composed changes nothing.
#include <gtest/gtest.h>
#include <QApplication>
#include <QInputMethodEvent>

#include "Abstable.h"
#include "EditFloat.h"

using brimo::TEditFloat;

namespace {
void Commit(QWidget& w, const QString& text, const QString& preedit = {}) {
  QInputMethodEvent e(preedit, {});
  e.setCommitString(text);
  QApplication::sendEvent(&w, &e);
}
void Compose(QWidget& w, const QString& preedit) {
  QInputMethodEvent e(preedit, {});
  QApplication::sendEvent(&w, &e);
}
}  // namespace

TEST(NumberFieldInputMethod, CommittedTextEntersOnceThroughTheFieldsReader) {
  QStringList messages;
  brimo::MessageBoxHook = [&messages](brimo::TMsgKind, const QString& text) { messages << text; };
  const char separator = brimo::ResultDecimalSeparator();
  const QString sep(QChar::fromLatin1(separator));
  struct Case {
    const char* name;
    QString before;
    int selStart, selLength;  // -1: the caret at the end, nothing selected
    std::vector<QString> preedits;
    QString commit;
    QString after;
  };
  const Case cases[] = {
      {"plain", "1", -1, 0, {}, "25", "125"},
      {"a pre-edit first", "1", -1, 0, {"2", "25"}, "25", "125"},
      {"replacing a selection", "1234", 1, 2, {}, "9", "194"},
      {"letters and symbols refused whole", "1", -1, 0, {"\u306B"}, "\u65E5x2\u00B0", "1"},
      {"a point becomes the separator", "", -1, 0, {}, "3.5", "3" + sep + "5"},
      {"beyond the basic plane refused", "7", -1, 0, {}, "\U0001F600", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEditFloat field;
    EXPECT_TRUE(field.testAttribute(Qt::WA_InputMethodEnabled));
    field.setText(c.before);
    if (c.selStart >= 0)
      field.setSelection(c.selStart, c.selLength);
    else
      field.end(false);
    for (const QString& p : c.preedits) Compose(field, p);
    Commit(field, c.commit);
    EXPECT_EQ(field.text(), c.after);
    EXPECT_EQ(field.isModified(), c.after != c.before);
    // the pre-edit is gone with the commit: a further commit types once more
    field.end(false);
    Commit(field, "0");
    EXPECT_EQ(field.text(), c.after + "0");
  }
  EXPECT_EQ(messages.size(), 1) << messages.join("|").toStdString();
  brimo::MessageBoxHook = nullptr;
}

// A commit that replaces text before the caret takes its place when the
// filter takes it, and leaves the text as it was when the filter refuses it
// or the commit only deletes (no part of a number is taken out unread).
TEST(NumberFieldInputMethod, ACommitReplacesItsRangeOnlyWithWhatTheFilterTakes) {
  const struct {
    const char* name;
    QString commit;
    QString after;
  } cases[] = {
      {"taken", "9", "19"},
      {"refused", "x", "12"},
      {"a deletion, which the field does not take", "", "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TEditFloat field;
    field.setText("12");
    field.end(false);
    QInputMethodEvent e;
    e.setCommitString(c.commit, -1, 1);
    QApplication::sendEvent(&field, &e);
    EXPECT_EQ(field.text(), c.after);
  }
}
