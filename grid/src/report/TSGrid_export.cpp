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
//   reference, which any ASCII-based encoding reads the same.
#include <QString>
#include <set>
#include "TSCommon.h"
#include "TSGrid_model.h"
#include "savefile.h"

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

// A valid XML name from a column's name: the accelerator mark dropped, every
// character a name cannot hold turned into "_", "_" put before a start a
// name cannot have; empty for an empty text.
std::string XMLNameFrom(const std::string& raw, bool asciiOnly) {
  int accelPos = 0;
  std::string text;
  brimo::StripAccelerator(raw, accelPos, text);
  std::string out;
  bool first = true;
  for (char32_t cp : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4()) {
    bool ascii = cp < 0x80;
    bool keep =
        ascii ? IsAsciiNameChar(cp) : !asciiOnly && cp != 0xFFFD && QChar::isLetterOrNumber(cp);
    bool canStart = ascii ? ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || cp == '_')
                          : keep && QChar::isLetter(cp);
    if (first && keep && !canStart) out += '_';
    if (keep)
      AppendCodePoint(out, cp, asciiOnly);
    else
      out += '_';
    first = false;
  }
  return out;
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

bool TtsCustomGrid::XMLAsciiOnly() const {
  const QString e = QString::fromStdString(XMLExport->Encoding).trimmed().toLower();
  return !(e.isEmpty() || e == "utf-8" || e == "utf8");
}

std::string TtsCustomGrid::XMLEncodingText() const {
  if (XMLExport->Encoding.empty()) return std::string();
  return "encoding=\"" + XMLExport->Encoding + "\"";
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
