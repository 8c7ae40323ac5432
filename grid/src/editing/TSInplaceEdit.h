// The base grid's own in-place editor: a borderless masked text field over
// the current cell, for a grid that switches on optEditing itself (the grid
// layer edits with its own editor windows). It asks the grid for the
// cell's text, mask and length limit and gives the edited text back through
// the grid's editing hooks; keys that leave the text go to the grid.
#pragma once
#include "Grids_ts.h"
#include "TSGridEditBox.h"
#include "TSMask.h"

class TInplaceEdit : public TtsGridEditBox {
 public:
  explicit TInplaceEdit(QWidget* owner = nullptr);
  brimo::TCustomGrid_ts* GridBase = nullptr;
  uint32_t ClickTime = 0;  // the grid's last left press, for double clicks

  void SetGrid(brimo::TCustomGrid_ts* g);
  // Text cleared, then mask, text and length limit from the grid's hooks.
  void UpdateContents();
  // Placed over a cell rectangle (2 pixels in at the left, top and right);
  // an empty rectangle hides it.
  void Place(const brimo::Rect& r);
  bool EditCanModify() { return !GridBase || GridBase->CanEditModify(); }
  // The caret after the text, nothing selected.
  void CaretToEnd();

  // Where a key-down goes, given the editor's state.
  enum class KeyRoute : uint8_t { Editor, Grid, Cleared, CaretToEnd };
  struct KeyState {
    bool AlwaysShowEditor, CanModify;
    int Caret, SelStart, SelLength, TextLength;
  };
  static KeyRoute RouteKey(uint16_t key, int shift, const KeyState& s);

 protected:
  void DoKeyDown(uint16_t& key, int shift) override;
  void DoKeyUp(uint16_t& key, int shift) override;
  void DoKeyPress(char& key) override;
  void FocusGained() override;
  void DblClick() override;
  void mousePressEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  brimo::TtsSimpleMaskDefs::Mask mask_;
};
