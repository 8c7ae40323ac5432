// The registry store in its INI file: roots, key paths without regard to
// letter case, string and binary values, and a damaged file.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include "errors.h"
#include "file_conditions.h"
#include "registry.h"
#include "work_growth.h"

using namespace brimo;
using namespace brimo::test;

namespace {
struct TempStore {
  std::string path;
  TempStore() {
    path =
        (std::filesystem::temp_directory_path() / ("brimo_reg_" + std::to_string(::getpid()) + "_" +
                                                   std::to_string(counter()++) + "/reg.ini"))
            .string();
  }
  ~TempStore() {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ec);
  }
  static int& counter() {
    static int c = 0;
    return c;
  }
};
}  // namespace

TEST(RegistryStore, KeysValuesAndLetterCase) {
  TempStore t;
  {
    Registry r(t.path);
    EXPECT_FALSE(r.OpenKey("\\Software\\Brimo", false));  // missing, not created
    EXPECT_FALSE(std::filesystem::exists(t.path));
    ASSERT_TRUE(r.OpenKey("\\Software\\Brimo\\Grid", true));
    r.WriteString("Layout", "C:\\x\\y.lay\nline2=z");
    r.WriteBinaryData("", std::string("\0\x01\xfe", 3));
    r.WriteString("a=b", "v");
  }
  Registry r(t.path);
  ASSERT_TRUE(r.OpenKey("\\SOFTWARE\\brimo\\GRID", false));
  EXPECT_EQ(r.ReadString("layout"), "C:\\x\\y.lay\nline2=z");
  EXPECT_EQ(r.GetDataType("LAYOUT"), RegDataType::String);
  EXPECT_EQ(r.GetDataType(""), RegDataType::Binary);
  EXPECT_EQ(r.ReadBinaryData(""), std::string("\0\x01\xfe", 3));
  EXPECT_EQ(r.ReadString("A=B"), "v");
  EXPECT_EQ(r.GetDataType("missing"), RegDataType::Unknown);
  EXPECT_THROW(r.ReadBinaryData("layout"), ERegistryError);
  EXPECT_TRUE(r.KeyExists("\\Software"));  // parents exist
  r.CloseKey();
  ASSERT_TRUE(r.OpenKey("Software", false));
  ASSERT_TRUE(r.OpenKey("Brimo", false));  // relative to the current key
  EXPECT_EQ(r.CurrentPath(), "Software\\Brimo");
  EXPECT_EQ(r.GetKeyNames(), std::vector<std::string>{"Grid"});
  // Roots are separate groups.
  Registry m(t.path);
  m.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(m.OpenKey("\\Software\\Brimo\\Grid", false));
  EXPECT_TRUE(r.DeleteKey("\\Software"));
  EXPECT_FALSE(r.KeyExists("\\Software\\Brimo\\Grid"));
}

TEST(RegistryStore, DamagedFileReadsWhatParses) {
  TempStore t;
  std::filesystem::create_directories(std::filesystem::path(t.path).parent_path());
  {
    std::ofstream f(t.path);
    f << "garbage "
         "line\n[HKEY_CURRENT_USER\\K]\nok=S:yes\nbad=B:zz\nnotype=hello\n[unterminated\nx=S:1\n"
         "[HKEY_CURRENT_USER\\K]\nmore=B:0aff\n";
  }
  Registry r(t.path);
  ASSERT_TRUE(r.OpenKey("\\K", false));
  EXPECT_EQ(r.ReadString("ok"), "yes");
  EXPECT_FALSE(r.ValueExists("bad"));
  EXPECT_FALSE(r.ValueExists("notype"));
  EXPECT_EQ(r.ReadBinaryData("more"), std::string("\x0a\xff", 2));
  // Random files never crash the reader.
  std::mt19937 rng(7);
  for (int k = 0; k < 200; ++k) {
    std::string s;
    int n = int(rng() % 400);
    const char alphabet[] = "[]=:\\SBab01\n\r@;HKEY_CURRENT_USER";
    for (int i = 0; i < n; ++i)
      s += (rng() % 3) ? alphabet[rng() % (sizeof alphabet - 1)] : char(rng());
    {
      std::ofstream f(t.path, std::ios::binary | std::ios::trunc);
      f << s;
    }
    Registry q(t.path);
    if (q.OpenKey("\\K", false)) {
      q.GetValueNames();
      q.ValueExists("x");
    }
  }
}

namespace {
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}
std::string FileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
std::string Parts(const std::string& root, size_t n) {  // root\k1\k2...\kn
  std::string s = root;
  for (size_t i = 1; i <= n; ++i) s += "\\k" + std::to_string(i);
  return s;
}
}  // namespace

// Section names that once took the reader minutes or its stack: empty parts
// name no key, a name past the limits is skipped with its values, and the
// rest of the file still reads.
TEST(RegistryStore, HostileSectionNamesParse) {
  TempStore t;
  struct Case {
    const char* what;
    std::string file;
    bool keyA;  // HKEY_CURRENT_USER\a exists, with value x
  };
  const std::string tail = "[HKEY_CURRENT_USER\\After]\nok=S:yes\n";
  const Case cases[] = {
      {"two sections of 800 backslashes",
       "[HKEY_CURRENT_USER\\a" + std::string(800, '\\') + "]\nx=S:1\n[HKEY_CURRENT_USER\\a" +
           std::string(800, '\\') + "]\ny=S:2\n",
       true},
      {"two sections of 4000 backslashes",
       "[HKEY_CURRENT_USER\\a" + std::string(4000, '\\') + "]\nx=S:1\n[HKEY_CURRENT_USER\\a" +
           std::string(4000, '\\') + "]\n",
       true},
      {"a 200 KB section line", "[HKEY_CURRENT_USER\\a" + std::string(200000, '\\') + "]\nx=S:1\n",
       true},
      {"a 200 KB name of one part",
       "[HKEY_CURRENT_USER\\" + std::string(200000, 'a') + "]\nx=S:1\n", false},
      {"3000 parts", "[" + Parts("HKEY_CURRENT_USER\\a", 3000) + "]\nx=S:1\n", false},
      {"70 short parts", "[" + Parts("HKEY_CURRENT_USER\\a", 68) + "]\nx=S:1\n", false},
  };
  for (const Case& c : cases) {
    WriteFile(t.path, c.file + tail);
    Registry r(t.path);
    EXPECT_EQ(r.OpenKey("\\a", false), c.keyA) << c.what;
    if (c.keyA) {
      EXPECT_EQ(r.ReadString("x"), "1") << c.what;
      EXPECT_TRUE(r.GetKeyNames().empty()) << c.what;  // backslashes made no keys below
    }
    ASSERT_TRUE(r.OpenKey("\\After", false)) << c.what;
    EXPECT_EQ(r.ReadString("ok"), "yes") << c.what;
    r.CloseKey();
    // the skipped section's values went nowhere else
    EXPECT_EQ(r.GetKeyNames(), std::vector<std::string>{}) << c.what;
  }
}

// Reading the store is linear in the file, whatever its sections hold:
// sixteen times the file takes about sixteen times the processor time, as a
// plain pass over its bytes does (a reader that walks every key, or every
// shorter path, again for each new one takes some 256 times: a growth of
// about 16 against the pass, measured 15).
TEST(RegistryStore, ReadingWorkGrowsAsTheFile) {
  struct Shape {
    const char* what;
    std::function<std::string(size_t)> file;  // of about that many bytes
    bool keyA;                                // HKEY_CURRENT_USER\a exists
  };
  auto repeat = [](std::string head, const std::string& unit, const std::string& end,
                   size_t bytes) {
    while (head.size() < bytes) head += unit;
    return head + end;
  };
  const Shape shapes[] = {
      {"a line of backslashes",
       [&](size_t n) { return repeat("[HKEY_CURRENT_USER\\a", "\\", "]\nx=S:1\n", n); }, true},
      {"a name of one part",
       [&](size_t n) { return repeat("[HKEY_CURRENT_USER\\", "a", "]\nx=S:1\n", n); }, false},
      {"a name of many parts",
       [&](size_t n) { return repeat("[HKEY_CURRENT_USER\\a", "\\k", "]\nx=S:1\n", n); }, false},
      {"many keys",
       [](size_t n) {
         std::string s;
         for (int i = 0; s.size() < n; ++i)
           s += "[HKEY_CURRENT_USER\\a\\k" + std::to_string(i) + "]\nv=S:1\n";
         return s;
       },
       true},
      {"many values",
       [](size_t n) {
         std::string s = "[HKEY_CURRENT_USER\\a]\n";
         for (int i = 0; s.size() < n; ++i) s += "v" + std::to_string(i) + "=S:1\n";
         return s;
       },
       true},
  };
  const std::string tail = "[HKEY_CURRENT_USER\\After]\nok=S:yes\n";
  TempStore small, large;
  for (const Shape& c : shapes) {
    const std::string files[2] = {c.file(kWorkBytes[wsSmall]) + tail,
                                  c.file(kWorkBytes[wsLarge]) + tail};
    WriteFile(small.path, files[wsSmall]);
    WriteFile(large.path, files[wsLarge]);
    int wrong = 0;  // reads that did not find what the file holds
    const WorkTimes t = MeasureWorkGrowth(
        [&](WorkSize size) {
          Registry r(size == wsSmall ? small.path : large.path);
          wrong += r.KeyExists("\\a") != c.keyA;
          wrong += !r.OpenKey("\\After", false) || r.ReadString("ok") != "yes";
        },
        {files[wsSmall].size(), files[wsLarge].size()});
    EXPECT_EQ(wrong, 0) << c.what;
    RecordProperty(std::string("GrowthPercent ") + c.what, t.GrowthPercent());
    EXPECT_LT(t.Growth(), kGrowthBound) << c.what << ": " << t.Text();
  }
}

TEST(RegistryStore, KeyPathLimitsAreRegistryErrors) {
  TempStore t;
  Registry r(t.path);
  // the root name is one part of the path
  const std::string deepest = Parts("", Registry::MaxKeyDepth - 1);
  EXPECT_TRUE(r.OpenKey(deepest, true));
  EXPECT_TRUE(r.KeyExists(deepest));
  r.WriteString("v", "deep");
  const std::string before = FileText(t.path);
  const std::string tooDeep = Parts("", Registry::MaxKeyDepth);
  const std::string tooLong = "\\" + std::string(3000, 'n');
  for (const std::string& key : {tooDeep, tooLong}) {
    EXPECT_THROW(r.OpenKey(key, true), ERegistryError);
    EXPECT_THROW(r.CreateKey(key), ERegistryError);
    EXPECT_FALSE(r.OpenKey(key, false));
    EXPECT_FALSE(r.KeyExists(key));
  }
  EXPECT_EQ(FileText(t.path), before);  // nothing written
  // Empty parts name no key.
  ASSERT_TRUE(r.OpenKey("\\\\Software\\\\\\Brimo\\\\", true));
  EXPECT_EQ(r.CurrentPath(), "Software\\Brimo");
  ASSERT_TRUE(r.OpenKey("\\Software", false));
  EXPECT_EQ(r.GetKeyNames(), std::vector<std::string>{"Brimo"});
}

// Each object parses the file only when it changed; every change another
// writer makes, through the store or not, is seen at the next call.
TEST(RegistryStore, ChangesByOtherWritersAreSeen) {
  TempStore t;
  Registry a(t.path), b(t.path);
  ASSERT_TRUE(a.OpenKey("\\Software\\Brimo", true));
  a.WriteString("Units", "SI");
  ASSERT_TRUE(b.OpenKey("\\Software\\Brimo", false));
  EXPECT_EQ(b.ReadString("Units"), "SI");
  b.WriteString("Units", "US");
  EXPECT_EQ(a.ReadString("Units"), "US");
  a.WriteString("Other", "1");
  EXPECT_EQ(b.ReadString("Units"), "US");  // b's value kept by a's write
  // rewritten in place by hand, same size
  std::string text = FileText(t.path);
  size_t at = text.find("Units=S:US");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 10, "Units=S:UK");
  WriteFile(t.path, text);
  EXPECT_EQ(a.ReadString("Units"), "UK");
  EXPECT_EQ(b.ReadString("Units"), "UK");
  std::filesystem::remove(t.path);
  EXPECT_FALSE(a.ValueExists("Units"));
  EXPECT_FALSE(a.KeyExists("\\Software"));
}

// Two processes writing values into one store at once: every value of
// both is there afterwards (neither write undid the other's).
TEST(RegistryStore, TwoProcessesWritingAtOnceKeepEveryValue) {
  TempStore t;
  constexpr int kEach = 100;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = ::fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      Registry r(t.path);
      if (!r.OpenKey("\\Software\\Writer" + std::to_string(c), true)) ::_exit(1);
      for (int i = 0; i < kEach; ++i) r.WriteString("v" + std::to_string(i), std::to_string(i));
      ::_exit(0);
    }
  }
  for (pid_t pid : children) {
    int status = 0;
    EXPECT_TRUE(file_conditions::WaitChild(pid, status)) << "a writer did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Registry check(t.path);
  for (int c = 0; c < 2; ++c) {
    ASSERT_TRUE(check.OpenKey("\\Software\\Writer" + std::to_string(c), false)) << c;
    EXPECT_EQ(check.GetValueNames().size(), size_t(kEach)) << c;
  }
}
