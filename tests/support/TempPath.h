// Where tests write files: a folder of this process's own, made under the
// temporary folder (TMPDIR) on first use and removed with everything in it
// when the process ends, a failing test run included, and when it is
// interrupted (SIGINT, SIGTERM, SIGHUP). ctest runs each suite in a process
// of its own, and two builds may run their tests side by side, so fixed names
// directly in the temporary folder would be shared.
#pragma once
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace svtest {

// What an interrupted process needs to remove its folder, set before the
// handler is installed: the folder's path, the process that made it (a child
// forked from it owns nothing), and the command it waits on (RunHost.h), ended
// first so that nothing writes into the folder while it goes.
struct tInterruptCleanup {
  static inline char folder[4096] = {};
  static inline pid_t owner = 0;
  static inline volatile std::sig_atomic_t child = 0;

  // Removes what the open folder `dir` holds, `depth` folders deep at most,
  // with system calls alone (a signal handler may call nothing else).
  static void emptyFolder(int dir, int depth) {
    alignas(8) char buffer[4096];
    bool removed = true;
    while (removed) {  // entries listed after a removal may be missed: list again until none goes
      removed = false;
      if (lseek(dir, 0, SEEK_SET) != 0) return;
      for (long n; (n = syscall(SYS_getdents64, dir, buffer, sizeof buffer)) > 0;) {
        for (long at = 0; at < n;) {
          // linux_dirent64: inode (8 bytes), offset (8), record length (2), type (1), name
          std::uint16_t length = 0;
          std::memcpy(&length, buffer + at + 16, sizeof length);
          const unsigned char type = static_cast<unsigned char>(buffer[at + 18]);
          const char* name = buffer + at + 19;
          at += length;
          if (length == 0) return;
          if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
          if (type != DT_DIR && unlinkat(dir, name, 0) == 0) {
            removed = true;
          } else if ((type == DT_DIR || type == DT_UNKNOWN) && depth > 0) {
            const int sub = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
              emptyFolder(sub, depth - 1);
              close(sub);
            }
            removed = unlinkat(dir, name, AT_REMOVEDIR) == 0 || removed;
          }
        }
      }
    }
  }

  static void onInterrupt(int sig) {
    const int saved = errno;
    if (getpid() == owner) {
      if (const pid_t running = child; running > 0) {
        kill(running, SIGKILL);
        waitpid(running, nullptr, 0);
      }
      const int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir >= 0) {
        emptyFolder(dir, 16);
        close(dir);
      }
      rmdir(folder);
    }
    // The signal again, as it would have ended the process (it is held until
    // the handler returns; the handler is the default again by then).
    raise(sig);
    errno = saved;
  }

  // Installed for the signals that end a run by default (one ignored, as in
  // a background job, stays ignored).
  static void install(const std::string& path) {
    if (path.size() >= sizeof folder) return;
    std::memcpy(folder, path.c_str(), path.size() + 1);
    owner = getpid();
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, s);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction old = {};
      if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_DFL && !(old.sa_flags & SA_SIGINFO)) {
        sigaction(s, &action, nullptr);
      }
    }
  }
};

class tRunFolder {
 public:
  tRunFolder() {
    std::string pattern = ::testing::TempDir() + "sv_tests.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = std::string(name.data()) + "/";
    tInterruptCleanup::install(name.data());
  }
  ~tRunFolder() {
    std::error_code ignored;  // nothing left to report to at exit
    std::filesystem::remove_all(path_, ignored);
  }
  tRunFolder(const tRunFolder&) = delete;
  tRunFolder& operator=(const tRunFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The process's folder, ending in '/'.
inline const std::string& runFolder() {
  static const tRunFolder folder;
  return folder.path();
}

}  // namespace svtest

// A file of that name in the process's own folder.
inline std::string tempPath(const std::string& name) { return svtest::runFolder() + name; }
