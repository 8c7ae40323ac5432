// Layout files and layout reads are all or nothing: a save that fails
// raises and leaves the earlier file byte for byte (and no new file behind),
// a load that fails raises and leaves the grid as it was.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include "errors.h"
#include "file_conditions.h"
#include "grid_model_check.h"
#include "grid_persist_helpers.h"
#include "stream.h"
#include "TSGrid_layout.h"

using namespace persist_test;

namespace {
constexpr TtsPropKinds kAllKinds = pkGrid | pkCols | pkRows | pkCells;
namespace fs = std::filesystem;
using file_conditions::Entries;
using file_conditions::FileSizeLimit;
using file_conditions::Folder;
using file_conditions::ReadFile;

void Fill(TtsGrid& g, int rows, int textLength) {
  g.SetCols(2);
  g.SetRows(rows);
  g.SetStoreData(true);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 2; ++c)
      g.SetCellValue(
          c, r, brimo::Variant::FromString(std::string(size_t(textLength), 'a' + char(r % 26))));
}
}  // namespace

// {where it fails} x {a new file, an existing good one} x {a small layout,
// one larger than the write buffer}. Folders that cannot be written are
// ones the superuser cannot write either: one that does not exist, and a
// "folder" that is a file; a folder without write permission is tried too
// (for a new file: an existing one is written in place there) when not
// running as the superuser (who writes there regardless). Then a save that
// succeeds.
TEST(GridLayoutAllOrNothing, AFailedSaveRaisesAndKeepsTheEarlierFileAGoodOneReplacesIt) {
  enum Where { devFull, fileSizeLimit, missingFolder, folderIsAFile, readOnlyFolder };
  enum Earlier { newFile, existingFile };
  const char* whereNames[] = {"/dev/full", "file size limit", "missing folder", "folder is a file",
                              "read-only folder"};
  TtsGrid small, large;
  Fill(small, 2, 3);
  Fill(large, 400, 200);  // about 160 KB, well past any write buffer
  TtsGrid good;
  Fill(good, 3, 5);
  int tried = 0;
  {
    for (Where where : {devFull, fileSizeLimit, missingFolder, folderIsAFile, readOnlyFolder})
      for (Earlier earlier : {newFile, existingFile})
        for (TtsGrid* g : {&small, &large}) {
          if (where == devFull && earlier == existingFile) continue;  // a device, not a file
          if ((where == missingFolder || where == folderIsAFile) && earlier == existingFile)
            continue;  // no earlier file can be there
          if (where == readOnlyFolder && (::geteuid() == 0 || earlier == existingFile)) continue;
          const std::string what = std::string(whereNames[where]) +
                                   (earlier == existingFile ? ", existing file" : ", new file") +
                                   (g == &large ? ", large" : ", small");
          Folder folder;
          fs::path dir = folder.dir;
          if (where == missingFolder) dir = folder.dir / "missing";
          if (where == folderIsAFile) {
            std::ofstream(folder.dir / "plain") << "x";
            dir = folder.dir / "plain";
          }
          const fs::path file = where == devFull ? fs::path("/dev/full") : dir / "layout.bin";
          std::string before;
          if (earlier == existingFile) {
            good.SaveToFile(file.string(), kAllKinds, TtsResetGroups::All(), true);
            before = ReadFile(file);
            ASSERT_FALSE(before.empty()) << what;
          }
          if (where == readOnlyFolder)
            fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
          const std::set<std::string> entries = Entries(folder.dir);
          auto save = [&] { g->SaveToFile(file.string(), kAllKinds, TtsResetGroups::All(), true); };
          bool raised = false;
          try {
            if (where == fileSizeLimit) {
              FileSizeLimit limit(200);  // below the small layout's size
              save();
            } else {
              save();
            }
          } catch (const brimo::EBrimoError&) {
            raised = true;
          }
          ++tried;
          EXPECT_TRUE(raised) << what;
          if (where == devFull) continue;
          if (where == readOnlyFolder)
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
          EXPECT_EQ(Entries(folder.dir), entries) << what << ": a file left behind or removed";
          if (earlier == existingFile) {
            EXPECT_TRUE(ReadFile(file) == before) << what << ": the earlier file changed";
          }
        }
  }
  EXPECT_GE(tried, 10);

  // A save that succeeds replaces the earlier file whole and keeps its
  // permissions; a new file gets the usual ones.
  Folder folder;
  const fs::path file = folder.dir / "layout.bin";
  large.SaveToFile(file.string(), kAllKinds, TtsResetGroups::All(), true);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0666 & ~mask) & fs::perms::mask);
  const fs::perms own = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(file, own);
  small.SaveToFile(file.string(), kAllKinds, TtsResetGroups::All(), true);
  brimo::MemoryStream m;
  small.SaveToStream(m, kAllKinds, TtsResetGroups::All(), true);
  EXPECT_TRUE(ReadFile(file) == m.Bytes());
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, own);
  EXPECT_EQ(Entries(folder.dir), std::set<std::string>{"layout.bin"});
}

namespace {
// A grid with settings on every layer and a few values: a failed read that
// left more rows in its store than its Rows would show them when it grows.
void FilledTarget(TtsGrid& g) {
  Decorate(g);
  g.SetCols(2);
  g.SetRows(3);
  for (int r = 1; r <= 3; ++r)
    g.SetCellValue(1, r, brimo::Variant::FromString("keep" + std::to_string(r)));
}
std::string LayoutOf(TtsBaseGrid& g) {
  brimo::MemoryStream m;
  g.SaveToStream(m, kAllKinds, TtsResetGroups::All(), true);
  return m.Bytes();
}
}  // namespace

// {a layout load, a form-stream read} x {truncated at every 64th byte, each
// 32-bit word set to 0, -1, 0x80000000, 0x7fffffff} x {into an empty grid, a
// filled grid}: a read that raises leaves the grid as it was (its whole
// layout and form with its values, and nothing stored beyond Rows), and the
// model check passes.
TEST(GridLayoutAllOrNothing, AFailedLoadLeavesTheGridAsItWas) {
  enum Read { layoutLoad, formRead };
  TtsGrid source;
  Decorate(source);
  source.SetCols(3);
  source.SetRows(14);
  for (int r = 1; r <= 14; ++r)
    source.SetCellValue(1, r, brimo::Variant::FromString("crlf\r\n" + std::to_string(r)));
  for (Read read : {layoutLoad, formRead}) {
    const std::string bytes = read == layoutLoad ? LayoutOf(source) : SaveForm(source);
    std::vector<std::string> inputs;
    for (size_t n = 0; n < bytes.size(); n += 64) inputs.push_back(bytes.substr(0, n));
    // Every word at every byte offset would be 4 x size loads; every third
    // offset meets each alignment and every field of the stream.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 3)
      for (uint32_t v : {0u, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu}) {
        std::string m = bytes;
        for (int b = 0; b < 4; ++b) m[at + size_t(b)] = char((v >> (8 * b)) & 0xFF);
        inputs.push_back(std::move(m));
      }
    auto state = [](TtsGrid& g) { return LayoutOf(g) + SaveForm(g); };
    for (bool filled : {false, true}) {
      auto make = [filled](TtsGrid& g) {
        if (filled) FilledTarget(g);
      };
      TtsGrid reference;
      make(reference);
      const std::string referenceState = state(reference);
      auto g = std::make_unique<TtsGrid>();
      make(*g);
      int failed = 0;
      for (size_t i = 0; i < inputs.size(); ++i) {
        brimo::MemoryStream m(inputs[i]);
        bool raised = false;
        try {
          if (read == layoutLoad)
            g->LoadFromStream(m, true);
          else
            ReadGridComponent(*g, m);
        } catch (const brimo::EReadError&) {
          raised = true;
        }
        const std::string what = std::string(read == layoutLoad ? "layout load" : "form read") +
                                 (filled ? ", filled" : ", empty") + " grid, input " +
                                 std::to_string(i);
        ASSERT_EQ(CheckGridModel(*g), "") << what << (raised ? " (raised)" : " (read)");
        if (!raised) {  // a change that still reads: start again from the grid before
          g = std::make_unique<TtsGrid>();
          make(*g);
          continue;
        }
        ++failed;
        ASSERT_EQ(state(*g), referenceState) << what;
        if (failed % 16 == 0) {  // sampled: the full comparison and the rows beyond Rows
          ASSERT_EQ(CompareGrids(*g, reference), "") << what;
          const int rows = g->Rows();
          g->SetRows(rows + 200);
          for (int r = rows + 1; r <= rows + 200; ++r)
            for (int c = 1; c <= g->Cols(); ++c)
              ASSERT_TRUE(g->CellValue(c, r).IsEmpty()) << what << " cell " << c << "," << r;
          g->SetRows(rows);
        }
      }
      EXPECT_GT(failed, int(inputs.size() / 2)) << read << " " << filled;
    }
  }
}
