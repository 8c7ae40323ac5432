#include "text.h"
#include "errors.h"
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace brimo {

int MbSequenceLength(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 1;
}

int MbCharLength(const char* p) {
  unsigned char b = static_cast<unsigned char>(*p);
  int n = MbSequenceLength(b);
  for (int k = 1; k < n; ++k)
    if (!IsMbTrailByte(static_cast<unsigned char>(p[k]))) return 1;  // stops at the terminator too
  return n;
}

static bool g_farEastGap = false;
bool FarEastLineGapEnabled() { return g_farEastGap; }
void SetFarEastLineGapEnabled(bool on) { g_farEastGap = on; }

// ---------------------------------------------------------------- locale
LocaleSettings LocaleSettings::US() {
  LocaleSettings s;
  s.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                      "July",    "August",   "September", "October", "November", "December"};
  s.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  s.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  s.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return s;
}

static char FirstByteOr(const QString& s, char dflt) {
  QByteArray b = s.toUtf8();
  return (b.size() == 1) ? b[0] : dflt;
}

LocaleSettings LocaleSettings::FromSystem() {
  LocaleSettings s = US();
  QLocale l = QLocale::system();
  s.ShortDateFormat = l.dateFormat(QLocale::ShortFormat).toStdString();
  s.LongDateFormat = l.dateFormat(QLocale::LongFormat).toStdString();
  s.ShortTimeFormat = l.timeFormat(QLocale::ShortFormat).toStdString();
  s.LongTimeFormat = l.timeFormat(QLocale::LongFormat).toStdString();
  // the separators are the first non-letter characters of the formats
  for (char c : s.ShortDateFormat)
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != '\'') {
      s.DateSeparator = c;
      break;
    }
  for (char c : s.LongTimeFormat)
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != '\'' && c != ' ') {
      s.TimeSeparator = c;
      break;
    }
  s.TimeAMString = l.amText().toStdString();
  s.TimePMString = l.pmText().toStdString();
  for (int m = 1; m <= 12; ++m) {
    s.LongMonthNames[m - 1] = l.monthName(m, QLocale::LongFormat).toStdString();
    s.ShortMonthNames[m - 1] = l.monthName(m, QLocale::ShortFormat).toStdString();
  }
  for (int d = 0; d < 7; ++d) {
    int qd = d == 0 ? 7 : d;  // Qt numbers Monday 1 .. Sunday 7
    s.LongDayNames[d] = l.dayName(qd, QLocale::LongFormat).toStdString();
    s.ShortDayNames[d] = l.dayName(qd, QLocale::ShortFormat).toStdString();
  }
  s.ThousandSeparator = FirstByteOr(l.groupSeparator(), ',');
  s.DecimalSeparator = FirstByteOr(l.decimalPoint(), '.');
  s.CurrencyString = l.currencySymbol().toStdString();
  return s;
}

static LocaleSettings& LocaleRef() {
  static LocaleSettings s = LocaleSettings::US();
  return s;
}
const LocaleSettings& CurrentLocale() { return LocaleRef(); }
void SetCurrentLocale(const LocaleSettings& s) { LocaleRef() = s; }

// ---------------------------------------------------------------- clock
static std::function<double()>& NowRef() {
  static std::function<double()> f;
  return f;
}
double Now() {
  if (NowRef()) return NowRef()();
  QDateTime t = QDateTime::currentDateTime();
  QDate d = t.date();
  QTime tm = t.time();
  return EncodeDate(d.year(), d.month(), d.day()) +
         EncodeTime(tm.hour(), tm.minute(), tm.second(), tm.msec());
}
void SetNowProvider(std::function<double()> p) { NowRef() = std::move(p); }

// ---------------------------------------------------------------- strings
std::string TrimBlanks(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return std::string(s.substr(a, b - a));
}
std::string UpperCaseAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}
std::string LowerCaseAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}
static QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string AnsiUpperCase(std::string_view s) { return Q(s).toUpper().toStdString(); }
std::string AnsiLowerCase(std::string_view s) { return Q(s).toLower().toStdString(); }
bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }
int AnsiCompareText(std::string_view a, std::string_view b) {
  return QString::compare(Q(a), Q(b), Qt::CaseInsensitive);
}
int TextCharCount(std::string_view s) {
  int count = 0;
  for (size_t i = 0; i < s.size(); ++count) i += TextCharPrefix(s.substr(i), 1).size();
  return count;
}
std::string_view TextCharPrefix(std::string_view s, int n) {
  size_t i = 0;
  for (; n > 0 && i < s.size(); --n) {
    size_t len = size_t(MbSequenceLength(static_cast<unsigned char>(s[i])));
    size_t k = 1;
    while (k < len && i + k < s.size() && IsMbTrailByte(static_cast<unsigned char>(s[i + k]))) ++k;
    i += k == len ? len : 1;  // a cut-off or malformed sequence counts byte by byte
  }
  return s.substr(0, i);
}
int CompareTextPrefix(std::string_view a, std::string_view b, int n, TextCaseRule rule) {
  QString x = Q(TextCharPrefix(a, n)), y = Q(TextCharPrefix(b, n));
  if (rule == tcCaseInsensitive) {
    x = x.toCaseFolded();
    y = y.toCaseFolded();
  }
  return QString::localeAwareCompare(x, y);
}
bool IsAlphaNumericAt(const char* p) {
  int n = MbCharLength(p);
  QString c = QString::fromUtf8(p, n);
  return !c.isEmpty() && c.at(0).isLetterOrNumber();
}

// ---------------------------------------------------------------- numbers
bool TryTextToInt64(std::string_view sv, int64_t& out) {
  std::string s = TrimBlanks(sv);
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  if (*b == '+') ++b;
  if (b == e) return false;
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

int32_t TextToInt(std::string_view s) {
  int64_t v;
  if (!TryTextToInt64(s, v) || v < INT32_MIN || v > INT32_MAX)
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return static_cast<int32_t>(v);
}

bool TryTextToFloat(std::string_view sv, double& out, const LocaleSettings& loc) {
  std::string s = TrimBlanks(sv);
  if (s.empty()) return false;
  std::string n;
  n.reserve(s.size());
  size_t i = 0;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') {
    neg = s[i] == '-';
    ++i;
  }
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    n += s[i++];
    digits = true;
  }
  if (i < s.size() && s[i] == loc.DecimalSeparator) {
    n += '.';
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      n += s[i++];
      digits = true;
    }
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    n += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) n += s[i++];
    bool ed = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      n += s[i++];
      ed = true;
    }
    if (!ed) return false;
  }
  if (i != s.size()) return false;
  double v = 0;
  auto r = std::from_chars(n.data(), n.data() + n.size(), v);
  if (r.ptr != n.data() + n.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // underflow gives 0; overflow is not a number we accept
    size_t e = n.find('e');
    if (e == std::string::npos || n[e + 1] != '-') return false;
    v = 0;
  } else if (r.ec != std::errc())
    return false;
  out = neg ? -v : v;
  return true;
}

double TextToFloat(std::string_view s, const LocaleSettings& loc) {
  double v;
  if (!TryTextToFloat(s, v, loc))
    throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
  return v;
}

std::string FloatToText(double v, const LocaleSettings& loc, int precision) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  if (v == 0) return "0";
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
  std::string s(buf, r.ptr);
  std::string out;
  size_t e = s.find('e');
  std::string mant = e == std::string::npos ? s : s.substr(0, e);
  for (char& c : mant)
    if (c == '.') c = loc.DecimalSeparator;
  out = mant;
  if (e != std::string::npos) {
    std::string ex = s.substr(e + 1);
    bool neg = !ex.empty() && ex[0] == '-';
    size_t k = (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) ? 1 : 0;
    while (k + 1 < ex.size() && ex[k] == '0') ++k;
    out += 'E';
    if (neg) out += '-';
    out += ex.substr(k);
  }
  return out;
}

// ---------------------------------------------------------------- dates
static bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
static int DaysIn(int y, int m) {
  static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsLeap(y)) ? 29 : d[m - 1];
}

bool TryEncodeDate(int y, int m, int d, double& out) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m)) return false;
  int yy = y - 1;
  long days = d;
  for (int k = 1; k < m; ++k) days += DaysIn(y, k);
  days += yy * 365L + yy / 4 - yy / 100 + yy / 400;
  out = static_cast<double>(days - 693594L);  // day 0 = 1899-12-30
  return true;
}

double EncodeDate(int y, int m, int d) {
  double r;
  if (!TryEncodeDate(y, m, d, r)) throw EConvertError("Invalid argument to date encode");
  return r;
}

double EncodeTime(int h, int n, int s, int ms) {
  return (h * 3600000.0 + n * 60000.0 + s * 1000.0 + ms) / 86400000.0;
}

void DecodeDate(double dt, int& y, int& m, int& d) {
  long t = static_cast<long>(std::floor(dt)) + 693594L;  // days since 0001-01-01 (day 1)
  if (t <= 0) {
    y = m = d = 0;
    return;
  }
  --t;
  long y400 = t / 146097;
  t %= 146097;
  long y100 = t / 36524;
  if (y100 == 4) y100 = 3;
  t -= y100 * 36524;
  long y4 = t / 1461;
  t %= 1461;
  long y1 = t / 365;
  if (y1 == 4) y1 = 3;
  t -= y1 * 365;
  y = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  m = 1;
  while (m < 12 && t >= DaysIn(y, m)) {
    t -= DaysIn(y, m);
    ++m;
  }
  d = static_cast<int>(t) + 1;
}

void DecodeTime(double dt, int& h, int& n, int& s, int& ms) {
  double frac = std::fabs(dt - std::trunc(dt));
  long total = std::lround(frac * 86400000.0);
  if (total >= 86400000L) total = 86399999L;
  h = static_cast<int>(total / 3600000L);
  total %= 3600000L;
  n = static_cast<int>(total / 60000L);
  total %= 60000L;
  s = static_cast<int>(total / 1000L);
  ms = static_cast<int>(total % 1000L);
}

int DayOfWeek(double dt) {
  long t = static_cast<long>(std::floor(dt));
  // 1899-12-30 was a Saturday (7)
  long r = ((t + 6) % 7 + 7) % 7;
  return static_cast<int>(r) + 1;
}

std::string FormatDateTime(std::string_view fmt, double dt, const LocaleSettings& loc) {
  int y, m, d, h, n, s, ms;
  DecodeDate(dt, y, m, d);
  DecodeTime(dt, h, n, s, ms);
  bool ampm = false;
  std::string lf = LowerCaseAscii(fmt);
  if (lf.find("ampm") != std::string::npos || lf.find("am/pm") != std::string::npos ||
      lf.find("a/p") != std::string::npos)
    ampm = true;
  auto pad2 = [](int v) {
    std::string r = std::to_string(v);
    if (v < 10) r.insert(r.begin(), '0');
    return r;
  };
  std::string out;
  size_t i = 0;
  char lastHour = 0;
  while (i < fmt.size()) {
    char c = fmt[i];
    char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t run = 1;
    while (i + run < fmt.size() && std::tolower(static_cast<unsigned char>(fmt[i + run])) == lc)
      ++run;
    if (c == '\'' || c == '"') {
      size_t j = fmt.find(c, i + 1);
      if (j == std::string_view::npos) j = fmt.size();
      out += fmt.substr(i + 1, j - i - 1);
      i = j + 1;
      continue;
    }
    if (lc == 'a' && (lf.compare(i, 4, "ampm") == 0 || lf.compare(i, 5, "am/pm") == 0 ||
                      lf.compare(i, 3, "a/p") == 0)) {
      size_t len = lf.compare(i, 4, "ampm") == 0 ? 4 : lf.compare(i, 5, "am/pm") == 0 ? 5 : 3;
      if (len == 3)
        out += h < 12 ? "a" : "p";
      else
        out += h < 12 ? loc.TimeAMString : loc.TimePMString;
      i += len;
      continue;
    }
    switch (lc) {
      case 'y':
        out += run <= 2 ? pad2(y % 100) : std::to_string(y);
        break;
      case 'm':
        if (lastHour) {
          out += run >= 2 ? pad2(n) : std::to_string(n);
          break;
        }
        if (run == 1)
          out += std::to_string(m);
        else if (run == 2)
          out += pad2(m);
        else if (run == 3)
          out += loc.ShortMonthNames[m - 1];
        else
          out += loc.LongMonthNames[m - 1];
        break;
      case 'd':
        if (run == 1)
          out += std::to_string(d);
        else if (run == 2)
          out += pad2(d);
        else if (run == 3)
          out += loc.ShortDayNames[DayOfWeek(dt) - 1];
        else
          out += loc.LongDayNames[DayOfWeek(dt) - 1];
        break;
      case 'h': {
        int hh = ampm ? (h % 12 == 0 ? 12 : h % 12) : h;
        out += run >= 2 ? pad2(hh) : std::to_string(hh);
        lastHour = 'h';
        i += run;
        continue;
      }
      case 'n':
        out += run >= 2 ? pad2(n) : std::to_string(n);
        break;
      case 's':
        out += run >= 2 ? pad2(s) : std::to_string(s);
        break;
      case '/':
        out += std::string(run, loc.DateSeparator);
        break;
      case ':':
        out += std::string(run, loc.TimeSeparator);
        break;
      default:
        out.append(run, c);
        break;
    }
    if (lc != ' ' && lc != ':') lastHour = 0;
    i += run;
  }
  return TrimBlanks(out);
}

std::string DateTimeToText(double dt, const LocaleSettings& loc) {
  double frac = dt - std::trunc(dt);
  std::string r = FormatDateTime(loc.ShortDateFormat, dt, loc);
  if (frac != 0) {
    r += ' ';
    r += FormatDateTime(loc.LongTimeFormat, dt, loc);
  }
  return r;
}

static int DateOrderOf(const std::string& fmt) {
  for (char c : fmt) {
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == 'D') return 2;
    if (u == 'M') return 1;
    if (u == 'Y' || u == 'E') return 0;
  }
  return 1;
}

bool TryTextToDate(std::string_view sv, double& out, const LocaleSettings& loc) {
  std::string s = TrimBlanks(sv);
  int v[3] = {0, 0, 0}, len[3] = {0, 0, 0}, count = 0;
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == ',')) ++i;
  while (i < s.size() && count < 3) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    long val = 0;
    int l = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      if (l < 9) val = val * 10 + (s[i] - '0');
      ++l;
      ++i;
    }
    if (l > 4) return false;
    v[count] = static_cast<int>(val);
    len[count] = l;
    ++count;
    // numbers are separated by the date separator, or by blanks and commas
    // (the form left when month names were replaced by numbers)
    size_t sepStart = i;
    while (i < s.size() && (s[i] == ' ' || s[i] == ',')) ++i;
    if (i < s.size()) {
      if (count == 3) return false;
      if (s[i] == loc.DateSeparator) {
        ++i;
        while (i < s.size() && s[i] == ' ') ++i;
      } else if (i == sepStart) {
        return false;
      }
    }
  }
  if (i != s.size() || count < 2) return false;
  int cy, cm, cd;
  DecodeDate(Now(), cy, cm, cd);
  int order = DateOrderOf(loc.ShortDateFormat);
  int y, m, d, ylen = 4;
  if (count == 2) {
    y = cy;
    if (order == 2) {
      d = v[0];
      m = v[1];
    } else {
      m = v[0];
      d = v[1];
    }
  } else if (order == 0) {
    y = v[0];
    ylen = len[0];
    m = v[1];
    d = v[2];
  } else if (order == 1) {
    m = v[0];
    d = v[1];
    y = v[2];
    ylen = len[2];
  } else {
    d = v[0];
    m = v[1];
    y = v[2];
    ylen = len[2];
  }
  if (ylen <= 2) {
    y += cy / 100 * 100;
    int w = loc.TwoDigitYearCenturyWindow;
    if (w > 0 && y < cy - w)
      y += 100;
    else if (w > 0 && y > cy - w + 99)
      y -= 100;
  }
  return TryEncodeDate(y, m, d, out);
}

bool TryTextToTime(std::string_view sv, double& out, const LocaleSettings& loc) {
  std::string s = TrimBlanks(sv);
  // an AM/PM marker before or after the numbers
  int ampm = -1;
  auto takeMarker = [&](const std::string& mk, int val) {
    if (mk.empty() || s.size() < mk.size()) return;
    if (AnsiSameText(std::string_view(s).substr(s.size() - mk.size()), mk)) {
      s = TrimBlanks(std::string_view(s).substr(0, s.size() - mk.size()));
      ampm = val;
    } else if (AnsiSameText(std::string_view(s).substr(0, mk.size()), mk)) {
      s = TrimBlanks(std::string_view(s).substr(mk.size()));
      ampm = val;
    }
  };
  takeMarker(loc.TimeAMString, 0);
  if (ampm < 0) takeMarker(loc.TimePMString, 1);
  if (ampm < 0) takeMarker("AM", 0);
  if (ampm < 0) takeMarker("PM", 1);
  int part[4] = {0, 0, 0, 0}, count = 0;
  size_t i = 0;
  while (i < s.size() && count < 3) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    int val = 0, l = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      if (l < 6) val = val * 10 + (s[i] - '0');
      ++l;
      ++i;
    }
    part[count++] = val;
    if (i < s.size()) {
      if (s[i] == loc.TimeSeparator && count < 3) {
        ++i;
        continue;
      }
      if (s[i] == loc.DecimalSeparator && count == 3) {
        ++i;
        int ms = 0, l2 = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
          if (l2 < 3) ms = ms * 10 + (s[i] - '0');
          ++l2;
          ++i;
        }
        part[3] = ms;
      }
      break;
    }
  }
  if (i != s.size() || count == 0 || (count == 1 && ampm < 0)) return false;
  int h = part[0];
  if (ampm >= 0) {
    if (h < 1 || h > 12) return false;
    h = h % 12 + (ampm == 1 ? 12 : 0);
  }
  if (h > 23 || part[1] > 59 || part[2] > 59 || part[3] > 999) return false;
  out = EncodeTime(h, part[1], part[2], part[3]);
  return true;
}

bool TryTextToDateTime(std::string_view sv, double& out, const LocaleSettings& loc) {
  std::string s = TrimBlanks(sv);
  double d, t;
  if (TryTextToDate(s, d, loc)) {
    out = d;
    return true;
  }
  if (TryTextToTime(s, t, loc)) {
    out = t;
    return true;
  }
  // Date, blanks, time. A time holds no blank but those of its AM/PM marker
  // and the run between the marker and its numbers, so the blanks before the
  // time are one of the last few runs of blanks in the text: only those are
  // tried (each run once, as every blank of a run splits the text alike),
  // and reading takes time linear in the text however many blanks it holds.
  size_t markerBlanks = 0;
  for (const std::string* mk : {&loc.TimeAMString, &loc.TimePMString})
    markerBlanks = std::max(markerBlanks, size_t(std::count(mk->begin(), mk->end(), ' ')));
  const size_t maxRuns = markerBlanks + 2;
  std::vector<size_t> runs;  // the first blank of each run, the last run first
  for (size_t k = s.size(); k-- > 0 && runs.size() < maxRuns;)
    if (s[k] == ' ' && (k == 0 || s[k - 1] != ' ')) runs.push_back(k);
  // the first split from the left that reads wins
  for (auto k = runs.rbegin(); k != runs.rend(); ++k) {
    if (TryTextToDate(std::string_view(s).substr(0, *k), d, loc) &&
        TryTextToTime(std::string_view(s).substr(*k + 1), t, loc)) {
      out = d + (d < 0 ? -t : t);
      return true;
    }
  }
  return false;
}

}  // namespace brimo
