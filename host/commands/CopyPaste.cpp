/*
 * Copy and Paste on the active composition's selection. copySelection takes the selected
 * properties, or else the selected layers, and snapshots only their subtrees under their own ids
 * into clipboard.source. pasteClipboard sends copied properties either into a selected group that
 * accepts them all, or as values onto selected properties with the same match name. It sends
 * copied layers above the first selected layer and re-links their parents. Both ways replace the
 * selection with what was pasted.
 */
#include <map>
#include <utility>

#include "host/commands/EditCommands.h"
#include "host/model/Edit.h"

namespace host {

namespace {

Id layerOfEntry(const Project& p, const SelectionEntry& e) {
  // An entry naming a property resolves to that property's layer, else to its own layer if that
  // still exists, else to kNoId.
  if (const Property* pr = findProp(p, e.property)) return pr->layer;
  return findLayer(p, e.layer) ? e.layer : kNoId;
}

bool pasteProperties(Project& p, Id compId, const Clipboard& clip) {
  // Copied, so the edits below cannot change the list being walked.
  const std::vector<SelectionEntry> sel = findComp(p, compId)->selection;
  Id target = kNoId;
  for (const SelectionEntry& e : sel) {
    if (findProp(p, e.property)) {
      target = e.property;
      break;
    }
  }
  if (target == kNoId) return false;

  // One copied property that is missing from the snapshot, or refused by canAdd, sends the whole
  // paste to the value path.
  bool intoGroup = true;
  for (Id src : clip.properties) {
    const Property* s = findProp(clip.source, src);
    intoGroup = intoGroup && s && canAdd(p, target, s->matchName);
  }
  if (intoGroup) {
    std::vector<SelectionEntry> pasted;
    int index = 0;
    for (Id src : clip.properties) {
      // The index rises on every attempt, so the copies take positions 0, 1, 2 at the group's top
      // in copied order.
      const Id id = copyPropertyFrom(p, clip.source, src, target, index++);
      if (id != kNoId) pasted.push_back(SelectionEntry{kNoId, id, {}});
    }
    setSelection(p, compId, pasted);
    return !pasted.empty();
  }

  // Only the first copied property's values are used. pasteClipboard comes here only with a
  // non-empty properties list.
  const Property* first = findProp(clip.source, clip.properties.at(0));
  if (!first) return false;
  bool pasted = false;
  for (const SelectionEntry& e : sel) {
    const Property* t = findProp(p, e.property);
    if (t && t->matchName == first->matchName) {
      // The copy is evaluated before the `||`, so it runs for every match even after one has
      // succeeded.
      pasted = copyPropertyValuesFrom(p, clip.source, clip.properties.at(0), e.property) || pasted;
    }
  }
  return pasted;
}

bool pasteLayers(Project& p, Id compId, const Clipboard& clip) {
  const std::vector<SelectionEntry> sel = findComp(p, compId)->selection;
  int index = 0;
  for (const SelectionEntry& e : sel) {
    const Id layer = layerOfEntry(p, e);
    if (layer != kNoId) {
      // Starts at the first selected layer's index (0 without one). Successful copies take that
      // index and the ones after it in turn.
      index = layerIndex(p, layer);
      break;
    }
  }

  std::map<Id, Id> copies;
  std::vector<SelectionEntry> pasted;
  for (Id src : clip.layers) {
    const Id id = copyLayerFrom(p, clip.source, src, compId, index);
    if (id == kNoId) continue;
    // Advanced only after a successful copy, so a failed one leaves no gap.
    ++index;
    copies[src] = id;
    pasted.push_back(SelectionEntry{id, kNoId, {}});
  }
  // Runs after all copies exist, so a child copied before its parent still finds the parent's
  // copy.
  for (const auto& [src, copy] : copies) {
    const Id parent = clip.source.layers.at(src).parent;
    if (parent == kNoId) continue;
    auto along = copies.find(parent);
    // Uses the parent's copy if it came along, else the original parent when it is in this
    // composition. Otherwise the copy keeps what copyLayerFrom gave it.
    if (along != copies.end()) {
      setLayerParent(p, copy, along->second);
    } else if (const Layer* original = findLayer(p, parent); original && original->comp == compId) {
      setLayerParent(p, copy, parent);
    }
  }
  setSelection(p, compId, pasted);
  return !pasted.empty();
}

// A property and everything below it, under the same ids.
void keepSubtree(const Project& p, Id id, Project& into) {
  const Property* pr = findProp(p, id);
  // Stops at a missing id or one already kept, so a property selected along with its ancestor is
  // stored once.
  if (!pr || into.props.count(id) > 0) return;
  into.props[id] = *pr;
  for (Id child : pr->children) keepSubtree(p, child, into);
}

}  // namespace

bool copySelection(const Project& p, Clipboard& clipboard) {
  const Composition* comp = findComp(p, activeItem(p));
  if (!comp) return false;
  std::vector<Id> properties, layers;
  for (const SelectionEntry& e : comp->selection) {
    if (findProp(p, e.property)) {
      properties.push_back(e.property);
    } else if (e.property == kNoId && findLayer(p, e.layer)) {
      layers.push_back(e.layer);
    }
  }
  if (properties.empty() && layers.empty()) return false;
  // Only what Paste reads: a copy of the whole project would make each Copy
  // cost as much as the project holds.
  Project source;
  // When any property is selected, properties win: layers are neither snapshotted nor listed.
  if (!properties.empty()) {
    for (Id id : properties) keepSubtree(p, id, source);
  } else {
    for (Id id : layers) {
      const Layer& l = p.layers.at(id);
      source.layers[id] = l;
      keepSubtree(p, l.root, source);
    }
  }
  clipboard.source = std::move(source);
  clipboard.properties = properties;
  clipboard.layers = properties.empty() ? layers : std::vector<Id>{};
  return true;
}

bool pasteClipboard(Project& p, const Clipboard& clipboard) {
  const Id compId = activeItem(p);
  // Without an active composition or with nothing copied, nothing changes.
  if (!findComp(p, compId) || clipboard.empty()) return false;
  if (!clipboard.properties.empty()) return pasteProperties(p, compId, clipboard);
  return pasteLayers(p, compId, clipboard);
}

}  // namespace host
