// Every file the program writes, in the trouble a save meets in ordinary
// work: a full file system, a full device, a pipe that no program reads or
// whose reader stops early, a link to a file not yet made. A save that
// cannot be done says so without waiting on a pipe and leaves the earlier
// file byte for byte, with nothing else left in its folder.
#include <gtest/gtest.h>
#include <QTabBar>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "Help.h"
#include "IniFiles.h"
#include "Main.h"
#include "SSHolder.h"
#include "ResultsCommands.h"
#include "TSGrid_layout.h"
#include "TSGrid_model.h"
#include "errors.h"
#include "file_conditions.h"
#include "registry.h"
#include "stream.h"

using namespace file_conditions;
using brimo::TApplication;
using brimo::TMainForm;
using brimo::TSSHolderForm;

namespace {
constexpr TtsPropKinds kAllKinds = pkGrid | pkCols | pkRows | pkCells;

// A grid of one column whose rows make a file of about `bytes` bytes.
void FillGrid(TtsGrid& g, size_t bytes) {
  const int rows = int(bytes / 64) + 1;
  g.SetStoreData(true);
  g.SetCols(1);
  g.SetRows(rows);
  for (int r = 1; r <= rows; ++r)
    g.SetCellValue(1, r, brimo::Variant::FromString(std::string(56, char('a' + r % 26))));
}

struct Writer {
  const char* name;
  // Makes what a file of about `bytes` bytes is written from (a grid of
  // that many rows, say) and answers the save itself, which raises when the
  // writer reports a failure (the settings file answers false instead of
  // raising).
  std::function<std::function<void(const std::string& path)>(size_t bytes)> prepare;
  void write(const std::string& path, size_t bytes) const { prepare(bytes)(path); }
};

using Save = std::function<void(const std::string& path)>;

Save GridSave(size_t bytes, std::function<void(TtsGrid&, const std::string&)> save) {
  auto g = std::make_shared<TtsGrid>();
  FillGrid(*g, bytes);
  return [g, save](const std::string& path) { save(*g, path); };
}

const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"layout",
       [](size_t bytes) {
         return GridSave(bytes, [](TtsGrid& g, const std::string& path) {
           g.SaveToFile(path, kAllKinds, TtsResetGroups::All(), true);
         });
       }},
      {"settings store",
       [](size_t bytes) -> Save {
         return [bytes](const std::string& path) {
           brimo::Registry r(path);
           r.OpenKey("\\Software\\Brimo", true);
           r.WriteString("Layout", std::string(bytes, 's'));
         };
       }},
      {"BRIMO.INI",
       [](size_t bytes) -> Save {
         return [bytes](const std::string& path) {
           brimo::TIniFile ini(QString::fromStdString(path));
           ini.WriteString("Main", "Note", QString(qsizetype(bytes), 'i'));
           if (!ini.UpdateFile()) throw brimo::EFileError(ini.ErrorText().toStdString());
         };
       }},
      {"CSV export",
       [](size_t bytes) {
         return GridSave(bytes, [](TtsGrid& g, const std::string& path) { g.ExportCSV(path); });
       }},
      {"XML export",
       [](size_t bytes) {
         return GridSave(bytes * 3 / 4,
                         [](TtsGrid& g, const std::string& path) { g.ExportXML(path); });
       }},
      {"results export",
       [](size_t bytes) -> Save {
         return [text = std::string(bytes, 'r')](const std::string& path) {
           brimo::WriteResultsFile(QString::fromStdString(path), text);
         };
       }},
  };
  return writers;
}

enum Where { fileSizeLimit, fullTmpfs, fullDevice, pipeWithoutReader, pipeReaderStops };
const char* kWhereNames[] = {"file-size limit", "full 64 KB tmpfs", "full device",
                             "pipe without reader", "pipe whose reader stops"};
enum Earlier { noEarlier, smallerEarlier, largerEarlier };
const char* kEarlierNames[] = {"", ", earlier file smaller", ", earlier file larger"};

constexpr size_t kNewBytes = 8 * 1024;     // an export well under 16 KB
constexpr size_t kPipeBytes = 300 * 1024;  // past any pipe buffer
constexpr size_t kSmallerBytes = 1024;
constexpr size_t kLargerBytes = 14 * 1024;
}  // namespace

// {every writer} x {a file-size limit, a full tmpfs (where mounting is
// allowed), a full device node, a pipe without reader, a pipe whose reader
// stops after 10 bytes} x {an earlier file smaller, larger than the new}:
// the failure is reported (a pipe's without waiting for a reader), the
// earlier file is there byte for byte and nothing else is left beside it; a
// device or a pipe stays one.
TEST(FileWriters, ASaveThatCannotBeDoneSaysSoAndKeepsTheEarlierFile) {
  bool tmpfsSkipped = false;
  for (const Writer& w : Writers())
    for (Where where : {fileSizeLimit, fullTmpfs, fullDevice, pipeWithoutReader, pipeReaderStops})
      for (Earlier earlier : {noEarlier, smallerEarlier, largerEarlier}) {
        const bool isFile = where == fileSizeLimit || where == fullTmpfs;
        if (isFile != (earlier != noEarlier)) continue;
        const std::string what =
            std::string(w.name) + ", " + kWhereNames[where] + kEarlierNames[earlier];
        Folder folder;
        if (where == fullTmpfs && !folder.MountTmpfs(64 * 1024)) {
          tmpfsSkipped = true;
          continue;
        }
        const fs::path file = folder.dir / "file";
        std::string before;
        if (isFile) {
          w.write(file.string(), earlier == smallerEarlier ? kSmallerBytes : kLargerBytes);
          before = ReadFile(file);
          ASSERT_FALSE(before.empty()) << what;
        }
        if (where == fullTmpfs) FillUp(folder.dir, 2048);
        if (where == fullDevice && ::mknod(file.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) != 0) {
          fs::create_symlink("/dev/full", file);  // not the superuser: the system's own
        }
        if (where == pipeWithoutReader || where == pipeReaderStops) {
          ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << what;
        }
        const std::set<std::string> entries = Entries(folder.dir);

        bool reported = false, waited = false;
        std::string message;
        const Save save = w.prepare(where == pipeReaderStops ? kPipeBytes : kNewBytes);
        {
          std::unique_ptr<PipeWatchdog> watchdog;
          std::unique_ptr<EarlyStoppingReader> reader;
          if (where == pipeWithoutReader) watchdog = std::make_unique<PipeWatchdog>(file);
          if (where == pipeReaderStops) {
            reader = std::make_unique<EarlyStoppingReader>(file, 10);
            watchdog = std::make_unique<PipeWatchdog>(file);
          }
          try {
            if (where == fileSizeLimit) {
              FileSizeLimit limit(4096);
              save(file.string());
            } else {
              save(file.string());
            }
          } catch (const brimo::EBrimoError& e) {
            reported = true;
            message = e.what();
          }
          waited = watchdog && watchdog->SteppedIn();
        }
        EXPECT_TRUE(reported) << what << ": reported as saved";
        EXPECT_FALSE(waited) << what << ": the save waited on the pipe until it was let go";
        EXPECT_EQ(Entries(folder.dir), entries) << what << ": a file left behind or removed";
        const fs::file_status status = fs::status(file);
        if (isFile) {
          EXPECT_TRUE(ReadFile(file) == before) << what << ": the earlier file changed";
          // The message names the file, the system's reason, and what was kept.
          const char* reason =
              where == fileSizeLimit ? "File too large" : "No space left on device";
          EXPECT_NE(message.find(file.string()), std::string::npos) << what << ": " << message;
          EXPECT_NE(message.find(reason), std::string::npos) << what << ": " << message;
          EXPECT_NE(message.find("the earlier file is kept"), std::string::npos)
              << what << ": " << message;
        } else if (where == fullDevice) {
          EXPECT_EQ(status.type(), fs::file_type::character) << what;
        } else {
          EXPECT_EQ(status.type(), fs::file_type::fifo) << what;
        }
      }
  if (tmpfsSkipped) GTEST_SKIP() << "full tmpfs rows: mounting a tmpfs is refused here";
}

// {every writer}: an earlier file with a second name (a hard link, so it is
// written in place) on a file system that reserves no space (fallocate
// answering EOPNOTSUPP, as on ramfs, NFS v3 or FUSE) is saved whole, the
// same bytes as a fresh file of that save, and both names show them.
TEST(FileWriters, AHardLinkedFileOnAFileSystemThatReservesNothingIsSavedWhole) {
  if (!NoSystemCallFilter().empty()) GTEST_SKIP() << NoSystemCallFilter();
  for (const Writer& w : Writers()) {
    Folder folder;
    const fs::path file = folder.dir / "file", other = folder.dir / "other name";
    const fs::path fresh = folder.dir / "fresh";
    w.write(file.string(), kSmallerBytes);
    fs::create_hard_link(file, other);
    const std::string before = ReadFile(file);
    const Save save = w.prepare(kNewBytes);
    save(fresh.string());
    const ChildResult r = RunInChild([] { return FailingFromNowOn(__NR_fallocate, EOPNOTSUPP); },
                                     [&] {
                                       try {
                                         save(file.string());
                                       } catch (const std::exception& e) {
                                         std::fprintf(stderr, "%s: %s\n", w.name, e.what());
                                         return false;
                                       }
                                       return true;
                                     });
    ASSERT_NE(r, ChildResult::notRun) << w.name << ": no system call filter here";
    EXPECT_EQ(r, ChildResult::succeeded) << w.name << " (its message is above)";
    const std::string now = ReadFile(file);
    EXPECT_TRUE(now != before) << w.name << ": unchanged";
    EXPECT_TRUE(now == ReadFile(fresh)) << w.name << ": not the whole new content";
    EXPECT_TRUE(ReadFile(other) == now) << w.name;
  }
}

// {every writer}: a symbolic link to a file not yet made (in another
// folder) makes that file; the link stays a link.
TEST(FileWriters, ADanglingLinkMakesItsTarget) {
  for (const Writer& w : Writers()) {
    Folder folder;
    fs::create_directory(folder.dir / "elsewhere");
    const fs::path link = folder.dir / "link";
    fs::create_symlink("elsewhere/target", link);
    EXPECT_NO_THROW(w.write(link.string(), kSmallerBytes)) << w.name;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << w.name;
    EXPECT_FALSE(ReadFile(folder.dir / "elsewhere" / "target").empty()) << w.name;
  }
}

// A layout is loaded from a pipe (which cannot seek back) as from a file.
TEST(FileWriters, ALayoutLoadsFromAPipe) {
  TtsGrid saved;
  FillGrid(saved, 2000);
  brimo::MemoryStream layout;
  saved.SaveToStream(layout, kAllKinds, TtsResetGroups::All(), true);
  Folder folder;
  const fs::path fifo = folder.dir / "layout";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The feeder waits for the reader and for room in the pipe ten seconds at
  // most: a load that never opens the pipe, or stops reading, fails the test
  // instead of leaving it waiting.
  bool fed = false;
  std::thread feeder([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto left = [&end] {
      return int(std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            end - std::chrono::steady_clock::now())
                                            .count()));
    };
    int fd = -1;
    while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO &&
           left() > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (fd < 0) return;
    const std::string& bytes = layout.Bytes();
    size_t done = 0;
    while (done < bytes.size()) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, left()) <= 0) break;
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EAGAIN) continue;
      if (n <= 0) break;
      done += size_t(n);
    }
    fed = done == bytes.size();
    ::close(fd);
  });
  TtsGrid loaded;
  EXPECT_NO_THROW(loaded.LoadFromFile(fifo.string(), true));
  feeder.join();
  EXPECT_TRUE(fed) << "the load did not read the whole pipe";
  brimo::MemoryStream again;
  loaded.SaveToStream(again, kAllKinds, TtsResetGroups::All(), true);
  EXPECT_TRUE(again.Bytes() == layout.Bytes());
}

// Layouts read whole: two layouts and a number back to back in one stream
// read one after the other; a device without end and a folder are refused
// before a byte of them is read, the grid unchanged.
TEST(FileWriters, ALayoutReadTakesItsOwnBytesAndNoDevice) {
  TtsGrid a, b;
  FillGrid(a, 300);
  FillGrid(b, 900);
  brimo::MemoryStream s;
  a.SaveToStream(s, kAllKinds, TtsResetGroups::All(), true);
  b.SaveToStream(s, kAllKinds, TtsResetGroups::All(), true);
  s.WriteInt32(12345);
  s.SetPosition(0);
  TtsGrid first, second;
  first.LoadFromStream(s, true);
  second.LoadFromStream(s, true);
  EXPECT_EQ(s.ReadInt32(), 12345);
  EXPECT_EQ(first.Rows(), a.Rows());
  EXPECT_EQ(second.Rows(), b.Rows());

  // Refused by what the name is, before a byte is read (a device would be
  // read up to the size limit, a folder fail on its first read).
  Folder folder;
  const struct {
    std::string path, reason;
  } cases[] = {{"/dev/zero", "it is not a file"}, {folder.dir.string(), "it is a folder"}};
  for (const auto& c : cases) {
    const int rows = second.Rows();
    const long long before = BytesReadByThisThread();
    ASSERT_GE(before, 0) << "no count of bytes read here";
    std::string message;
    try {
      second.LoadFromFile(c.path, true);
    } catch (const brimo::EBrimoError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(c.reason), std::string::npos) << c.path << ": " << message;
    EXPECT_LT(BytesReadByThisThread() - before, 4096) << c.path << ": read before it was refused";
    EXPECT_EQ(second.Rows(), rows) << c.path;
  }
}

// The settings at close: {the program folder's file system full (a tmpfs,
// where mounting is allowed): the settings go to the user's folder and the
// next start reads them there; every place refusing them (a file-size
// limit): a message says so}. Either way the earlier BRIMO.INI beside the
// program is there byte for byte.
TEST(FileWriters, SettingsThatCannotBeSavedBesideTheProgramAreKeptOrReported) {
  enum Trouble { programFolderFull, nowhereToWrite };
  bool skipped = false;
  for (Trouble trouble : {programFolderFull, nowhereToWrite}) {
    const char* what = trouble == programFolderFull ? "program folder full" : "nowhere to write";
    Folder program, config;
    if (trouble == programFolderFull && !program.MountTmpfs(64 * 1024)) {
      std::printf("[ skipped  ] %s: mounting a tmpfs is refused here\n", what);
      skipped = true;
      continue;
    }
    const fs::path beside = program.dir / "BRIMO.INI";
    PutFile(beside, "[Main]\nLastTable=3\nUnits=2\nFreon=0\nCryo=0\nGases=1\n\n");
    fs::last_write_time(beside, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const std::string before = ReadFile(beside);
    TMainForm::ProgramFolderOverride = QString::fromStdString(program.dir.string());
    TMainForm::ConfigFolderOverride = QString::fromStdString((config.dir / "Brimo").string());
    QStringList shown;
    TApplication::ShowExceptionHook = [&](const QString& m) { shown << m; };
    auto* holder = new TSSHolderForm(nullptr);
    {
      auto form = std::make_unique<TMainForm>();
      form->SwitchTable(1);
      form->MainTabs->setCurrentIndex(1);
      if (trouble == programFolderFull) FillUp(program.dir, 0);
      if (trouble == nowhereToWrite) {
        FileSizeLimit limit(16);  // less than the settings' text
        form.reset();
      } else {
        form.reset();
      }
    }
    EXPECT_TRUE(ReadFile(beside) == before) << what << ": the earlier settings changed";
    const fs::path user = config.dir / "Brimo" / "BRIMO.INI";
    if (trouble == programFolderFull) {
      EXPECT_TRUE(shown.isEmpty()) << what << ": " << shown.join('|').toStdString();
      TMainForm again;
      EXPECT_EQ(again.SettingsReadFrom.toStdString(), user.string()) << what;
      EXPECT_EQ(again.LastTable, 1) << what;
    } else {
      ASSERT_EQ(shown.size(), 1) << what;
      EXPECT_TRUE(shown[0].startsWith("The settings were not saved.")) << what;
      EXPECT_TRUE(shown[0].contains("File too large")) << shown[0].toStdString();
      EXPECT_FALSE(fs::exists(user)) << what;
    }
    TApplication::ShowExceptionHook = nullptr;
    delete holder;
    TMainForm::ProgramFolderOverride.clear();
    TMainForm::ConfigFolderOverride.clear();
  }
  if (skipped) GTEST_SKIP() << "the full program folder was left out (listed above)";
}

// The help's debug log named by a pipe, at start (the log of an earlier run
// is probed and removed) and when appended to: neither waits for a reader.
TEST(FileWriters, ADebugLogNamedByAPipeNeverHoldsTheProgram) {
  for (unsigned append : {0u, unsigned(brimo::TDLogFile::lfAppend)}) {
    Folder folder;
    const fs::path fifo = folder.dir / "HHDebug.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    PipeWatchdog watchdog(fifo);
    {
      brimo::TDLogFile log(QString::fromStdString(fifo.string()),
                           brimo::TDLogFile::lfDebugMode | brimo::TDLogFile::lfHeaderDump | append,
                           {});
      log.Write("a line");
    }
    EXPECT_FALSE(watchdog.SteppedIn()) << "append " << append << ": waited for a reader";
  }
}
