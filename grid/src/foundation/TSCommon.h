// Shared routines of the grid library: integers and rectangles, byte and
// character scanning, Variant and object conversions and comparison,
// check-box value texts, accelerators, cell keys, date and time texts with
// the locale's settings, number stepping inside a text, alignment codes and
// the "not set" value of every cell property id.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "containers.h"
#include "graphics.h"
#include "TSGLib.h"
#include "TSPropIds.h"
#include "types.h"
#include "variant.h"

class QWidget;

namespace brimo {

class WinControl;

// ---- integers, rectangles, objects
inline int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }
inline void SwapInts(int32_t& a, int32_t& b) {
  int32_t t = a;
  a = b;
  b = t;
}
bool PointInRect(const Point& p, const Rect& r);  // all four edges inclusive
inline Rect MakeRect(int l, int t, int r, int b) { return Rect{l, t, r, b}; }
template <class T>
void FreeAndNilObject(T*& p) {
  T* q = p;
  p = nullptr;
  delete q;
}
void PrimeCanvas(Canvas& canvas);
bool HandleBelongsTo(const QWidget* handle, const WinControl* control);

// ---- byte and character scanning (positions: pointers into the text, or
// 1-based string positions where the routine says so)
const char* StrScanBytes(const char* p, char c, int n);
const char* StrRScanBytes(const char* p, char c, int n);
const char* StrScanChar(const char* s, char c, int n);
const char* StrRScanChar(const char* s, char c, int n);
int SkipNonDigits(const std::string& s, int i);
int SkipDigits(const std::string& s, int i, int step);
int SkipNumberChars(const std::string& s, int i, int step);

// ---- Variants and objects
Variant ObjectToVariant(Object* obj);
Object* VariantToObject(const Variant& v);
Variant BitmapToVariant(Bitmap* bmp);
Bitmap* VariantToBitmap(const Variant& v);
bool IsNumericVariant(const Variant& v);
bool VariantsEqual(const Variant& a, const Variant& b);
bool VariantsEqualNumeric(const Variant& a, const Variant& b);
// An Integer Variant is a string-resource id; anything else its text.
std::string VariantToDisplayText(const Variant& v);
void RegisterResourceString(int id, const std::string& text);

// ---- check-box value texts «checked|unchecked|grayed»
bool SplitTriple(const std::string& s, std::string& a, std::string& b, std::string& c);
bool ValidTripleText(const std::string& s);
int TextToCheckState(const std::string& t, const std::string& values);
void CheckStateToVariant(int state, const std::string& values, Variant& v);
int VariantToCheckState(const Variant& v, const std::string& values);

// ---- text routines
std::string XMLEscape(const std::string& s);
void StripAccelerator(const std::string& caption, int& pos, std::string& text);
void SplitAt(std::string& s, std::string& head, const std::string& sep);
std::string MakeCellKey(const std::string& name, int a, int b);
void ParseCellKey(const std::string& key, int& a, int& b, std::string& name);
std::unique_ptr<StringList> SplitSemicolonList(const std::string& s);

// ---- date and time texts (the current locale's settings)
int GetDateOrder();
std::string BuildDateFormat(bool fourDigitYear);
std::string ExpandYearFormat(const std::string& fmt);
std::string RemoveAmPmDesignator(const std::string& fmt);
bool HasAmPmStrings();
bool IsWholeWordAt(const std::string& s, int pos, int len);  // pos 1-based
std::string ReplaceMonthName(const std::string& s);
std::string RemoveDayName(const std::string& s);
std::string ExtractYearText(const std::string& s);
double TextToDateTime(const std::string& s);  // EConvertError when not a date or time
double VariantToDateTime(const Variant& v);

// ---- number stepping in a text
bool StripThousandSeparators(std::string& s);
std::string InsertThousandSeparators(const std::string& s);
bool IsNumberText(const std::string& s);
std::string AddToNumberText(const std::string& s, double delta);
bool FindNumberAt(const std::string& s, int pos, int& start, int& len);  // start 1-based
void IncrementNumberInText(const std::string& s, int pos, int& start, std::string& result, int& len,
                           double delta);
std::string PadDecimals(const std::string& oldText, const std::string& newText);
std::string MatchDecimalPlaces(const std::string& oldText, const std::string& newText);

// ---- alignment codes
enum TAlignment : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
TtsHorzAlignment AlignmentToHorzAlignment(int alignment, bool align);
TAlignment HorzAlignmentToAlignment(TtsHorzAlignment h);
inline bool IsAlignmentSet(TtsHorzAlignment h) { return h != htaDefault; }
// The legacy alignment identifier as read from a form stream.
TAlignment ReadAlignmentIdent(const std::string& ident);
// Reads an alignment identifier from a form stream and maps it as above.
class Reader;
TAlignment ReadAlignmentIdent(Reader& reader);

// ---- cell property defaults
// The value that means "not set" for a cell property id (a TtsResetGroup).
Variant DefaultPropValue(int id);

}  // namespace brimo
