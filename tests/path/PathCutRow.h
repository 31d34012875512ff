// Runs "Pa_Cut" through the frame while the dispatcher has no row for it yet
// (the row comes with the automatic cut): the row is added for the test and
// taken out again, so other tests see the table as it is.
#pragma once
#include <algorithm>

#include "Sv.h"
#include "path/fPathCut.h"

namespace pathcmd {

struct PathCutRow {
  bool added = false;
  PathCutRow() {
    std::vector<tSvCmd>& table = fSvCmds();
    const bool has = std::any_of(table.begin(), table.end(), [](const tSvCmd& c) { return c.name == "Pa_Cut"; });
    if (!has) {
      table.push_back({"Pa_Cut", fPathCut});
      added = true;
    }
  }
  ~PathCutRow() {
    if (!added) return;
    std::vector<tSvCmd>& table = fSvCmds();
    table.erase(std::remove_if(table.begin(), table.end(),
                               [](const tSvCmd& c) { return c.name == "Pa_Cut" && c.wrapper == fPathCut; }),
                table.end());
  }
  PathCutRow(const PathCutRow&) = delete;
  PathCutRow& operator=(const PathCutRow&) = delete;
};

}  // namespace pathcmd
