// The host's undo history: named entries, each going back to where the
// project's journal stood before the entry's changes.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "host/model/Journal.h"
#include "host/model/Project.h"

namespace host {

struct UndoEntry {
  std::string name;
  std::size_t start = 0;  // the journal's mark before the entry's changes
};

struct UndoGroup {
  std::string name;
  std::size_t start = 0;  // the journal's mark when the group opened
  bool dirty = false;
  std::size_t firstEntry = 0;  // entries from here on were made inside this group
};

// The project the history serves is attached to its journal by the first
// call that takes it; its objects are then kept as they are first written
// after each group's start, so an entry costs what its command touched.
struct UndoHistory {
  std::vector<UndoEntry> entries;  // closed entries, oldest first
  std::vector<UndoGroup> open;     // open groups, outermost first
  Journal journal;

  void startGroup(const std::string& name, Project& now);
  // Closes the innermost group; false when none is open. A group that changed
  // something becomes one entry, taking in the entries closed inside it.
  bool endGroup();
  // A change about to be made to `now`: inside a group it marks the group,
  // outside it forms an entry of its own named after the call.
  void recordChange(const std::string& callName, Project& now);
  // Takes back the most recent closed entry, also inside an open group;
  // false when there is nothing to undo.
  bool undo(Project& project);

  // A change tried on the project itself (see runEdit): beginTrial marks
  // where it stands, dropTrial puts it back there.
  std::size_t beginTrial(Project& now);
  void dropTrial(Project& now, std::size_t at);

  std::vector<std::string> names() const;

 private:
  void settle();
};

}  // namespace host
