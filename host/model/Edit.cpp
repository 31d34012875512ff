/*
 * Carries out the project edits the host offers: adding and deleting items and layers, building,
 * copying and reordering property trees, and setting the selection. Objects live in the project's
 * id-keyed maps and refer to each other by id, and each new object takes its id from the project's
 * counter. Deletions cascade: a deleted layer unparents its child layers, erases its property
 * tree, may take its null source with it, and prunes selection entries. Copies go through
 * cloneSubtree, which can read from another project. Each group's childKinds counts are kept in
 * step with its children so that addProperty can number new items.
 */
#include "host/model/Edit.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "host/model/Catalog.h"
#include "host/model/Values.h"

namespace host {

namespace {

// Appends a space and the decimal number, so numbered(u"Camera", 2) gives u"Camera 2".
std::u16string numbered(const std::u16string& base, int n) {
  std::u16string out = base + u' ';
  for (char c : std::to_string(n)) out += static_cast<char16_t>(c);
  return out;
}

// Erases the property and every descendant, children before parents; an unknown id does nothing.
void eraseSubtree(Project& p, Id prop) {
  const Property* pr = findProp(p, prop);
  if (!pr) return;
  const std::vector<Id> children = pr->children;
  for (Id child : children) eraseSubtree(p, child);
  p.props.erase(prop);
}

// Drops selection entries that name objects which no longer exist. Given the
// layer just deleted, a layer entry is gone only when it names that layer
// (every deletion prunes, so the others name layers that exist): deleting
// each of n selected layers then costs n compares, not n lookups.
void pruneSelections(Project& p, Id deletedLayer = kNoId) {
  // Property entries are always checked by lookup, since a deleted layer's properties are erased
  // with it. Layer entries are looked up only when no deleted layer is given.
  auto gone = [&](const SelectionEntry& e) {
    if (e.property != kNoId) return !findProp(std::as_const(p), e.property);
    return deletedLayer != kNoId ? e.layer == deletedLayer : !findLayer(std::as_const(p), e.layer);
  };
  // Compositions are collected first, and only those holding a stale entry have their selection
  // rewritten.
  std::vector<Id> comps;
  for (const auto& [id, item] : p.items) {
    const auto& sel = item.comp.selection;
    if (item.kind == ItemKind::Composition && std::any_of(sel.begin(), sel.end(), gone)) comps.push_back(id);
  }
  for (Id id : comps) {
    auto& sel = p.items.at(id).comp.selection;
    sel.erase(std::remove_if(sel.begin(), sel.end(), gone), sel.end());
  }
}

// Copies the subtree at `source` of `from` (which may be `p` itself) under
// `parent` in `layer`, with fresh ids; links between leaders and followers
// inside the subtree follow the copy.
Id cloneSubtree(Project& p, const Project& from, Id source, Id layer, Id parent) {
  // Each node is copied once and written once; its children's kinds are the
  // source's unless a child is missing.
  std::unordered_map<Id, Id> ids;
  std::vector<Id> linked;  // copies that lead or follow
  // Each call takes the next id before its children are cloned, so a copied parent gets a smaller
  // id than its copied descendants.
  std::function<Id(Id, Id)> clone = [&](Id src, Id newParent) -> Id {
    const Property* s = findProp(from, src);
    if (!s) return kNoId;
    const Id id = p.nextId++;
    ids[src] = id;
    // Copying *s carries over name, value, keys, expression and the source's leader and follower
    // ids; the links are fixed up once the whole tree exists.
    Property copy = *s;
    copy.id = id;
    copy.layer = layer;
    copy.parent = newParent;
    std::size_t kept = 0;
    // Children are cloned in order and compacted in place. Because kept never passes i, each entry
    // is read before it can be overwritten.
    for (std::size_t i = 0; i < copy.children.size(); ++i) {
      const Id c = clone(copy.children[i], id);
      if (c != kNoId) copy.children[kept++] = c;
    }
    // The kind counts are rebuilt only when some source child could not be found; otherwise the
    // source's counts still hold.
    if (kept < copy.children.size()) {
      copy.children.resize(kept);
      copy.childKinds.clear();
      for (Id c : copy.children) ++copy.childKinds[std::as_const(p).props.at(c).matchName];
    }
    // Links are remapped afterwards because a follower can be cloned after its leader, as X
    // Position is after Position.
    if (!copy.followers.empty() || copy.leader != kNoId) linked.push_back(id);
    p.props[id] = std::move(copy);
    return id;
  };
  const Id root = clone(source, parent);
  // A link to a property outside the copied subtree is dropped. Cloning only a Position leaf
  // leaves it with no followers, and cloning only X Position leaves it with no leader.
  for (Id newId : linked) {
    Property& pr = p.props.at(newId);
    for (Id& f : pr.followers) {
      auto it = ids.find(f);
      f = it == ids.end() ? kNoId : it->second;
    }
    pr.followers.erase(std::remove(pr.followers.begin(), pr.followers.end(), kNoId), pr.followers.end());
    if (pr.leader != kNoId) {
      auto it = ids.find(pr.leader);
      pr.leader = it == ids.end() ? kNoId : it->second;
    }
  }
  return root;
}

// Returns kNoId unless the parent is an existing folder; otherwise the new item is appended as
// that folder's last child.
Id addItem(Project& p, Id parentFolder, Item item) {
  Item* folder = findItem(p, parentFolder);
  if (!folder || folder->kind != ItemKind::Folder) return kNoId;
  item.id = p.nextId++;
  item.parentFolder = parentFolder;
  folder->children.push_back(item.id);
  const Id id = item.id;
  p.items[id] = std::move(item);
  return id;
}

// The layer starts at time zero in the composition's frame scale and lasts the composition's
// duration. Its property tree is built for its kind, and it goes in at index 0, the top of the
// layer list.
Id newLayer(Project& p, Id comp, LayerKind kind, const std::u16string& name, Id source) {
  Composition* c = findComp(p, comp);
  if (!c) return kNoId;
  Layer l;
  l.id = p.nextId++;
  l.comp = comp;
  l.kind = kind;
  l.name = name;
  l.source = source;
  l.inPoint = Time{0, c->frameDuration.scale};
  l.offset = Time{0, c->frameDuration.scale};
  l.duration = c->duration;
  if (kind == LayerKind::Null) l.flags |= LayerFlag::Null;
  const Id id = l.id;
  p.layers[id] = l;
  const Id root = buildLayerTree(p, id, kind);
  p.layers.at(id).root = root;
  c = findComp(p, comp);
  c->layers.insert(c->layers.begin(), id);
  return id;
}

// Only children of indexed groups (shape items, effects, masks) may be deleted, reordered, renamed
// or duplicated. Fixed children of named groups, and roots (which have no parent), are refused.
bool isIndexedChild(const Project& p, Id prop) {
  const Property* pr = findProp(p, prop);
  const Property* parent = pr ? findProp(p, pr->parent) : nullptr;
  return parent && parent->grouping == Grouping::IndexedGroup;
}

// Scans every layer in every composition.
bool itemInUse(const Project& p, Id item) {
  for (const auto& [id, l] : p.layers) {
    if (l.source == item) return true;
  }
  return false;
}

}  // namespace

// ---- items

Id addFolder(Project& p, Id parentFolder, const std::u16string& name) {
  Item item;
  item.kind = ItemKind::Folder;
  item.name = name;
  return addItem(p, parentFolder, item);
}

Id addComposition(Project& p, Id parentFolder, const std::u16string& name, int width, int height,
                  Time frameDuration, Time duration) {
  // Zero or negative sizes and frame durations are refused, while duration is taken as given. The
  // current time and the work area start are set to zero, and the work area spans the whole
  // duration.
  if (width <= 0 || height <= 0 || frameDuration.scale <= 0 || frameDuration.value <= 0) return kNoId;
  Item item;
  item.kind = ItemKind::Composition;
  item.name = name;
  item.comp.width = width;
  item.comp.height = height;
  item.comp.frameDuration = frameDuration;
  item.comp.duration = duration;
  item.comp.currentTime = Time{0, frameDuration.scale};
  item.comp.workAreaStart = Time{0, frameDuration.scale};
  item.comp.workAreaDuration = duration;
  return addItem(p, parentFolder, item);
}

Id addSolidItem(Project& p, Id parentFolder, const std::u16string& name, int width, int height,
                const Color& color) {
  Item item;
  item.kind = ItemKind::Solid;
  item.name = name;
  item.width = width;
  item.height = height;
  item.color = color;
  return addItem(p, parentFolder, item);
}

// The root folder cannot be deleted. Contents go first: child items recursively, then the
// composition's own layers, then every layer anywhere that uses this item as its source.
bool deleteItem(Project& p, Id item) {
  Item* it = findItem(p, item);
  if (!it || item == p.rootFolder) return false;
  const std::vector<Id> children = it->children;
  for (Id child : children) deleteItem(p, child);
  it = findItem(p, item);
  if (it->kind == ItemKind::Composition) {
    const std::vector<Id> layers = it->comp.layers;
    for (Id l : layers) deleteLayer(p, l);
  }
  std::vector<Id> users;
  for (const auto& [id, l] : p.layers) {
    if (l.source == item) users.push_back(id);
  }
  for (Id l : users) deleteLayer(p, l);
  // Deleting the last layer of a null source deletes the source itself through deleteLayer. The
  // item may therefore already be gone here, which still counts as success.
  it = findItem(p, item);
  if (!it) return true;  // a null source goes with its last layer
  if (Item* folder = findItem(p, it->parentFolder)) {
    auto& c = folder->children;
    c.erase(std::remove(c.begin(), c.end(), item), c.end());
  }
  if (p.viewerItem == item) {
    p.viewerItem = kNoId;
    p.viewerActive = false;
  }
  p.items.erase(item);
  return true;
}

bool setItemParentFolder(Project& p, Id item, Id folder) {
  Item* it = findItem(p, item);
  const Item* target = findItem(p, folder);
  if (!it || item == p.rootFolder || !target || target->kind != ItemKind::Folder) return false;
  // Walks up from the target folder to the root. Meeting the item means the target is the item
  // itself or lies inside it: moving folder A into its own subfolder B finds A on the way up and
  // is refused.
  for (Id up = folder; up != kNoId; up = findItem(p, up)->parentFolder) {
    if (up == item) return false;
  }
  if (Item* old = findItem(p, it->parentFolder)) {
    auto& c = old->children;
    c.erase(std::remove(c.begin(), c.end(), item), c.end());
  }
  // The item is appended at the end of its new folder, even when that folder is its old one.
  it->parentFolder = folder;
  findItem(p, folder)->children.push_back(item);
  return true;
}

bool setItemSelected(Project& p, Id item, bool selected) {
  Item* it = findItem(p, item);
  if (!it) return false;
  it->selected = selected;
  return true;
}

// ---- layers

Id addShapeLayer(Project& p, Id comp, const std::u16string& name) {
  const Composition* c = findComp(p, comp);
  if (!c) return kNoId;
  std::u16string n = name;
  // Counts the shape layers already in this composition: with two there, the new layer is Shape
  // Layer 3.
  if (n.empty()) {
    int count = 1;
    for (Id l : c->layers) count += findLayer(p, l) && findLayer(p, l)->kind == LayerKind::Shape;
    n = numbered(u"Shape Layer", count);
  }
  return newLayer(p, comp, LayerKind::Shape, n, kNoId);
}

Id addTextLayer(Project& p, Id comp, const TextDocument& text, const std::u16string& name) {
  // The text is written into the Source Text leaf once the tree exists. The name is used as given,
  // even when empty.
  const Id id = newLayer(p, comp, LayerKind::Text, name, kNoId);
  if (id == kNoId) return kNoId;
  const Id root = p.layers.at(id).root;
  const Id doc = childByMatchName(p, childByMatchName(p, root, "ADBE Text Properties"), "ADBE Text Document");
  Value v;
  v.text = text;
  setValue(p, doc, v);
  return id;
}

Id addNullLayer(Project& p, Id comp, const std::u16string& name) {
  if (!findComp(p, comp)) return kNoId;
  // Null sources are counted across the whole project, not per composition: with two already, the
  // new source is Null 3. The source goes in the root folder at 100 by 100.
  int count = 1;
  for (const auto& [id, item] : p.items) count += item.kind == ItemKind::NullSource;
  Item source;
  source.kind = ItemKind::NullSource;
  source.name = numbered(u"Null", count);
  source.width = source.height = 100;
  const Id src = addItem(p, p.rootFolder, source);
  return newLayer(p, comp, LayerKind::Null, name, src);
}

Id addSolidLayer(Project& p, Id comp, const std::u16string& name, const Color& color) {
  const Composition* c = findComp(p, comp);
  if (!c) return kNoId;
  // The solid item takes the composition's size and the given name, or Solid when none is given;
  // the layer's own name is left empty.
  const Id src = addSolidItem(p, p.rootFolder, name.empty() ? u"Solid" : name, c->width, c->height, color);
  return newLayer(p, comp, LayerKind::Solid, u"", src);
}

Id addAVLayer(Project& p, Id comp, Id source) {
  const Item* s = findItem(p, source);
  // A composition cannot be placed in itself, and a folder cannot be a layer. The layer kind
  // follows the source, so a solid item gives a solid layer.
  if (!s || source == comp || s->kind == ItemKind::Folder) return kNoId;
  const LayerKind kind = s->kind == ItemKind::Solid ? LayerKind::Solid
                         : s->kind == ItemKind::NullSource ? LayerKind::Null
                                                           : LayerKind::AV;
  return newLayer(p, comp, kind, u"", source);
}

Id addCameraLayer(Project& p, Id comp, const std::u16string& name) {
  const Composition* c = findComp(p, comp);
  if (!c) return kNoId;
  std::u16string n = name;
  if (n.empty()) {
    int count = 1;
    for (Id l : c->layers) count += findLayer(p, l) && findLayer(p, l)->kind == LayerKind::Camera;
    n = numbered(u"Camera", count);
  }
  // Zoom is the width times 25/18, so a 1800-wide composition gives 2500. The point of interest
  // sits at the composition's centre, and the camera sits at the same x and y, pulled back along z
  // by the zoom.
  const double w = c->width, h = c->height, zoom = w * 25.0 / 18.0;
  const Id id = newLayer(p, comp, LayerKind::Camera, n, kNoId);
  if (id == kNoId) return kNoId;
  p.layers.at(id).flags |= LayerFlag::ThreeD | LayerFlag::LookAtPoi;
  const Id root = p.layers.at(id).root;
  const Id tfm = childByMatchName(p, root, "ADBE Transform Group");
  const Id poi = childByMatchName(p, tfm, "ADBE Anchor Point");
  // The camera uses the transform's anchor point slot as its point of interest, renamed to match.
  p.props.at(poi).name = u"Point of Interest";
  Value v;
  v.num = {{w / 2, h / 2, 0}};
  setValue(p, poi, v);
  v.num = {{w / 2, h / 2, -zoom}};
  setValue(p, childByMatchName(p, tfm, "ADBE Position"), v);
  v.num = {{zoom, 0, 0}};
  // The zoom is stored in the first component.
  setValue(p, childByMatchName(p, childByMatchName(p, root, "ADBE Camera Options Group"), "ADBE Camera Zoom"), v);
  return id;
}

bool deleteLayer(Project& p, Id layer) {
  Layer* l = findLayer(p, layer);
  if (!l) return false;
  const Id source = l->source;
  const Id root = l->root;
  if (Composition* c = findComp(p, l->comp)) {
    c->layers.erase(std::remove(c->layers.begin(), c->layers.end(), layer), c->layers.end());
  }
  std::vector<Id> children;
  for (const auto& [id, other] : p.layers) {
    if (other.parent == layer) children.push_back(id);
  }
  // Child layers are unparented, and their transform values are kept unchanged.
  for (Id id : children) p.layers.at(id).parent = kNoId;
  eraseSubtree(p, root);
  p.layers.erase(layer);
  // The layer is erased before itemInUse runs, so it no longer counts as a user of its own null
  // source.
  const Item* src = findItem(p, source);
  if (src && src->kind == ItemKind::NullSource && !itemInUse(p, source)) deleteItem(p, source);
  // Passing the deleted layer lets pruning compare layer entries against it instead of looking
  // each one up.
  pruneSelections(p, layer);
  return true;
}

// The copy keeps the original's name, source, parent and flags, gets a cloned property tree, and
// is inserted at index + 1, directly below the original.
Id duplicateLayer(Project& p, Id layer) {
  const Layer* l = findLayer(p, layer);
  const int index = layerIndex(p, layer);
  if (!l || index < 0) return kNoId;
  Layer copy = *l;
  copy.id = p.nextId++;
  const Id id = copy.id;
  p.layers[id] = copy;
  const Id root = cloneSubtree(p, p, copy.root, id, kNoId);
  p.layers.at(id).root = root;
  Composition* c = findComp(p, copy.comp);
  c->layers.insert(c->layers.begin() + index + 1, id);
  return id;
}

bool reorderLayer(Project& p, Id layer, int index) {
  const Layer* l = findLayer(p, layer);
  Composition* c = l ? findComp(p, l->comp) : nullptr;
  // index must name a current position from 0 to size - 1, and the layer ends up at exactly that
  // position: moving A in [A, B, C] to 2 gives [B, C, A].
  if (!c || index < 0 || static_cast<size_t>(index) >= c->layers.size()) return false;
  c->layers.erase(std::remove(c->layers.begin(), c->layers.end(), layer), c->layers.end());
  c->layers.insert(c->layers.begin() + index, layer);
  return true;
}

bool canSetLayerParent(const Project& p, Id layer, Id parent) {
  const Layer* l = findLayer(p, layer);
  if (!l) return false;
  // Clearing the parent is allowed for any existing layer.
  if (parent == kNoId) return true;
  const Layer* pl = findLayer(p, parent);
  if (!pl || pl->comp != l->comp) return false;
  // Walks up the chain from the proposed parent. Reaching the layer itself, which includes the
  // case where parent equals layer, would make a loop.
  for (Id at = parent; at != kNoId;) {
    if (at == layer) return false;
    const Layer* a = findLayer(p, at);
    at = a ? a->parent : kNoId;
  }
  return true;
}

bool setLayerParent(Project& p, Id layer, Id parent) {
  if (!canSetLayerParent(p, layer, parent)) return false;
  findLayer(p, layer)->parent = parent;
  return true;
}

// ---- property trees

bool canAdd(const Project& p, Id group, const std::string& matchName) {
  // Adding is allowed only into an indexed group whose catalogue entry accepts the child's
  // category. A Vector Group may go into a shape layer's Contents, but a Slider Control may not.
  const Property* g = findProp(p, group);
  const PropertySpec* gs = g ? findSpec(g->matchName) : nullptr;
  const PropertySpec* cs = findSpec(matchName);
  return gs && cs && g->grouping == Grouping::IndexedGroup && gs->accepts != Category::None &&
         gs->accepts == cs->category;
}

Id addProperty(Project& p, Id group, const std::string& matchName) {
  if (!canAdd(p, group, matchName)) return kNoId;
  const Property* g = findProp(std::as_const(p), group);
  const auto kind = g->childKinds.find(matchName);
  const int same = kind == g->childKinds.end() ? 0 : kind->second;
  const Id layer = g->layer;
  const Id id = buildProperty(p, layer, group, matchName);
  const PropertySpec* spec = findSpec(matchName);
  Property& added = p.props.at(id);
  // With n of the same kind already in the group, a shape item or mask gets n + 1, so the third
  // Fill is Fill 3. An effect keeps its plain name when it is the first of its kind, then gets n +
  // 1: Slider Control, then Slider Control 2.
  if (spec->numbered) {
    // Effects are named plainly at first, shape items and masks from 1.
    if (spec->category == Category::Effect) {
      if (same > 0) added.name = numbered(spec->name, same + 1);
    } else {
      added.name = numbered(spec->name, same + 1);
    }
  }
  Property& parent = p.props.at(group);
  // The new property is appended as the last child and counted in childKinds, which later
  // additions read for numbering.
  parent.children.push_back(id);
  ++parent.childKinds[matchName];
  return id;
}

bool deleteProperty(Project& p, Id prop) {
  if (!isIndexedChild(p, prop)) return false;
  const std::string kind = p.props.at(prop).matchName;
  Property& parent = p.props.at(p.props.at(prop).parent);
  parent.children.erase(std::remove(parent.children.begin(), parent.children.end(), prop),
                        parent.children.end());
  // A kind whose count reaches zero is removed, so childKinds holds only kinds that are present.
  if (--parent.childKinds[kind] <= 0) parent.childKinds.erase(kind);
  eraseSubtree(p, prop);
  // No layer is passed here, so every remaining entry is checked by lookup.
  pruneSelections(p);
  return true;
}

bool reorderProperty(Project& p, Id prop, int index) {
  if (!isIndexedChild(p, prop)) return false;
  Property& parent = p.props.at(p.props.at(prop).parent);
  // Same rule as reorderLayer: index must name an existing position, and the property ends up
  // there.
  if (index < 0 || static_cast<size_t>(index) >= parent.children.size()) return false;
  parent.children.erase(std::remove(parent.children.begin(), parent.children.end(), prop),
                        parent.children.end());
  parent.children.insert(parent.children.begin() + index, prop);
  return true;
}

bool renameProperty(Project& p, Id prop, const std::u16string& name) {
  if (!isIndexedChild(p, prop)) return false;
  p.props.at(prop).name = name;
  return true;
}

bool setEyeball(Project& p, Id prop, bool on) {
  Property* pr = findProp(p, prop);
  if (!pr) return false;
  pr->eyeball = on;
  return true;
}

Id duplicateProperty(Project& p, Id prop) {
  if (!isIndexedChild(p, prop)) return kNoId;
  // The copy is inserted into the same group at the original's index plus one.
  return copyPropertyInto(p, prop, p.props.at(prop).parent, propIndex(p, prop) + 1);
}

Id copyPropertyInto(Project& p, Id source, Id group, int index) {
  return copyPropertyFrom(p, p, source, group, index);
}

Id copyPropertyFrom(Project& p, const Project& from, Id source, Id group, int index) {
  const Property* s = findProp(from, source);
  // canAdd judges the source's kind against the target group's catalogue entry, whichever project
  // the source comes from.
  if (!s || !canAdd(p, group, s->matchName)) return kNoId;
  if (&from == &p) {
    // Within one project, walks up from the target group. Meeting the source means the group is
    // the source or lies inside it.
    for (Id at = group; at != kNoId;) {  // not into itself
      if (at == source) return kNoId;
      at = findProp(p, at)->parent;
    }
  }
  const Id layer = p.props.at(group).layer;
  const Id id = cloneSubtree(p, from, source, layer, group);
  Property& parent = p.props.at(group);
  auto& children = parent.children;
  // An index below zero or past the end appends, so -1 means last.
  if (index < 0 || static_cast<size_t>(index) > children.size()) index = static_cast<int>(children.size());
  children.insert(children.begin() + index, id);
  ++parent.childKinds[std::as_const(p).props.at(id).matchName];
  return id;
}

bool copyPropertyValues(Project& p, Id source, Id target) {
  return copyPropertyValuesFrom(p, p, source, target);
}

bool copyPropertyValuesFrom(Project& p, const Project& from, Id source, Id target) {
  const Property* s = findProp(from, source);
  const Property* t = findProp(p, target);
  // Both sides must be the same kind, and copying a property onto itself is refused.
  if (!s || !t || s->matchName != t->matchName || (&from == &p && source == target)) return false;
  if (s->grouping == Grouping::Leaf) {
    Property& tt = p.props.at(target);
    // A leaf gets the source's value, keyframes and expression. separated is copied only when both
    // sides lead followers, as a Position does. The target keeps its own name, eyeball and links.
    const Property ss = *s;
    tt.value = ss.value;
    tt.keys = ss.keys;
    tt.expression = ss.expression;
    tt.expressionEnabled = ss.expressionEnabled;
    if (!ss.followers.empty() && !tt.followers.empty()) tt.separated = ss.separated;
    return true;
  }
  // Both lists are taken as copies, because deleting the target's children below changes its list.
  const std::vector<Id> sc = s->children;
  const std::vector<Id> tc = t->children;
  if (s->grouping == Grouping::NamedGroup) {
    // A named group pairs children by position, up to the shorter list, and copies values into
    // each pair.
    for (size_t i = 0; i < sc.size() && i < tc.size(); ++i) copyPropertyValuesFrom(p, from, sc[i], tc[i]);
    return true;
  }
  // An indexed group is replaced wholesale: the target's items are deleted, last first, and each
  // source item is then copied and appended. The target ends up with the source's items in the
  // source's order.
  for (auto it = tc.rbegin(); it != tc.rend(); ++it) deleteProperty(p, *it);
  for (Id child : sc) copyPropertyFrom(p, from, child, target, -1);
  return true;
}

Id copyLayerFrom(Project& p, const Project& from, Id layer, Id comp, int index) {
  const Layer* l = findLayer(from, layer);
  Composition* c = findComp(p, comp);
  // The layer's source item must exist in p under the same id.
  if (!l || !c || (l->source != kNoId && !findItem(p, l->source))) return kNoId;
  if (l->source == comp) return kNoId;  // a composition cannot hold itself
  Layer copy = *l;
  copy.id = p.nextId++;
  copy.comp = comp;
  // The parent link is kept only for a copy within the same project and composition; anywhere else
  // it would name a layer of another composition, so it is cleared.
  if (copy.parent != kNoId && (&from != &p || l->comp != comp)) copy.parent = kNoId;
  const Id id = copy.id;
  p.layers[id] = copy;
  const Id root = cloneSubtree(p, from, copy.root, id, kNoId);
  p.layers.at(id).root = root;
  c = findComp(p, comp);
  // An out-of-range index appends the copy at the end of the layer list.
  if (index < 0 || static_cast<size_t>(index) > c->layers.size()) index = static_cast<int>(c->layers.size());
  c->layers.insert(c->layers.begin() + index, id);
  return id;
}

// ---- selection

bool selectedTwice(const std::vector<SelectionEntry>& entries) {
  // Entries are keyed so that a layer entry (layer, none) and a property entry (none, property)
  // never collide. Vertex sets are ignored, so the same property listed twice counts as a repeat
  // even with different vertices.
  std::set<std::pair<Id, Id>> seen;
  for (const SelectionEntry& e : entries) {
    const std::pair<Id, Id> named = e.property != kNoId ? std::pair{kNoId, e.property} : std::pair{e.layer, kNoId};
    if (!seen.insert(named).second) return true;
  }
  return false;
}

// All or nothing: an entry naming a missing property, a missing layer or a layer of another
// composition makes it return false and keeps the old selection. Duplicates are not checked here.
bool setSelection(Project& p, Id comp, const std::vector<SelectionEntry>& entries) {
  Composition* c = findComp(p, comp);
  if (!c) return false;
  std::vector<SelectionEntry> sel;
  for (SelectionEntry e : entries) {
    Id layer = e.layer;
    if (e.property != kNoId) {
      const Property* pr = findProp(p, e.property);
      if (!pr) return false;
      layer = pr->layer;
      // A property entry keeps only its property, since its layer is derived from it; a layer
      // entry loses any vertices.
      e.layer = kNoId;
    } else {
      e.vertices.clear();
    }
    const Layer* l = findLayer(p, layer);
    if (!l || l->comp != comp) return false;
    sel.push_back(e);
  }
  c->selection = sel;
  return true;
}

}  // namespace host
