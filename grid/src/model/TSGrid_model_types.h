// Shared types of the grid's data model: enumerations, colour markers, the
// property value carried by the cell property ids, fonts, and the small
// definition objects (combo, date-time definition, cell button) that columns,
// rows and cells refer to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "TSPropIds.h"
#include "graphics.h"

// Colours are 32-bit values in the $00BBGGRR layout; values with the top bit
// set name system colours.
using TColor = int32_t;
constexpr TColor clNotSet = 0x1FFFFFFF;  // "not set at this layer"
constexpr TColor clBtnFace = int32_t(0x8000000F);
constexpr TColor clWindow = int32_t(0x80000005);
constexpr TColor clHighlight = int32_t(0x8000000D);
constexpr TColor clHighlightText = int32_t(0x8000000E);
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clBlack = 0;

enum TtsGridMode : uint8_t { gmListBox, gmEdit, gmEditInsert, gmBrowse };
enum TtsControlType : uint8_t { ctNone, ctText, ctCheck, ctPicture, ctDefault };
enum TtsButtonType : uint8_t {
  btCombo,
  btNormal,
  btNone,
  btDefault,
  btVertSpin,
  btHorzSpin,
  btDateTimeDropDown,
  btDateTimePopup
};
enum TtsHorzAlignment : uint8_t { htaLeft, htaRight, htaCenter, htaDefault };
enum TtsVertAlignment : uint8_t { vtaTop, vtaBottom, vtaCenter, vtaDefault };
enum TtsWordWrap : uint8_t { wwOn, wwOff, wwDefault };
enum TtsDrawOption : uint8_t { dopOn, dopOff, dopDefault };
enum TtsReadOnly : uint8_t { roOn, roOff, roDefault };
enum TtsDropDownStyle : uint8_t { ddDropDown, ddDropDownList };
enum TtsCheckBoxStyle : uint8_t { stFlat, stCheck, stCross };
enum TtsRowSelectMode : uint8_t { rsNone, rsSingle, rsMulti };
enum TtsColSelectMode : uint8_t { csNone, csMulti };
enum TtsCellSelectMode : uint8_t { cmNone, cmRange };
enum TtsRowChangedIndicator : uint8_t { riOn, riOff, riAutoReset };
enum TtsScrollSpeed : uint8_t { spHigh, spLow, spVariable };
enum TtsDrawOverlap : uint8_t { doDrawColOnTop, doDrawRowOnTop };
enum TtsGridLines : uint8_t { glNone, glVertLines, glHorzLines, glBoth };
enum TtsFocusBorder : uint8_t { fbNone, fbDot, fbSingle, fbDouble, fbDash };
enum TtsSelectionType : uint8_t { sltDefault, sltInvert, sltColor };
enum TtsHeadingButton : uint8_t { hbCell, hbButton, hbNone };
enum TtsColHeadingButton : uint8_t { cbNone, cbCell, cbButton, cbGrid };
enum TtsSortPicture : uint8_t { spNone, spDown, spUp, spBullet };
enum TtsInactiveButtonState : uint8_t { ibsBackGround, ibsPicture, ibsNone };
enum TtsResizeCols : uint8_t { rcNone, rcSingle, rcAll };
enum TtsResizeRows : uint8_t { rrNone, rrSingle, rrAll };
enum TtsScrollBars : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TtsPrintOrientation : uint8_t { pmPortrait, pmLandscape };
// What a scaling changes: widths, heights, fonts (bits of one set).
enum TtsScalingFlag : uint8_t { sfWidth = 0x04, sfHeight = 0x08, sfFont = 0x10 };

// The grid's two axes; routines written once for columns and rows take one.
enum class TtsAxis : uint8_t { Cols, Rows };

// HideEditor's force flag, off (heNormal) or on (heForced).
enum TtsHideEditor : uint8_t { heNormal, heForced };
// RefreshTopLeft: tlrInPaintLock re-applies the view origin inside a paint
// lock (the flag off), tlrDirect without one (the flag on).
enum TtsTopLeftRefresh : uint8_t { tlrInPaintLock, tlrDirect };

// The grid status: which selection the grid has (one kind at a time).
enum TtsGridStatus : uint8_t { gsNone, gsColsSelected, gsRowsSelected, gsCellsSelected };
// The select type OnSelectChanged reports; also the slot of its pending
// notification (pslCount slots).
enum TtsSelectType : uint8_t { pslRows, pslCols, pslRange };
constexpr int pslCount = pslRange + 1;
// The mouse status: the mouse operation in progress (one at a time).
enum TtsMouseStatus : uint8_t {
  msNone,
  msRowSelect,
  msColSelect,
  msCellSelect,
  msAllRowsSelect,
  msRowResize,
  msColResize,
  msHeadingResize,
  msRowBarResize,
  msRowMove,
  msColMove,
  msButtonDown,
  msHeadingDown
};
// The state handed to OnPaintCell: a set of the three flags below.
enum TtsPaintCellFlag : uint8_t { pcsCurrent = 1, pcsSelected = 2, pcsFixed = 4 };
using TtsPaintCellState = uint8_t;
// The four picture drawing options of a column, row or cell.
enum TtsPictureKind : uint8_t { picStretch = 1, picShrink, picCenter, picKeepAspectRatio };
// The grid's window timers.
enum TtsGridTimer : int { gtButton = 1, gtSpin = 2 };

// Spin options: a set of three bits; the full set is the default.
enum TtsSpinOption : uint8_t { spoAutoRepeat, spoAutoIncrement, spoKeyEdit };
using TtsSpinOptions = uint8_t;
constexpr TtsSpinOptions spoAll = 7;
// The spin halves: the up half of a vertical spin button or the right
// half of a horizontal one, and the other (also the half that asks for a
// step).
enum TtsSpinHalf : uint8_t { shNone = 0, shUpRight = 1, shDownLeft = 2 };

// Legacy alignment codes (0 left justify, 1 right justify, 2 centre).
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

// Helpers of the model (kept in their own namespace so that the shared
// routines of the grid library can carry the same names).
namespace gm {
TtsHorzAlignment AlignmentToHorzAlignment(uint8_t alignment, bool align);
uint8_t HorzAlignmentToAlignment(TtsHorzAlignment h);
}  // namespace gm

// Reset groups (TtsResetGroup, also the cell property ids): TSPropIds.h.
struct TtsResetGroups {
  uint64_t bits = 0;
  TtsResetGroups() = default;
  TtsResetGroups(std::initializer_list<TtsResetGroup> g) {
    for (auto m : g) bits |= uint64_t(1) << m;
  }
  static TtsResetGroups All() {
    TtsResetGroups r;
    r.bits = (uint64_t(1) << 33) - 1;
    return r;
  }
  bool Has(TtsResetGroup m) const { return (bits >> m) & 1; }
  bool Empty() const { return bits == 0; }
};

// Property kinds of a grid copy.
enum TtsPropKind : uint8_t { pkGrid = 1, pkCols = 2, pkRows = 4, pkCells = 8 };
using TtsPropKinds = uint8_t;

// Component states the grid consults.
enum ComponentStateBit : uint8_t {
  csDesigning = 1,
  csLoading = 2,
  csReading = 4,
  csDestroying = 8,
  csWriting = 16
};

// The value carried through the cell property ids and stored in cells:
// Unassigned (Empty), Null, Byte, Integer, Boolean, Double, String or an
// object reference (a real reference, never squeezed into an integer).
class TsVariant {
 public:
  enum Kind : uint8_t { Empty, Null, Byte, Integer, Boolean, Double, String, Object };
  struct NullTag {
    bool operator==(const NullTag&) const { return true; }
  };
  TsVariant() = default;
  static TsVariant MakeNull() {
    TsVariant v;
    v.v_ = NullTag{};
    return v;
  }
  static TsVariant MakeByte(uint8_t b) {
    TsVariant v;
    v.v_ = b;
    return v;
  }
  static TsVariant MakeObject(const void* p) {
    TsVariant v;
    v.v_ = p;
    return v;
  }
  TsVariant(int32_t i) : v_(i) {}
  TsVariant(bool b) : v_(b) {}
  TsVariant(double d) : v_(d) {}
  TsVariant(const char* s) : v_(std::string(s)) {}
  TsVariant(std::string s) : v_(std::move(s)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool IsEmpty() const { return kind() == Empty; }
  bool IsNull() const { return kind() == Null; }
  bool IsString() const { return kind() == String; }
  bool IsNumeric() const { return kind() == Byte || kind() == Integer || kind() == Double; }
  int32_t AsInt() const;  // numeric and Boolean kinds; others raise
  double AsDouble() const;
  bool AsBool() const;
  std::string AsString() const;  // text of any kind but Object
  const void* AsObject() const;  // Object kind, or null for integer 0 / Empty
  bool operator==(const TsVariant& o) const { return v_ == o.v_; }

 private:
  std::variant<std::monostate, NullTag, uint8_t, int32_t, bool, double, std::string, const void*>
      v_;
};

namespace gm {
// Exact equality: same kind, same value.
bool VariantsEqual(const TsVariant& a, const TsVariant& b);
// Equal, or both numeric and numerically equal.
bool VariantsEqualNumeric(const TsVariant& a, const TsVariant& b);
// The value that means "not set" for a cell property id.
TsVariant DefaultPropValue(int id);
}  // namespace gm

// A font as the grid's layers keep it: the platform font (content plus a
// change notification).
using TsFont = brimo::Font;

namespace gm {
// Makes `own` a copy of f (created on first use, with onChange attached as
// its change handler), or frees it when f is none.
void AssignOwnFont(std::unique_ptr<TsFont>& own, const TsFont* f, std::function<void()> onChange);
// The same with lockCount raised for the duration (lowered again when an
// exception passes; never below 0), so the copy does not count as a change.
void AssignOwnFontLocked(std::unique_ptr<TsFont>& own, int& lockCount, const TsFont* f,
                         std::function<void()> onChange);
}  // namespace gm

// Combo settings (the definition itself, TtsCombo, is editing/TSCombo.h).
// How the list's entries are compared with typed text: with letter case,
// without, or by the grid's compare events.
enum TtsComboCompareType : uint8_t { ctCaseSensitive, ctCaseInsensitive, ctOwn };
// Whether and where a row found by a search is scrolled in the list.
enum TtsComboAutoSearchType : uint8_t { asNone, asTop, asBottom, asCenter };
// When auto-filled text takes the list entry's letter case.
enum TtsConvertCase : uint8_t { afcOnEdit, afcOnExit, afcNone };
class TtsCombo;

// Definition components and the grid's links to them (TSMask.h,
// TSImageList.h, TSDateTimeDef.h). A date-time definition is referenced,
// never owned; the grid counts its references through its date-time link.
namespace brimo {
class Component;
class TtsDateTimeDefComponent;
class TtsMaskDefsComponent;
class TtsImageListComponent;
class TtsImageEntry;
class TtsGridMaskLink;
class TtsGridImageLink;
class TtsGridDateTimeLink;
}  // namespace brimo
using TtsDateTimeDefComponent = brimo::TtsDateTimeDefComponent;

// XML export options owned by the grid.
class TosXMLExport {
 public:
  std::string Encoding;
  std::string Version = "1.0";
  std::string DataPacketVersion = "2.0";
  bool StandAlone = true;
  void Assign(const TosXMLExport& o) {
    Encoding = o.Encoding;
    Version = o.Version;
    DataPacketVersion = o.DataPacketVersion;
    StandAlone = o.StandAlone;
  }
};
