/*
 * Implements the model's exact rational time arithmetic, equality for its value types, and lookups
 * that walk a Project's items, layers and properties by id. Times are compared and combined
 * through 128-bit products after normalise gives each a positive scale, so comparisons lose no
 * precision. The lookups return null, kNoId or -1 when an id does not resolve. indexPath and
 * propFromIndexPath turn a property into layer and child positions and back again.
 */
#include "host/model/Project.h"

#include <cstdint>
#include <numeric>

#include "host/model/Values.h"

namespace host {

// ---- time

namespace {
using Wide = __int128;

bool fits(Wide v) { return v >= INT64_MIN && v <= INT64_MAX; }

// A negative scale moves its sign onto the value, so {3, -2} becomes {-3, 2}. When either part is
// INT64_MIN, negation would overflow; such a scale, like a zero scale, becomes 1.
Time normalise(Time t) {
  if (t.scale < 0 && t.scale != INT64_MIN && t.value != INT64_MIN) {
    t.scale = -t.scale;
    t.value = -t.value;
  }
  if (t.scale < 0) t.scale = 1;
  if (t.scale == 0) t.scale = 1;
  return t;
}

// a ± b on the least common scale of both.
Time combine(Time a, Time b, int sign) {
  a = normalise(a);
  b = normalise(b);
  // The exact case uses the least common multiple: 1/24 plus 1/30 has gcd 6, scale 24 / 6 * 30 =
  // 120 and value 5 + 4 = 9, giving 9/120.
  const Wide g = std::gcd(a.scale, b.scale);
  Wide scale = Wide(a.scale) / g * b.scale;
  Wide value = Wide(a.value) * (scale / a.scale) + sign * Wide(b.value) * (scale / b.scale);
  if (!fits(scale) || !fits(value)) {
    // Scales too far apart for one exact scale: b is rounded into a's.
    scale = a.scale;
    // b's value is rescaled with half of b's scale added before the integer division, and the sum
    // is clamped to the int64 range.
    value = Wide(a.value) + sign * ((Wide(b.value) * a.scale + b.scale / 2) / b.scale);
    if (!fits(value)) value = value < 0 ? INT64_MIN : INT64_MAX;
  }
  return Time{static_cast<std::int64_t>(value), static_cast<std::int64_t>(scale)};
}
}  // namespace

bool operator==(const Time& a, const Time& b) {
  const Time x = normalise(a), y = normalise(b);
  // Cross-multiplying in 128 bits compares the rationals exactly, so {1, 2} equals {2, 4} because
  // 1 * 4 == 2 * 2; the product of two int64 values always fits.
  return Wide(x.value) * y.scale == Wide(y.value) * x.scale;
}
bool operator!=(const Time& a, const Time& b) { return !(a == b); }
bool operator<(const Time& a, const Time& b) {
  const Time x = normalise(a), y = normalise(b);
  // The direction of the comparison holds because normalise has made both scales positive.
  return Wide(x.value) * y.scale < Wide(y.value) * x.scale;
}
double seconds(const Time& t) {
  const Time n = normalise(t);
  return static_cast<double>(n.value) / static_cast<double>(n.scale);
}
Time operator+(const Time& a, const Time& b) { return combine(a, b, 1); }
Time operator-(const Time& a, const Time& b) { return combine(a, b, -1); }

// ---- value equality

bool validTransferMode(const TransferMode& t) {
  // mode must lie in 0..63, flags may use only the two low bits, and trackMatte must lie in 0..4.
  return t.mode >= 0 && t.mode < 64 && (t.flags & ~0x3) == 0 && t.trackMatte >= 0 && t.trackMatte <= 4;
}

bool operator==(const Color& x, const Color& y) {
  return x.a == y.a && x.r == y.r && x.g == y.g && x.b == y.b;
}
bool operator==(const Vertex& a, const Vertex& b) {
  return a.x == b.x && a.y == b.y && a.inX == b.inX && a.inY == b.inY && a.outX == b.outX &&
         a.outY == b.outY;
}
bool operator==(const PathShape& a, const PathShape& b) {
  return a.open == b.open && a.vertices == b.vertices;
}
bool operator==(const CharStyle& a, const CharStyle& b) {
  return a.font == b.font && a.size == b.size && a.fill == b.fill;
}
bool operator==(const TextDocument& a, const TextDocument& b) {
  return a.text == b.text && a.styles == b.styles;
}
bool operator==(const Value& a, const Value& b) {
  // All four members are compared whatever the value type, so fields the type does not use must
  // match too.
  return a.num == b.num && a.color == b.color && a.path == b.path && a.text == b.text;
}
bool operator!=(const Value& a, const Value& b) { return !(a == b); }
bool operator==(const Ease& a, const Ease& b) {
  return a.speed == b.speed && a.influence == b.influence;
}
bool operator==(const SelectionEntry& a, const SelectionEntry& b) {
  return a.layer == b.layer && a.property == b.property && a.vertices == b.vertices;
}

// Counts components, with a colour counting four; Path, TextDocument and any other type give 0.
int dimensions(ValueType t) {
  switch (t) {
    case ValueType::OneD: return 1;
    case ValueType::TwoD:
    case ValueType::TwoDSpatial: return 2;
    case ValueType::ThreeD:
    case ValueType::ThreeDSpatial: return 3;
    case ValueType::Color: return 4;
    default: return 0;
  }
}

// Only the non-spatial TwoD and ThreeD types count per dimension; spatial types and every other
// type give 1.
int temporalDimensions(ValueType t) {
  switch (t) {
    case ValueType::TwoD: return 2;
    case ValueType::ThreeD: return 3;
    default: return 1;
  }
}

// ---- project

Project::Project() {
  // The constructor creates the root folder and stores it under rootFolder, so itemWalk has a
  // starting point in a new project.
  Item root;
  root.id = rootFolder;
  root.kind = ItemKind::Folder;
  root.name = u"Root";
  items[root.id] = root;
}

// ---- lookups

const Item* findItem(const Project& p, Id id) { return p.items.get(id); }
Item* findItem(Project& p, Id id) { return p.items.get(id); }
const Composition* findComp(const Project& p, Id compItem) {
  const Item* item = findItem(p, compItem);
  return item && item->kind == ItemKind::Composition ? &item->comp : nullptr;
}
Composition* findComp(Project& p, Id compItem) {
  Item* item = findItem(p, compItem);
  return item && item->kind == ItemKind::Composition ? &item->comp : nullptr;
}
const Layer* findLayer(const Project& p, Id id) { return p.layers.get(id); }
Layer* findLayer(Project& p, Id id) { return p.layers.get(id); }
const Property* findProp(const Project& p, Id id) { return p.props.get(id); }
Property* findProp(Project& p, Id id) { return p.props.get(id); }

std::vector<Id> itemWalk(const Project& p) {
  std::vector<Id> out;
  std::vector<Id> stack{p.rootFolder};
  while (!stack.empty()) {
    const Id id = stack.back();
    stack.pop_back();
    const Item* item = findItem(p, id);
    // A NullSource item is left out together with everything beneath it, and an id that resolves
    // to nothing is skipped.
    if (!item || item->kind == ItemKind::NullSource) continue;  // hidden from the panel
    out.push_back(id);
    // Children are pushed in reverse so the stack pops them in stored order, giving a depth-first
    // list with each folder before its contents.
    for (auto it = item->children.rbegin(); it != item->children.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

int layerIndex(const Project& p, Id layer) {
  const Layer* l = findLayer(p, layer);
  const Composition* c = l ? findComp(p, l->comp) : nullptr;
  // Returns -1 when the layer, its composition or its entry in the composition's layer list is
  // missing.
  if (!c) return -1;
  for (size_t i = 0; i < c->layers.size(); ++i) {
    if (c->layers[i] == layer) return static_cast<int>(i);
  }
  return -1;
}

Id layerAt(const Project& p, Id comp, int index) {
  const Composition* c = findComp(p, comp);
  if (!c || index < 0 || static_cast<size_t>(index) >= c->layers.size()) return kNoId;
  return c->layers[static_cast<size_t>(index)];
}

std::u16string layerName(const Project& p, Id layer) {
  const Layer* l = findLayer(p, layer);
  if (!l) return u"";
  // Falls back in order: the layer's own name, its source item's name, a text layer's text, then
  // an empty string.
  if (!l->name.empty()) return l->name;
  if (const Item* source = findItem(p, l->source)) return source->name;
  if (l->kind == LayerKind::Text) {
    // A text layer without a name of its own shows its text.
    const Id text = childByMatchName(p, childByMatchName(p, l->root, "ADBE Text Properties"),
                                     "ADBE Text Document");
    if (const Property* doc = findProp(p, text)) return doc->value.text.text;
  }
  return u"";
}

int propIndex(const Project& p, Id prop) {
  const Property* pr = findProp(p, prop);
  const Property* parent = pr ? findProp(p, pr->parent) : nullptr;
  // A root property has no parent, so its index is -1.
  if (!parent) return -1;
  for (size_t i = 0; i < parent->children.size(); ++i) {
    if (parent->children[i] == prop) return static_cast<int>(i);
  }
  return -1;
}

int propDepth(const Project& p, Id prop) {
  const Property* pr = findProp(p, prop);
  if (!pr) return -1;
  int depth = 0;
  // The root counts as depth 0; a parent id that resolves to nothing ends the count at that point.
  while (pr && pr->parent != kNoId) {
    pr = findProp(p, pr->parent);
    ++depth;
  }
  return depth;
}

Id childAt(const Project& p, Id group, int index) {
  const Property* g = findProp(p, group);
  if (!g || index < 0 || static_cast<size_t>(index) >= g->children.size()) return kNoId;
  return g->children[static_cast<size_t>(index)];
}

Id childByMatchName(const Project& p, Id group, const std::string& matchName) {
  const Property* g = findProp(p, group);
  if (!g) return kNoId;
  for (Id child : g->children) {
    const Property* c = findProp(p, child);
    if (c && c->matchName == matchName) return child;
  }
  return kNoId;
}

std::vector<int> indexPath(const Project& p, Id prop) {
  std::vector<int> reversed;
  const Property* pr = findProp(p, prop);
  if (!pr) return {};
  Id at = prop;
  while (true) {
    const Property* node = findProp(p, at);
    // The walk stops at the layer's root property, so the root adds no entry; the layer's index is
    // pushed last and ends up first after the reversal.
    if (!node || node->parent == kNoId) break;
    reversed.push_back(propIndex(p, at));
    at = node->parent;
  }
  reversed.push_back(layerIndex(p, pr->layer));
  return std::vector<int>(reversed.rbegin(), reversed.rend());
}

// Inverse of indexPath: path[0] picks the layer in comp, and each later entry picks a child going
// down from that layer's root, so a one-entry path gives the root itself.
Id propFromIndexPath(const Project& p, Id comp, const std::vector<int>& path) {
  if (path.empty()) return kNoId;
  const Layer* layer = findLayer(p, layerAt(p, comp, path[0]));
  if (!layer) return kNoId;
  Id at = layer->root;
  for (size_t i = 1; i < path.size() && at != kNoId; ++i) at = childAt(p, at, path[i]);
  return at;
}

// Resolves a shape group or a mask to its path property by match name; a path property gives
// itself, and anything else gives kNoId.
Id pathStreamOf(const Project& p, Id prop) {
  const Property* pr = findProp(p, prop);
  if (!pr) return kNoId;
  if (pr->type == ValueType::Path) return prop;
  if (pr->matchName == "ADBE Vector Shape - Group") return childByMatchName(p, prop, "ADBE Vector Shape");
  if (pr->matchName == "ADBE Mask Atom") return childByMatchName(p, prop, "ADBE Mask Shape");
  return kNoId;
}

Id activeItem(const Project& p) {
  // An active viewer showing a composition takes precedence. Otherwise the result is exactly one
  // selected item that is a composition, so two selected comps give kNoId.
  if (p.viewerActive && findComp(p, p.viewerItem)) return p.viewerItem;
  Id selected = kNoId;
  int count = 0;
  for (const auto& [id, item] : p.items) {
    if (item.selected) {
      selected = id;
      ++count;
    }
  }
  return count == 1 && findComp(p, selected) ? selected : kNoId;
}

Id activeLayer(const Project& p) {
  const Composition* c = findComp(p, activeItem(p));
  if (!c) return kNoId;
  Id found = kNoId;
  for (const SelectionEntry& e : c->selection) {
    Id layer = e.layer;
    // An entry that names a property counts as that property's layer.
    if (const Property* pr = findProp(p, e.property)) layer = pr->layer;
    if (layer == kNoId || layer == found) continue;
    // A second, different layer in the selection means there is no single active layer.
    if (found != kNoId) return kNoId;
    found = layer;
  }
  return found;
}

}  // namespace host
