// Editor adapters: the grid never calls an editor window directly. Each
// window is wrapped in an adapter with one fixed set of virtual operations,
// so the grid treats a text cell and a cell without a window editor alike.
// The adapter owns its window. A default adapter stands for cells without a
// window editor: its hidden window never gets a parent and answers with the
// neutral values (colour not set, no value, no handle).
#pragma once
#include <memory>
#include <string>
#include "TSGridCheckBox.h"
#include "TSGridControl.h"
#include "TSGridEditBox.h"
#include "variant.h"

class TtsCustomGridControl {
 public:
  TtsCustomGridControl() = default;
  virtual ~TtsCustomGridControl();
  TtsCustomGridControl(const TtsCustomGridControl&) = delete;
  TtsCustomGridControl& operator=(const TtsCustomGridControl&) = delete;

  std::unique_ptr<TtsGridControl> Control;

  virtual TtsBaseGrid* GetGrid() { return Control->Grid; }
  virtual void SetGrid(TtsBaseGrid* g) { Control->Grid = g; }
  virtual TColor GetColor() { return Control->Color; }
  virtual void SetColor(TColor c);
  virtual const brimo::Font& GetFont() { return Control->WindowFont; }
  virtual void SetFont(const brimo::Font& f);
  virtual bool GetVisible() { return !Control->isHidden(); }
  virtual void SetVisible(bool v);
  virtual void SetMouseCapture(bool on);
  virtual bool GetMouseCapture() { return Control->MouseCapture(); }

  // Event setters: each stores the handler in the window's event of its name.
  virtual void SetOnEnter(TtsNotifyEvent e) { Control->OnEnter = std::move(e); }
  virtual void SetOnExit(TtsNotifyEvent e) { Control->OnExit = std::move(e); }
  virtual void SetOnKillFocus(TtsNotifyEvent e) { Control->OnKillFocus = std::move(e); }
  virtual void SetOnKeyDown(TtsKeyEvent e) { Control->OnKeyDown = std::move(e); }
  virtual void SetOnKeyUp(TtsKeyEvent e) { Control->OnKeyUp = std::move(e); }
  virtual void SetOnKeyPress(TtsKeyPressEvent e) { Control->OnKeyPress = std::move(e); }
  virtual void SetOnClick(TtsNotifyEvent e) { Control->OnClick = std::move(e); }
  virtual void SetOnDblClick(TtsNotifyEvent e) { Control->OnDblClick = std::move(e); }
  virtual void SetOnDragDrop(TtsDragDropEvent e) { Control->OnDragDrop = std::move(e); }
  virtual void SetOnDragOver(TtsDragOverEvent e) { Control->OnDragOver = std::move(e); }
  virtual void SetOnEndDrag(TtsEndDragEvent e) { Control->OnEndDrag = std::move(e); }
  virtual void SetOnMouseDown(TtsMouseEvent e) { Control->OnMouseDown = std::move(e); }
  virtual void SetOnMouseMove(TtsMouseMoveEvent e) { Control->OnMouseMove = std::move(e); }
  virtual void SetOnMouseUp(TtsMouseEvent e) { Control->OnMouseUp = std::move(e); }
  virtual void SetOnStartDrag(TtsStartDragEvent e) { Control->OnStartDrag = std::move(e); }
  virtual void SetOnNavigate(TtsNavigateEvent e) { Control->OnNavigate = std::move(e); }
  virtual void SetOnNavigateKeyUp(TtsNavigateEvent e) { Control->OnNavigateKeyUp = std::move(e); }
  virtual void SetOnChar(TtsCharEvent e) { Control->OnChar = std::move(e); }
  virtual void SetOnChange(TtsChangeEvent e) { Control->OnChange = std::move(e); }
  virtual void SetOnModified(TtsModifiedEvent e) { Control->OnModified = std::move(e); }
  virtual void SetOnStartEdit(TtsStartEditEvent e) { Control->OnStartEdit = std::move(e); }
  virtual void SetOnReadOnlyQuery(TtsReadOnlyQueryEvent e) {
    Control->OnReadOnlyQuery = std::move(e);
  }
  virtual void SetOnEscape(TtsEscapeEvent e) { Control->OnEscape = std::move(e); }
  virtual void SetOnWantKey(TtsWantKeyEvent e) { Control->OnWantKey = std::move(e); }
  virtual void SetOnInvalidMaskEdit(TtsInvalidMaskEditEvent e) {
    Control->OnInvalidMaskEdit = std::move(e);
  }
  virtual void SetOnTextResized(TtsTextResizedEvent e) { Control->OnTextResized = std::move(e); }

  virtual void SetSelStart(int) {}
  virtual void SetSelLength(int) {}
  virtual void SetSelText(const std::string&) {}
  virtual void SetValue(const brimo::Variant& v) = 0;
  virtual void ChangeValue(const brimo::Variant& v, bool byUser) = 0;
  virtual void SetEditable(bool v) { Control->Editable = v; }
  virtual void SetSelectable(bool v) { Control->Selectable = v; }
  virtual void SetCursor(int c) { Control->SetCursorShape(c); }
  virtual void SetMaxLength(int) {}
  virtual void SetWantTabs(bool v) { Control->WantTabs = v; }
  virtual void SetMaskDefs(brimo::TtsMaskDefsComponent*) {}
  virtual void SetMaskName(const std::string&) {}
  virtual void SetAlwaysShowFocus(bool v) { Control->AlwaysShowFocus = v; }

  // The handlers the setters stored, in the same order.
  virtual TtsNotifyEvent GetOnEnter() { return Control->OnEnter; }
  virtual TtsNotifyEvent GetOnExit() { return Control->OnExit; }
  virtual TtsNotifyEvent GetOnKillFocus() { return Control->OnKillFocus; }
  virtual TtsKeyEvent GetOnKeyDown() { return Control->OnKeyDown; }
  virtual TtsKeyEvent GetOnKeyUp() { return Control->OnKeyUp; }
  virtual TtsKeyPressEvent GetOnKeyPress() { return Control->OnKeyPress; }
  virtual TtsNotifyEvent GetOnClick() { return Control->OnClick; }
  virtual TtsNotifyEvent GetOnDblClick() { return Control->OnDblClick; }
  virtual TtsDragDropEvent GetOnDragDrop() { return Control->OnDragDrop; }
  virtual TtsDragOverEvent GetOnDragOver() { return Control->OnDragOver; }
  virtual TtsEndDragEvent GetOnEndDrag() { return Control->OnEndDrag; }
  virtual TtsMouseEvent GetOnMouseDown() { return Control->OnMouseDown; }
  virtual TtsMouseMoveEvent GetOnMouseMove() { return Control->OnMouseMove; }
  virtual TtsMouseEvent GetOnMouseUp() { return Control->OnMouseUp; }
  virtual TtsStartDragEvent GetOnStartDrag() { return Control->OnStartDrag; }
  virtual TtsNavigateEvent GetOnNavigate() { return Control->OnNavigate; }
  virtual TtsNavigateEvent GetOnNavigateKeyUp() { return Control->OnNavigateKeyUp; }
  virtual TtsCharEvent GetOnChar() { return Control->OnChar; }
  virtual TtsChangeEvent GetOnChange() { return Control->OnChange; }
  virtual TtsModifiedEvent GetOnModified() { return Control->OnModified; }
  virtual TtsStartEditEvent GetOnStartEdit() { return Control->OnStartEdit; }
  virtual TtsReadOnlyQueryEvent GetOnReadOnlyQuery() { return Control->OnReadOnlyQuery; }
  virtual TtsEscapeEvent GetOnEscape() { return Control->OnEscape; }
  virtual TtsWantKeyEvent GetOnWantKey() { return Control->OnWantKey; }
  virtual TtsInvalidMaskEditEvent GetOnInvalidMaskEdit() { return Control->OnInvalidMaskEdit; }
  virtual TtsTextResizedEvent GetOnTextResized() { return Control->OnTextResized; }

  virtual brimo::Variant GetValue() = 0;
  virtual int GetSelStart() { return 0; }
  virtual int GetSelLength() { return 0; }
  virtual std::string GetSelText() { return {}; }
  virtual bool GetEditable() { return Control->Editable; }
  virtual bool GetSelectable() { return Control->Selectable; }
  virtual int GetCursor() { return Control->CursorShape(); }
  virtual int GetMaxLength() { return 0; }
  virtual bool GetWantTabs() { return Control->WantTabs; }
  virtual brimo::TtsMaskDefsComponent* GetMaskDefs() { return nullptr; }
  virtual std::string GetMaskName() { return {}; }
  virtual bool GetAlwaysShowFocus() { return Control->AlwaysShowFocus; }

  virtual void Hide() { Control->Hide(); }
  virtual void Show() { Control->Show(); }
  virtual void Repaint();
  virtual void Invalidate() { Control->Invalidate(); }
  // Draws the editor's look on another canvas (the grid's current cell).
  virtual void PaintCell(brimo::Canvas& canvas, int height, const brimo::Rect& rect, int left,
                         int top, bool flag) = 0;
  virtual void SetFocus() { Control->SetFocus(); }
  virtual bool CanFocus() { return Control->isEnabled() && Control->isVisible(); }
  virtual brimo::Point ScreenToClient(brimo::Point p);
  virtual void RefreshSelection() {}
  virtual bool Focused() { return Control->Focused(); }
  virtual bool IsTextEditor() = 0;
  virtual bool IsEditChar(char c) { return Control->IsEditChar(c); }
  virtual bool IsMultiLine() { return false; }
  virtual void CutToClipboard(bool) {}
  virtual void CopyToClipboard() {}
  virtual bool PasteFromClipboard(bool) { return false; }
  virtual void SelectAll() {}
  virtual void DblClick() { Control->DblClick(); }

  // Not virtual: the window's bounds, parent and layout attributes.
  int GetLeft() const { return Control->Left(); }
  int GetTop() const { return Control->Top(); }
  int GetWidth() const { return Control->width(); }
  int GetHeight() const { return Control->height(); }
  // Each changes nothing when the value is already so (no move message, so
  // double-click tracking survives).
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  QWidget* GetParent() const { return Control->parentWidget(); }
  void SetParent(QWidget* p);
  // Without a parent the window has no handle (0).
  bool GetHandle() const { return Control->parentWidget() && Control->HandleAllocated(); }
  void SetHorzAlignment(TtsHorzAlignment v) { Control->SetHorzAlignment(v); }
  void SetVertAlignment(TtsVertAlignment v) { Control->SetVertAlignment(v); }
  void SetWordWrap(TtsWordWrap v) { Control->SetWordWrap(v); }
  TtsHorzAlignment GetHorzAlignment() const { return Control->HorzAlignment; }
  TtsVertAlignment GetVertAlignment() const { return Control->VertAlignment; }
  TtsWordWrap GetWordWrap() const { return Control->WordWrap; }
  void SetTextOffset(int v) { Control->TextOffset = v; }
};

// Cells without a window editor.
class TtsDefaultGridControl : public TtsCustomGridControl {
 public:
  explicit TtsDefaultGridControl(TtsBaseGrid* grid);
  TColor GetColor() override { return clNotSet; }
  void SetColor(TColor) override {}
  void SetFont(const brimo::Font&) override {}
  void SetValue(const brimo::Variant&) override {}
  void ChangeValue(const brimo::Variant&, bool) override {}
  brimo::Variant GetValue() override { return brimo::Variant(); }
  void PaintCell(brimo::Canvas&, int, const brimo::Rect&, int, int, bool) override {}
  bool IsTextEditor() override { return false; }
};

// Text cells: the text editor window.
class TtsEditGridControl : public TtsCustomGridControl {
 public:
  explicit TtsEditGridControl(TtsBaseGrid* grid);
  TtsGridEditBox& Edit() { return static_cast<TtsGridEditBox&>(*Control); }

  void SetFont(const brimo::Font& f) override { Edit().SetEditorFont(f); }
  void SetSelStart(int chars) override;
  void SetSelLength(int chars) override;
  void SetSelText(const std::string& s) override { Edit().SetSelText(s); }
  void SetValue(const brimo::Variant& v) override { Edit().SetText(TextOf(v)); }
  void ChangeValue(const brimo::Variant& v, bool byUser) override {
    Edit().ChangeText(TextOf(v), byUser);
  }
  void SetMaxLength(int n) override { Edit().SetMaxLength(n); }
  void SetMaskDefs(brimo::TtsMaskDefsComponent* c) override { Edit().SetMaskDefs(c); }
  void SetMaskName(const std::string& n) override { Edit().SetMaskName(n); }
  brimo::Variant GetValue() override { return brimo::Variant::FromString(Edit().Text); }
  int GetSelStart() override { return Edit().SelStartInChars(); }
  int GetSelLength() override { return Edit().SelLengthInChars(); }
  std::string GetSelText() override { return Edit().GetSelText(); }
  int GetMaxLength() override { return Edit().MaxLength; }
  brimo::TtsMaskDefsComponent* GetMaskDefs() override { return Edit().MaskLink->MaskDefs(); }
  std::string GetMaskName() override { return Edit().MaskName; }
  void PaintCell(brimo::Canvas& canvas, int height, const brimo::Rect& rect, int left, int top,
                 bool) override {
    Edit().PaintText(canvas, height, rect, left, top);
  }
  void RefreshSelection() override;
  bool IsTextEditor() override { return true; }
  bool IsMultiLine() override { return Edit().LineCount() > 1; }
  void CutToClipboard(bool fromKeyboard) override { Edit().CutToClipboard(fromKeyboard); }
  void CopyToClipboard() override { Edit().CopyToClipboard(); }
  bool PasteFromClipboard(bool fromKeyboard) override {
    return Edit().PasteFromClipboard(fromKeyboard);
  }
  void SelectAll() override { Edit().SelectAll(); }

 private:
  static std::string TextOf(const brimo::Variant& v);
};

// Check-box cells: the check-box window. Its drawing also paints check-box
// cells that are not being edited.
class TtsCheckGridControl : public TtsCustomGridControl {
 public:
  explicit TtsCheckGridControl(TtsBaseGrid* grid);
  TtsGridCheckBox& Check() { return static_cast<TtsGridCheckBox&>(*Control); }

  brimo::Variant GetValue() override { return Check().GetValue(); }
  void SetValue(const brimo::Variant& v) override { Check().SetValue(v); }
  void ChangeValue(const brimo::Variant& v, bool byUser) override {
    Check().ChangeValue(v, byUser);
  }
  void SetCheckBoxStyle(TtsCheckBoxStyle s) { Check().SetCheckBoxStyle(s); }
  void SetAllowGrayed(bool b) { Check().SetAllowGrayed(b); }
  void SetCtl3D(bool on) {
    if (Check().Ctl3D == on) return;
    Check().Ctl3D = on;
    Control->Invalidate();
  }
  const std::string& GetCheckBoxValues() { return Check().CheckBoxValues; }
  void SetCheckBoxValues(const std::string& v) { Check().CheckBoxValues = v; }
  const brimo::Bitmap& GetCheckBitmap(int state, brimo::CopyMode& mode, bool usePressed,
                                      brimo::Rect& srcRect) {
    return Check().GetCheckBitmap(state, mode, usePressed, srcRect);
  }
  void ReleasePressed() { Check().ReleasePressed(); }
  // Releasing the capture also drops the pressed look.
  void SetMouseCapture(bool on) override;
  void PaintCell(brimo::Canvas& canvas, int height, const brimo::Rect& rect, int left, int top,
                 bool flag) override;
  bool IsTextEditor() override { return false; }
};
