// Whole-file writes: a device or a pipe named as the file (also through the
// system's links) is written as it is and stays what it is; what a replaced
// file keeps; where a file is written in place and what an in-place save
// makes sure of first; files mounted on their own and systems without
// /proc; links; leftovers of killed saves; the read limit; the system's
// reasons in English. (Full disks and pipes for every file the program
// writes: app/tests/file_writers_test.cpp.)
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "errors.h"
#include "file_conditions.h"
#include "stream.h"

using namespace file_conditions;

// {a full device, a null device, a pipe with a reader} x {small, larger than
// any write buffer}: the node stays a device or a pipe; the full device
// raises, the others take every byte. The device nodes are made in a private
// folder (the superuser only), never the system's own.
TEST(WriteWholeFile, ADeviceOrAPipeIsWrittenInPlaceAndAFullOneRaises) {
  enum Target { fullDevice, nullDevice, pipe };
  const char* names[] = {"full device", "null device", "pipe"};
  for (Target target : {fullDevice, nullDevice, pipe})
    for (size_t size : {size_t(5), size_t(200000)}) {
      const std::string what = std::string(names[target]) + ", " + std::to_string(size);
      Folder folder;
      const fs::path node = folder.dir / "node";
      if (target == pipe) {
        ASSERT_EQ(::mkfifo(node.c_str(), 0600), 0) << what;
      } else if (::mknod(node.c_str(), S_IFCHR | 0600,
                         ::makedev(1, target == fullDevice ? 7 : 3)) != 0) {
        continue;  // not the superuser: no device nodes to try
      }
      // The pipe's reader, opened before the write so that neither end waits
      // for the other; it reads until the writer is done and the pipe empty.
      std::string received;
      std::atomic<bool> written{false};
      std::thread reader;
      if (target == pipe) {
        const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0) << what;
        reader = std::thread([&, fd] {
          char buf[65536];
          for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
              received.append(buf, size_t(n));
            } else if (written) {
              if (n == 0) break;
            } else {
              pollfd p{fd, POLLIN, 0};
              ::poll(&p, 1, 10);
              if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
          }
          ::close(fd);
        });
      }
      bool raised = false;
      try {
        brimo::WriteWholeFile(node.string(), std::string(size, 'x'));
      } catch (const brimo::EFileError& e) {
        raised = true;
        EXPECT_NE(std::string(e.what()).find("Cannot create file"), std::string::npos) << what;
      }
      written = true;
      if (reader.joinable()) reader.join();
      EXPECT_EQ(raised, target == fullDevice) << what;
      const fs::file_status status = fs::symlink_status(node);
      EXPECT_EQ(status.type(), target == pipe ? fs::file_type::fifo : fs::file_type::character)
          << what;
      if (target == pipe) {
        EXPECT_EQ(received.size(), size) << what;
      }
      EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder.dir), {}).size(), 1u)
          << what << ": a file left behind";
    }
}

namespace {
constexpr uid_t kOtherUser = 65534;  // nobody
constexpr uid_t kThirdUser = 65533;

struct Choice {
  const char* name;
  // Makes the earlier file (and what it needs) in the folder; answers the
  // path to save to, or "" when the case cannot be set up here (printed).
  std::function<std::string(const fs::path& dir)> setUp;
  // Saves "new" to the path the way the case needs (in a child process of
  // another user where it says so); true when the save succeeded.
  std::function<bool(const std::string& path)> save;
  // What must hold afterwards.
  std::function<void(const fs::path& dir, const std::string& path)> check;
};

bool Save(const std::string& path) {
  brimo::WriteWholeFile(path, "new");
  return true;
}
bool SaveAsOtherUser(const std::string& path) {
  const ChildResult r = RunAs(kOtherUser, kOtherUser, [&] { return Save(path); });
  if (r == ChildResult::notRun) throw std::runtime_error("no child process");
  return r == ChildResult::succeeded;
}
// Whether a process of the other user reaches the folder (the superuser
// only; a temporary folder of one's own may be closed to other users).
bool OtherUserReaches(const fs::path& dir) {
  return RunAs(kOtherUser, kOtherUser, [&] { return ::access(dir.c_str(), X_OK) == 0; }) ==
         ChildResult::succeeded;
}
// Where the folders of cases that save as the other user are made: the
// temporary folder, or where that is closed to other users (a TMPDIR of
// one's own), the system's shared one, so those cases run there too.
fs::path WhereOtherUsersReach() {
  for (const fs::path& p : {fs::temp_directory_path(), fs::path("/var/tmp"), fs::path("/tmp")})
    if (OtherUserReaches(p)) return p;
  return fs::temp_directory_path();
}
std::string Name(size_t bytes) { return std::string(bytes - 4, 'n') + ".csv"; }
// A POSIX access ACL as the system stores it (version 2): user::rw-,
// user:<named>:rw-, group::r--, mask::rw-, other with the given bits.
std::string AccessAcl(uint32_t named, uint16_t other) {
  const uint16_t tags[] = {0x01, 0x02, 0x04, 0x10, 0x20};
  const uint16_t perms[] = {6, 6, 4, 6, other};
  const uint32_t ids[] = {0xFFFFFFFFu, named, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  std::string acl(4, '\0');
  acl[0] = 2;
  for (int i = 0; i < 5; ++i) {
    char e[8];
    std::memcpy(e, &tags[i], 2);
    std::memcpy(e + 2, &perms[i], 2);
    std::memcpy(e + 4, &ids[i], 4);
    acl.append(e, 8);
  }
  return acl;
}
// The file shared with the other user, others reading only.
std::string SharedWithOtherUser() { return AccessAcl(kOtherUser, 4); }
}  // namespace

// Each case: the earlier file, the save, what must hold. A file that a new
// file beside it cannot stand in for is written in place (a folder that
// takes no new file, another user's file in a sticky folder, a file with a
// second name); what a replaced file had (owner, mode, extended attributes)
// is kept; a link is followed, also one that dangles; names up to the
// system's limit fit the writer's own file too.
TEST(WriteWholeFile, WhatAFileKeepsAndWhereItIsWrittenInPlace) {
  const std::vector<Choice> choices = {
      {"a name of 255 bytes",
       [](const fs::path& dir) {
         PutFile(dir / Name(255), "old");
         return (dir / Name(255)).string();
       },
       Save,
       [](const fs::path& dir, const std::string& path) {
         EXPECT_EQ(ReadFile(path), "new");
         EXPECT_EQ(Entries(dir).size(), 1u);
       }},
      {"a new file of a 249-byte name",
       [](const fs::path& dir) { return (dir / Name(249)).string(); }, Save,
       [](const fs::path&, const std::string& path) { EXPECT_EQ(ReadFile(path), "new"); }},
      {"a hard link: both names see the save",
       [](const fs::path& dir) {
         PutFile(dir / "a.csv", "old");
         fs::create_hard_link(dir / "a.csv", dir / "b.csv");
         return (dir / "a.csv").string();
       },
       Save,
       [](const fs::path& dir, const std::string&) {
         EXPECT_EQ(ReadFile(dir / "b.csv"), "new");
         EXPECT_EQ(fs::hard_link_count(dir / "a.csv"), 2u);
       }},
      {"owner, group, mode and an extended attribute kept",
       [](const fs::path& dir) {
         const fs::path f = dir / "a.csv";
         PutFile(f, "old");
         if (::geteuid() != 0 || ::chown(f.c_str(), kOtherUser, kThirdUser) != 0)
           return std::string();
         ::chmod(f.c_str(), 0640);
         if (::setxattr(f.c_str(), "user.shared", "team", 4, 0) != 0) return std::string();
         return f.string();
       },
       Save,
       [](const fs::path&, const std::string& path) {
         struct stat st {};
         ASSERT_EQ(::stat(path.c_str(), &st), 0);
         EXPECT_EQ(st.st_uid, kOtherUser);
         EXPECT_EQ(st.st_gid, kThirdUser);
         EXPECT_EQ(st.st_mode & 07777, 0640u);
         char value[16] = {};
         EXPECT_EQ(::getxattr(path.c_str(), "user.shared", value, sizeof value), 4);
         EXPECT_STREQ(value, "team");
         EXPECT_EQ(ReadFile(path), "new");
       }},
      {"a file without an ACL in a folder with a default ACL: still none after the save",
       [](const fs::path& dir) {
         const fs::path sub = dir / "shared";
         fs::create_directory(sub);
         PutFile(sub / "a.csv", "old");
         const std::string acl = SharedWithOtherUser();
         if (::setxattr(sub.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
           return std::string();
         return (sub / "a.csv").string();
       },
       Save,
       [](const fs::path&, const std::string& path) {
         EXPECT_EQ(ReadFile(path), "new");
         EXPECT_LT(::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0), 0);
         EXPECT_EQ(errno, ENODATA);
       }},
      {"a file's own ACL kept",
       [](const fs::path& dir) {
         const fs::path f = dir / "a.csv";
         PutFile(f, "old");
         const std::string acl = SharedWithOtherUser();
         if (::setxattr(f.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
           return std::string();
         return f.string();
       },
       Save,
       [](const fs::path&, const std::string& path) {
         EXPECT_EQ(ReadFile(path), "new");
         std::string acl(256, '\0');
         const ssize_t n =
             ::getxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size());
         ASSERT_GT(n, 0) << std::strerror(errno);
         acl.resize(size_t(n));
         EXPECT_TRUE(acl == SharedWithOtherUser()) << "the ACL changed";
       }},
      {"a writable file in a folder that takes no new file: in place",
       [](const fs::path& dir) {
         const fs::path sub = dir / "locked";
         fs::create_directory(sub);
         PutFile(sub / "a.csv", "old old old");
         ::chmod((sub / "a.csv").c_str(), 0666);
         ::chmod(sub.c_str(), 0755);  // the superuser's: no one else makes files there
         return OtherUserReaches(dir) ? (sub / "a.csv").string() : std::string();
       },
       SaveAsOtherUser,
       [](const fs::path&, const std::string& path) { EXPECT_EQ(ReadFile(path), "new"); }},
      {"a new file in a folder that takes none: refused, naming the folder",
       [](const fs::path& dir) {
         fs::create_directory(dir / "locked");
         ::chmod((dir / "locked").c_str(), 0755);
         return OtherUserReaches(dir) ? (dir / "locked" / "a.csv").string() : std::string();
       },
       [](const std::string& path) {
         // The refusal, with a message that names the folder, is the case's success.
         return RunAs(kOtherUser, kOtherUser, [&] {
                  try {
                    brimo::WriteWholeFile(path, "new");
                  } catch (const brimo::EFileError& e) {
                    const std::string m = e.what();
                    return m.find("folder \"" + fs::path(path).parent_path().string() + "\"") !=
                               std::string::npos &&
                           m.find("takes no new file") != std::string::npos;
                  }
                  return false;
                }) == ChildResult::succeeded;
       },
       [](const fs::path&, const std::string& path) { EXPECT_FALSE(fs::exists(path)); }},
      {"another user's 0666 file in a sticky folder: in place, owner kept",
       [](const fs::path& dir) {
         const fs::path sub = dir / "shared";
         fs::create_directory(sub);
         ::chmod(sub.c_str(), 01777);
         PutFile(sub / "a.csv", "old");
         if (!OtherUserReaches(dir) ||
             ::chown((sub / "a.csv").c_str(), kThirdUser, kThirdUser) != 0)
           return std::string();
         ::chmod((sub / "a.csv").c_str(), 0666);
         return (sub / "a.csv").string();
       },
       SaveAsOtherUser,
       [](const fs::path&, const std::string& path) {
         EXPECT_EQ(ReadFile(path), "new");
         struct stat st {};
         ::stat(path.c_str(), &st);
         EXPECT_EQ(st.st_uid, kThirdUser);
       }},
      {"a dangling link into another folder: the target is made, the link stays",
       [](const fs::path& dir) {
         fs::create_directory(dir / "there");
         fs::create_directory_symlink("there", dir / "via");
         fs::create_symlink("via/target.csv", dir / "sub-link.csv");
         fs::create_directory(dir / "here");
         fs::create_symlink("../sub-link.csv", dir / "here" / "link.csv");
         return (dir / "here" / "link.csv").string();
       },
       Save,
       [](const fs::path& dir, const std::string& path) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
         EXPECT_EQ(ReadFile(dir / "there" / "target.csv"), "new");
       }},
  };
  const fs::path shared = WhereOtherUsersReach();
  bool skipped = false;
  for (const Choice& c : choices) {
    Folder folder(shared);
    ::chmod(folder.dir.c_str(), 0755);
    const std::string path = c.setUp(folder.dir);
    if (path.empty()) {
      std::printf("[ skipped  ] %s: needs the superuser and extended attributes\n", c.name);
      skipped = true;
      continue;
    }
    bool saved = false;
    try {
      saved = c.save(path);
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
    }
    EXPECT_TRUE(saved) << c.name;
    SCOPED_TRACE(c.name);
    c.check(folder.dir, path);
  }
  if (skipped) GTEST_SKIP() << "cases that cannot be set up here were left out (listed above)";
}

// Saves killed midway leave no file behind; one that an older save left
// (no writer holds it, unchanged for minutes) goes with the next save of
// that file, while one a writer holds stays, and so do the user's own
// hidden files of like names. Each save is killed once the file it writes
// (whatever its name, or none) holds a given part of the new content, so
// the kill lands in the middle of the write on any machine.
TEST(WriteWholeFile, KilledSavesLeaveNothingAndLeftoversGo) {
  Folder folder;
  const fs::path file = folder.dir / "big.csv";
  PutFile(file, "old");
  const std::string big(64 << 20, 'b');
  // The size of the largest file in the folder the process has open.
  auto writing = [&folder](pid_t pid) {
    off_t most = -1;
    const std::string in = folder.dir.string() + "/";
    std::error_code ec;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end;
         !ec && it != end; it.increment(ec)) {
      std::error_code e2;
      const std::string to = fs::read_symlink(it->path(), e2).string();
      struct stat st {};
      if (!e2 && to.rfind(in, 0) == 0 && ::stat(it->path().c_str(), &st) == 0 &&
          S_ISREG(st.st_mode))
        most = std::max(most, st.st_size);
    }
    return most;
  };
  for (int i = 0; i < 5; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      brimo::WriteWholeFile(file.string(), big);
      ::_exit(0);
    }
    const off_t part = off_t(1 + 12 * i) << 20;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (writing(pid) < part && ::waitpid(pid, nullptr, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the save of " << (part >> 20) << " MB ended or was not seen before the kill";
  }
  const std::string now = ReadFile(file);
  EXPECT_TRUE(now == "old" || now == big) << "a killed save left a cut file";
  EXPECT_EQ(Entries(folder.dir), std::set<std::string>{"big.csv"});

  const fs::path stale = folder.dir / ".big.csv.Ab3xZ9~save";
  const fs::path held = folder.dir / ".big.csv.Held00~save";
  const fs::path backup = folder.dir / ".big.csv.backup";  // the user's own: kept
  const fs::path dated = folder.dir / ".big.csv.2026v1";
  for (const fs::path& p : {stale, held, backup, dated}) {
    PutFile(p, "left over");
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(24));
  }
  const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // (The writer's own open of it meets this lock: flock binds open files.)
  brimo::WriteWholeFile(file.string(), "new");
  ::close(fd);
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(backup));
  EXPECT_TRUE(fs::exists(dated));
  EXPECT_TRUE(fs::exists(held));
}

namespace {

std::string Xattr(const fs::path& p, const char* name) {
  const ssize_t n = ::getxattr(p.c_str(), name, nullptr, 0);
  if (n < 0) return "(none)";
  std::string v(size_t(n), '\0');
  return ::getxattr(p.c_str(), name, v.data(), v.size()) == n ? v : "(unreadable)";
}

// Every byte that arrives at the read end of a pipe until all its writers
// have closed it; gives up after 20 s. The read end is closed at the end,
// so a writer still at it fails instead of waiting for good.
std::string ReadUntilEnd(int fd) {
  std::string got;
  char buf[65536];
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  ::close(fd);
  return got;
}
}  // namespace

// {in place because the folder takes no new file (saved by another user),
// in place because the file has a second name} x {a file system that
// reserves nothing (fallocate answering EOPNOTSUPP, as on ramfs, NFS v3 or
// FUSE) with room: the file readable, the file writable only; the same
// full, over a sparse earlier file; the same full, the file writable only
// and the new content longer (only the growth is reserved, by zeros past
// the old end that go again); a full file system that reserves only by
// lengthening the file (fallocate with a mode answering EOPNOTSUPP, as
// FUSE file systems that hand it to posix_fallocate do), over a sparse
// file writable only; a file-size limit below the new size; a
// full file system that reserves, over a sparse earlier file; a full file
// system that the new content, longer than the earlier file, does not fit;
// an access ACL to keep}: a save that can be done is saved whole (with its
// ACL); one that cannot raises with its own reason and the earlier file
// there byte for byte (everything an in-place write needs is made sure of
// before its first byte).
TEST(WriteWholeFile, AnInPlaceSaveRaisesWithTheEarlierFileOrSavesItWhole) {
  enum Route { lockedFolder, hardLink };
  // The earlier file and the new content: with room to spare; the new past
  // a file-size limit; on a full file system, the new longer than the
  // earlier, or the earlier sparse; with an ACL.
  enum Content { roomy, pastTheLimit, longer, sparse, withAcl };
  // How the file system reserves space: as ext4 or tmpfs do; not at all
  // (fallocate answering EOPNOTSUPP); only by lengthening the file (with a
  // mode, fallocate answering EOPNOTSUPP).
  enum Reserve { reserves, reservesNothing, lengthensOnly };
  const char* routes[] = {"a folder that takes no new file", "a hard link"};
  struct Row {
    const char* name;
    Content content;
    Reserve reserve;
    bool writableOnly;   // the file may be written but not read
    const char* reason;  // of the refusal; none: saved whole
  };
  const char* const kFull = "No space left on device";
  const Row rows[] = {
      {"a file system with room that reserves nothing", roomy, reservesNothing, false, nullptr},
      {"a file system with room that reserves nothing, the file writable only", roomy,
       reservesNothing, true, nullptr},
      {"a full file system that reserves nothing, over a sparse file", sparse, reservesNothing,
       false, kFull},
      {"a full file system that reserves nothing, the file writable only, the new content longer",
       longer, reservesNothing, true, kFull},
      {"a full file system that reserves only by lengthening, over a sparse file writable only",
       sparse, lengthensOnly, true, kFull},
      {"a file-size limit below the new size", pastTheLimit, reserves, false, "File too large"},
      {"a full file system over a sparse file", sparse, reserves, false, kFull},
      {"a full file system, the new content longer than the old", longer, reserves, false, kFull},
      {"an ACL to keep", withAcl, reserves, false, nullptr}};
  const fs::path shared = WhereOtherUsersReach();
  const pid_t test = ::getpid();
  bool skipped = false;
  for (Route route : {lockedFolder, hardLink})
    for (const Row& row : rows) {
      const std::string what = std::string(routes[route]) + " x " + row.name;
      const bool full = row.content == longer || row.content == sparse;
      if (::geteuid() != 0 && (route == lockedFolder || full)) {
        std::printf("[ skipped  ] %s: needs the superuser (another user, a private tmpfs)\n",
                    what.c_str());
        skipped = true;
        continue;
      }
      if (row.reserve != reserves && !NoSystemCallFilter().empty()) {
        std::printf(
            "[ skipped  ] %s: needs a file system that reserves nothing, made by a "
            "system call filter: %s\n",
            what.c_str(), NoSystemCallFilter().c_str());
        skipped = true;
        continue;
      }
      Folder folder(shared);
      if (full) {
        ASSERT_TRUE(folder.MountTmpfs(1 << 20)) << what;
      }
      ::chmod(folder.dir.c_str(), 0755);
      fs::path dir = folder.dir;
      if (route == lockedFolder) {
        dir /= "locked";
        fs::create_directory(dir);
        ::chmod(dir.c_str(), 0755);  // the superuser's: another user makes no file there
      }
      const fs::path file = dir / "a.csv";
      std::string earlier, next;
      if (row.content == roomy) {
        for (int i = 0; earlier.size() < 100000; ++i) earlier += "row " + std::to_string(i) + "\n";
        next = std::string(120000, 'n');
        PutFile(file, earlier);
      } else if (row.content == pastTheLimit) {
        earlier = std::string(10000, 'o');
        next = std::string(8000, 'n');
        PutFile(file, earlier);
      } else if (row.content == longer) {
        for (int i = 0; earlier.size() < 3000; ++i) earlier += "row " + std::to_string(i) + "\n";
        next = std::string(64 << 10, 'n');
        PutFile(file, earlier);
        FillUp(folder.dir, 8 << 10);
      } else if (row.content == sparse) {
        // 256 KiB of which only the first and the last 4 KiB take space.
        earlier = std::string(256 << 10, '\0');
        std::fill_n(earlier.begin(), 4096, 'h');
        std::fill_n(earlier.end() - 4096, 4096, 't');
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0) << what;
        ASSERT_EQ(::pwrite(fd, earlier.data(), 4096, 0), 4096) << what;
        const off_t tail = off_t(earlier.size()) - 4096;
        ASSERT_EQ(::pwrite(fd, earlier.data() + tail, 4096, tail), 4096) << what;
        ::close(fd);
        next = std::string(128 << 10, 'n');
        FillUp(folder.dir, 8 << 10);
      } else {
        earlier = "old";
        next = "new content, whole";
        PutFile(file, earlier);
        const std::string a = AccessAcl(kThirdUser, 6);
        ASSERT_EQ(::setxattr(file.c_str(), "system.posix_acl_access", a.data(), a.size(), 0), 0)
            << what;
      }
      ::chmod(file.c_str(), row.writableOnly ? 0222 : 0666);
      if (route == hardLink) fs::create_hard_link(file, dir / "b.csv");
      const std::string aclBefore = Xattr(file, "system.posix_acl_access");

      auto save = [&] {
        std::optional<FileSizeLimit> limit;
        if (row.content == pastTheLimit) limit.emplace(4096);
        if (row.reserve != reserves &&
            !FailingFromNowOn(__NR_fallocate, EOPNOTSUPP, row.reserve == lengthensOnly))
          ::_exit(3);
        try {
          brimo::WriteWholeFile(file.string(), next);
        } catch (const brimo::EFileError& e) {
          const std::string m = e.what();
          if (!row.reason || m.find(std::string(": ") + row.reason) == std::string::npos ||
              m.find("the earlier file is kept") == std::string::npos) {
            ADD_FAILURE() << what << ": " << m;  // seen in a child too: it prints
            if (::getpid() != test) ::_exit(4);  // and the child's answer is no answer
          }
          return false;
        }
        return true;
      };
      ChildResult r;
      if (route == lockedFolder) {
        r = RunAs(kOtherUser, kOtherUser, save);
      } else if (row.reserve != reserves) {
        r = RunInChild([] { return true; }, save);
      } else {
        r = save() ? ChildResult::succeeded : ChildResult::raised;
      }
      if (r != ChildResult::succeeded && r != ChildResult::raised) {
        ADD_FAILURE() << what << ": the save's process did not answer (see above)";
        continue;
      }
      const bool shouldSave = !row.reason;
      EXPECT_EQ(r == ChildResult::succeeded, shouldSave) << what;
      if (row.writableOnly) ::chmod(file.c_str(), 0666);  // for the check
      const std::string now = ReadFile(file);
      if (shouldSave) {
        EXPECT_TRUE(now == next) << what << ": " << now.size() << " bytes, "
                                 << std::count(now.begin(), now.end(), 'n') << " of them new";
      } else {
        EXPECT_TRUE(now == earlier)
            << what << ": the earlier file changed (" << std::count(now.begin(), now.end(), 'n')
            << " bytes of the new content in it)";
      }
      EXPECT_EQ(Xattr(file, "system.posix_acl_access"), aclBefore) << what;
      std::set<std::string> expected = {"a.csv"};
      if (route == hardLink) expected.insert("b.csv");
      if (route == hardLink && full) expected.insert("filler");
      EXPECT_EQ(Entries(dir), expected) << what << ": a file left behind";
    }
  if (skipped)
    GTEST_SKIP() << "rows that need the superuser or a system call filter were left out (listed "
                    "above)";
}

// A pipe named through the system's links to an open file (/proc/self/fd/N,
// /dev/fd/N, and /dev/stdout of a process whose output is the pipe): the
// bytes arrive, more than a pipe holds at once.
TEST(WriteWholeFile, APipeNamedThroughTheSystemsLinksTakesTheBytes) {
  const std::string bytes(200000, 'p');
  for (const char* name : {"/proc/self/fd/", "/dev/fd/", "/dev/stdout"}) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    std::string got;
    if (std::string(name) != "/dev/stdout") {
      std::thread reader([&] { got = ReadUntilEnd(fds[0]); });
      try {
        brimo::WriteWholeFile(name + std::to_string(fds[1]), bytes);
      } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": " << e.what();
      }
      ::close(fds[1]);
      reader.join();
    } else {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // Only the parent reads: a child holding the read end would wait on a
        // full pipe for good once the parent stopped reading.
        ::close(fds[0]);
        if (::dup2(fds[1], 1) != 1) ::_exit(3);
        try {
          brimo::WriteWholeFile("/dev/stdout", bytes);
        } catch (...) {
          ::_exit(1);
        }
        ::_exit(0);
      }
      ::close(fds[1]);
      got = ReadUntilEnd(fds[0]);
      int status = -1;
      ASSERT_TRUE(file_conditions::WaitChild(pid, status, std::chrono::seconds(20)))
          << name << ": the save hung";
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": the save raised";
    }
    EXPECT_EQ(got.size(), bytes.size()) << name;
    EXPECT_TRUE(got == bytes) << name;
  }
}

// Conditions that a process of its own mounts meets: a file mounted on its
// own (a bind mount, as a container gets its files), which no rename can
// replace, is written in place; without /proc (a chroot, a sandbox), where
// an unnamed file cannot be named, a file is still saved, a new one as well
// as one replaced, and nothing is left beside it.
TEST(WriteWholeFile, AFileMountedOnItsOwnAndASystemWithoutProcAreSaved) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser (mounts of a child's own)";
  {
    Folder folder;
    const fs::path file = folder.dir / "a.csv", source = folder.dir / "source.csv";
    PutFile(file, "old");
    PutFile(source, "bound");
    const ChildResult r = RunWithOwnMounts([&] {
      if (::mount(source.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0) ::_exit(3);
      try {
        brimo::WriteWholeFile(file.string(), "new");
      } catch (const std::exception& e) {
        std::fprintf(stderr, "bind mount: %s\n", e.what());
        return false;
      }
      return ReadFile(file) == "new";
    });
    ASSERT_NE(r, ChildResult::notRun) << "no private mounts here";
    EXPECT_EQ(r, ChildResult::succeeded) << "a file mounted on its own";
    EXPECT_EQ(ReadFile(source), "new");
    EXPECT_EQ(ReadFile(file), "old");  // the file under the mount was never seen
    EXPECT_EQ(Entries(folder.dir), (std::set<std::string>{"a.csv", "source.csv"}));
  }
  {
    Folder folder;
    const fs::path old = folder.dir / "old.csv", made = folder.dir / "made.csv";
    PutFile(old, "old");
    const ChildResult r = RunWithOwnMounts([&] {
      if (::mount("none", "/proc", "tmpfs", 0, "size=16k") != 0) ::_exit(3);
      if (fs::exists("/proc/self")) return false;
      try {
        brimo::WriteWholeFile(old.string(), "new");
        brimo::WriteWholeFile(made.string(), "made");
      } catch (const std::exception& e) {
        std::fprintf(stderr, "without /proc: %s\n", e.what());
        return false;
      }
      return true;
    });
    ASSERT_NE(r, ChildResult::notRun) << "no private mounts here";
    EXPECT_EQ(r, ChildResult::succeeded) << "without /proc";
    EXPECT_EQ(ReadFile(old), "new");
    EXPECT_EQ(ReadFile(made), "made");
    EXPECT_EQ(Entries(folder.dir), (std::set<std::string>{"made.csv", "old.csv"}));
  }
}

// {one byte over the limit, far over it, exactly the limit}: a file larger
// than the read limit is refused before a byte of it is read (the bytes the
// reading thread took through the system are counted); one of the limit's
// size is read whole.
TEST(ReadWholeFile, AFileOverTheLimitIsRefusedUnread) {
  constexpr int64_t limit = 1 << 20;
  for (int64_t size : {limit + 1, 64 * limit, limit}) {
    Folder folder;
    const fs::path file = folder.dir / "big.layout";
    {
      const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, size), 0);  // sparse: no disk taken
      ::close(fd);
    }
    const long long before = BytesReadByThisThread();
    ASSERT_GE(before, 0) << "no count of bytes read here";
    bool refused = false;
    std::string got;
    try {
      got = brimo::ReadWholeFile(file.string(), limit);
    } catch (const brimo::EFileError& e) {
      refused = true;
      EXPECT_NE(std::string(e.what()).find("larger than the limit"), std::string::npos) << size;
    }
    const long long read = BytesReadByThisThread() - before;
    EXPECT_EQ(refused, size > limit) << size;
    if (refused) {
      EXPECT_LT(read, 4096) << size << ": bytes read before the refusal";
    } else {
      EXPECT_EQ(int64_t(got.size()), size);
    }
  }
}

// Under a desktop of another language the system's reason in a message is
// still English: the program speaks one language.
TEST(WriteWholeFile, TheSystemsReasonIsGivenInEnglish) {
  const std::string was = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
  Folder folder;
  std::string message;
  try {
    brimo::WriteWholeFile((folder.dir / "missing" / "a.csv").string(), "new");
  } catch (const brimo::EFileError& e) {
    message = e.what();
  }
  std::setlocale(LC_ALL, was.c_str());
  EXPECT_NE(message.find(": No such file or directory"), std::string::npos) << message;
  EXPECT_EQ(brimo::SystemReason(ENOSPC), "No space left on device");
}

// A write in place that fails after the checks (here the disk fails) has
// begun to overwrite the file: the message does not call it the earlier one.
TEST(WriteWholeFile, AnInPlaceWriteThatFailsMidwaySaysTheFileMayBePartNew) {
  Folder folder;
  const fs::path file = folder.dir / "a.csv";
  PutFile(file, "old");
  fs::create_hard_link(file, folder.dir / "b.csv");  // written in place
  if (!NoSystemCallFilter().empty()) GTEST_SKIP() << NoSystemCallFilter();
  int pipeFds[2];
  ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
  const ChildResult r = RunInChild([] { return FailingFromNowOn(__NR_pwrite64, EIO); },
                                   [&] {
                                     try {
                                       brimo::WriteWholeFile(file.string(), "new");
                                     } catch (const brimo::EFileError& e) {
                                       const std::string m = e.what();
                                       (void)!::write(pipeFds[1], m.data(), m.size());
                                       return false;
                                     }
                                     return true;
                                   });
  ::close(pipeFds[1]);
  const std::string message = ReadUntilEnd(pipeFds[0]);
  ASSERT_NE(r, ChildResult::notRun) << "no system call filter here";
  EXPECT_EQ(r, ChildResult::raised);
  EXPECT_NE(message.find("Input/output error"), std::string::npos) << message;
  EXPECT_NE(message.find("may now be part old, part new"), std::string::npos) << message;
  EXPECT_EQ(message.find("kept"), std::string::npos) << message;
}
