// The dispatcher's table: every command the panel can name is a row, once,
// and running it opens the undo group of its own name, byte for byte (the
// name the user reads in the Undo menu).
#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Sv.h"
#include "ln/LnMakeFixture.h"
#include "support/CommandNames.h"

namespace {

using svtest::kCommandRows;
using svtest::tCommandRow;

TEST(FrameDispatch, TableHoldsEveryCommandOnce) {
  std::vector<std::string> dispatched;
  for (const tSvCmd& cmd : fSvCmds()) dispatched.push_back(cmd.name);
  EXPECT_EQ(dispatched.size(), std::size(kCommandRows));
  for (const tCommandRow& r : kCommandRows) {
    EXPECT_EQ(std::count(dispatched.begin(), dispatched.end(), r.command), 1) << r.command;
  }
  for (const std::string& name : dispatched) {
    EXPECT_TRUE(std::any_of(std::begin(kCommandRows), std::end(kCommandRows), [&](const tCommandRow& r) { return name == r.command; }))
        << name << " is dispatched but is no command";
  }
}

// The README's command table names the same undo entry for every command.
TEST(FrameDispatch, ReadmeNamesTheSameUndoEntries) {
  std::ifstream in(std::string(SV_SAMPLES_DIR) + "/../README.md");
  ASSERT_TRUE(in);
  const std::regex row(R"(^\| `([A-Z][a-z]_[A-Za-z0-9]+)` \| ([^|]+?) \| .*)");
  std::map<std::string, std::string> listed;
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, m, row)) listed[m[1].str()] = m[2].str();
  }
  for (const tCommandRow& r : kCommandRows) {
    const auto it = listed.find(r.command);
    ASSERT_NE(it, listed.end()) << r.command;
    EXPECT_EQ(it->second, r.undoGroup) << r.command;
  }
}

class FrameDispatchRow : public lnmake::LnMakeFixture, public ::testing::WithParamInterface<tCommandRow> {};

// A made write-on layer selected, the panel names the command: the first
// undo group the run opens (after the vertex-selection probe's own) carries
// the command's name; nothing is left open or held.
TEST_P(FrameDispatchRow, OpensTheUndoGroupOfItsName) {
  const tCommandRow& row = GetParam();
  const host::Id layer = addGlyph(u"l");
  select({layer});
  run("An_Make");
  ASSERT_EQ(host::theHost().undo.names(), std::vector<std::string>{"SV_Animation_Make"});
  select({layer});
  const std::size_t from = host::theHost().calls.size();
  run(row.command);
  std::vector<std::string> groups;
  const std::vector<host::CallRecord>& calls = host::theHost().calls;
  for (std::size_t i = from; i < calls.size(); ++i) {
    if (calls.at(i).name == "AEGP_StartUndoGroup" && calls.at(i).detail != "GetSelectedIndexes") {
      groups.push_back(calls.at(i).detail);
    }
  }
  ASSERT_FALSE(groups.empty()) << "no undo group opened; dialogs: " << ::testing::PrintToString(dialogs());
  EXPECT_EQ(groups.front(), row.undoGroup);
  EXPECT_TRUE(host::theHost().undo.open.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, FrameDispatchRow, ::testing::ValuesIn(kCommandRows),
                         [](const auto& info) { return std::string(info.param.command); });

}  // namespace
