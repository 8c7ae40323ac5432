// The cell button objects: small descriptors (not windows) that give a
// cell button its face bitmap, its face size and colour, and the size the
// button takes on screen. The grid keeps one object per button type and
// shares it among all cells of that type; a column may own a private
// plain button.
//
// Sizes are pixels. ButtonWidth and ButtonHeight are the face (picture
// area) without edges; the totals add the grid's ButtonEdgeWidth on both
// sides, except for the spin buttons, whose totals are two faces and a
// pixel between them along their axis.
//
// Bitmaps: a button either borrows a bitmap (a shared default picture or a
// bitmap given to SetBitmap, which the caller keeps alive and frees) or
// owns a private copy made by its constructor. Only an owned copy is ever
// freed by the button, and SetBitmap releases it before borrowing the new
// one. Colour clNotSet means the bitmap is copied as it stands (white takes
// the face colour); a set colour is the bitmap's transparent colour.
#pragma once

#include <memory>

#include "TSGrid_model_types.h"
#include "graphics.h"

class TtsBaseGrid;

// Whether a button's face bitmap is its own copy or borrowed.
enum class ButtonBitmapOwnership : uint8_t { Borrowed, Owned };

class TtsCustomButton {
 public:
  // The bitmap is borrowed (stored by reference); grid may be null (edge
  // width 0 then).
  TtsCustomButton(TtsBaseGrid* grid, const brimo::Bitmap* bitmap, TColor color, int buttonWidth,
                  int buttonHeight);
  virtual ~TtsCustomButton();
  TtsCustomButton(const TtsCustomButton&) = delete;
  TtsCustomButton& operator=(const TtsCustomButton&) = delete;

  virtual const brimo::Bitmap* GetBitmap() const { return Bitmap; }
  virtual int GetButtonHeight() const { return ButtonHeight; }
  virtual int GetButtonWidth() const { return ButtonWidth; }
  virtual TColor GetColor() const { return Color; }
  // Borrows the bitmap; an owned copy held so far is freed.
  virtual void SetBitmap(const brimo::Bitmap* bitmap);
  virtual void SetButtonHeight(int v) { ButtonHeight = v; }
  virtual void SetButtonWidth(int v) { ButtonWidth = v; }
  virtual void SetColor(TColor v) { Color = v; }
  virtual int GetTotalWidth() const { return 2 * EdgeWidth() + GetButtonWidth(); }
  virtual int GetTotalHeight() const { return 2 * EdgeWidth() + GetButtonHeight(); }
  virtual bool IsDefaultBitmap() const { return true; }

  ButtonBitmapOwnership BitmapOwnership() const {
    return ownBitmap_ ? ButtonBitmapOwnership::Owned : ButtonBitmapOwnership::Borrowed;
  }
  TtsBaseGrid* GetGrid() const { return Grid; }

 protected:
  // Makes the face a private copy of the given bitmap.
  void TakeCopyOf(const brimo::Bitmap& bitmap);
  int EdgeWidth() const;

  TtsBaseGrid* Grid;
  const brimo::Bitmap* Bitmap;  // the face: borrowed, or ownBitmap_
  int ButtonHeight;
  int ButtonWidth;
  TColor Color;

 private:
  std::unique_ptr<brimo::Bitmap> ownBitmap_;
};

// The drop-down arrow button (btCombo).
class TtsComboButton : public TtsCustomButton {
 public:
  // The shared arrow is borrowed; any other bitmap is copied.
  TtsComboButton(TtsBaseGrid* grid, const brimo::Bitmap* bitmap, TColor color, int buttonWidth,
                 int buttonHeight);
  const brimo::Bitmap* GetBitmap() const override;
  bool IsDefaultBitmap() const override;
};

// The plain detail button (btNormal).
class TtsNormalButton : public TtsCustomButton {
 public:
  // The shared detail picture is borrowed; any other bitmap is copied.
  TtsNormalButton(TtsBaseGrid* grid, const brimo::Bitmap* bitmap, TColor color, int buttonWidth,
                  int buttonHeight);
  const brimo::Bitmap* GetBitmap() const override;
  bool IsDefaultBitmap() const override;
  // A button of the given grid with this one's bitmap, colour and size.
  std::unique_ptr<TtsNormalButton> Clone(TtsBaseGrid* grid) const;
};

// Two arrow halves stacked (btVertSpin); its total height leaves out the
// edge width.
class TtsVertSpinButton : public TtsCustomButton {
 public:
  using TtsCustomButton::TtsCustomButton;
  int GetTotalHeight() const override { return 2 * GetButtonHeight() + 1; }
};

// Two arrow halves side by side (btHorzSpin); its total width leaves out
// the edge width.
class TtsHorzSpinButton : public TtsCustomButton {
 public:
  using TtsCustomButton::TtsCustomButton;
  int GetTotalWidth() const override { return 2 * GetButtonWidth() + 1; }
};

// The date-time button: the arrow (btDateTimeDropDown) or the detail
// picture (btDateTimePopup, PopupStyle).
class TtsDateTimeButton : public TtsCustomButton {
 public:
  // The shared detail picture gives the popup style, the shared arrow the
  // drop-down style; any other bitmap is copied (drop-down style).
  TtsDateTimeButton(TtsBaseGrid* grid, const brimo::Bitmap* bitmap, TColor color, int buttonWidth,
                    int buttonHeight);
  const brimo::Bitmap* GetBitmap() const override;
  bool IsDefaultBitmap() const override;
  bool PopupStyle = false;
};

// Which halves to draw, as a set.
constexpr int shsUpRight = 2, shsDownLeft = 4, shsBoth = shsUpRight | shsDownLeft;
// A cell button's look.
enum TtsButtonLook : uint8_t { blNormal = 0, blHot = 1, blPressed = 2 };

inline bool IsSpinButtonType(TtsButtonType t) { return t == btVertSpin || t == btHorzSpin; }
