// Whole-file writes (the exports): a device or a pipe named as the file is
// written in place and stays what it is; a write it refuses raises.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include "errors.h"
#include "savefile.h"

namespace {
namespace fs = std::filesystem;

struct Folder {
  fs::path dir;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "brimo_savefile_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    dir = pattern;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};
}  // namespace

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
