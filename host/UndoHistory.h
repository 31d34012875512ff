// The host's undo history: named entries, each holding a whole copy of the
// project as it was before the entry's changes.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "host/model/Project.h"

namespace host {

struct UndoEntry {
  std::string name;
  Project before;
};

struct UndoGroup {
  std::string name;
  Project before;
  bool dirty = false;
  std::size_t firstEntry = 0;  // entries from here on were made inside this group
};

struct UndoHistory {
  std::vector<UndoEntry> entries;  // closed entries, oldest first
  std::vector<UndoGroup> open;     // open groups, outermost first
  double copySeconds = 0.0;        // time spent copying projects, for the benchmarks

  void startGroup(const std::string& name, const Project& now);
  // Closes the innermost group; false when none is open. A group that changed
  // something becomes one entry, taking in the entries closed inside it.
  bool endGroup();
  // A change about to be made to `now`: inside a group it marks the group,
  // outside it forms an entry of its own named after the call.
  void recordChange(const std::string& callName, const Project& now);
  // Takes back the most recent closed entry, also inside an open group;
  // false when there is nothing to undo.
  bool undo(Project& project);

  std::vector<std::string> names() const;
};

}  // namespace host
