// The README's command list is what a new user reads first: it must name
// every command once and say truthfully which of them the dispatcher runs.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Sv.h"

namespace {

// Command name -> "built" / "not built", from the rows of the README's
// command table ("| `Name` | undo entry | what it does | state |").
std::map<std::string, std::string> readmeCommands(std::string& problems) {
  std::ifstream in(std::string(SV_SAMPLES_DIR) + "/../README.md");
  std::map<std::string, std::string> out;
  if (!in) {
    problems += "README.md not found\n";
    return out;
  }
  const std::regex row(R"(^\| `([A-Z][a-z]_[A-Za-z0-9]+)` \| [^|]+ \| [^|]+ \| (built|not built) \|\s*$)");
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    if (!out.emplace(m[1].str(), m[2].str()).second) problems += "listed twice: " + m[1].str() + "\n";
  }
  return out;
}

TEST(Readme, ListsAllCommandsOnce) {
  std::string problems;
  const std::map<std::string, std::string> listed = readmeCommands(problems);
  EXPECT_EQ(problems, "");
  EXPECT_EQ(listed.size(), 46u);
}

TEST(Readme, BuiltMarksAgreeWithTheDispatcher) {
  std::string problems;
  const std::map<std::string, std::string> listed = readmeCommands(problems);
  std::set<std::string> dispatched;
  for (const tSvCmd& cmd : fSvCmds()) dispatched.insert(cmd.name);
  for (const std::string& name : dispatched) {
    const auto it = listed.find(name);
    if (it == listed.end()) problems += name + " is dispatched but not in the README\n";
    else if (it->second != "built") problems += name + " is dispatched but marked not built\n";
  }
  for (const auto& [name, state] : listed) {
    if (state == "built" && !dispatched.count(name)) {
      problems += name + " is marked built but not dispatched\n";
    }
  }
  EXPECT_EQ(problems, "") << "update the command table in README.md";
}

// The Debian packages the README lists are those scripts/setup.sh installs.
TEST(Readme, ListsThePackagesTheScriptsInstall) {
  const std::string root = std::string(SV_SAMPLES_DIR) + "/../";
  const auto read = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const auto words = [](const std::string& list) {
    std::set<std::string> out;
    std::istringstream in(std::regex_replace(list, std::regex("[,\\s]+"), " "));
    for (std::string w; in >> w;) out.insert(w);
    return out;
  };
  std::smatch installed, listed;
  const std::string setup = read(root + "scripts/setup.sh"), readme = read(root + "README.md");
  ASSERT_TRUE(std::regex_search(setup, installed, std::regex(R"(packages=\(([^)]*)\))")));
  ASSERT_TRUE(std::regex_search(readme, listed, std::regex(R"(packages they need when missing \(([^)]*)\))")));
  EXPECT_EQ(words(listed[1].str()), words(installed[1].str()));
}

std::string readmeText() {
  std::ifstream in(std::string(SV_SAMPLES_DIR) + "/../README.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of the README's section `heading` (up to the next "## ").
std::vector<std::string> readmeSection(const std::string& heading) {
  std::istringstream in(readmeText());
  std::vector<std::string> out;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inside = line == "## " + heading;
    else if (inside) out.push_back(line);
  }
  return out;
}

// Every entry of the repository map lies at the top of the repository, and
// every file its text names lies inside it (a name with a folder in it may
// also be given from the top).
TEST(Readme, TheRepositoryMapSaysWhereThingsLie) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(SV_SAMPLES_DIR).parent_path();
  const std::regex fileName(R"(^\.?[A-Za-z0-9_/-]+\.(cmake|cpp|h|sh|md|json|txt)$|^\.clang-format$)");
  const auto inside = [](const fs::path& folder, const std::string& name) {
    if (!fs::is_directory(folder)) return false;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
      if (e.path().filename() == name) return true;
    }
    return false;
  };
  std::string problems, entry;
  int entries = 0;
  bool block = false;
  for (const std::string& line : readmeSection("Repository map")) {
    if (line.rfind("```", 0) == 0) {
      block = !block;
      continue;
    }
    if (!block || line.empty()) continue;
    std::istringstream words(line);
    std::string word;
    if (line.front() != ' ') {
      words >> entry;
      ++entries;
      if (!fs::exists(root / entry)) problems += entry + " is not at the top\n";
    }
    while (words >> word) {
      word = std::regex_replace(word, std::regex(R"(^[(`"]+|[)`":;,.]+$)"), "");
      if (!std::regex_match(word, fileName)) continue;
      const bool found = word.find('/') != std::string::npos
                             ? fs::exists(root / entry / word) || fs::exists(root / word)
                             : fs::exists(root / entry / word) || inside(root / entry, word);
      if (!found) problems += word + " is not in " + entry + "\n";
    }
  }
  EXPECT_GE(entries, 10);
  EXPECT_EQ(problems, "");
}

// The benchmark table says what holds now, one figure per cell: no diary of
// earlier runs, no targets met or missed.
TEST(Readme, ThePerformanceTableSaysWhatHoldsNow) {
  const std::regex diary(R"(earlier|before|\bwas\b|\bwere\b|NOT met|target|in the same run)");
  int rows = 0;
  for (const std::string& line : readmeSection("Performance")) {
    if (line.rfind("| ", 0) != 0 || line.rfind("|---", 0) == 0) continue;
    ++rows;
    std::smatch m;
    EXPECT_FALSE(std::regex_search(line, m, diary)) << "\"" << m.str() << "\" in " << line;
  }
  EXPECT_GE(rows, 10);
}

}  // namespace
