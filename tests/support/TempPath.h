// Where tests write files: a folder of this process's own, made under the
// temporary folder (TMPDIR) on first use and removed with everything in it
// when the process ends, a failing test run included. ctest runs each suite
// in a process of its own, and two builds may run their tests side by side,
// so fixed names directly in the temporary folder would be shared.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace svtest {

class tRunFolder {
 public:
  tRunFolder() {
    std::string pattern = ::testing::TempDir() + "sv_tests.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = std::string(name.data()) + "/";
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
