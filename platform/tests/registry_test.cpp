// The registry store in its INI file: roots, key paths without regard to
// letter case, string and binary values, and a damaged file.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <random>
#include "errors.h"
#include "registry.h"

using namespace brimo;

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
