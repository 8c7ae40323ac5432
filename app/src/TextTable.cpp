#include "TextTable.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <memory>

#include "Abstable.h"

namespace brimo {

TForm1::TForm1(QWidget* owner) : QDialog(owner) {
  setObjectName("Form1");
  setWindowTitle("Form1");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(666, 784);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setFixedWidth(241);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  auto* lay = new QHBoxLayout(this);
  lay->addWidget(ListBox1);
  lay->addWidget(Memo1, 1);
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
}

void TForm1::LoadText(const QString& text) {
  QString t = text;
  t.replace("\r\n", "\n");
  ListBox1->clear();
  ListBox1->addItems(t.split('\n'));
  Memo1->setPlainText(t);
}

void TForm1::ListBox1Click() {
  if (QListWidgetItem* item = ListBox1->currentItem()) Memo1->appendPlainText(item->text());
}

void ShowTextTable(const QString& text) {
  // Freed when closed: a viewer kept until exit would hold every dumped
  // text for nothing, as nothing shows it again.
  auto viewer = std::make_unique<TForm1>(nullptr);
  viewer->LoadText(text);
  RunModal(*viewer);
}

}  // namespace brimo
