#include "host/scene/ProjectLoader.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <stdexcept>

#include "host/model/Catalog.h"
#include "host/model/Edit.h"
#include "host/model/Json.h"
#include "host/model/Utf.h"
#include "host/model/Values.h"
#include "host/commands/EditCommands.h"
#include "host/text/Glyphs.h"

namespace host {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("scene: " + what); }

// A member of the scene itself (never a copy), or null when it is missing.
const Json& member(const Json& j, const char* key) {
  static const Json none;
  const auto it = j.find(key);
  return it == j.end() ? none : *it;
}

// An id as a scene gives it: a whole number from 1 up (0 is "no id"), with
// room above it for the counter.
Id idFrom(const Json& v) {
  if (!v.is_number_unsigned() || v.get<unsigned long long>() < 1 ||
      v.get<unsigned long long>() >= std::numeric_limits<Id>::max()) {
    fail("an id must be a whole number from 1 up, not " + v.dump());
  }
  return static_cast<Id>(v.get<unsigned long long>());
}

void maxId(const Json& j, Id& best) {
  if (j.is_object()) {
    for (const char* key : {"id", "nextId", "rootFolder"}) {
      auto it = j.find(key);
      if (it != j.end() && it->is_number_unsigned()) best = std::max(best, it->get<Id>());
    }
    for (const auto& [k, v] : j.items()) maxId(v, best);
  } else if (j.is_array()) {
    for (const Json& v : j) maxId(v, best);
  }
}

// Refuses a key the form does not have: a typo would otherwise load as
// nothing without a word.
void onlyKeys(const Json& j, std::initializer_list<const char*> known, const std::string& where) {
  if (!j.is_object()) return;
  for (const auto& [key, value] : j.items()) {
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
      fail("unknown key \"" + key + "\" in " + where);
    }
  }
}

class Loader {
 public:
  explicit Loader(const Json& j) : j_(j), ids_(j.contains("rootFolder") || j.contains("nextId")) {}

  Project load() {
    if (!j_.is_object()) fail("the top level must be an object");
    // "preferences" and "commands" are the scene's, read by applyScene.
    onlyKeys(j_,
             {"bitDepth", "rootFolder", "nextId", "viewerItem", "viewerActive", "rootSelected", "items", "preferences",
              "commands"},
             "the project");
    Project& p = p_;
    if (ids_) {
      Id top = 1;
      maxId(j_, top);
      p.nextId = top + 1;
      if (j_.contains("rootFolder")) rekeyItem(p.rootFolder, idFrom(j_.at("rootFolder")));
    }
    p.bitDepth = j_.value("bitDepth", 8);
    if (p.bitDepth != 8 && p.bitDepth != 16 && p.bitDepth != 32) fail("bitDepth must be 8, 16 or 32");
    order_.push_back(p.rootFolder);
    p.items.at(p.rootFolder).selected = j_.value("rootSelected", false);
    for (const Json& item : member(j_, "items")) loadItem(item, p.rootFolder);
    for (const auto& [comp, json] : comps_) loadLayers(comp, *json);
    for (const auto& [comp, json] : comps_) loadSelection(comp, *json);
    if (j_.contains("viewerItem") && !j_.at("viewerItem").is_null()) {
      p.viewerItem = itemRef(j_.at("viewerItem"));
      if (!findComp(p, p.viewerItem)) fail("the viewer item is not a composition");
    }
    p.viewerActive = j_.value("viewerActive", p.viewerItem != kNoId);
    if (ids_) {
      Id used = 1;
      for (const auto& m : {keysOf(p.items), keysOf(p.layers), keysOf(p.props)}) {
        if (!m.empty()) used = std::max(used, m.back());
      }
      p.nextId = std::max<Id>(used + 1, j_.value("nextId", Id{0}));
    }
    return std::move(p_);
  }

 private:
  template <class M>
  static std::vector<Id> keysOf(const M& m) {
    std::vector<Id> k;
    if (!m.empty()) k.push_back(m.rbegin()->first);
    return k;
  }

  // ---- references

  Id itemRef(const Json& r) const {
    if (ids_) return idFrom(r);
    if (!r.is_number_integer()) fail("no item " + r.dump());
    const long long i = r.get<long long>();
    if (i < 0 || static_cast<size_t>(i) >= order_.size()) fail("no item " + std::to_string(i));
    return order_[static_cast<size_t>(i)];
  }

  Id layerRef(Id comp, const Json& r) const {
    if (!ids_ && !r.is_number_integer()) fail("no layer " + r.dump() + " in this composition");
    const Id id =
        ids_ ? idFrom(r) : layerAt(p_, comp, static_cast<int>(std::clamp<long long>(r.get<long long>(), -1, 1 << 30)));
    const Layer* l = findLayer(p_, id);
    if (!l || l->comp != comp) fail("no layer " + r.dump() + " in this composition");
    return id;
  }

  Id propRef(Id comp, const Json& r) const {
    const Id id = ids_ ? idFrom(r) : propFromIndexPath(p_, comp, r.get<std::vector<int>>());
    if (!findProp(p_, id)) fail("no property " + r.dump());
    return id;
  }

  // ---- ids kept from the file

  // Moves the object keyed `from` in `map` to the key `to` and returns it;
  // the callers then mend the references to it.
  template <class M>
  auto& rekey(M& map, Id from, Id to) {
    if (map.count(to)) fail("id " + std::to_string(to) + " is used twice");
    auto node = map.extract(from);
    node.key() = to;
    node.mapped().id = to;
    return map.insert(std::move(node)).position->second;
  }

  void rekeyItem(Id from, Id to) {
    if (from == to) return;
    const Item& it = rekey(p_.items, from, to);
    if (Item* folder = findItem(p_, it.parentFolder)) std::replace(folder->children.begin(), folder->children.end(), from, to);
    for (Id c : it.children) p_.items.at(c).parentFolder = to;
    if (p_.rootFolder == from) p_.rootFolder = to;
  }

  void rekeyLayer(Id from, Id to) {
    if (from == to) return;
    const Layer& l = rekey(p_.layers, from, to);
    if (Composition* c = findComp(p_, l.comp)) std::replace(c->layers.begin(), c->layers.end(), from, to);
    for (auto& [id, pr] : p_.props) {
      if (pr.layer == from) pr.layer = to;
    }
  }

  Id rekeyProp(Id from, Id to) {
    if (from == to) return to;
    const Property& pr = rekey(p_.props, from, to);
    if (Property* parent = findProp(p_, pr.parent)) {
      std::replace(parent->children.begin(), parent->children.end(), from, to);
    } else if (Layer* l = findLayer(p_, pr.layer); l && l->root == from) {
      l->root = to;
    }
    for (Id c : pr.children) p_.props.at(c).parent = to;
    for (Id f : pr.followers) p_.props.at(f).leader = to;
    if (Property* lead = findProp(p_, pr.leader)) {
      std::replace(lead->followers.begin(), lead->followers.end(), from, to);
    }
    return to;
  }

  // ---- items

  void loadItem(const Json& j, Id folder) {
    const std::string kind = j.value("kind", std::string("composition"));
    const std::u16string name = toUtf16(j.value("name", std::string()));
    Id id = kNoId;
    if (kind == "folder") {
      id = addFolder(p_, folder, name);
    } else if (kind == "composition") {
      const Time frame = j.contains("frameDuration") ? timeFromJson(j.at("frameDuration"), 1)
                         : j.contains("frameRate")   ? Time{1, j.at("frameRate").get<std::int64_t>()}
                                                     : Time{1, 30};
      const Time duration = j.contains("duration") ? timeFromJson(j.at("duration"), frame.scale)
                                                   : Time{10 * frame.scale, frame.scale};
      id = addComposition(p_, folder, name, j.value("width", 1920), j.value("height", 1080), frame, duration);
      if (id == kNoId) fail("composition \"" + toUtf8(name) + "\" has a bad size or frame duration");
    } else if (kind == "solid") {
      id = addSolidItem(p_, folder, name, j.value("width", 100), j.value("height", 100),
                        j.contains("color") ? colorFromJson(j.at("color")) : Color{});
    } else if (kind == "null") {
      id = addSolidItem(p_, folder, name, j.value("width", 100), j.value("height", 100), Color{});
      p_.items.at(id).kind = ItemKind::NullSource;
    } else {
      fail("unknown item kind \"" + kind + "\"");
    }
    if (ids_ && j.contains("id")) {
      rekeyItem(id, idFrom(j.at("id")));
      id = idFrom(j.at("id"));
    }
    order_.push_back(id);
    Item& item = p_.items.at(id);
    item.selected = j.value("selected", false);
    if (kind == "composition") {
      Composition& c = item.comp;
      const std::int64_t scale = c.frameDuration.scale;
      if (j.contains("pixelAspect")) c.pixelAspect = Ratio{j.at("pixelAspect").at(0), j.at("pixelAspect").at(1)};
      if (j.contains("currentTime")) c.currentTime = timeFromJson(j.at("currentTime"), scale);
      if (j.contains("workAreaStart")) c.workAreaStart = timeFromJson(j.at("workAreaStart"), scale);
      if (j.contains("workAreaDuration")) c.workAreaDuration = timeFromJson(j.at("workAreaDuration"), scale);
      comps_.emplace_back(id, &j);
    }
    for (const Json& child : member(j, "items")) loadItem(child, id);
  }

  // ---- layers

  void loadLayers(Id comp, const Json& j) {
    std::vector<Id> layers;
    for (const Json& lj : member(j, "layers")) layers.push_back(loadLayer(comp, lj));
    findComp(p_, comp)->layers = layers;
    const auto& lj = member(j, "layers");
    for (size_t i = 0; i < layers.size(); ++i) {
      const Json& parent = member(lj.at(i), "parent");
      if (!parent.is_null() && !setLayerParent(p_, layers[i], layerRef(comp, parent))) {
        fail("layer " + std::to_string(i) + " cannot have that parent");
      }
    }
  }

  Id loadLayer(Id comp, const Json& j) {
    const std::string kind = j.value("kind", std::string("shape"));
    const std::u16string name = toUtf16(j.value("name", std::string()));
    const Json& source = member(j, "source");
    Id id = kNoId;
    if (!source.is_null()) {
      id = addAVLayer(p_, comp, itemRef(source));
      const LayerKind k = id == kNoId ? LayerKind::AV : findLayer(p_, id)->kind;
      const char* expected = k == LayerKind::Solid ? "solid" : k == LayerKind::Null ? "null" : "av";
      if (id == kNoId || kind != expected) fail("layer \"" + toUtf8(name) + "\" has a bad source");
    } else if (kind == "shape") {
      id = addShapeLayer(p_, comp, name);
    } else if (kind == "text") {
      id = addTextLayer(p_, comp, TextDocument{}, name);
    } else if (kind == "null") {
      id = addNullLayer(p_, comp, name);
    } else if (kind == "solid") {
      id = addSolidLayer(p_, comp, name, j.contains("color") ? colorFromJson(j.at("color")) : Color{});
    } else {
      fail("unknown layer kind \"" + kind + "\" (an AV layer needs a source)");
    }
    if (ids_ && j.contains("id")) {
      rekeyLayer(id, idFrom(j.at("id")));
      id = idFrom(j.at("id"));
    }
    Layer& l = p_.layers.at(id);
    const std::int64_t scale = findComp(p_, comp)->frameDuration.scale;
    if (j.contains("name")) l.name = name;
    if (j.contains("flags")) l.flags = layerFlagsFromJson(j.at("flags"));
    if (j.value("threeD", false)) l.flags |= LayerFlag::ThreeD;
    l.label = j.value("label", l.label);
    if (j.contains("transferMode")) {
      const Json& t = j.at("transferMode");
      l.transferMode = TransferMode{t.value("mode", 0), t.value("flags", 0), t.value("trackMatte", 0)};
    }
    if (j.contains("offset")) l.offset = timeFromJson(j.at("offset"), scale);
    if (j.contains("inPoint")) l.inPoint = timeFromJson(j.at("inPoint"), scale);
    if (j.contains("duration")) l.duration = timeFromJson(j.at("duration"), scale);
    const Id root = l.root;
    if (j.contains("properties")) applyNode(j.at("properties"), root, scale);
    auto group = [&](const char* mn) {
      const Id g = childByMatchName(p_, root, mn);
      if (g == kNoId) fail(std::string("this layer has no ") + mn);
      return g;
    };
    if (j.contains("contents")) addChildren(j.at("contents"), group("ADBE Root Vectors Group"), scale);
    if (j.contains("masks")) addChildren(j.at("masks"), group("ADBE Mask Parade"), scale);
    if (j.contains("effects")) addChildren(j.at("effects"), group("ADBE Effect Parade"), scale);
    if (j.contains("transform")) applyNode(j.at("transform"), group("ADBE Transform Group"), scale);
    if (j.contains("text")) {
      const Id doc = childByMatchName(p_, group("ADBE Text Properties"), "ADBE Text Document");
      Json t = j.at("text").is_string() ? Json{{"text", j.at("text")}} : j.at("text");
      for (const char* k : {"font", "size", "fill"}) {
        if (j.contains(k) && !t.contains(k)) t[k] = j.at(k);
      }
      p_.props.at(doc).value = valueFromJson(ValueType::TextDocument, t);
    }
    if (j.contains("glyphsOf")) addGlyphs(j.at("glyphsOf"), group("ADBE Root Vectors Group"));
    return id;
  }

  // The groups "Create Shapes from Text" would make of the text.
  void addGlyphs(const Json& j, Id contents) {
    const std::u16string text = toUtf16(j.at("text").get<std::string>());
    const GlyphLayout layout = layoutGlyphs(text, j.value("font", std::string()), j.value("size", 100.0));
    addCharacterGroups(p_, contents, layout.chars);
  }

  // ---- property nodes

  void addChildren(const Json& list, Id group, std::int64_t scale) {
    if (!list.is_array()) fail("a list of children must be an array");
    for (const Json& c : list) {
      const std::string mn = c.value("matchName", std::string());
      const Id child = addProperty(p_, group, mn);
      if (child == kNoId) {
        fail("\"" + mn + "\" cannot be added to \"" + p_.props.at(group).matchName + "\"");
      }
      applyNode(c, child, scale);
    }
  }

  static bool isNodeForm(const Json& j) {
    if (!j.is_object()) return false;
    for (const char* k : {"value", "keys", "expression", "expressionEnabled", "name", "eyeball", "id",
                          "children", "matchName", "separated"}) {
      if (j.contains(k)) return true;
    }
    return false;
  }

  void applyNode(const Json& j, Id id, std::int64_t scale) {
    if (!j.is_object()) fail("a property must be an object");
    if (j.contains("matchName") && j.at("matchName").get<std::string>() != p_.props.at(id).matchName) {
      fail("expected \"" + p_.props.at(id).matchName + "\", found " + j.at("matchName").dump());
    }
    if (ids_ && j.contains("id")) id = rekeyProp(id, idFrom(j.at("id")));
    Property* pr = &p_.props.at(id);
    if (j.contains("name")) pr->name = toUtf16(j.at("name").get<std::string>());
    pr->eyeball = j.value("eyeball", pr->eyeball);
    if (pr->grouping == Grouping::Leaf && hasValue(p_, id)) {
      const ValueType type = pr->type;
      if (j.contains("value")) pr->value = valueFromJson(type, j.at("value"));
      if (j.contains("keys")) {
        pr->keys.clear();
        for (const Json& k : j.at("keys")) pr->keys.push_back(keyFromJson(type, k, scale));
        std::stable_sort(pr->keys.begin(), pr->keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        for (size_t i = 1; i < pr->keys.size(); ++i) {
          if (pr->keys[i].time == pr->keys[i - 1].time) fail("two keys at one time");
        }
      }
      if (j.contains("expression")) pr->expression = toUtf16(j.at("expression").get<std::string>());
      pr->expressionEnabled = j.value("expressionEnabled", !pr->expression.empty());
      if (j.contains("separated") && !setDimensionsSeparated(p_, id, j.at("separated").get<bool>())) {
        fail("\"" + pr->matchName + "\" has no separate dimensions");
      }
      return;
    }
    if (j.contains("children")) {
      if (pr->grouping == Grouping::IndexedGroup) {
        addChildren(j.at("children"), id, scale);
      } else {
        // A named group's children exist already; the file names them in order.
        const std::vector<Id> children = pr->children;
        for (const Json& c : j.at("children")) {
          const Id child = childByMatchName(p_, id, c.value("matchName", std::string()));
          if (child == kNoId) fail("\"" + p_.props.at(id).matchName + "\" has no child " + c.value("matchName", std::string()));
          applyNode(c, child, scale);
        }
      }
    }
    pr = &p_.props.at(id);
    if (j.contains("contents")) {
      const Id contents = pr->grouping == Grouping::IndexedGroup ? id : childByMatchName(p_, id, "ADBE Vectors Group");
      if (contents == kNoId) fail("\"" + pr->matchName + "\" has no contents");
      addChildren(j.at("contents"), contents, scale);
    }
    if (j.contains("transform")) {
      const Id t = childByMatchName(p_, id, "ADBE Vector Transform Group");
      if (t == kNoId) fail("\"" + p_.props.at(id).matchName + "\" has no transform");
      applyNode(j.at("transform"), t, scale);
    }
    if (j.contains("path")) {
      const Id path = pathStreamOf(p_, id);
      if (path == kNoId) fail("\"" + p_.props.at(id).matchName + "\" has no path");
      applyLeaf(j.at("path"), path, scale);
    }
    for (const auto& [key, value] : j.items()) {
      const Id child = childByMatchName(p_, id, key);
      if (child != kNoId) applyLeaf(value, child, scale);
    }
  }

  // A child given by match name: a node, or just its value.
  void applyLeaf(const Json& j, Id id, std::int64_t scale) {
    if (isNodeForm(j) || p_.props.at(id).grouping != Grouping::Leaf) {
      applyNode(j, id, scale);
    } else {
      applyNode(Json{{"value", j}}, id, scale);
    }
  }

  // ---- selection

  void loadSelection(Id comp, const Json& j) {
    std::vector<SelectionEntry> entries;
    for (const Json& s : member(j, "selection")) {
      SelectionEntry e;
      if (s.contains("property")) {
        e.property = propRef(comp, s.at("property"));
        for (int v : s.value("vertices", std::vector<int>{})) {
          if (v < 0) fail("a vertex index must not be negative");
          e.vertices.insert(v);
        }
      } else {
        e.layer = layerRef(comp, s.at("layer"));
      }
      entries.push_back(e);
    }
    if (!setSelection(p_, comp, entries)) fail("a selection names something outside its composition");
  }

  const Json& j_;
  bool ids_;
  Project p_;
  std::vector<Id> order_;
  std::vector<std::pair<Id, const Json*>> comps_;  // into j_, which outlives the load
};

}  // namespace

// Every refusal is a std::runtime_error that names the problem, also when a
// field has the wrong JSON type or the text is no JSON at all.
Project projectFromJson(const Json& j) {
  try {
    return Loader(j).load();
  } catch (const std::runtime_error&) {
    throw;
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("scene: ") + e.what());
  }
}

Project projectFromText(const std::string& jsonText) {
  Json j;
  try {
    j = Json::parse(jsonText);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("scene: ") + e.what());
  }
  return projectFromJson(j);
}

}  // namespace host
