// The grid's in-place editor for check-box cells. It holds a three-state
// value (unchecked, checked, grayed), toggles on a left click released over
// the box or when the space bar comes up, keeps one undo point per edit and
// maps the state to and from the cell's value through the three-part
// values text "Checked|Unchecked|Grayed" (empty: the value is the state as
// an integer). Its drawing, with one state bitmap shared by every check
// box, also paints check-box cells that are not being edited.
//
// States outside 0..2 (a stored 5 or -1) count as grayed everywhere: they
// never index past the shared bitmap.
#pragma once
#include <cstdint>
#include <string>
#include "TSGridControl.h"
#include "graphics.h"
#include "variant.h"

enum TtsCheckState : uint8_t { cbUnchecked = 0, cbChecked = 1, cbGrayed = 2 };

class TtsGridCheckBox : public TtsGridControl {
 public:
  // The shared bitmap: 18 cells of CellSize x CellSize stacked vertically;
  // cells 0-2 the cross style, 3-5 the check style, 6-8 the flat style
  // (checked, unchecked, grayed each), cell n + PressedOffset the pressed
  // look of cell n.
  static constexpr int CellSize = 13, CellCount = 18, PressedOffset = 9;

  explicit TtsGridCheckBox(QWidget* owner = nullptr);

  brimo::Variant UndoValue = brimo::Variant::FromInteger(0);
  bool UndoAvailable = false;
  int CheckedCell = 3, UncheckedCell = 4, GrayedCell = 5;
  uint8_t State = cbUnchecked;
  brimo::Variant Value = brimo::Variant::FromInteger(0);
  TtsCheckBoxStyle CheckBoxStyle = stCheck;
  bool PressedLook = false;
  bool MouseTracking = false;
  bool SpacePressed = false;
  bool SpaceRefused = false;
  bool AllowGrayed = false;
  std::string CheckBoxValues;
  bool Ctl3D = true;

  // Any stored state as one of the three (out-of-range counts as grayed):
  // the state picks the box's cell in the shared state bitmap, and a value
  // such as 5 given as a plain number would otherwise read past its cells.
  static TtsCheckState ClampState(int state);
  // The bitmap every check box shares; built on first use.
  static const brimo::Bitmap& StateBitmap();

  const brimo::Variant& GetValue() const { return Value; }
  // A value from the grid; refused when the cell may not be modified.
  void SetValue(const brimo::Variant& v);
  // A value change that counts as an edit; refused when no edit may start.
  void ChangeValue(const brimo::Variant& v, bool byUser);
  void SetCheckBoxStyle(TtsCheckBoxStyle s);
  void SetAllowGrayed(bool b) { AllowGrayed = b; }
  // The shared bitmap and the source rectangle of `state`'s cell; `mode`
  // is how to copy it (the flat cells merge with the destination brush).
  const brimo::Bitmap& GetCheckBitmap(int state, brimo::CopyMode& mode, bool usePressed,
                                      brimo::Rect& srcRect) const;
  // Draws the box centred in `rect` on `canvas`, filled with the canvas's
  // brush, with a focus rectangle around it when `showFocus`.
  void DrawCheckBox(brimo::Canvas& canvas, const brimo::Rect& rect, bool showFocus);
  void ReleasePressed();
  // The next state of the cycle, with the undo point taken first.
  void Toggle();

  bool IsEditChar(char c) const override { return c == ' '; }
  void PaintControl(brimo::Canvas& c) override;
  void MouseDown(MouseButton b, int shift, int x, int y) override;
  void MouseMove(int shift, int x, int y) override;
  void MouseUp(MouseButton b, int shift, int x, int y) override;
  void WMLButtonUp(int keyState, int x, int y) override;
  void WMKillFocus() override;

 protected:
  void FocusGained() override;
  void DoKeyDown(uint16_t& key, int shift) override;
  void DoKeyUp(uint16_t& key, int shift) override;
  void DoKeyPress(char& key) override;

 private:
  enum class ChangeKind { Programmatic, Edit };
  enum class Origin { Program, User };
  void AssignValue(const brimo::Variant& v, ChangeKind kind, Origin origin);
  void SpaceDown();
  // True when Esc or Ctrl+Z restored the undo point (the key is consumed).
  bool KeyUndo(uint16_t& key);
  void RepaintNow();
  bool InsideBox(int x, int y) const;
  void FireUserChange();
};
