// Every command the panel can name and the undo group its run opens, the
// name the user reads in the Undo menu. The dispatcher test holds the plug-in
// to it; other tests look names up here.
#pragma once
#include <ostream>
#include <stdexcept>
#include <string>

namespace svtest {

// One command the panel can name and the undo group its run opens. In kCommandRows both are string
// literals.
struct tCommandRow {
  const char* command;
  const char* undoGroup;
};

// Lets GoogleTest print a row as its command name alone, so a failing parameterised case names the
// command instead of raw bytes.
inline void PrintTo(const tCommandRow& r, std::ostream* os) { *os << r.command; }

// In the order the dispatcher compares them.
inline constexpr tCommandRow kCommandRows[] = {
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

// Looks up a command by a linear scan in table order, and the first row whose command matches
// gives the group. Several commands share a group, so the lookup runs one way only: Pa_T, Pa_L,
// Pa_R and Pa_B all give SV_Path_Slice.
inline std::string fUndoGroupOf(const std::string& command) {
  for (const tCommandRow& r : kCommandRows) {
    if (command == r.command) return r.undoGroup;
  }
  // A name not in the table throws std::out_of_range with that name in the message instead of
  // returning an empty group, so a misspelt command fails the test that asked for it.
  throw std::out_of_range("no command " + command);
}

}  // namespace svtest
