#include "TSEditAdapters.h"
#include "TSGLib.h"
#include "input.h"

TtsCustomGridControl::~TtsCustomGridControl() = default;

void TtsCustomGridControl::SetColor(TColor c) {
  if (Control->Color == c) return;
  Control->Color = c;
  Control->Invalidate();
}

void TtsCustomGridControl::SetFont(const brimo::Font& f) {
  Control->WindowFont.Assign(f);
  Control->Invalidate();
}

void TtsCustomGridControl::SetVisible(bool v) {
  if (!Control->isHidden() == v) return;
  if (v)
    Control->Show();
  else
    Control->Hide();
}

void TtsCustomGridControl::SetMouseCapture(bool on) {
  if (on)
    brimo::SetCapture(Control.get());
  else if (brimo::GetCapture() == Control.get())
    brimo::ReleaseCapture();
  else
    Control->SetMouseCapture(false);
}

void TtsCustomGridControl::Repaint() {
  Control->Invalidate();
  Control->Update();
}

brimo::Point TtsCustomGridControl::ScreenToClient(brimo::Point p) {
  QPoint q = Control->mapFromGlobal(QPoint(p.X, p.Y));
  return brimo::Point{q.x(), q.y()};
}

void TtsCustomGridControl::SetLeft(int v) {
  if (v != GetLeft()) Control->SetBounds(v, GetTop(), GetWidth(), GetHeight());
}
void TtsCustomGridControl::SetTop(int v) {
  if (v != GetTop()) Control->SetBounds(GetLeft(), v, GetWidth(), GetHeight());
}
void TtsCustomGridControl::SetWidth(int v) {
  if (v != GetWidth()) Control->SetBounds(GetLeft(), GetTop(), v, GetHeight());
}
void TtsCustomGridControl::SetHeight(int v) {
  if (v != GetHeight()) Control->SetBounds(GetLeft(), GetTop(), GetWidth(), v);
}

void TtsCustomGridControl::SetParent(QWidget* p) {
  if (Control->parentWidget() == p) return;
  bool visible = !Control->isHidden();
  Control->setParent(p);
  if (p) Control->HandleNeeded();
  if (visible) Control->setVisible(true);
}

TtsDefaultGridControl::TtsDefaultGridControl(TtsBaseGrid* grid) {
  Control = std::make_unique<TtsGridControl>();
  Control->setVisible(false);
  Control->Grid = grid;
}

TtsEditGridControl::TtsEditGridControl(TtsBaseGrid* grid) {
  Control = std::make_unique<TtsGridEditBox>();
  Control->setVisible(false);
  Control->Grid = grid;
  Control->SetBounds(0, 0, 1, 1);
}

std::string TtsEditGridControl::TextOf(const brimo::Variant& v) {
  return v.IsEmpty() || v.IsNull() ? std::string() : v.ToString();
}

void TtsEditGridControl::SetSelStart(int chars) {
  TtsGridEditBox& e = Edit();
  const char* t = e.Text.c_str();
  int n = static_cast<int>(e.Text.size());
  int bytes = brimo::BytesOfChars(t, chars, n, false);
  e.SetSelStart(bytes);
  e.SetSelLength(0);
  e.SetCaret(bytes, true);
  e.ScrollCaretIntoView(false, 0.25);
}

void TtsEditGridControl::SetSelLength(int chars) {
  TtsGridEditBox& e = Edit();
  int n = static_cast<int>(e.Text.size());
  int bytes = brimo::BytesOfChars(e.Text.c_str() + e.SelStart, chars, n - e.SelStart, false);
  e.SetSelLength(bytes);
}

void TtsEditGridControl::RefreshSelection() {
  int start = GetSelStart(), length = GetSelLength();
  SetSelStart(start);
  SetSelLength(length);
}

TtsCheckGridControl::TtsCheckGridControl(TtsBaseGrid* grid) {
  Control = std::make_unique<TtsGridCheckBox>();
  Control->setVisible(false);
  Control->Grid = grid;
  Check().Ctl3D = false;
  Control->SetBounds(0, 0, 1, 1);
}

void TtsCheckGridControl::SetMouseCapture(bool on) {
  TtsCustomGridControl::SetMouseCapture(on);
  if (!on) ReleasePressed();
}

void TtsCheckGridControl::PaintCell(brimo::Canvas& canvas, int, const brimo::Rect& rect, int left,
                                    int top, bool flag) {
  brimo::Rect box = rect;
  box.Left = left;
  box.Top = top;
  Check().DrawCheckBox(canvas, box, flag);
}
