#include "TSCommon.h"
#include "filer.h"
#include "control.h"
#include "errors.h"
#include "TSMbcs.h"
#include "text.h"
#include <QWidget>
#include <cmath>
#include <map>

namespace brimo {

// ====================================================================== integers, objects
bool PointInRect(const Point& p, const Rect& r) {
  return r.Left <= p.X && p.X <= r.Right && r.Top <= p.Y && p.Y <= r.Bottom;
}

void PrimeCanvas(Canvas& canvas) {
  Bitmap b(1, 1);
  canvas.Draw(0, 0, b);
}

bool HandleBelongsTo(const QWidget* handle, const WinControl* control) {
  if (!control || !control->HandleAllocated() || !handle) return false;
  if (handle == control) return true;
  for (QObject* child : control->children()) {
    auto* wc = dynamic_cast<const WinControl*>(child);
    if (wc && HandleBelongsTo(handle, wc)) return true;
  }
  return false;
}

// ====================================================================== scanning
const char* StrScanBytes(const char* p, char c, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i] == c) return p + i;
  return nullptr;
}
const char* StrRScanBytes(const char* p, char c, int n) {
  for (int i = n - 1; i >= 0; --i)
    if (p[i] == c) return p + i;
  return nullptr;
}
const char* StrScanChar(const char* s, char c, int n) {
  int i = 0;
  while (i < n) {
    if (s[i] == c) {
      MbcsByteType t = ByteTypeAt(s, i);
      if (t == MbcsByteType::SingleByte) return s + i;
      i += (t == MbcsByteType::LeadByte) ? MbCharLength(s + i) : 1;
      continue;
    }
    ++i;
  }
  return nullptr;
}
const char* StrRScanChar(const char* s, char c, int n) {
  int i = n - 1;
  while (i >= 0) {
    if (s[i] == c) {
      MbcsByteType t = ByteTypeAt(s, i);
      if (t == MbcsByteType::SingleByte) return s + i;
      if (t == MbcsByteType::TrailByte) {
        while (i > 0 && ByteTypeAt(s, i) == MbcsByteType::TrailByte) --i;  // onto the lead byte
      }
    }
    --i;
  }
  return nullptr;
}

static bool SingleDigitAt(const std::string& s, int i) {  // 1-based
  unsigned char b = static_cast<unsigned char>(s[static_cast<size_t>(i - 1)]);
  return b >= '0' && b <= '9';
}

int SkipNonDigits(const std::string& s, int i) {
  int n = static_cast<int>(s.size());
  if (i < 1) i = 1;
  while (i <= n && !SingleDigitAt(s, i)) {
    unsigned char b = static_cast<unsigned char>(s[static_cast<size_t>(i - 1)]);
    i += IsMbLeadByte(b) ? std::max(1, MbCharLength(s.c_str() + i - 1)) : 1;
  }
  return i;
}

int SkipDigits(const std::string& s, int i, int step) {
  int n = static_cast<int>(s.size());
  while (i >= 1 && i <= n && SingleDigitAt(s, i)) i += step;
  return i;
}

int SkipNumberChars(const std::string& s, int i, int step) {
  const LocaleSettings& loc = CurrentLocale();
  int n = static_cast<int>(s.size());
  while (i >= 1 && i <= n) {
    char c = s[static_cast<size_t>(i - 1)];
    bool ok = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == loc.ThousandSeparator ||
              c == loc.DecimalSeparator;
    if (!ok) break;
    i += step;
  }
  return i;
}

// ====================================================================== variants
Variant ObjectToVariant(Object* obj) { return Variant::FromObject(obj); }
Object* VariantToObject(const Variant& v) { return v.ToObject(); }
Variant BitmapToVariant(Bitmap* bmp) { return Variant::FromObject(bmp); }
Bitmap* VariantToBitmap(const Variant& v) { return dynamic_cast<Bitmap*>(v.ToObject()); }

bool IsNumericVariant(const Variant& v) { return v.IsNumeric(); }

bool VariantsEqual(const Variant& a, const Variant& b) {
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
  return a.Type() == b.Type() && (a.IsNull() || VariantOpEqual(a, b));
}

bool VariantsEqualNumeric(const Variant& a, const Variant& b) {
  if (VariantsEqual(a, b)) return true;
  return a.Type() != b.Type() && a.IsNumeric() && b.IsNumeric() && VariantOpEqual(a, b);
}

static std::map<int, std::string>& Resources() {
  static std::map<int, std::string> m;
  return m;
}
void RegisterResourceString(int id, const std::string& text) { Resources()[id] = text; }

std::string VariantToDisplayText(const Variant& v) {
  if (v.Type() == VarType::Integer) {
    auto it = Resources().find(v.ToInt32());
    return it == Resources().end() ? std::string() : it->second;
  }
  return v.ToString();
}

// ====================================================================== check-box values
bool SplitTriple(const std::string& s, std::string& a, std::string& b, std::string& c) {
  a.clear();
  b.clear();
  c.clear();
  if (s.empty()) return true;
  size_t p1 = s.find('|');
  if (p1 == std::string::npos) {
    a = s;
    return false;
  }
  a = s.substr(0, p1);
  size_t p2 = s.find('|', p1 + 1);
  if (p2 == std::string::npos) {
    b = s.substr(p1 + 1);
    return !b.empty();
  }
  b = s.substr(p1 + 1, p2 - p1 - 1);
  size_t p3 = s.find('|', p2 + 1);
  if (p3 == std::string::npos) {
    c = s.substr(p2 + 1);
    return !b.empty();
  }
  c = s.substr(p2 + 1, p3 - p2 - 1);
  return false;
}

bool ValidTripleText(const std::string& s) {
  std::string a, b, c;
  return SplitTriple(s, a, b, c);
}

int TextToCheckState(const std::string& t, const std::string& values) {
  if (values.empty()) return 2;
  std::string a, b, c;
  SplitTriple(values, a, b, c);
  if (AnsiSameText(t, a)) return 1;
  if (!AnsiSameText(t, b)) return 2;
  return 0;
}

void CheckStateToVariant(int state, const std::string& values, Variant& v) {
  if (values.empty()) {
    v = Variant::FromByte(static_cast<uint8_t>(state));
    return;
  }
  std::string a, b, c;
  SplitTriple(values, a, b, c);
  std::string part = state == 0 ? b : state == 1 ? a : state == 2 ? c : std::string();
  if (AnsiSameText(part, "Null"))
    v = Variant::Null();
  else
    v = Variant::FromString(part);
}

int VariantToCheckState(const Variant& v, const std::string& values) {
  if (v.Type() == VarType::String) return TextToCheckState(v.RawString(), values);
  // Every integer type is a state, not only a 32-bit integer: CheckStateToVariant
  // itself answers a byte, and a cell loaded by the application may hold a
  // small integer; read as "anything else" they would all show grayed.
  if (v.Type() == VarType::Integer || v.Type() == VarType::SmallInt || v.Type() == VarType::Byte)
    return v.ToInt32();
  if (v.IsNull()) {
    std::string a, b, c;
    SplitTriple(values, a, b, c);
    if (a == "Null") return 1;
    if (b != "Null") return 2;
    return 0;
  }
  return 2;
}

// ====================================================================== text routines
std::string XMLEscape(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    if (c == '&')
      r += "&amp;";
    else if (c == '\'')
      r += "&apos;";
    else if (c == '"')
      r += "&quot;";
    else
      r += c;
  }
  return r;
}

void StripAccelerator(const std::string& caption, int& pos, std::string& text) {
  pos = 0;
  text.clear();
  const char* s = caption.c_str();
  size_t n = caption.size();
  size_t i = 0;
  while (i < n) {
    if (s[i] == '&') {
      if (i + 1 < n && s[i + 1] == '&') {
        text += '&';
        i += 2;
        continue;
      }
      if (pos == 0 && i + 1 < n) pos = static_cast<int>(text.size()) + 1;
      ++i;
      continue;
    }
    int len = std::max(1, MbCharLength(s + i));
    text.append(s + i, std::min<size_t>(static_cast<size_t>(len), n - i));
    i += static_cast<size_t>(len);
  }
}

void SplitAt(std::string& s, std::string& head, const std::string& sep) {
  size_t p = sep.empty() ? std::string::npos : s.find(sep);
  if (p == std::string::npos) {
    head = s;
    s.clear();
    return;
  }
  head = s.substr(0, p);
  s = s.substr(p + sep.size());
}

std::string MakeCellKey(const std::string& name, int a, int b) {
  return name + '\x01' + std::to_string(a) + '\x01' + std::to_string(b);
}

void ParseCellKey(const std::string& key, int& a, int& b, std::string& name) {
  size_t p = key.find('\x01');
  if (p == std::string::npos) {
    a = b = -1;
    name = key;
    return;
  }
  name = key.substr(0, p);
  size_t q = key.find('\x01', p + 1);
  std::string sa = key.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
  std::string sb = q == std::string::npos ? std::string() : key.substr(q + 1);
  a = TextToInt(sa);
  b = TextToInt(sb);
}

std::unique_ptr<StringList> SplitSemicolonList(const std::string& s) {
  auto list = std::make_unique<StringList>();
  size_t start = 0;
  while (start <= s.size()) {
    size_t p = s.find(';', start);
    std::string part = TrimBlanks(
        std::string_view(s).substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (!part.empty()) list->Add(part);
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return list;
}

// ====================================================================== dates
int GetDateOrder() {
  for (char c : CurrentLocale().ShortDateFormat) {
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == 'D') return 2;
    if (u == 'M') return 1;
    if (u == 'Y' || u == 'E') return 0;
  }
  return 1;
}

std::string BuildDateFormat(bool fourDigitYear) {
  const LocaleSettings& loc = CurrentLocale();
  std::string u = UpperCaseAscii(loc.ShortDateFormat);
  std::string d = u.find("DD") != std::string::npos ? "DD" : "D";
  std::string m = u.find("MM") != std::string::npos ? "MM" : "M";
  std::string y = (fourDigitYear || u.find("YYY") != std::string::npos) ? "YYYY" : "YY";
  std::string sep(1, loc.DateSeparator);
  switch (GetDateOrder()) {
    case 0:
      return y + sep + m + sep + d;
    case 2:
      return d + sep + m + sep + y;
    default:
      return m + sep + d + sep + y;
  }
}

std::string ExpandYearFormat(const std::string& fmt) {
  std::string l = LowerCaseAscii(fmt);
  size_t p = l.find("yy");
  if (p == std::string::npos) return fmt;
  if (p + 2 < l.size() && l[p + 2] == 'y') return fmt;
  std::string r = fmt;
  r.insert(p + 2, "yy");
  return r;
}

std::string RemoveAmPmDesignator(const std::string& fmt) {
  std::string l = LowerCaseAscii(fmt);
  for (const char* d : {"am/pm", "a/p", "ampm"}) {
    size_t p = l.find(d);
    if (p != std::string::npos) {
      std::string r = fmt;
      r.erase(p, std::strlen(d));
      return TrimBlanks(r);
    }
  }
  return fmt;
}

bool HasAmPmStrings() {
  return !CurrentLocale().TimeAMString.empty() || !CurrentLocale().TimePMString.empty();
}

bool IsWholeWordAt(const std::string& s, int pos, int len) {
  const char* t = s.c_str();
  int i = pos - 1;  // 0-based start
  if (i > 0) {
    int back = PrevCharLength(t, i);
    if (IsAlphaNumericAt(t + i - back)) return false;
  }
  int after = i + len;
  if (after >= 0 && after < static_cast<int>(s.size()) && IsAlphaNumericAt(t + after)) return false;
  return true;
}

// Finds the upper-cased name in the upper-cased text as a whole word; 0-based
// position or npos.
static size_t FindWord(const std::string& s, const std::string& upper, const std::string& name) {
  if (name.empty()) return std::string::npos;
  std::string un = AnsiUpperCase(name);
  for (size_t p = upper.find(un); p != std::string::npos; p = upper.find(un, p + 1))
    if (upper.size() == s.size() &&
        IsWholeWordAt(s, static_cast<int>(p) + 1, static_cast<int>(un.size())))
      return p;
  return std::string::npos;
}

std::string ReplaceMonthName(const std::string& s) {
  const LocaleSettings& loc = CurrentLocale();
  std::string u = AnsiUpperCase(s);
  for (int m = 1; m <= 12; ++m) {
    for (const std::string* name : {&loc.LongMonthNames[m - 1], &loc.ShortMonthNames[m - 1]}) {
      size_t p = FindWord(s, u, *name);
      if (p != std::string::npos) {
        std::string r = s;
        r.replace(p, AnsiUpperCase(*name).size(), std::to_string(m));
        return r;
      }
    }
  }
  return s;
}

std::string RemoveDayName(const std::string& s) {
  const LocaleSettings& loc = CurrentLocale();
  std::string u = AnsiUpperCase(s);
  for (int d = 0; d < 7; ++d) {
    for (const std::string* name : {&loc.LongDayNames[d], &loc.ShortDayNames[d]}) {
      size_t p = FindWord(s, u, *name);
      if (p != std::string::npos) {
        std::string r = s;
        r.erase(p, AnsiUpperCase(*name).size());
        return r;
      }
    }
  }
  return s;
}

std::string ExtractYearText(const std::string& s) {
  int n = static_cast<int>(s.size());
  int starts[3], lens[3], groups = 0;
  int i = 1;
  while (groups < 3) {
    i = SkipNonDigits(s, i);
    if (i > n) break;
    int e = SkipDigits(s, i, 1);
    starts[groups] = i;
    lens[groups] = e - i;
    ++groups;
    i = e;
  }
  int order = GetDateOrder();
  if (order == 0) {
    if (groups >= 1)
      return s.substr(static_cast<size_t>(starts[0] - 1), static_cast<size_t>(lens[0]));
    return std::string();
  }
  if (groups >= 3 && starts[2] < n)
    return s.substr(static_cast<size_t>(starts[2] - 1), static_cast<size_t>(lens[2]));
  return std::string();
}

double TextToDateTime(const std::string& text) {
  const LocaleSettings& loc = CurrentLocale();
  std::string s = TrimBlanks(text);
  int p = SkipDigits(s, 1, 1);
  double result;
  if (p > static_cast<int>(s.size())) {
    result = static_cast<double>(TextToInt(s));
  } else if (p >= 1 && s[static_cast<size_t>(p - 1)] == loc.TimeSeparator) {
    if (!TryTextToTime(s, result, loc)) throw EConvertError("'" + s + "' is not a valid time");
  } else {
    std::string s2 = RemoveDayName(ReplaceMonthName(s));
    if (!TryTextToDateTime(s2, result, loc))
      throw EConvertError("'" + s + "' is not a valid date and time");
  }
  int y, m, d, cy, cm, cd;
  DecodeDate(result, y, m, d);
  DecodeDate(Now(), cy, cm, cd);
  if (y / 100 == cy / 100) {
    std::string yt = ExtractYearText(s);
    if (yt.size() > 2) {
      int Y = TextToInt(yt.substr(0, 4));
      if (Y != 0) {
        double frac = std::fabs(result - std::trunc(result));
        result = EncodeDate(Y, m, d) + frac;
      }
    }
  }
  return result;
}

double VariantToDateTime(const Variant& v) {
  if (v.Type() == VarType::String && !TrimBlanks(v.RawString()).empty()) {
    try {
      return TextToDateTime(v.RawString());
    } catch (const std::exception&) {
      return Now();
    }
  }
  if (v.Type() == VarType::Double || v.Type() == VarType::Date) return v.ToDouble();
  return Now();
}

// ====================================================================== numbers
bool StripThousandSeparators(std::string& s) {
  char sep = CurrentLocale().ThousandSeparator;
  std::string collected;
  int last = 0;
  int n = static_cast<int>(s.size());
  for (int guard = 0; guard <= n + 1; ++guard) {
    int p = SkipDigits(s, last + 1, 1);
    if (p <= n && s[static_cast<size_t>(p - 1)] == sep) {
      if ((last == 0 && p <= 1) || (last > 0 && p - last != 4)) return false;
      collected += s.substr(static_cast<size_t>(last), static_cast<size_t>(p - 1 - last));
      last = p;
      continue;
    }
    if (last > 0 && p - last != 4) return false;
    collected += s.substr(static_cast<size_t>(last));
    break;
  }
  s = collected;
  return last > 0;
}

std::string InsertThousandSeparators(const std::string& s) {
  if (s.empty() || !(s[0] >= '0' && s[0] <= '9')) return s;
  size_t run = 0;
  while (run < s.size() && s[run] >= '0' && s[run] <= '9') ++run;
  std::string r = s;
  for (size_t k = run; k > 3; k -= 3) r.insert(k - 3, 1, CurrentLocale().ThousandSeparator);
  return r;
}

bool IsNumberText(const std::string& s) {
  std::string c = s;
  StripThousandSeparators(c);
  double v;
  return TryTextToFloat(c, v, CurrentLocale());
}

std::string AddToNumberText(const std::string& s, double delta) {
  const LocaleSettings& loc = CurrentLocale();
  if (s.empty()) return FloatToText(delta, loc, 15);
  std::string c = s;
  bool had = StripThousandSeparators(c);
  double x;
  if (!TryTextToFloat(c, x, loc)) return s;
  std::string r = FloatToText(x + delta, loc, 15);
  return had ? InsertThousandSeparators(r) : r;
}

bool FindNumberAt(const std::string& s, int pos, int& start, int& len) {
  int n = static_cast<int>(s.size());
  pos = std::clamp(pos, 0, n);
  start = pos;
  len = 0;
  int w = pos < n ? std::max(1, CharLengthAt(s.c_str(), pos)) : 0;
  int a = SkipNumberChars(s, pos, -1) + 1;
  int b = SkipNumberChars(s, pos + w, 1) - 1;
  if (b >= a &&
      IsNumberText(s.substr(static_cast<size_t>(a - 1), static_cast<size_t>(b - a + 1)))) {
    start = a;
    len = b - a + 1;
    return true;
  }
  a = SkipDigits(s, pos, -1) + 1;
  b = SkipDigits(s, pos + w, 1) - 1;
  if (b >= a) {
    if (a > 1) {
      char c = s[static_cast<size_t>(a - 2)];
      if (c == '+' || c == '-') {
        if (a - 1 == 1 || !SingleDigitAt(s, a - 2)) --a;
      }
    }
    start = a;
    len = b - a + 1;
    return true;
  }
  return false;
}

void IncrementNumberInText(const std::string& s, int pos, int& start, std::string& result, int& len,
                           double delta) {
  result = s;
  if (!FindNumberAt(s, pos, start, len)) return;
  std::string n = s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(len));
  std::string m = AddToNumberText(n, delta);
  if (m != n) {
    m = PadDecimals(n, m);
    result = s.substr(0, static_cast<size_t>(start - 1)) + m +
             s.substr(static_cast<size_t>(start - 1 + len));
    len = static_cast<int>(m.size());
  }
}

std::string PadDecimals(const std::string& oldText, const std::string& newText) {
  char dec = CurrentLocale().DecimalSeparator;
  size_t po = oldText.find(dec);
  if (po == std::string::npos) return newText;
  std::string r = newText;
  if (r.find(dec) == std::string::npos) r += dec;
  size_t oldDecimals = oldText.size() - po - 1;
  while (r.size() - r.find(dec) - 1 < oldDecimals) r += '0';
  return r;
}

std::string MatchDecimalPlaces(const std::string& oldText, const std::string& newText) {
  const LocaleSettings& loc = CurrentLocale();
  std::string m = PadDecimals(oldText, newText);
  size_t pa = oldText.find(loc.DecimalSeparator);
  size_t pb = m.find(loc.DecimalSeparator);
  int a = pa == std::string::npos ? 0 : static_cast<int>(pa) + 1;
  int b = pb == std::string::npos ? 0 : static_cast<int>(pb) + 1;
  int lo = static_cast<int>(oldText.size());
  for (int guard = 0; guard <= lo && lo - a > static_cast<int>(m.size()) - b; ++guard) {
    int at = lo - static_cast<int>(m.size());  // 1-based position in old
    bool sep = at >= 1 && oldText[static_cast<size_t>(at - 1)] == loc.ThousandSeparator;
    m.insert(m.begin(), sep ? loc.ThousandSeparator : '0');
  }
  return m;
}

// ====================================================================== alignment
TtsHorzAlignment AlignmentToHorzAlignment(int alignment, bool align) {
  if (!align) return htaDefault;
  switch (alignment) {
    case taLeftJustify:
      return htaLeft;
    case taRightJustify:
      return htaRight;
    case taCenter:
      return htaCenter;
    default:
      return htaDefault;
  }
}

TAlignment HorzAlignmentToAlignment(TtsHorzAlignment h) {
  return h == htaRight ? taRightJustify : h == htaCenter ? taCenter : taLeftJustify;
}

TAlignment ReadAlignmentIdent(const std::string& ident) {
  std::string l = LowerCaseAscii(ident);
  if (l == "tarightjustify") return taRightJustify;
  if (l == "tacenter") return taCenter;
  return taLeftJustify;
}

TAlignment ReadAlignmentIdent(Reader& reader) { return ReadAlignmentIdent(reader.ReadIdent()); }

Variant DefaultPropValue(int id) {
  switch (id) {
    case rgColor:
      return Variant::FromInteger(0x1FFFFFFF);  // "not set at this layer"
    case rgFont:
    case rgCombo:
    case rgDateTimeDef:
    case rgObject:
      return Variant::FromInteger(0);  // no object
    case rgReadOnly:
    case rgAlign:
    case rg3D:
    case rgSelection:
      return Variant::FromBoolean(false);
    case rgAlignment:
    case rgDropDownStyle:
    case rgTag:
      return Variant::FromByte(0);
    case rgWordWrap:
    case rgCellReadOnly:
    case rgPictures:
      return Variant::FromByte(2);  // wwDefault, roDefault, dopDefault
    case rgButtonType:
    case rgHorzAlignment:
    case rgVertAlignment:
      return Variant::FromByte(3);  // btDefault, htaDefault, vtaDefault
    case rgParentFont:
    case rgParentCombo:
      return Variant::FromBoolean(true);
    case rgMaskName:
      return Variant::FromString("");
    case rgControlType:
      return Variant::FromByte(4);  // ctDefault
    case rgSpinOptions:
      return Variant::FromByte(7);  // auto repeat, auto increment and key edit
    case rgSpinIncrement:
      return Variant::FromByte(1);
    default:
      return Variant();
  }
}

}  // namespace brimo
