// The settings file as a user may have edited it: a save changes the lines
// of the keys written and keeps every other line as it stands.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "IniFiles.h"

using namespace brimo;

TEST(SettingsFile, ASaveKeepsWhatItDoesNotWrite) {
  struct Write {
    const char* section;
    const char* key;
    const char* value;
  };
  struct Case {
    const char* what;
    std::string before;
    std::vector<Write> writes;
    std::string after;
  };
  const Case cases[] = {
      {"comments, blank lines and a line without \"=\"",
       "; my settings\n\n[Main]\n# units below\nUnits=2\nnote without equals\n\nLastTable=1\n\n"
       "[Mine]\nX = 1\n",
       {{"Main", "Units", "3"}, {"main", "Gases", "5"}},
       "; my settings\n\n[Main]\n# units below\nUnits=3\nnote without equals\n\nLastTable=1\n"
       "Gases=5\n\n[Mine]\nX = 1\n"},
      {"a comment after a section's name: the section, its line kept",
       "[Main] ; my settings\nUnits=2\n[Mine;1]  ;x\nA=1\n",
       {{"Main", "Units", "3"}, {"Mine;1", "A", "2"}},
       "[Main] ; my settings\nUnits=3\n[Mine;1]  ;x\nA=2\n"},
      {"a comment that ends in \"]\" after a section's name",
       "[Main] ; see [Help]\nUnits=2\n[Mine;1] ;[x]\nA=1\n",
       {{"Main", "Units", "3"}, {"Mine;1", "A", "2"}},
       "[Main] ; see [Help]\nUnits=3\n[Mine;1] ;[x]\nA=2\n"},
      {"keys before any section, an unknown section",
       "top=1\n[Other]\nA=1\n",
       {{"Main", "Units", "3"}},
       "top=1\n[Other]\nA=1\n\n[Main]\nUnits=3\n"},
      {"a repeated key: the one read is written, the other kept",
       "[Main]\nUnits=2\n  Units = 4\n",
       {{"Main", "UNITS", "3"}},
       "[Main]\nUnits=3\n  Units = 4\n"},
      {"CR LF lines",
       "[Main]\r\n; c\r\nUnits=2\r\n",
       {{"Main", "Units", "3"}, {"Main", "Freon", "1"}, {"Other", "A", "1"}},
       "[Main]\r\n; c\r\nUnits=3\r\nFreon=1\r\n\r\n[Other]\r\nA=1\r\n"},
      {"a last line without its end",
       "[Main]\nUnits=2",
       {{"Main", "Freon", "1"}},
       "[Main]\nUnits=2\nFreon=1\n"},
      {"bytes that are no UTF-8 in a comment",
       "; caf\xE9\n[Main]\nUnits=2\n",
       {{"Main", "Units", "2"}},
       "; caf\xE9\n[Main]\nUnits=2\n"},
      {"an empty file", "", {{"Main", "Units", "3"}}, "[Main]\nUnits=3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.path() + "/BRIMO.INI";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.before.data(), qint64(c.before.size()));
    f.close();
    TIniFile ini(path);
    for (const Write& w : c.writes) ini.WriteString(w.section, w.key, w.value);
    ASSERT_TRUE(ini.UpdateFile()) << ini.ErrorText().toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), c.after);
    f.close();
    const TIniFile again(path);
    for (const Write& w : c.writes)
      EXPECT_EQ(again.ReadString(w.section, w.key, "missing"), w.value) << w.key;
  }
}
