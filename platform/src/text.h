// Text codec and locale settings.
//
// Strings are UTF-8 byte strings. A lead byte 0xC2..0xF4 starts a multi-byte
// character whose length its high bits give (2 to 4 bytes); 0x80..0xBF are
// trail bytes. Number and date texts are read and written by our own routines
// after the locale's settings (separators, formats, names), never by the C
// library's locale-dependent functions.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brimo {

// ---- codec ----
inline bool IsMbLeadByte(unsigned char b) { return b >= 0xC2 && b <= 0xF4; }
inline bool IsMbTrailByte(unsigned char b) { return b >= 0x80 && b <= 0xBF; }
// Length a lead byte announces (2..4), 1 for any other byte.
int MbSequenceLength(unsigned char lead);
// Byte length of the well-formed character at p (1 when malformed); p is
// zero-terminated, so a truncated sequence stops at the terminator.
int MbCharLength(const char* p);

// The far-east line gap (one extra pixel per line for fonts with external
// leading) belongs to double-byte locales; with UTF-8 text it is a setting,
// off unless switched on.
bool FarEastLineGapEnabled();
void SetFarEastLineGapEnabled(bool on);

// ---- locale ----
struct LocaleSettings {
  std::string ShortDateFormat = "M/d/yyyy";
  std::string LongDateFormat = "dddd, MMMM d, yyyy";
  std::string ShortTimeFormat = "h:mm AMPM";
  std::string LongTimeFormat = "h:mm:ss AMPM";
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> LongMonthNames;
  std::array<std::string, 12> ShortMonthNames;
  std::array<std::string, 7> LongDayNames;  // [0] Sunday
  std::array<std::string, 7> ShortDayNames;
  char ThousandSeparator = ',';
  char DecimalSeparator = '.';
  std::string CurrencyString = "$";
  int CurrencyDecimals = 2;
  int TwoDigitYearCenturyWindow = 50;

  // The fixed United States settings (tests and the fallback).
  static LocaleSettings US();
  // The user's settings as the system reports them.
  static LocaleSettings FromSystem();
};

const LocaleSettings& CurrentLocale();
void SetCurrentLocale(const LocaleSettings& s);

// ---- clock ----
// Current date and time as days since 1899-12-30 (fraction = time of day).
double Now();
void SetNowProvider(std::function<double()> provider);  // empty: system clock

// ---- strings ----
std::string TrimBlanks(std::string_view s);  // drops bytes <= ' ' at both ends
std::string UpperCaseAscii(std::string_view s);
std::string LowerCaseAscii(std::string_view s);
std::string AnsiUpperCase(std::string_view s);  // Unicode-aware
std::string AnsiLowerCase(std::string_view s);
bool AnsiSameText(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);
bool IsAlphaNumericAt(const char* p);  // letter or digit (Unicode-aware)
// Characters (not bytes) in a UTF-8 text; a malformed byte counts as one.
int TextCharCount(std::string_view s);
// The text's first n characters (all of it when it is shorter).
std::string_view TextCharPrefix(std::string_view s, int n);
// Locale-aware comparison of the first n characters of a and of b (fewer
// when a text is shorter): negative, 0 or positive as a sorts before, with
// or after b. Lists searched by halving must be sorted in this order.
enum TextCaseRule { tcCaseSensitive, tcCaseInsensitive };
int CompareTextPrefix(std::string_view a, std::string_view b, int n, TextCaseRule rule);

// ---- numbers ----
bool TryTextToInt64(std::string_view s, int64_t& out);
int32_t TextToInt(std::string_view s);  // EConvertError when not an integer
// Sign, digits, decimal separator, digits, exponent; surrounding blanks allowed.
bool TryTextToFloat(std::string_view s, double& out, const LocaleSettings& loc);
double TextToFloat(std::string_view s, const LocaleSettings& loc);
// General format: shortest of fixed and scientific with `precision`
// significant digits, decimal separator of the locale ("1.5", "1E20").
std::string FloatToText(double v, const LocaleSettings& loc, int precision = 15);

// ---- dates ----
bool TryEncodeDate(int y, int m, int d, double& out);
double EncodeDate(int y, int m, int d);  // EConvertError when invalid
double EncodeTime(int h, int n, int s, int ms);
void DecodeDate(double dt, int& y, int& m, int& d);
void DecodeTime(double dt, int& h, int& n, int& s, int& ms);
int DayOfWeek(double dt);  // 1 Sunday .. 7 Saturday
std::string FormatDateTime(std::string_view fmt, double dt, const LocaleSettings& loc);
std::string DateTimeToText(double dt, const LocaleSettings& loc);  // short date [+ long time]
bool TryTextToDate(std::string_view s, double& out, const LocaleSettings& loc);
bool TryTextToTime(std::string_view s, double& out, const LocaleSettings& loc);
bool TryTextToDateTime(std::string_view s, double& out, const LocaleSettings& loc);

}  // namespace brimo
