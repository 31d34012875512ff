#include "host/UndoHistory.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace host {

namespace {

// Runs the copy and adds its time to `seconds`.
template <class F>
void timed(double& seconds, F&& copy) {
  const auto start = std::chrono::steady_clock::now();
  copy();
  seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void UndoHistory::startGroup(const std::string& name, const Project& now) {
  timed(copySeconds, [&] { open.push_back(UndoGroup{name, now, false, entries.size()}); });
}

bool UndoHistory::endGroup() {
  if (open.empty()) return false;
  UndoGroup group = std::move(open.back());
  open.pop_back();
  if (!group.dirty) return true;
  // The user sees one entry per outermost command, so what nested groups
  // recorded is folded into this one.
  entries.resize(group.firstEntry);
  entries.push_back(UndoEntry{group.name, std::move(group.before)});
  if (!open.empty()) open.back().dirty = true;
  return true;
}

void UndoHistory::recordChange(const std::string& callName, const Project& now) {
  if (open.empty()) {
    timed(copySeconds, [&] { entries.push_back(UndoEntry{callName, now}); });
    return;
  }
  open.back().dirty = true;
}

bool UndoHistory::undo(Project& project) {
  if (entries.empty()) return false;
  // Ids are never given twice: a handle to an object the undo took away must
  // not come to name a later object.
  const Id nextId = project.nextId;
  project = entries.back().before;
  project.nextId = std::max(project.nextId, nextId);
  entries.pop_back();
  // A group opened after the entry now starts from the restored project, so
  // that its own rollback does not bring the undone changes back.
  for (UndoGroup& group : open) {
    if (group.firstEntry > entries.size()) {
      group.firstEntry = entries.size();
      group.before = project;
    }
  }
  return true;
}

std::vector<std::string> UndoHistory::names() const {
  std::vector<std::string> out;
  for (const UndoEntry& e : entries) out.push_back(e.name);
  return out;
}

}  // namespace host
