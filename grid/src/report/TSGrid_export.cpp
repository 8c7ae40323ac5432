// Export of a grid's contents to a file of comma-separated values or to an
// XML data packet, and the save dialog that chooses between them.
//
// Text in the grid is UTF-8. The CSV file is written in it as it stands.
// The XML packet is well-formed whatever the cells and headings hold:
// - attribute values escape & < " ' and keep tab, line feed and carriage
//   return as character references (a parser would turn them into blanks);
//   characters XML 1.0 cannot carry at all (other control characters,
//   U+FFFE, U+FFFF, bytes that are not UTF-8) become U+FFFD;
// - attribute names are made valid, unique XML names from the columns'
//   field names or headings;
// - the bytes are UTF-8 unless the packet declares another encoding; then
//   they are ASCII, every other character written as a character
//   reference, which reads the same in every encoding that reads ASCII
//   bytes as ASCII (the backslash and the tilde too, which some of them
//   read as a yen sign, an overline or an escape). A file declaring any
//   other encoding (UTF-16 and the like, whose bytes would not be these,
//   an encoding no one knows, a text that is no encoding name) is not
//   written: the export raises, naming the encoding.
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include "TSCommon.h"
#include "errors.h"
#include "TSGrid_model.h"
#include "savedialog.h"
#include "stream.h"

namespace {
const char kExportTitle[] = "Grid Export";
const char kExportFilter[] = "CSV File (*.csv)|*.csv|XML File (*.xml)|*.xml";
const char kExportDefaultExt[] = "csv";
const char kCRLF[] = "\r\n";
// Between the rows of the packet: a line feed, then a carriage return.
const char kXMLRowBreak[] = "\n\r";
const char kReplacementChar[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// "#9", "#10" and "#13" name a tab, a line feed and a carriage return.
const struct {
  const char* Name;
  const char* Text;
} kNamedDelimiters[] = {{"#9", "\t"}, {"#10", "\n"}, {"#13", "\r"}};

std::string Quoted(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    r += c;
    if (c == '"') r += '"';
  }
  return r + '"';
}

// A cell's value as text; a null or an object counts as empty text.
std::string ValueText(const brimo::Variant& v) {
  if (v.IsNull() || v.Type() == brimo::VarType::ObjectRef) return std::string();
  return v.ToString();
}

bool IsXMLChar(char32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

void AppendCodePoint(std::string& out, char32_t cp, bool asciiOnly) {
  if (asciiOnly && cp >= 0x80) {
    out += "&#" + std::to_string(uint32_t(cp)) + ';';
    return;
  }
  out += QString::fromUcs4(&cp, 1).toStdString();
}

// Text for a double-quoted attribute value.
std::string XMLAttributeValue(const std::string& text, bool asciiOnly) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4()) {
    switch (cp) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\\':
      case '~':
        if (asciiOnly)
          out += cp == '~' ? "&#126;" : "&#92;";
        else
          out += char(cp);
        break;
      default:
        if (!IsXMLChar(cp)) {
          if (asciiOnly)
            out += "&#65533;";
          else
            out += kReplacementChar;
        } else {
          AppendCodePoint(out, cp, asciiOnly);
        }
    }
  }
  return out;
}

bool IsAsciiNameChar(char32_t cp) {
  return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') ||
         cp == '_' || cp == '-' || cp == '.';
}

bool IsAsciiNameStart(char32_t cp) {
  return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || cp == '_';
}

// Where a name starts and where it goes on.
enum TNamePlace { npStart, npInside };

// Non-ASCII characters a name may hold under every edition of XML 1.0:
// the letters (and, inside a name, the combining marks and digits) that
// Unicode 2.0 already had, without a compatibility decomposition, outside
// the compatibility area. The fifth edition allows far more (the euro sign
// U+20AC, the degree Celsius sign U+2103, most symbols), but parsers that
// follow the earlier editions refuse such names; a name both kinds of
// parser read is the one worth writing.
// Inside a name also the extenders those editions list (the middle dot,
// the iteration and length marks). Ranges the later Unicode versions
// changed from what those editions took them for are left out: the Hangul
// jamo and the few letters that were symbols or signs then.
bool IsPortableNameChar(char32_t cp, TNamePlace place) {
  static constexpr char32_t kReclassified[] = {0x0950, 0x0AD0, 0x0B83, 0x0E2F, 0x0EAF, 0x0F00,
                                               0x0F88, 0x0F89, 0x0F8A, 0x0F8B, 0x2132, 0x3006};
  const bool extender = cp == 0x00B7 || cp == 0x02D0 || cp == 0x02D1 || cp == 0x0387 ||
                        cp == 0x0640 || cp == 0x0E46 || cp == 0x0EC6 || cp == 0x3005 ||
                        (cp >= 0x3031 && cp <= 0x3035) || (cp >= 0x309D && cp <= 0x309E) ||
                        (cp >= 0x30FC && cp <= 0x30FE);
  if (extender) return place == npInside;
  if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7 || cp >= 0xF900) return false;
  if (cp >= 0x1100 && cp <= 0x11FF) return false;
  if (std::find(std::begin(kReclassified), std::end(kReclassified), cp) != std::end(kReclassified))
    return false;
  const QChar::UnicodeVersion version = QChar::unicodeVersion(cp);
  if (version == QChar::Unicode_Unassigned || version > QChar::Unicode_2_0) return false;
  const QChar::Decomposition decomposition = QChar::decompositionTag(cp);
  if (decomposition != QChar::NoDecomposition && decomposition != QChar::Canonical) return false;
  switch (QChar::category(cp)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Other:
      return true;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
      return place == npInside;
    default:
      return false;
  }
}

bool IsNameChar(char32_t cp, TNamePlace place, bool asciiOnly) {
  if (cp < 0x80) return place == npStart ? IsAsciiNameStart(cp) : IsAsciiNameChar(cp);
  return !asciiOnly && IsPortableNameChar(cp, place);
}

// The characters a name keeps, inside it, for one of its text's characters:
// the character itself when a name may hold it; else its compatibility
// form, each of that form's characters a name cannot hold turned into "_"
// (the micro sign U+00B5 gives the Greek mu, the superscript two U+00B2 a
// 2, the ordinal U+00BA an o, the degree Celsius sign U+2103 "_C"); "_"
// for a character that is its own compatibility form.
std::u32string NameCharsFor(char32_t cp, bool asciiOnly) {
  if (IsNameChar(cp, npInside, asciiOnly)) return std::u32string(1, cp);
  const QList<uint> compat =
      QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_KC).toUcs4();
  if (compat.size() == 1 && compat[0] == cp) return U"_";
  std::u32string out;
  for (uint c : compat) out += IsNameChar(c, npInside, asciiOnly) ? char32_t(c) : U'_';
  return out.empty() ? U"_" : out;
}

// A valid XML name from a column's name: the accelerator mark dropped, every
// character a name cannot hold replaced (above), "_" put before a start a
// name cannot have; empty for an empty text.
std::string XMLNameFrom(const std::string& raw, bool asciiOnly) {
  int accelPos = 0;
  std::string text;
  brimo::StripAccelerator(raw, accelPos, text);
  std::u32string name;
  for (char32_t cp : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4())
    name += NameCharsFor(cp, asciiOnly);
  if (!name.empty() && !IsNameChar(name[0], npStart, asciiOnly)) name.insert(0, 1, U'_');
  return QString::fromUcs4(name.data(), qsizetype(name.size())).toStdString();
}

// How the bytes of a packet declaring an encoding are written.
enum TXMLBytes { xbUTF8, xbASCII, xbUnwritable };

// The encoding name the declaration holds: blanks around it are no part of
// it.
std::string DeclaredEncoding(const std::string& encoding) {
  return QString::fromStdString(encoding).trimmed().toStdString();
}

// What XML allows as an encoding name: a Latin letter, then Latin letters,
// digits, ".", "_" and "-".
bool IsEncodingName(const std::string& name) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (name.empty() || !letter(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [&letter](char c) {
    return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
  });
}

// Whether the platform's converter knows the encoding and writes the ASCII
// characters an ASCII packet is made of (line ends, printable ASCII but the
// backslash and the tilde) as those same bytes.
bool PlatformWritesAsciiAsAscii(const std::string& name) {
  QStringEncoder encoder(name.c_str());
  if (!encoder.isValid()) return false;
  QByteArray ascii("\r\n");
  for (char c = ' '; c < 0x7F; ++c)
    if (c != '\\' && c != '~') ascii += c;
  const QByteArray bytes = encoder.encode(QString::fromLatin1(ascii));
  return !encoder.hasError() && bytes == ascii;
}

// UTF-8 when the packet declares it by that name or declares nothing.
// ASCII, every other character a character reference, for the encodings
// that read ASCII bytes as ASCII: US-ASCII, ISO-8859-1 to -16,
// windows-1250 to -1258, KOI8-R and -U, EUC-JP, EUC-KR, GB2312, GBK,
// GB18030, Big5, the other spellings of UTF-8 ("utf8", "UTF_8"), which
// not every parser takes for UTF-8 but every parser that knows them reads
// right as ASCII, and any other name of such an encoding the platform's
// converter knows ("latin1", "cp437", "macintosh", "Shift_JIS"). Any other
// name (UTF-16, UTF-32, EBCDIC code pages, UTF-7, an unknown name, a text
// that is not an encoding name) would declare bytes the file does not
// hold, or no encoding at all.
TXMLBytes XMLBytesFor(const std::string& encoding) {
  const std::string declared = DeclaredEncoding(encoding);
  if (declared.empty()) return xbUTF8;
  if (!IsEncodingName(declared)) return xbUnwritable;
  const std::string name = QString::fromStdString(declared).toLower().toStdString();
  if (name == "utf-8") return xbUTF8;
  std::string e;
  for (char c : name)
    if (c != '-' && c != '_') e += c;
  static const std::set<std::string> kAsciiBased = {"utf8",  "usascii", "ascii", "koi8r",
                                                    "koi8u", "eucjp",   "euckr", "gb2312",
                                                    "gbk",   "gb18030", "big5"};
  if (kAsciiBased.count(e)) return xbASCII;
  // a number after a prefix: ISO-8859 parts, windows code pages
  const auto numberAfter = [&e](const std::string& prefix) {
    if (!e.starts_with(prefix) || e.size() == prefix.size() || e.size() > prefix.size() + 4)
      return -1;
    int n = 0;
    for (char c : e.substr(prefix.size())) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    return n;
  };
  const int part = numberAfter("iso8859");
  if (part >= 1 && part <= 16) return xbASCII;
  for (const char* prefix : {"windows", "cp"}) {
    const int page = numberAfter(prefix);
    if (page >= 1250 && page <= 1258) return xbASCII;
  }
  return PlatformWritesAsciiAsAscii(declared) ? xbASCII : xbUnwritable;
}
}  // namespace

// ---------------------------------------------------------------------------
// The save dialog

// The platform's save dialog asks before it replaces an existing file, so
// an export never overwrites one unasked.
void TtsCustomGrid::ExportGrid() {
  brimo::SaveDialog dialog(this);
  dialog.Title = kExportTitle;
  dialog.Filter = kExportFilter;
  dialog.FilterIndex = 1;
  dialog.DefaultExt = kExportDefaultExt;
  if (!dialog.Execute()) return;
  const QString name = QString::fromStdString(dialog.FileName);
  if (name.size() <= 3) return;
  if (name.right(3).toLower() == "xml")
    ExportXML(dialog.FileName);
  else
    ExportCSV(dialog.FileName);
}

// ---------------------------------------------------------------------------
// CSV

std::string TtsCustomGrid::CSVDelimiter() const {
  for (const auto& d : kNamedDelimiters)
    if (ExportDelimiter == d.Name) return d.Text;
  return ExportDelimiter;
}

std::vector<int> TtsCustomGrid::CSVDataCols() {
  std::vector<int> out;
  for (int pos = 1; pos <= Cols(); ++pos) {
    const int dataCol = DataColAt(pos);
    const TtsCol* col = Col(dataCol);
    if (col->Visible && col->ControlType != ctPicture) out.push_back(dataCol);
  }
  return out;
}

std::string TtsCustomGrid::BuildCSVLine(int dataRow, const std::vector<int>& dataCols,
                                        const std::string& delimiter) {
  std::string line;
  for (int dataCol : dataCols) line += Quoted(ValueText(CellValue(dataCol, dataRow))) + delimiter;
  return line;
}

std::string TtsCustomGrid::BuildCSVText() {
  const std::string delimiter = CSVDelimiter();
  const std::vector<int> dataCols = CSVDataCols();
  std::string text;
  for (int dataCol : dataCols) text += Quoted(Col(dataCol)->GetHeading()) + delimiter;
  text += kCRLF;
  for (int r = 1; r <= Rows(); ++r) text += BuildCSVLine(r, dataCols, delimiter) + kCRLF;
  return text;
}

void TtsCustomGrid::ExportCSV(const std::string& fileName) {
  RedrawHold hold(*this);
  brimo::WriteWholeFile(fileName, BuildCSVText());
}

// ---------------------------------------------------------------------------
// XML

bool TtsCustomGrid::XMLAsciiOnly() const { return XMLBytesFor(XMLExport->Encoding) != xbUTF8; }

std::string TtsCustomGrid::XMLEncodingText() const {
  const std::string declared = DeclaredEncoding(XMLExport->Encoding);
  if (declared.empty()) return std::string();
  return "encoding=\"" + declared + "\"";
}

std::string TtsCustomGrid::XMLStandAloneText() const {
  return std::string("standalone=\"") + (XMLExport->StandAlone ? "yes" : "no") + "\"";
}

// Without a packet version the element is opened bare, so the closing tag
// at the end still has its match.
std::string TtsCustomGrid::XMLDataPacketText() const {
  if (XMLExport->DataPacketVersion.empty()) return "<DATAPACKET>";
  return "<DATAPACKET Version=\"" +
         XMLAttributeValue(XMLExport->DataPacketVersion, XMLAsciiOnly()) + "\">";
}

std::vector<std::string> TtsCustomGrid::XMLAttributeNames() {
  const bool asciiOnly = XMLAsciiOnly();
  std::vector<std::string> names(size_t(Cols()) + 1);
  std::set<std::string> taken;
  for (int c = 1; c <= Cols(); ++c) {
    if (Col(c)->ControlType == ctPicture) continue;
    std::string base = XMLNameFrom(Col(c)->GetXMLFieldName(), asciiOnly);
    if (base.empty()) base = "Col" + std::to_string(c);
    std::string name = base;
    for (int n = 2; taken.count(name); ++n) name = base + "_" + std::to_string(n);
    taken.insert(name);
    names[size_t(c)] = name;
  }
  return names;
}

std::string TtsCustomGrid::XMLCellValue(int dataCol, int dataRow, bool asciiOnly) {
  if (GetCellControlType(dataCol, dataRow) == ctPicture) return std::string();
  return XMLAttributeValue(ValueText(CellValue(dataCol, dataRow)), asciiOnly);
}

std::string TtsCustomGrid::BuildXMLMetadata(const std::vector<std::string>& names) {
  std::string text = "<METADATA><FIELDS>";
  for (int c = 1; c <= Cols(); ++c) {
    if (names[size_t(c)].empty()) continue;
    text += "<FIELD attrname=\"" + names[size_t(c)] + "\" fieldtype=\"string\" />";
  }
  return text + "</FIELDS><PARAMS LCID=\"1033\"/></METADATA>";
}

std::string TtsCustomGrid::BuildXMLRow(int dataRow, const std::vector<std::string>& names,
                                       bool asciiOnly) {
  std::string text = "<ROW ";
  for (int c = 1; c <= Cols(); ++c) {
    if (names[size_t(c)].empty()) continue;
    text += names[size_t(c)] + "=\"" + XMLCellValue(c, dataRow, asciiOnly) + "\" ";
  }
  return text + "/>";
}

std::string TtsCustomGrid::BuildXMLDataPacket() {
  std::string text = "<?xml version=\"" + XMLExport->Version + "\" " + XMLEncodingText() + " " +
                     XMLStandAloneText() + "?> " + XMLDataPacketText();
  const std::vector<std::string> names = XMLAttributeNames();
  const bool asciiOnly = XMLAsciiOnly();
  text += BuildXMLMetadata(names);
  text += " <ROWDATA> ";
  {
    RedrawHold hold(*this);
    for (int r = 1; r <= Rows(); ++r) text += kXMLRowBreak + BuildXMLRow(r, names, asciiOnly);
  }
  return text + "</ROWDATA></DATAPACKET>";
}

void TtsCustomGrid::ExportXML(const std::string& fileName) {
  if (XMLBytesFor(XMLExport->Encoding) == xbUnwritable)
    throw brimo::EFileError(
        "The XML export cannot write the encoding \"" + XMLExport->Encoding +
        "\"; declare UTF-8 or an encoding that reads ASCII bytes as ASCII (US-ASCII, "
        "ISO-8859-n, windows-125n, KOI8-R, EUC-JP, Shift_JIS, GBK, Big5 and the like)");
  const std::string packet = BuildXMLDataPacket();
  std::string out;
  out.reserve(packet.size() + packet.size() / 16);
  size_t start = 0;
  for (size_t i = 0; i < packet.size(); ++i) {
    if (packet[i] != '\n' && packet[i] != '\r') continue;
    out.append(packet, start, i - start).append(kCRLF);
    if (packet[i] == '\r' && i + 1 < packet.size() && packet[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < packet.size()) out.append(packet, start, std::string::npos).append(kCRLF);
  brimo::WriteWholeFile(fileName, out);
}
