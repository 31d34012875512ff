// The canonical project dump: ordered keys, every field, deterministic
// number text (nlohmann-json writes doubles locale-free and round-trippable).
// Without ids, references name objects by position instead: items by their
// place in the folder tree's depth-first order (root 0, hidden null sources
// included), layers by index, properties by index path.
//
// The text is written straight out (no JSON tree of the whole project), since
// tests dump after every step of a command; leaf values go through the JSON
// forms of Json.h so that the loader reads exactly what is written.
#include <algorithm>
#include <string>
#include <vector>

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
    case LayerKind::Camera: return "camera";
    default: return "solid";
  }
}

// Like nlohmann's dump(1), but an array of plain values (a point, a time, a
// colour, a vertex) stays on one line, so dumps read and diff well.
class Writer {
 public:
  explicit Writer(std::string& out)
      : out_(out), ser_(nlohmann::detail::output_adapter<char, std::string>(out), ' ') {}

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginList() { open('['); }
  void endList() { close(']'); }
  void key(const char* name) {
    next();
    out_ += '"';
    out_ += name;
    out_ += "\": ";
  }
  void item() { next(); }
  // Any JSON value, in the same layout, at the current depth.
  void json(const Json& j) {
    if (j.is_object() && !j.empty()) {
      beginObject();
      for (const auto& [k, v] : j.items()) {
        key(k.c_str());
        json(v);
      }
      endObject();
    } else if (j.is_array() && !j.empty() &&
               std::any_of(j.begin(), j.end(), [](const Json& e) { return e.is_structured(); })) {
      beginList();
      for (const Json& e : j) {
        item();
        json(e);
      }
      endList();
    } else if (j.is_array() && !j.empty()) {
      out_ += '[';
      for (size_t i = 0; i < j.size(); ++i) {
        if (i) out_ += ", ";
        ser_.dump(j[i], false, false, 0);
      }
      out_ += ']';
    } else {
      ser_.dump(j, false, false, 0);
    }
  }
  template <class T>
  void field(const char* name, const T& value) {
    key(name);
    json(Json(value));
  }

 private:
  void open(char c) {
    out_ += c;
    counts_.push_back(0);
  }
  void close(char c) {
    if (counts_.back() > 0) {
      out_ += '\n';
      out_.append(counts_.size() - 1, ' ');
    }
    counts_.pop_back();
    out_ += c;
  }
  void next() {
    if (counts_.back()++ > 0) out_ += ',';
    out_ += '\n';
    out_.append(counts_.size(), ' ');
  }

  std::string& out_;
  nlohmann::detail::serializer<Json> ser_;
  std::vector<int> counts_;
};

class Dumper {
 public:
  Dumper(const Project& p, const DumpOptions& o, std::string& out) : p_(p), o_(o), w_(out) { order(p.rootFolder); }

  void project() {
    w_.beginObject();
    w_.field("bitDepth", p_.bitDepth);
    // The id counter is left out: it is no object's state, and Undo keeps it
    // running (ids are never reused) while restoring everything else.
    if (o_.ids) w_.field("rootFolder", p_.rootFolder);
    w_.key("viewerItem");
    w_.json(p_.viewerItem == kNoId ? Json(nullptr) : itemRef(p_.viewerItem));
    w_.field("viewerActive", p_.viewerActive);
    const Item* root = findItem(p_, p_.rootFolder);
    if (root) w_.field("rootSelected", root->selected);
    w_.key("items");
    list(root ? root->children : std::vector<Id>{}, &Dumper::item);
    w_.endObject();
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

  void list(const std::vector<Id>& ids, void (Dumper::*each)(Id)) {
    w_.beginList();
    for (Id id : ids) {
      w_.item();
      (this->*each)(id);
    }
    w_.endList();
  }

  void item(Id id) {
    const Item& it = p_.items.at(id);
    w_.beginObject();
    if (o_.ids) w_.field("id", id);
    w_.field("kind", itemKindName(it.kind));
    w_.field("name", toUtf8(it.name));
    w_.field("selected", it.selected);
    switch (it.kind) {
      case ItemKind::Folder:
        w_.key("items");
        list(it.children, &Dumper::item);
        break;
      case ItemKind::Composition: comp(it.comp); break;
      case ItemKind::Solid:
        w_.field("width", it.width);
        w_.field("height", it.height);
        w_.key("color");
        w_.json(colorToJson(it.color));
        break;
      case ItemKind::NullSource:
        w_.field("width", it.width);
        w_.field("height", it.height);
        break;
    }
    w_.endObject();
  }

  void time(const char* name, const Time& t) {
    w_.key(name);
    w_.json(timeToJson(t));
  }

  void comp(const Composition& c) {
    w_.field("width", c.width);
    w_.field("height", c.height);
    w_.key("pixelAspect");
    w_.json(Json::array({c.pixelAspect.num, c.pixelAspect.den}));
    time("frameDuration", c.frameDuration);
    time("duration", c.duration);
    time("currentTime", c.currentTime);
    time("workAreaStart", c.workAreaStart);
    time("workAreaDuration", c.workAreaDuration);
    // Written only where a scene set another, so dumps made before it existed stay as they were.
    if (!(c.background == Composition{}.background)) {
      w_.key("background");
      w_.json(colorToJson(c.background));
    }
    w_.key("layers");
    list(c.layers, &Dumper::layer);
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
    w_.key("selection");
    w_.json(sel);
  }

  void layer(Id id) {
    const Layer& l = p_.layers.at(id);
    w_.beginObject();
    if (o_.ids) w_.field("id", id);
    w_.field("kind", layerKindName(l.kind));
    w_.field("name", toUtf8(l.name));
    w_.key("source");
    w_.json(l.source == kNoId ? Json(nullptr) : itemRef(l.source));
    w_.key("flags");
    w_.json(layerFlagsToJson(l.flags));
    w_.field("label", l.label);
    w_.key("transferMode");
    w_.json(Json{{"mode", l.transferMode.mode}, {"flags", l.transferMode.flags},
                 {"trackMatte", l.transferMode.trackMatte}});
    w_.key("parent");
    w_.json(l.parent == kNoId ? Json(nullptr) : layerRef(l.parent));
    time("offset", l.offset);
    time("inPoint", l.inPoint);
    time("duration", l.duration);
    w_.key("properties");
    prop(l.root);
    w_.endObject();
  }

  void prop(Id id) {
    const Property& pr = p_.props.at(id);
    w_.beginObject();
    if (o_.ids) w_.field("id", id);
    w_.field("matchName", pr.matchName);
    w_.field("name", toUtf8(pr.name));
    w_.field("eyeball", pr.eyeball);
    if (pr.grouping != Grouping::Leaf) {
      w_.key("children");
      list(pr.children, &Dumper::prop);
    } else if (pr.type != ValueType::NoData && pr.type != ValueType::Marker) {
      w_.key("value");
      w_.json(valueToJson(pr.type, pr.value));
      w_.key("keys");
      w_.beginList();
      for (const Keyframe& k : pr.keys) {
        w_.item();
        w_.json(keyToJson(pr.type, k));
      }
      w_.endList();
      w_.field("expression", toUtf8(pr.expression));
      w_.field("expressionEnabled", pr.expressionEnabled);
      if (!pr.followers.empty()) w_.field("separated", pr.separated);
    }
    w_.endObject();
  }

  const Project& p_;
  const DumpOptions& o_;
  Writer w_;
  std::vector<Id> positions_;
};

}  // namespace

std::string dumpProject(const Project& project, const DumpOptions& options) {
  std::string out;
  Dumper(project, options, out).project();
  return out;
}

}  // namespace host
