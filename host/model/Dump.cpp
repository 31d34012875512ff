// The canonical project dump: ordered keys, every field, deterministic
// number text (nlohmann-json writes doubles locale-free and round-trippable).
// Without ids, references name objects by position instead: items by their
// place in the folder tree's depth-first order (root 0, hidden null sources
// included), layers by index, properties by index path.
#include <algorithm>

#include "host/model/Json.h"
#include "host/model/Project.h"
#include "host/model/Utf.h"

namespace host {

namespace {

const char* itemKindName(ItemKind k) {
  switch (k) {
    case ItemKind::Folder: return "folder";
    case ItemKind::Composition: return "composition";
    case ItemKind::Solid: return "solid";
    default: return "null";
  }
}

const char* layerKindName(LayerKind k) {
  switch (k) {
    case LayerKind::Shape: return "shape";
    case LayerKind::Text: return "text";
    case LayerKind::AV: return "av";
    case LayerKind::Null: return "null";
    default: return "solid";
  }
}

class Dumper {
 public:
  Dumper(const Project& p, const DumpOptions& o) : p_(p), o_(o) {
    order(p.rootFolder);
  }

  Json project() {
    Json j;
    j["bitDepth"] = p_.bitDepth;
    // The id counter is left out: it is no object's state, and Undo keeps it
    // running (ids are never reused) while restoring everything else.
    if (o_.ids) j["rootFolder"] = p_.rootFolder;
    j["viewerItem"] = p_.viewerItem == kNoId ? Json(nullptr) : itemRef(p_.viewerItem);
    j["viewerActive"] = p_.viewerActive;
    Json items = Json::array();
    if (const Item* root = findItem(p_, p_.rootFolder)) {
      j["rootSelected"] = root->selected;
      for (Id child : root->children) items.push_back(item(child));
    }
    j["items"] = items;
    return j;
  }

 private:
  void order(Id id) {
    const Item* it = findItem(p_, id);
    if (!it) return;
    positions_.push_back(id);
    for (Id c : it->children) order(c);
  }

  Json itemRef(Id id) const {
    if (o_.ids) return id;
    for (size_t i = 0; i < positions_.size(); ++i) {
      if (positions_[i] == id) return static_cast<int>(i);
    }
    return -1;
  }

  Json layerRef(Id id) const {
    if (o_.ids) return id;
    return layerIndex(p_, id);
  }

  Json propRef(Id id) const {
    if (o_.ids) return id;
    return indexPath(p_, id);
  }

  Json item(Id id) const {
    const Item& it = p_.items.at(id);
    Json j;
    if (o_.ids) j["id"] = id;
    j["kind"] = itemKindName(it.kind);
    j["name"] = toUtf8(it.name);
    j["selected"] = it.selected;
    switch (it.kind) {
      case ItemKind::Folder: {
        Json items = Json::array();
        for (Id c : it.children) items.push_back(item(c));
        j["items"] = items;
        break;
      }
      case ItemKind::Composition: comp(it.comp, j); break;
      case ItemKind::Solid:
        j["width"] = it.width;
        j["height"] = it.height;
        j["color"] = colorToJson(it.color);
        break;
      case ItemKind::NullSource:
        j["width"] = it.width;
        j["height"] = it.height;
        break;
    }
    return j;
  }

  void comp(const Composition& c, Json& j) const {
    j["width"] = c.width;
    j["height"] = c.height;
    j["pixelAspect"] = Json::array({c.pixelAspect.num, c.pixelAspect.den});
    j["frameDuration"] = timeToJson(c.frameDuration);
    j["duration"] = timeToJson(c.duration);
    j["currentTime"] = timeToJson(c.currentTime);
    j["workAreaStart"] = timeToJson(c.workAreaStart);
    j["workAreaDuration"] = timeToJson(c.workAreaDuration);
    Json layers = Json::array();
    for (Id l : c.layers) layers.push_back(layer(l));
    j["layers"] = layers;
    Json sel = Json::array();
    for (const SelectionEntry& e : c.selection) {
      Json s;
      if (e.property != kNoId) {
        s["property"] = propRef(e.property);
        s["vertices"] = Json(std::vector<int>(e.vertices.begin(), e.vertices.end()));
      } else {
        s["layer"] = layerRef(e.layer);
      }
      sel.push_back(s);
    }
    j["selection"] = sel;
  }

  Json layer(Id id) const {
    const Layer& l = p_.layers.at(id);
    Json j;
    if (o_.ids) j["id"] = id;
    j["kind"] = layerKindName(l.kind);
    j["name"] = toUtf8(l.name);
    j["source"] = l.source == kNoId ? Json(nullptr) : itemRef(l.source);
    j["flags"] = layerFlagsToJson(l.flags);
    j["label"] = l.label;
    j["transferMode"] = Json{{"mode", l.transferMode.mode}, {"flags", l.transferMode.flags},
                             {"trackMatte", l.transferMode.trackMatte}};
    j["parent"] = l.parent == kNoId ? Json(nullptr) : layerRef(l.parent);
    j["offset"] = timeToJson(l.offset);
    j["inPoint"] = timeToJson(l.inPoint);
    j["duration"] = timeToJson(l.duration);
    j["properties"] = prop(l.root);
    return j;
  }

  Json prop(Id id) const {
    const Property& pr = p_.props.at(id);
    Json j;
    if (o_.ids) j["id"] = id;
    j["matchName"] = pr.matchName;
    j["name"] = toUtf8(pr.name);
    j["eyeball"] = pr.eyeball;
    if (pr.grouping != Grouping::Leaf) {
      Json children = Json::array();
      for (Id c : pr.children) children.push_back(prop(c));
      j["children"] = children;
      return j;
    }
    if (pr.type == ValueType::NoData || pr.type == ValueType::Marker) return j;
    j["value"] = valueToJson(pr.type, pr.value);
    Json keys = Json::array();
    for (const Keyframe& k : pr.keys) keys.push_back(keyToJson(pr.type, k));
    j["keys"] = keys;
    j["expression"] = toUtf8(pr.expression);
    j["expressionEnabled"] = pr.expressionEnabled;
    if (!pr.followers.empty()) j["separated"] = pr.separated;
    return j;
  }

  const Project& p_;
  const DumpOptions& o_;
  std::vector<Id> positions_;
};

// Like nlohmann's dump(1), but an array of plain values (a point, a time, a
// colour, a vertex) stays on one line, so dumps read and diff well.
void write(const Json& j, int indent, std::string& out) {
  const std::string pad(static_cast<size_t>(indent) + 1, ' ');
  const std::string close(static_cast<size_t>(indent), ' ');
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    size_t i = 0;
    for (const auto& [key, value] : j.items()) {
      out += pad + Json(key).dump() + ": ";
      write(value, indent + 1, out);
      out += ++i < j.size() ? ",\n" : "\n";
    }
    out += close + "}";
  } else if (j.is_array() && !j.empty()) {
    const bool flat = std::none_of(j.begin(), j.end(), [](const Json& e) { return e.is_structured(); });
    if (flat) {
      out += "[";
      for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
      out += "]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += pad;
      write(j[i], indent + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += close + "]";
  } else {
    out += j.dump();
  }
}

}  // namespace

std::string dumpProject(const Project& project, const DumpOptions& options) {
  std::string out;
  write(Dumper(project, options).project(), 0, out);
  return out;
}

}  // namespace host
