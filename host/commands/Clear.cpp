#include <map>
#include <set>

#include "host/commands/EditCommands.h"
#include "host/model/Edit.h"

namespace host {

namespace {

bool eraseVertices(PathShape& path, const std::set<int>& gone) {
  std::vector<Vertex> kept;
  for (size_t i = 0; i < path.vertices.size(); ++i) {
    if (!gone.count(static_cast<int>(i))) kept.push_back(path.vertices.at(i));
  }
  const bool changed = kept.size() != path.vertices.size();
  path.vertices = kept;
  return changed;
}

// Selected vertices per path stream; a path selected both as its group and
// as its stream counts once.
std::map<Id, std::set<int>> selectedVertices(const Project& p, const std::vector<SelectionEntry>& sel) {
  std::map<Id, std::set<int>> out;
  for (const SelectionEntry& e : sel) {
    if (e.property == kNoId || e.vertices.empty()) continue;
    const Id stream = pathStreamOf(p, e.property);
    if (stream != kNoId) out[stream].insert(e.vertices.begin(), e.vertices.end());
  }
  return out;
}

}  // namespace

bool clearSelection(Project& p) {
  const Id compId = activeItem(p);
  const Composition* comp = findComp(p, compId);
  if (!comp) return false;
  const std::vector<SelectionEntry> sel = comp->selection;

  const std::map<Id, std::set<int>> vertices = selectedVertices(p, sel);
  if (!vertices.empty()) {
    for (const auto& [stream, gone] : vertices) {
      Property& path = p.props.at(stream);
      eraseVertices(path.value.path, gone);
      for (Keyframe& key : path.keys) eraseVertices(key.value.path, gone);
    }
    // The paths stay selected; the vertices that were selected are gone.
    for (SelectionEntry& e : findComp(p, compId)->selection) e.vertices.clear();
    return true;
  }

  bool anyProperty = false, deleted = false;
  for (const SelectionEntry& e : sel) {
    if (e.property == kNoId) continue;
    anyProperty = true;
    // One deleted with an ancestor earlier in the list is gone already.
    if (findProp(p, e.property)) deleted = deleteProperty(p, e.property) || deleted;
  }
  if (anyProperty) return deleted;

  for (const SelectionEntry& e : sel) {
    if (findLayer(p, e.layer)) deleted = deleteLayer(p, e.layer) || deleted;
  }
  return deleted;
}

}  // namespace host
