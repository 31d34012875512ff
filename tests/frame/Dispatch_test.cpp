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

namespace {

struct tRow {
  const char* command;
  const char* undoGroup;
};

void PrintTo(const tRow& r, std::ostream* os) { *os << r.command; }

// In the order the dispatcher compares them.
const tRow kRows[] = {
    {"Gl_Writeon", "SV_WriteOn"},
    {"Gl_SelectPaths", "SV_SelectPaths"},
    {"Gl_Repair", "SV_Repair"},
    {"Gl_Replace", "SV_Replace"},
    {"Te_Split", "SV_Text_Split"},
    {"Te_MaskstoShapes", "SV_Text_MaskToPath"},
    {"Te_Rename", "SV_Text_Rename"},
    {"Te_TexttoCharacters", "SV_Text_SplitString"},
    {"Pa_Cut", "SV_Path_Cut"},
    {"Pa_T", "SV_Path_Slice"},
    {"Pa_L", "SV_Path_Slice"},
    {"Pa_R", "SV_Path_Slice"},
    {"Pa_B", "SV_Path_Slice"},
    {"Pa_Reap", "SV_Path_Reap"},
    {"Pa_Connect", "SV_Path_Connect"},
    {"Pa_Patch", "SV_Path_Patch"},
    {"Pa_Merge", "SV_Path_Merge"},
    {"Pa_Hide", "SV_Path_Hide"},
    {"Pa_Reveal", "SV_Path_Reveal"},
    {"La_Divide", "SV_Layer_Divide"},
    {"La_Unify", "SV_Layer_Unify"},
    {"La_Extract", "SV_Layer_Extract"},
    {"An_Make", "SV_Animation_Make"},
    {"An_Restore", "SV_Animation_Restore"},
    {"An_Reverse", "SV_Animation_Reverse"},
    {"An_SeparateOverlappingPoints", "SV_Animation_Separate"},
    {"An_Start", "SV_Animation_Start"},
    {"An_Lock", "SV_Animation_Lock"},
    {"An_End", "SV_Animation_End"},
    {"An_Mute", "SV_Animation_Mute"},
    {"An_Remove", "SV_Animation_Remove"},
    {"Se_Sequence", "SV_Sequence_Layers"},
    {"Se_AdjustKeys", "SV_Adjust_Keys"},
    {"Se_TipsOn", "SV_Sequence_TipOn"},
    {"Se_Off", "SV_Sequence_TipOff"},
    {"Se_FxCopy", "SV_Sequence_Copy"},
    {"Se_Paste", "SV_Sequence_Paste"},
    {"Ex_Precomp", "SV_Extra_Precomp"},
    {"Ex_Decomp", "SV_Extra_Decomp"},
    {"Ex_AnimateOut", "SV_Extra_AnimateOut"},
    {"Ex_Remove", "SV_Extra_AnimateOut_Delete"},
    {"Ex_AdjustDelay", "SV_Extra_AnimateOut_Adjust"},
    {"Ex_AdjustDuration", "SV_Extra_AnimateOut_Adjust"},
    {"Ex_MakeTrail", "SV_Extra_Trail"},
    {"Ex_RemoveEx", "SV_Extra_Trail_Delete"},
    {"Ex_Refresh", "SV_Extra_Trail_Refresh"},
};

TEST(FrameDispatch, TableHoldsEveryCommandOnce) {
  std::vector<std::string> dispatched;
  for (const tSvCmd& cmd : fSvCmds()) dispatched.push_back(cmd.name);
  EXPECT_EQ(dispatched.size(), std::size(kRows));
  for (const tRow& r : kRows) {
    EXPECT_EQ(std::count(dispatched.begin(), dispatched.end(), r.command), 1) << r.command;
  }
  for (const std::string& name : dispatched) {
    EXPECT_TRUE(std::any_of(std::begin(kRows), std::end(kRows), [&](const tRow& r) { return name == r.command; }))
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
  for (const tRow& r : kRows) {
    const auto it = listed.find(r.command);
    ASSERT_NE(it, listed.end()) << r.command;
    EXPECT_EQ(it->second, r.undoGroup) << r.command;
  }
}

class FrameDispatchRow : public lnmake::LnMakeFixture, public ::testing::WithParamInterface<tRow> {};

// A made write-on layer selected, the panel names the command: the first
// undo group the run opens (after the vertex-selection probe's own) carries
// the command's name; nothing is left open or held.
TEST_P(FrameDispatchRow, OpensTheUndoGroupOfItsName) {
  const tRow& row = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Rows, FrameDispatchRow, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.command); });

}  // namespace
