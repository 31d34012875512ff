#include "host/UndoHistory.h"

#include <algorithm>

namespace host {

void UndoHistory::startGroup(const std::string& name, Project& now) {
  open.push_back(UndoGroup{name, journal.mark(now), false, entries.size()});
}

bool UndoHistory::endGroup() {
  if (open.empty()) return false;
  const UndoGroup group = open.back();
  open.pop_back();
  if (group.dirty) {
    // The user sees one entry per outermost command, so what nested groups
    // recorded is folded into this one.
    entries.resize(group.firstEntry);
    entries.push_back(UndoEntry{group.name, group.start});
    if (!open.empty()) open.back().dirty = true;
  }
  settle();
  return true;
}

void UndoHistory::recordChange(const std::string& callName, Project& now) {
  if (open.empty()) {
    entries.push_back(UndoEntry{callName, journal.mark(now)});
    return;
  }
  open.back().dirty = true;
}

bool UndoHistory::undo(Project& project) {
  if (entries.empty()) return false;
  // Ids are never given twice: a handle to an object the undo took away must
  // not come to name a later object.
  const Id nextId = project.nextId;
  journal.revert(project, entries.back().start);
  project.nextId = std::max(project.nextId, nextId);
  entries.pop_back();
  // A group opened after the entry now starts from the restored project, so
  // that its own rollback does not bring the undone changes back.
  bool marked = false;
  std::size_t at = 0;
  for (UndoGroup& group : open) {
    if (group.firstEntry > entries.size()) {
      group.firstEntry = entries.size();
      if (!marked) at = journal.mark(project);
      marked = true;
      group.start = at;
    }
  }
  settle();
  return true;
}

std::size_t UndoHistory::beginTrial(Project& now) { return journal.mark(now); }

void UndoHistory::dropTrial(Project& now, std::size_t at) {
  journal.revert(now, at);
  settle();
}

// With nothing left to go back to, the journal need keep nothing.
void UndoHistory::settle() {
  if (entries.empty() && open.empty()) journal.clear();
}

std::vector<std::string> UndoHistory::names() const {
  std::vector<std::string> out;
  for (const UndoEntry& e : entries) out.push_back(e.name);
  return out;
}

}  // namespace host
