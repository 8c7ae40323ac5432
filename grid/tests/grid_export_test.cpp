// The grid's own menu (entries tagged 999, their captions and clicks) and
// export: CSV bytes, the XML data packet read back by an XML parser, and
// the save dialog that chooses between them.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "TSGridReport.h"
#include "TSScopeExit.h"
#include "application.h"
#include "file_conditions.h"
#include "savedialog.h"

using brimo::Application;
using brimo::PopupMenu;
using brimo::SaveDialog;
using brimo::Variant;

namespace {
std::string FileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll().toStdString();
}

// Headings and cells as strings, in data order.
void Fill(TtsGrid& g, const std::vector<std::string>& headings,
          const std::vector<std::vector<std::string>>& rows) {
  g.SetStoreData(true);
  g.SetCols(int(headings.size()));
  g.SetRows(int(rows.size()));
  for (size_t c = 0; c < headings.size(); ++c) g.Col(int(c) + 1)->HeadingText = headings[c];
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      g.SetCellValue(int(c) + 1, int(r) + 1, Variant::FromString(rows[r][c]));
}

// Answers the save dialog in place of the user for one scope.
struct DialogAnswer {
  explicit DialogAnswer(SaveDialog::Runner r) { SaveDialog::SetRunner(std::move(r)); }
  ~DialogAnswer() { SaveDialog::SetRunner(nullptr); }
};

struct MenuEntry {
  std::string Caption;
  int Tag;
  bool operator==(const MenuEntry&) const = default;
};
std::vector<MenuEntry> Entries(PopupMenu& m) {
  std::vector<MenuEntry> out;
  for (int i = 0; i < m.Count(); ++i) out.push_back({m.Caption(i), m.Tag(i)});
  return out;
}
void PrintTo(const MenuEntry& e, std::ostream* os) {
  *os << "{" << e.Caption << "," << e.Tag << "}";
}

// One parsed packet: the FIELD names in order and each ROW's attributes.
struct Packet {
  std::vector<std::string> Fields;
  std::vector<std::map<std::string, std::string>> Rows;
  std::string Error;
};
Packet Parse(const std::string& bytes) {
  Packet p;
  QXmlStreamReader xml(QByteArray::fromStdString(bytes));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"FIELD")
      p.Fields.push_back(xml.attributes().value("attrname").toString().toStdString());
    if (xml.name() == u"ROW") {
      std::map<std::string, std::string> row;
      for (const auto& a : xml.attributes())
        row[a.qualifiedName().toString().toStdString()] = a.value().toString().toStdString();
      p.Rows.push_back(row);
    }
  }
  if (xml.hasError()) p.Error = xml.errorString().toStdString();
  return p;
}

// A strict XML 1.0 parser that is not the program's own (Python's expat,
// which follows the editions before the fifth and so accepts only the names
// every edition accepts) reads files, all in one run: for each, "" when it
// is well-formed, else the parser's message.
std::vector<std::string> StrictParseErrors(const QStringList& paths) {
  static const char kScript[] =
      "import sys, xml.parsers.expat\n"
      "for path in sys.argv[1:]:\n"
      "    p = xml.parsers.expat.ParserCreate()\n"
      "    try:\n"
      "        with open(path, 'rb') as f:\n"
      "            p.ParseFile(f)\n"
      "        print('ok')\n"
      "    except xml.parsers.expat.ExpatError as e:\n"
      "        print('refused: %s' % e)\n";
  std::vector<std::string> argv = {"python3", "-c", kScript};
  for (const QString& path : paths) argv.push_back(QFile::encodeName(path).toStdString());
  const file_conditions::ProgramRun run =
      file_conditions::RunProgram(argv, "", std::chrono::seconds(120));
  std::vector<std::string> out;
  if (run.exitCode == 0)
    for (const QByteArray& line : QByteArray::fromStdString(run.output).split('\n'))
      if (!line.isEmpty()) out.push_back(line == "ok" ? "" : line.toStdString());
  if (out.size() != size_t(paths.size()))
    out.assign(size_t(paths.size()), "python3 did not run (its messages are above): " +
                                         (run.hung ? std::string("killed at its limit")
                                                   : "exit code " + std::to_string(run.exitCode)));
  return out;
}
std::string StrictParseError(const QString& path) { return StrictParseErrors({path})[0]; }
}  // namespace

// ---------------------------------------------------------------------------
// CSV

TEST(GridExport, CsvBytes) {
  struct Case {
    const char* Name;
    std::string Delimiter;
    int HiddenCol, PictureCol, Rows;
    std::string Expected;
  };
  const Case cases[] = {
      {"comma", ",", 0, 0, 2,
       "\"T \"\"C\"\"\",\"p\",\"h\",\r\n\"1\",\"a,\"\"b\"\"\",\"x\ny\",\r\n\"2\",\"\",\"\",\r\n"},
      {"tab", "#9", 0, 0, 1,
       "\"T \"\"C\"\"\"\t\"p\"\t\"h\"\t\r\n\"1\"\t\"a,\"\"b\"\"\"\t\"x\ny\"\t\r\n"},
      {"line feed", "#10", 0, 0, 0, "\"T \"\"C\"\"\"\n\"p\"\n\"h\"\n\r\n"},
      {"carriage return", "#13", 0, 0, 0, "\"T \"\"C\"\"\"\r\"p\"\r\"h\"\r\r\n"},
      {"two characters", ";;", 0, 0, 1,
       "\"T \"\"C\"\"\";;\"p\";;\"h\";;\r\n\"1\";;\"a,\"\"b\"\"\";;\"x\ny\";;\r\n"},
      {"empty", "", 0, 0, 1, "\"T \"\"C\"\"\"\"p\"\"h\"\r\n\"1\"\"a,\"\"b\"\"\"\"x\ny\"\r\n"},
      {"other named text", "#11", 0, 0, 0, "\"T \"\"C\"\"\"#11\"p\"#11\"h\"#11\r\n"},
      {"hidden column", ",", 2, 0, 1, "\"T \"\"C\"\"\",\"h\",\r\n\"1\",\"x\ny\",\r\n"},
      {"picture column", ",", 0, 3, 1, "\"T \"\"C\"\"\",\"p\",\r\n\"1\",\"a,\"\"b\"\"\",\r\n"},
      {"empty grid", ",", 0, 0, 0, "\"T \"\"C\"\"\",\"p\",\"h\",\r\n"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    TtsGrid g;
    Fill(g, {"T \"C\"", "p", "h"}, {{"1", "a,\"b\"", "x\ny"}, {"2", "", ""}});
    g.SetRows(c.Rows);
    g.ExportDelimiter = c.Delimiter;
    if (c.HiddenCol) g.Col(c.HiddenCol)->SetVisible(false);
    if (c.PictureCol) g.Col(c.PictureCol)->SetControlType(ctPicture);
    const QString path = dir.filePath("out.csv");
    g.ExportCSV(path.toStdString());
    EXPECT_EQ(FileBytes(path), c.Expected) << c.Name;
  }
}

// Columns go in display order; hidden rows are written too.
TEST(GridExport, CsvFollowsDisplayOrderAndKeepsHiddenRows) {
  TtsGrid g;
  Fill(g, {"a", "b"}, {{"1", "2"}, {"3", "4"}});
  g.Col(2)->SetDisplayCol(1);
  g.SetRowVisible(1, false);
  EXPECT_EQ(g.BuildCSVText(), "\"b\",\"a\",\r\n\"2\",\"1\",\r\n\"4\",\"3\",\r\n");
}

// A file that cannot be created raises, writes nothing and gives the
// redraw hold back.
TEST(GridExport, UnwritableFileRaisesAndReleasesTheRedrawHold) {
  TtsGrid g;
  Fill(g, {"a"}, {{"1"}});
  QTemporaryDir dir;
  const std::string path = dir.filePath("missing/folder/out").toStdString();
  EXPECT_THROW(g.ExportCSV(path + ".csv"), brimo::EFileError);
  EXPECT_THROW(g.ExportXML(path + ".xml"), brimo::EFileError);
  EXPECT_TRUE(g.IsRedrawLockFree());
}

// ---------------------------------------------------------------------------
// XML

// Hostile headings and values come back from a real parser unchanged, as
// the packet declares its encoding or none.
TEST(GridExport, XmlReadsBackHostileHeadingsAndValues) {
  const std::vector<std::string> headings = {"#",   "T (C)", "",           "T (C)", "&Enthalpy",
                                             "1st", "a:b",   "\xCE\xA9 x", "pic",   "hidden"};
  const std::vector<std::string> values = {"<a & \"b\" 'c'>",
                                           "one\ntwo\r\nthree\rfour",
                                           "tab\there",
                                           "ctl\x01"
                                           "end",
                                           "bad\xFF"
                                           "byte",
                                           "\xCE\xA9\xCE\xBC \xF0\x9F\x98\x80",
                                           "]]>",
                                           "",
                                           "ignored",
                                           "secret"};
  // what a parser must read: characters XML cannot carry become U+FFFD
  std::vector<std::string> expected = values;
  expected[3] =
      "ctl\xEF\xBF\xBD"
      "end";
  expected[4] =
      "bad\xEF\xBF\xBD"
      "byte";
  for (const char* encoding : {"", "UTF-8", "ISO-8859-1"}) {
    TtsGrid g;
    Fill(g, headings, {values});
    g.Col(9)->SetControlType(ctPicture);
    g.Col(10)->SetVisible(false);
    g.XMLExport->Encoding = encoding;
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xml");
    g.ExportXML(path.toStdString());
    const std::string bytes = FileBytes(path);
    const Packet p = Parse(bytes);
    ASSERT_EQ(p.Error, "") << encoding << "\n" << bytes;
    // one field per non-picture column, the hidden one included; unique names
    ASSERT_EQ(p.Fields.size(), 9u) << encoding;
    EXPECT_EQ(p.Fields[1], "T__C_");
    EXPECT_EQ(p.Fields[3], "T__C__2");
    EXPECT_EQ(p.Fields[4], "Enthalpy");
    EXPECT_EQ(p.Fields[5], "_1st");
    ASSERT_EQ(p.Rows.size(), 1u);
    EXPECT_EQ(p.Rows[0].size(), 9u);
    for (size_t c = 0; c < p.Fields.size(); ++c) {
      const size_t col = c < 8 ? c : 9;  // column 9 is the picture column
      EXPECT_EQ(p.Rows[0].at(p.Fields[c]), expected[col]) << encoding << " column " << col + 1;
    }
    if (std::string(encoding) == "ISO-8859-1") {
      for (unsigned char ch : bytes) ASSERT_LT(ch, 0x80) << "not ASCII";
    }
  }
}

// Headings holding characters XML names cannot hold (the micro sign,
// superscripts, ordinals, symbols) give names a strict parser reads, in
// UTF-8 and in an ASCII-based encoding alike; letters of every script are
// kept in UTF-8.
TEST(GridExport, XmlNamesAreNamesToAStrictParser) {
  const struct {
    const char* Heading;
    const char* Name;  // in UTF-8
  } cases[] = {
      {"\xC2\xB5", "\xCE\xBC"},  // micro sign: Greek mu
      {"m\xC2\xB2/s", "m2_s"},   // superscript two
      {"\xC2\xBA"
       "C",
       "oC"},                                                    // masculine ordinal
      {"\xC2\xAA", "a"},                                         // feminine ordinal
      {"\xC2\xBC", "_1_4"},                                      // one quarter
      {"\xC2\xB3", "_3"},                                        // superscript three at the start
      {"T \xE2\x84\x83", "T__C"},                                // degree Celsius sign
      {"\xE2\x82\xAC", "_"},                                     // euro sign
      {"Temp\xC3\xA9rature", "Temp\xC3\xA9rature"},              // Latin letters kept
      {"\xCE\x94h", "\xCE\x94h"},                                // Greek
      {"\xE6\xB8\xA9\xE5\xBA\xA6", "\xE6\xB8\xA9\xE5\xBA\xA6"},  // CJK
      {"\xE3\x83\xBC"
       "a",
       "_\xE3\x83\xBC"
       "a"},                         // a length mark, inside only
      {"p\xC2\xB7v", "p\xC2\xB7v"},  // middle dot
  };
  std::vector<std::string> headings;
  for (const auto& c : cases) headings.push_back(c.Heading);
  const char* const encodings[] = {"", "ISO-8859-1", "windows-1252"};
  QTemporaryDir dir;
  QStringList paths;
  for (const char* encoding : encodings) {
    TtsGrid g;
    Fill(g, headings, {headings});
    g.XMLExport->Encoding = encoding;
    paths << dir.filePath(QString("names%1.xml").arg(paths.size()));
    g.ExportXML(paths.back().toStdString());
  }
  const std::vector<std::string> errors = StrictParseErrors(paths);
  for (size_t i = 0; i < std::size(encodings); ++i) EXPECT_EQ(errors[i], "") << encodings[i];
  const Packet p = Parse(FileBytes(paths[0]));
  ASSERT_EQ(p.Fields.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(p.Fields[i], cases[i].Name) << "heading " << cases[i].Heading;
}

// Every character of the basic plane at the start and inside a name: the
// strict parser reads the packet.
TEST(GridExport, XmlNamesFromEveryCharacter) {
  std::vector<std::string> headings;
  for (char32_t cp = 0x20; cp <= 0xFFFD; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const char32_t twice[] = {cp, cp};
    // the code point after the character keeps the names apart
    headings.push_back(QString::fromUcs4(twice, 2).toStdString() + "_" +
                       std::to_string(uint32_t(cp)));
  }
  TtsGrid g;
  Fill(g, headings, std::vector<std::vector<std::string>>(1));  // a row: the names are used
  QTemporaryDir dir;
  const QString path = dir.filePath("every.xml");
  g.ExportXML(path.toStdString());
  EXPECT_EQ(StrictParseError(path), "");
}

// A declared encoding whose bytes the export cannot write (not ASCII-based,
// unknown, or not an encoding name at all) is refused and nothing is
// written; the others are written so that the bytes are what the
// declaration says. Blanks around the name are not part of it.
TEST(GridExport, XmlDeclaresOnlyAnEncodingItsBytesAreIn) {
  // kASCIIMultiByte: ASCII bytes, in an encoding the strict parser here
  // (which reads single-byte encodings only) cannot check
  enum TBytes { kUTF8, kASCII, kASCIIMultiByte, kRefused };
  const struct {
    const char* Encoding;
    TBytes Bytes;
  } cases[] = {{"", kUTF8},
               {"utf-8", kUTF8},
               {" UTF-8 ", kUTF8},
               {"utf_8", kASCII},
               {"US-ASCII", kASCII},
               {"ANSI_X3.4-1968", kASCII},
               {"ISO-8859-15", kASCII},
               {"latin1", kASCII},
               {"windows-1252", kASCII},
               {"cp437", kASCII},
               {"macintosh", kASCII},
               {"Shift_JIS", kASCIIMultiByte},
               {"EUC-JP", kASCIIMultiByte},
               {"UTF-16", kRefused},
               {"utf-32le", kRefused},
               {"UTF-7", kRefused},
               {"IBM037", kRefused},
               {"no-such", kRefused},
               {"latin 1", kRefused},
               {"UTF-8\"?><x/><?y z=\"", kRefused}};
  QTemporaryDir dir;
  QStringList written;
  std::vector<const char*> writtenEncodings;
  for (const auto& c : cases) {
    TtsGrid g;
    // a backslash and a tilde: bytes some ASCII-based encodings read as
    // other characters (a yen sign, an overline, an escape)
    Fill(g, {"\xC2\xB5", "a"}, {{"\xCE\xA9 \xC3\xA9", "+x\\~"}});
    g.XMLExport->Encoding = c.Encoding;
    const QString path = dir.filePath(QString("enc%1.xml").arg(&c - cases));
    if (c.Bytes == kRefused) {
      try {
        g.ExportXML(path.toStdString());
        ADD_FAILURE() << c.Encoding << " written";
      } catch (const brimo::EFileError& e) {
        EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.Encoding + "\""),
                  std::string::npos)
            << e.what();
      }
      EXPECT_FALSE(QFile::exists(path)) << c.Encoding;
      continue;
    }
    g.ExportXML(path.toStdString());
    const std::string bytes = FileBytes(path);
    if (c.Bytes == kUTF8) {
      EXPECT_NE(bytes.find("\xCE\xA9 \xC3\xA9"), std::string::npos) << c.Encoding;
      EXPECT_NE(bytes.find("+x\\~"), std::string::npos) << c.Encoding;
    } else {
      for (unsigned char ch : bytes) {
        ASSERT_LT(ch, 0x80) << c.Encoding;
        EXPECT_TRUE(ch != '\\' && ch != '~') << c.Encoding;
      }
      EXPECT_NE(bytes.find("&#92;&#126;"), std::string::npos) << c.Encoding;
    }
    if (c.Bytes != kASCIIMultiByte) {
      written << path;
      writtenEncodings.push_back(c.Encoding);
    }
  }
  const std::vector<std::string> errors = StrictParseErrors(written);
  for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i], "") << writtenEncodings[i];
}

// Written to a file: the header line, an empty line before each row, and
// the closing tags on the last line; an empty grid gives one line.
TEST(GridExport, XmlFileLines) {
  TtsGrid g;
  Fill(g, {"a"}, {{"1"}, {"2"}});
  g.XMLExport->Encoding = "UTF-8";
  QTemporaryDir dir;
  const QString path = dir.filePath("rows.XML");
  g.ExportXML(path.toStdString());
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?> <DATAPACKET Version=\"2.0\">"
      "<METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"string\" /></FIELDS>"
      "<PARAMS LCID=\"1033\"/></METADATA> <ROWDATA> ";
  EXPECT_EQ(FileBytes(path), head +
                                 "\r\n\r\n<ROW a=\"1\" />\r\n\r\n<ROW a=\"2\" />"
                                 "</ROWDATA></DATAPACKET>\r\n");
  g.SetRows(0);
  g.XMLExport->Encoding.clear();
  g.XMLExport->StandAlone = false;
  g.ExportXML(path.toStdString());
  const std::string bytes = FileBytes(path);
  EXPECT_EQ(bytes.substr(0, 45), "<?xml version=\"1.0\"  standalone=\"no\"?> <DATAP");
  EXPECT_TRUE(
      bytes.ends_with("?> <DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"a\" "
                      "fieldtype=\"string\" /></FIELDS><PARAMS LCID=\"1033\"/></METADATA>"
                      " <ROWDATA> </ROWDATA></DATAPACKET>\r\n"))
      << bytes;
  EXPECT_EQ(bytes.find('\n'), bytes.size() - 1);
}

// Without a packet version the opening element is written bare, so the
// packet stays well-formed; a picture cell in a text column exports empty.
TEST(GridExport, XmlWithoutPacketVersionAndWithPictureCells) {
  TtsGrid g;
  Fill(g, {"a", "b"}, {{"1", "x"}});
  g.SetCellControlType(2, 1, ctPicture);
  g.XMLExport->DataPacketVersion.clear();
  const std::string packet = g.BuildXMLDataPacket();
  const Packet p = Parse(packet);
  EXPECT_EQ(p.Error, "") << packet;
  ASSERT_EQ(p.Rows.size(), 1u);
  EXPECT_EQ(p.Rows[0], (std::map<std::string, std::string>{{"a", "1"}, {"b", ""}}));
}

// ---------------------------------------------------------------------------
// The save dialog

TEST(GridExport, DialogChoosesTheFormatByTheName) {
  struct Case {
    const char* Name;  // null: the user cancels
    bool Csv, Xml;
  };
  const Case cases[] = {
      {"out.csv", true, false}, {"out.XML", false, true}, {"report.xm", true, false},
      {"dataxml", false, true}, {nullptr, false, false},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    TtsGrid g;
    Fill(g, {"a"}, {{"1"}});
    const QString path = c.Name ? dir.filePath(c.Name) : QString();
    bool asked = false;
    DialogAnswer answer([&](QFileDialog& d) -> std::optional<QString> {
      asked = true;
      EXPECT_EQ(d.windowTitle(), "Grid Export");
      EXPECT_EQ(d.nameFilters(), (QStringList{"CSV File (*.csv)", "XML File (*.xml)"}));
      EXPECT_EQ(d.selectedNameFilter(), "CSV File (*.csv)");
      EXPECT_EQ(d.defaultSuffix(), "csv");
      EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
      EXPECT_FALSE(d.testOption(QFileDialog::DontConfirmOverwrite));  // asks before replacing
      if (!c.Name) return std::nullopt;
      return path;
    });
    g.ExportGrid();
    EXPECT_TRUE(asked);
    const std::string bytes = c.Name ? FileBytes(path) : "";
    EXPECT_EQ(bytes.rfind("\"a\",", 0) == 0, c.Csv) << (c.Name ? c.Name : "cancel");
    EXPECT_EQ(bytes.rfind("<?xml", 0) == 0, c.Xml) << (c.Name ? c.Name : "cancel");
  }
}

// A name of three characters or fewer writes nothing.
TEST(GridExport, ShortNameWritesNothing) {
  QTemporaryDir dir;
  const QString was = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  TtsGrid g;
  Fill(g, {"a"}, {{"1"}});
  DialogAnswer answer([](QFileDialog&) -> std::optional<QString> { return QString("xml"); });
  g.ExportGrid();
  EXPECT_FALSE(QFile::exists(dir.filePath("xml")));
  // The working folder comes back before the temporary one goes: the tests
  // after this one in the same process need one that exists.
  ASSERT_TRUE(QDir::setCurrent(was));
}

// ---------------------------------------------------------------------------
// The grid menu

TEST(GridMenu, CaptionsSplitFromTheMenuOptionsText) {
  struct Case {
    std::string Text, Preview, Print, Export;
  };
  // each text is set after "P|R|E"
  const Case cases[] = {
      {"", "", "", ""},
      {"Look", "Look", "R", "E"},
      {"Look|Paper", "Look", "Paper", "E"},
      {"a|b|c|d", "a", "b", "c|d"},
      {"|b|", "", "b", ""},
  };
  for (const Case& c : cases) {
    TosGridReport report;
    report.SetMenuOptionsText("P|R|E");
    report.SetMenuOptionsText(c.Text);
    EXPECT_EQ(report.PreviewCaption(), c.Preview) << c.Text;
    EXPECT_EQ(report.PrintCaption(), c.Print) << c.Text;
    EXPECT_EQ(report.ExportCaption(), c.Export) << c.Text;
    EXPECT_EQ(report.GetMenuOptionsText(), c.Text);
  }
}

// The grid's own menu: three entries without a separator, made once.
TEST(GridMenu, OwnMenuEntries) {
  TtsGrid g;
  EXPECT_FALSE(g.DoContextPopup(brimo::Point{5, 5}));
  g.ProvideGridMenu = true;
  EXPECT_TRUE(g.DoContextPopup(brimo::Point{5, 5}));
  PopupMenu* own = g.OwnGridMenu();
  ASSERT_NE(own, nullptr);
  const std::vector<MenuEntry> expected = {
      {"Preview Grid...", 999}, {"Print Grid...", 999}, {"Export Grid...", 999}};
  EXPECT_EQ(Entries(*own), expected);
  EXPECT_EQ(own->PopupComponent(), &g);
  g.ShowGridMenu(5, 5);
  EXPECT_EQ(g.OwnGridMenu(), own);
  EXPECT_EQ(Entries(*own), expected);
  own->Menu().hide();
}

// A window's own pop-up menu gets a separator and the entries after its
// items, once however often it is shown; the report's flag alone is enough.
TEST(GridMenu, PopupMenuGetsTheEntriesOnce) {
  auto g = std::make_unique<TtsGrid>();
  TosGridReport report;
  report.ProvideGridMenu = true;
  g->SetGridReport(&report);
  PopupMenu popup(g.get());
  popup.Add("Cut", 0, nullptr);
  popup.Add("Copy", 7, nullptr);
  g->SetPopupMenu(&popup);
  EXPECT_TRUE(g->DoContextPopup(brimo::Point{1, 1}));
  EXPECT_TRUE(g->DoContextPopup(brimo::Point{1, 1}));
  popup.Menu().hide();
  EXPECT_EQ(g->OwnGridMenu(), nullptr);
  const std::vector<MenuEntry> expected = {{"Cut", 0},        {"Copy", 7},
                                           {"-", 999},        {"Preview...", 999},
                                           {"Print...", 999}, {"Export...", 999}};
  EXPECT_EQ(Entries(popup), expected);
  EXPECT_TRUE(popup.IsSeparator(2));
  // the entries belong to the grid: they leave the menu with it
  g->SetGridReport(nullptr);
  g.reset();
  EXPECT_EQ(Entries(popup), (std::vector<MenuEntry>{{"Cut", 0}, {"Copy", 7}}));
}

// Naming another report removes the entries; the next menu has its
// captions, without the entries whose caption is empty.
TEST(GridMenu, AnotherReportChangesTheEntries) {
  TtsGrid g;
  g.ProvideGridMenu = true;
  TosGridReport first, second;
  second.SetMenuOptionsText("");
  second.SetMenuOptionsText("Show|Send");
  g.SetGridReport(&first);
  g.ShowGridMenu(0, 0);
  g.OwnGridMenu()->Menu().hide();
  EXPECT_EQ(g.OwnGridMenu()->Count(), 3);
  g.SetGridReport(&second);
  EXPECT_EQ(g.OwnGridMenu()->Count(), 0);
  g.ShowGridMenu(0, 0);
  g.OwnGridMenu()->Menu().hide();
  EXPECT_EQ(Entries(*g.OwnGridMenu()), (std::vector<MenuEntry>{{"Show", 999}, {"Send", 999}}));
  // while the grid is read from a stream the entries stay
  g.ComponentState |= csReading;
  g.SetGridReport(&first);
  EXPECT_EQ(g.OwnGridMenu()->Count(), 2);
  g.ComponentState &= uint8_t(~csReading);
  g.SetGridReport(nullptr);
}

// A report that counts what its menu entries ask of it.
class CountingReport : public TosCustomGridReport {
 public:
  int Prints = 0, Previews = 0;
  void Print(TtsCustomGrid&) override { ++Prints; }
  void Preview(TtsCustomGrid&) override { ++Previews; }
};

// The entries call preview, print and export; preview and print without a
// report raise the printing message: to Click's caller, and, chosen in the
// shown menu, to the user through the application's error handler (the
// program goes on). With a report they reach it.
TEST(GridMenu, EntriesCallTheGrid) {
  QStringList shown;
  Application::ShowExceptionHook = [&](const QString& m) { shown << m; };
  ScopeExit unhook([] { Application::ShowExceptionHook = nullptr; });
  TtsGrid g;
  g.CreateGridMenu();
  PopupMenu& m = *g.OwnGridMenu();
  EXPECT_THROW(m.Click(0), EInvalidGridOperation);
  EXPECT_THROW(m.Click(1), EInvalidGridOperation);
  EXPECT_TRUE(shown.isEmpty());
  for (int entry : {0, 1}) {
    SCOPED_TRACE(entry);
    shown.clear();
    EXPECT_NO_THROW(m.Menu().actions()[entry]->trigger());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("requires a GridReport component")) << shown[0].toStdString();
  }
  CountingReport report;
  g.SetGridReport(&report);
  g.CreateGridMenu();
  PopupMenu& withReport = *g.OwnGridMenu();
  shown.clear();
  withReport.Menu().actions()[0]->trigger();
  withReport.Menu().actions()[1]->trigger();
  EXPECT_EQ(report.Previews, 1);
  EXPECT_EQ(report.Prints, 1);
  EXPECT_TRUE(shown.isEmpty());
  g.SetGridReport(nullptr);
  int asked = 0;
  DialogAnswer answer([&](QFileDialog&) -> std::optional<QString> {
    ++asked;
    return std::nullopt;
  });
  g.OwnGridMenu()->Click(2);
  EXPECT_EQ(asked, 1);
}
