/*
 * Builds a Project from a scene given as JSON text or as a parsed JSON value, and refuses anything
 * malformed with a std::runtime_error whose message starts with "scene: " and says where in the
 * scene the fault lies. A Loader reads the scene in passes: all items first (folders,
 * compositions, solids and nulls, nested ones depth first), then each composition's layers and
 * their properties, then each composition's selection, and last the viewer and the id counter.
 * References are read as the file's own ids when the top level has "rootFolder" or "nextId", and
 * otherwise as positions and index paths. Objects are made through the model's add functions. In
 * id mode they are then moved onto the file's ids, and every link to them is mended. A stack of At
 * guards names the place being read, so the innermost place a failure passes on its way out is
 * added to the message.
 */
#include "host/scene/ProjectLoader.h"

#include <algorithm>
#include <exception>
#include <set>
#include <initializer_list>
#include <limits>
#include <locale>
#include <sstream>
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

// Every refusal in this file goes through here as a std::runtime_error. Loader::located and
// projectFromJson later add the place where it happened.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Sizes of compositions, solids and nulls, as the host allows them.
constexpr std::int64_t kMaxSize = 30000;

// A composition's background: each number from 0 to 1, as the host keeps a
// colour; a 0-255 guess would otherwise draw white without a word.
Color backgroundColor(const Json& j) {
  // The colour is built first, and only then are its four parts range-checked.
  const Color c = colorFromJson(j);
  const double parts[] = {c.a, c.r, c.g, c.b};
  const char* names[] = {"alpha", "red", "green", "blue"};
  for (std::size_t k = 0; k < 4; ++k) {
    // The test is negated so that a NaN part fails it too; a plain "< 0 || > 1" test would let a
    // NaN through.
    if (!(parts[k] >= 0 && parts[k] <= 1)) {
      fail(std::string("a colour's ") + names[k] + " is from 0 to 1, not " + shortText(j.at(k)));
    }
  }
  return c;
}

// A member of the scene itself (never a copy), or null when it is missing.
const Json& member(const Json& j, const char* key) {
  // A static null, so a missing key still yields a reference that stays valid after the call.
  static const Json none;
  const auto it = j.find(key);
  return it == j.end() ? none : *it;
}

// A list member: missing reads as empty, anything but an array (null
// included) is refused.
const Json& listOf(const Json& j, const char* key) {
  static const Json empty = Json::array();
  // The key is looked up directly because member() reads a missing key as null. A present null
  // must be refused here, not read as an empty list.
  if (j.find(key) == j.end()) return empty;
  const Json& m = member(j, key);
  if (!m.is_array()) fail(std::string("\"") + key + "\" must be an array, not " + shortText(m));
  return m;
}

// An id as a scene gives it: a whole number from 1 up (0 is "no id"), with
// room above it for the counter.
Id idFrom(const Json& v) {
  // Only unsigned JSON integers pass, so negatives and fractions are refused. The largest Id value
  // is refused as well, which leaves room for the counter to be one above any accepted id.
  if (!v.is_number_unsigned() || v.get<unsigned long long>() < 1 ||
      v.get<unsigned long long>() >= std::numeric_limits<Id>::max()) {
    fail("an id must be a whole number from 1 up, not " + shortText(v));
  }
  return static_cast<Id>(v.get<unsigned long long>());
}

// Only ids that can be valid count: any other is refused where it is read,
// and must not push the counter past its end first.
void maxId(const Json& j, Id& best) {
  if (j.is_object()) {
    // These three keys count wherever they sit, even deep inside property values, so the counter
    // can only come out too high, never too low. For example, {"id": 5, "items": [{"id": 9}]}
    // leaves best at 9.
    for (const char* key : {"id", "nextId", "rootFolder"}) {
      auto it = j.find(key);
      if (it != j.end() && it->is_number_unsigned() &&
          it->get<unsigned long long>() < std::numeric_limits<Id>::max()) {
        best = std::max(best, static_cast<Id>(it->get<unsigned long long>()));
      }
    }
    // Every member of an object and every element of an array is searched recursively.
    for (const auto& [k, v] : j.items()) maxId(v, best);
  } else if (j.is_array()) {
    for (const Json& v : j) maxId(v, best);
  }
}

// Reads one scene into one Project. load() is meant to be called once, because it moves p_ out at
// the end.
class Loader {
 public:
  // Id mode is chosen by the top level alone. When either key is present, every reference in the
  // scene is read as an id; otherwise references are read as positions (items, layers) or index
  // paths (properties).
  explicit Loader(const Json& j) : j_(j), ids_(j.is_object() && (j.contains("rootFolder") || j.contains("nextId"))) {}

  // A failure's message with where in the scene it happened.
  std::string located(const std::string& what) const {
    // sceneRefusal always returns a text starting with "scene: ", which is 7 characters, so
    // cutting them off lets the location go between the prefix and the text. Example: failedAt_
    // "items[0].layers[2]" and the text "bad" give "scene: items[0].layers[2]: bad".
    const std::string text = sceneRefusal(what).substr(7);
    return "scene: " + (failedAt_.empty() ? "" : failedAt_ + ": ") + text;
  }

  // The steps run in a fixed order. Items come first so that any layer can name any item as its
  // source, even one listed later. All layers are made before any selection is read, and the
  // counter is set last, from everything that now exists.
  Project load() {
    if (!j_.is_object()) fail("the top level must be an object, not " + shortText(j_));
    // "preferences" and "commands" are the scene's, read by applyScene.
    onlyKeys(j_,
             {"bitDepth", "rootFolder", "nextId", "viewerItem", "viewerActive", "rootSelected", "items", "preferences",
              "commands"},
             "the project");
    Project& p = p_;
    // The counter starts above every id the file names, so objects made during the load are not
    // given an id the file claims later. rekey() refuses a target id that another object already
    // holds.
    if (ids_) {
      Id top = 1;
      maxId(j_, top);
      p.nextId = top + 1;
      // The root folder exists before any item is read, so it is moved onto the file's id first.
      // Items loaded afterwards then name it as their folder by that id.
      if (j_.contains("rootFolder")) rekeyItem(p.rootFolder, idFrom(j_.at("rootFolder")));
    }
    p.bitDepth = static_cast<int>(whole(j_, "bitDepth", 8, 8, 32));
    // whole() only bounds the value to 8..32, so this line refuses values in that range such as
    // 12.
    if (p.bitDepth != 8 && p.bitDepth != 16 && p.bitDepth != 32) fail("bitDepth must be 8, 16 or 32");
    // In position mode, item 0 is the root folder. The other items follow in the order loadItem
    // meets them, depth first. Example: items [folder{items:[comp]}, solid] gives positions
    // root=0, folder=1, comp=2, solid=3.
    order_.push_back(p.rootFolder);
    p.items.at(p.rootFolder).selected = flag(j_, "rootSelected", false);
    {
      const Json& items = listOf(j_, "items");
      for (size_t i = 0; i < items.size(); ++i) {
        At at(*this, "items", i);
        loadItem(items.at(i), p.rootFolder);
      }
    }
    // The path stack is empty here, so the composition's remembered place is pushed back. Failures
    // in its layers are then still located under it.
    for (const CompJson& c : comps_) {
      At at(*this, c.place);
      loadLayers(c.id, *c.json);
    }
    for (const CompJson& c : comps_) {
      At at(*this, c.place);
      loadSelection(c.id, *c.json);
    }
    if (j_.contains("viewerItem") && !j_.at("viewerItem").is_null()) {
      At at(*this, "viewerItem");
      p.viewerItem = itemRef(j_.at("viewerItem"));
      // A missing item is refused here as well, because findComp finds nothing for it.
      if (!findComp(p, p.viewerItem)) fail("the viewer item is not a composition");
    }
    // The viewer counts as active by default exactly when a viewer item was given.
    p.viewerActive = flag(j_, "viewerActive", p.viewerItem != kNoId);
    if (ids_) {
      Id used = 1;
      // keysOf gives each map's lastId, or nothing for an empty map. used is the largest of these,
      // and at least 1.
      for (const auto& m : {keysOf(p.items), keysOf(p.layers), keysOf(p.props)}) {
        if (!m.empty()) used = std::max(used, m.back());
      }
      At at(*this, "nextId");
      // The file's own nextId can only raise the counter. A value below what is in use is
      // overridden, so the next new id still does not clash.
      p.nextId = std::max<Id>(used + 1, j_.contains("nextId") ? idFrom(j_.at("nextId")) : Id{0});
    }
    // p_ is moved out, which leaves the Loader unusable for a second load.
    return std::move(p_);
  }

 private:
  // Names the place being read while it is read: the innermost place a
  // failure passes on its way out is kept for the message.
  class At {
   public:
    // It records how many exceptions were already in flight, so the destructor can tell whether it
    // is being unwound by a new one.
    At(Loader& l, std::string where) : l_(l), uncaught_(std::uncaught_exceptions()) {
      l_.path_.push_back(std::move(where));
    }
    // Produces "items[3]" as a single part, with no dot before the bracket. With an empty list
    // name it produces "[3]", which the join then fixes to the previous part.
    At(Loader& l, const char* list, size_t i) : At(l, std::string(list) + "[" + std::to_string(i) + "]") {}
    ~At() {
      // Only the first guard to unwind writes failedAt_, and that is the innermost one. The outer
      // guards find it already set and leave it alone.
      if (std::uncaught_exceptions() > uncaught_ && l_.failedAt_.empty()) {
        for (const std::string& part : l_.path_) {
          // The parts are joined with dots, except before a part that starts with "[". Example:
          // ["items[0]", "layers[2]", "properties", "[1]"] gives
          // "items[0].layers[2].properties[1]".
          l_.failedAt_ += (l_.failedAt_.empty() || part.front() == '[' ? "" : ".") + part;
        }
      }
      // The part is popped on every exit, normal or not, so path_ always mirrors the guards that
      // are alive.
      l_.path_.pop_back();
    }
    At(const At&) = delete;
    At& operator=(const At&) = delete;

   private:
    Loader& l_;
    int uncaught_;
  };

  // ---- checked fields: missing reads as the default

  std::int64_t whole(const Json& j, const char* key, std::int64_t def, std::int64_t lo, std::int64_t hi) {
    // Only the value read gets a place in the path. A missing key never fails and returns def
    // unchecked.
    if (!j.contains(key)) return def;
    At at(*this, key);
    return wholeNumber(j.at(key), lo, hi, std::string("\"") + key + "\"");
  }
  // flag and text add no place of their own; their messages name the key instead.
  bool flag(const Json& j, const char* key, bool def) {
    if (!j.contains(key)) return def;
    if (!j.at(key).is_boolean()) fail(std::string("\"") + key + "\" must be true or false, not " + shortText(j.at(key)));
    return j.at(key).get<bool>();
  }
  std::string text(const Json& j, const char* key, const std::string& def) {
    if (!j.contains(key)) return def;
    if (!j.at(key).is_string()) fail(std::string("\"") + key + "\" must be a string, not " + shortText(j.at(key)));
    return j.at(key).get<std::string>();
  }
  // Unlike the other readers, this one has no default. Callers check for the key first, because
  // j.at throws on a missing key.
  Time time(const Json& j, const char* key, std::int64_t scale) {
    At at(*this, key);
    return timeFromJson(j.at(key), scale);
  }
  void needObject(const Json& j, const char* what) {
    if (!j.is_object()) fail(std::string(what) + " must be an object, not " + shortText(j));
  }

  // Returns zero or one id, so load() can treat all three maps alike in one loop.
  template <class M>
  static std::vector<Id> keysOf(const M& m) {
    std::vector<Id> k;
    if (!m.empty()) k.push_back(m.lastId());
    return k;
  }

  // ---- references

  // A whole-number position as a count that fits an int; -1 for none.
  static long long position(const Json& r) {
    // The result is clamped into -1..2^30, so a huge or very negative number cannot overflow an
    // int later. It simply lands outside every list. Example: 5000000000 becomes 1073741824, which
    // order_ is too short to hold, so the reference is refused as "no item".
    if (r.is_number_unsigned()) return static_cast<long long>(std::min<unsigned long long>(r.get<unsigned long long>(), 1 << 30));
    return std::clamp<long long>(r.get<long long>(), -1, 1 << 30);
  }

  Id itemRef(const Json& r) const {
    // In id mode the id is returned without a lookup. Each caller checks that the item exists:
    // addAVLayer returns kNoId, or findComp fails.
    if (ids_) return idFrom(r);
    if (!r.is_number_integer()) fail("no item " + shortText(r));
    const long long i = position(r);
    // -1 and any position past the items loaded so far are refused. Positions count the root
    // folder as 0.
    if (i < 0 || static_cast<size_t>(i) >= order_.size()) fail("no item " + shortText(r));
    return order_[static_cast<size_t>(i)];
  }

  Id layerRef(Id comp, const Json& r) const {
    if (!ids_ && !r.is_number_integer()) fail("no layer " + shortText(r) + " in this composition");
    // In position mode, the position is resolved against the composition's layer order, which
    // loadLayers has already set. Whatever layerAt returns is checked on the next lines.
    const Id id = ids_ ? idFrom(r) : layerAt(p_, comp, static_cast<int>(position(r)));
    const Layer* l = findLayer(p_, id);
    // A layer of another composition is refused just like a missing one.
    if (!l || l->comp != comp) fail("no layer " + shortText(r) + " in this composition");
    return id;
  }

  Id propRef(Id comp, const Json& r) const {
    Id id = kNoId;
    if (ids_) {
      id = idFrom(r);
    } else {
      if (!r.is_array() || r.empty()) fail("a property is an index path [layer, child, ...], not " + shortText(r));
      std::vector<int> path;
      // Each index is allowed from -1 up; propFromIndexPath decides what the path names, and
      // findProp checks the result.
      for (const Json& i : r) path.push_back(static_cast<int>(wholeNumber(i, -1, 1 << 30, "an index")));
      id = propFromIndexPath(p_, comp, path);
    }
    if (!findProp(p_, id)) fail("no property " + shortText(r));
    return id;
  }

  // ---- ids kept from the file

  // An id stands once among a group's children. A child being loaded was
  // just added, so the search starts from the end: a group of thousands of
  // children loads in linear time.
  static void replaceOnce(std::vector<Id>& ids, Id from, Id to) {
    // Only the last match is replaced. Because an id stands once in the list, that is the only
    // match.
    const auto it = std::find(ids.rbegin(), ids.rend(), from);
    if (it != ids.rend()) *it = to;
  }

  // Moves the object keyed `from` in `map` to the key `to` and returns it;
  // the callers then mend the references to it. One id names one object of
  // any kind.
  template <class M>
  auto& rekey(M& map, Id from, Id to) {
    // fileIds_ is shared by items, layers and properties, so one file id cannot name two objects
    // even of different kinds. map.count also refuses an id already held by an object made during
    // the load.
    if (!fileIds_.insert(to).second || map.count(to)) fail("id " + std::to_string(to) + " is used twice");
    // The object is moved to its new key, and its own id field is then set to match.
    auto& moved = map.rekey(from, to);
    moved.id = to;
    return moved;
  }

  void rekeyItem(Id from, Id to) {
    // The made object already has the file's id. It is only recorded, so that a second use of the
    // id is still caught.
    if (from == to) {
      if (!fileIds_.insert(to).second) fail("id " + std::to_string(to) + " is used twice");
      return;
    }
    const Item& it = rekey(p_.items, from, to);
    // The parent folder's list and the children's back links are mended. Items are rekeyed right
    // after they are made, before their own children are read, so that loop is usually empty.
    if (Item* folder = findItem(p_, it.parentFolder)) std::replace(folder->children.begin(), folder->children.end(), from, to);
    for (Id c : it.children) p_.items.at(c).parentFolder = to;
    if (p_.rootFolder == from) p_.rootFolder = to;
  }

  void rekeyLayer(Id from, Id to) {
    // If the ids match, the id is only recorded in fileIds_, as for items.
    if (from == to) {
      if (!fileIds_.insert(to).second) fail("id " + std::to_string(to) + " is used twice");
      return;
    }
    const Layer& l = rekey(p_.layers, from, to);
    if (Composition* c = findComp(p_, l.comp)) {
      // A new layer stands first.
      const auto it = std::find(c->layers.begin(), c->layers.end(), from);
      if (it != c->layers.end()) *it = to;
    }
    // Only the layer's own tree names it: walking it, not every property of
    // the project, keeps a file of many layers from loading in quadratic time.
    std::vector<Id> todo = {l.root};
    // The walk goes depth first with an explicit stack, setting the owning layer on the root and
    // on every property below it.
    while (!todo.empty()) {
      Property& pr = p_.props.at(todo.back());
      todo.pop_back();
      pr.layer = to;
      todo.insert(todo.end(), pr.children.begin(), pr.children.end());
    }
  }

  // Returns the id the property now has, so applyNode continues with the file's id.
  Id rekeyProp(Id from, Id to) {
    if (from == to) {
      if (!fileIds_.insert(to).second) fail("id " + std::to_string(to) + " is used twice");
      return to;
    }
    const Property& pr = rekey(p_.props, from, to);
    // A property with no parent is a layer's root, and in that case the layer's root link is
    // mended instead.
    if (Property* parent = findProp(p_, pr.parent)) {
      replaceOnce(parent->children, from, to);
    } else if (Layer* l = findLayer(p_, pr.layer); l && l->root == from) {
      l->root = to;
    }
    // Links run both ways: children point to their parent, followers to their leader, and a leader
    // lists its followers. Each side is rewritten.
    for (Id c : pr.children) p_.props.at(c).parent = to;
    for (Id f : pr.followers) p_.props.at(f).leader = to;
    if (Property* lead = findProp(p_, pr.leader)) {
      std::replace(lead->followers.begin(), lead->followers.end(), from, to);
    }
    return to;
  }

  // ---- items

  void loadItem(const Json& j, Id folder) {
    needObject(j, "an item");
    // A missing "kind" means a composition.
    const std::string kind = text(j, "kind", "composition");
    const std::u16string name = toUtf16(text(j, "name", std::string()));
    Id id = kNoId;
    if (kind == "folder") {
      onlyKeys(j, {"id", "kind", "name", "selected", "items"}, "a folder");
      id = addFolder(p_, folder, name);
    } else if (kind == "composition") {
      onlyKeys(j,
               {"id", "kind", "name", "selected", "width", "height", "pixelAspect", "frameDuration", "frameRate",
                "duration", "currentTime", "workAreaStart", "workAreaDuration", "background", "layers",
                "selection"},
               "a composition");
      // The frame duration comes from "frameDuration" if given, else from "frameRate", else 1/30
      // s. A frame rate of 25 gives Time{1, 25}.
      const Time frame = j.contains("frameDuration") ? time(j, "frameDuration", 1)
                         : j.contains("frameRate")   ? Time{1, whole(j, "frameRate", 30, 1, 1000)}
                                                     : Time{1, 30};
      if (frame.value <= 0) fail("\"frameDuration\" must be above 0");
      // The default duration is 10 s in the frame's own scale. At scale 30 that is Time{300, 30}.
      const Time duration = j.contains("duration") ? time(j, "duration", frame.scale) : Time{10 * frame.scale, frame.scale};
      if (!(Time{0, 1} < duration)) fail("\"duration\" must be above 0");
      id = addComposition(p_, folder, name, static_cast<int>(whole(j, "width", 1920, 1, kMaxSize)),
                          static_cast<int>(whole(j, "height", 1080, 1, kMaxSize)), frame, duration);
      // addComposition returning kNoId is taken as a refusal of size or timing. The width and
      // height are already bounded to 1..kMaxSize by whole().
      if (id == kNoId) fail("composition \"" + toUtf8(name) + "\" has a bad size or frame duration");
    } else if (kind == "solid" || kind == "null") {
      if (kind == "solid") onlyKeys(j, {"id", "kind", "name", "selected", "width", "height", "color"}, "a solid");
      if (kind == "null") onlyKeys(j, {"id", "kind", "name", "selected", "width", "height"}, "a null");
      const int width = static_cast<int>(whole(j, "width", 100, 1, kMaxSize));
      const int height = static_cast<int>(whole(j, "height", 100, 1, kMaxSize));
      Color color;
      if (kind == "solid" && j.contains("color")) {
        At at(*this, "color");
        color = colorFromJson(j.at("color"));
      }
      id = addSolidItem(p_, folder, name, width, height, color);
      if (kind == "null") p_.items.at(id).kind = ItemKind::NullSource;
    } else {
      fail("unknown item kind \"" + kind + "\"");
    }
    // The item is rekeyed before order_ and its children see its id, so both get the file's id.
    if (ids_ && j.contains("id")) {
      At at(*this, "id");
      const Id file = idFrom(j.at("id"));
      rekeyItem(id, file);
      id = file;
    }
    order_.push_back(id);
    Item& item = p_.items.at(id);
    item.selected = flag(j, "selected", false);
    // These fields are read only after the composition exists, because they need its frame scale
    // and duration.
    if (kind == "composition") {
      Composition& c = item.comp;
      const std::int64_t scale = c.frameDuration.scale;
      if (j.contains("pixelAspect")) {
        At at(*this, "pixelAspect");
        const Json& r = j.at("pixelAspect");
        if (!r.is_array() || r.size() != 2) fail("a pixel aspect is [num, den], not " + shortText(r));
        // Each part is a whole number from 1 to INT32_MAX, so neither part can be 0.
        c.pixelAspect = Ratio{wholeNumber(r.at(0), 1, INT32_MAX, "a pixel aspect's num"),
                              wholeNumber(r.at(1), 1, INT32_MAX, "a pixel aspect's den")};
      }
      if (j.contains("currentTime")) {
        At at(*this, "currentTime");
        // compositionTime refuses times at or past the end and snaps a number rounded onto the end
        // back inside it.
        c.currentTime = compositionTime(j.at("currentTime"), c, name);
      }
      if (j.contains("workAreaStart")) c.workAreaStart = time(j, "workAreaStart", scale);
      if (j.contains("workAreaDuration")) c.workAreaDuration = time(j, "workAreaDuration", scale);
      if (j.contains("background")) {
        At at(*this, "background");
        c.background = backgroundColor(j.at("background"));
      }
      // The layer and selection lists are only type-checked here, so that a wrong type is reported
      // under this item. They are read in the later passes.
      listOf(j, "layers");
      listOf(j, "selection");
      // A pointer into j_ is kept, together with the current place, so later passes can read this
      // composition and still locate failures.
      comps_.push_back(CompJson{id, &j, here()});
    }
    // Nested items are loaded after their folder is final and get its id. A composition's own
    // "items" key is refused earlier by onlyKeys.
    const Json& items = listOf(j, "items");
    for (size_t i = 0; i < items.size(); ++i) {
      At at(*this, "items", i);
      loadItem(items.at(i), id);
    }
  }

  // ---- layers

  void loadLayers(Id comp, const Json& j) {
    std::vector<Id> layers;
    // Every layer is made before any parent is set, so a layer's parent may come later in the
    // list.
    const Json& lj = listOf(j, "layers");
    for (size_t i = 0; i < lj.size(); ++i) {
      At at(*this, "layers", i);
      layers.push_back(loadLayer(comp, lj.at(i)));
    }
    // The composition's layer order becomes the file's order. Position references to layers depend
    // on this order.
    findComp(p_, comp)->layers = layers;
    for (size_t i = 0; i < layers.size(); ++i) {
      At at(*this, "layers", i);
      // A missing or null "parent" leaves the layer with no parent.
      const Json& parent = member(lj.at(i), "parent");
      if (parent.is_null()) continue;
      At field(*this, "parent");
      // setLayerParent decides which parents are allowed; a refusal is reported with the layer's
      // position.
      if (!setLayerParent(p_, layers[i], layerRef(comp, parent))) {
        fail("layer " + std::to_string(i) + " cannot have that parent");
      }
    }
  }

  // Makes one layer of the kind given, moves it onto the file's id, and then applies its fields in
  // order: flags and timing, properties, the contents, masks and effects lists, transform, text,
  // glyphs, and last the camera checks.
  Id loadLayer(Id comp, const Json& j) {
    needObject(j, "a layer");
    onlyKeys(j,
             {"id", "kind", "name", "source", "flags", "label", "transferMode", "parent", "offset", "inPoint",
              "duration", "properties", "contents", "masks", "effects", "transform", "threeD", "text", "font", "size",
              "fill", "glyphsOf", "color", "camera"},
             "a layer");
    // A missing "kind" means a shape layer. A layer with a source must therefore state its kind.
    const std::string kind = text(j, "kind", "shape");
    const std::u16string name = toUtf16(text(j, "name", std::string()));
    const Json& source = member(j, "source");
    Id id = kNoId;
    if (!source.is_null()) {
      At at(*this, "source");
      id = addAVLayer(p_, comp, itemRef(source));
      // The stated kind must match what the source produced. A solid source needs "solid", a null
      // source needs "null", and any other source needs "av".
      const LayerKind k = id == kNoId ? LayerKind::AV : findLayer(p_, id)->kind;
      const char* expected = k == LayerKind::Solid ? "solid" : k == LayerKind::Null ? "null" : "av";
      if (id == kNoId || kind != expected) fail("layer \"" + toUtf8(name) + "\" has a bad source");
    } else if (kind == "shape") {
      id = addShapeLayer(p_, comp, name);
    } else if (kind == "text") {
      id = addTextLayer(p_, comp, TextDocument{}, name);
    } else if (kind == "null") {
      id = addNullLayer(p_, comp, name);
    } else if (kind == "camera") {
      id = addCameraLayer(p_, comp, name);
    } else if (kind == "solid") {
      Color color;
      if (j.contains("color")) {
        At at(*this, "color");
        color = colorFromJson(j.at("color"));
      }
      id = addSolidLayer(p_, comp, name, color);
    } else {
      fail("unknown layer kind \"" + kind + "\" (an AV layer needs a source)");
    }
    if (ids_ && j.contains("id")) {
      At at(*this, "id");
      const Id file = idFrom(j.at("id"));
      rekeyLayer(id, file);
      id = file;
    }
    Layer& l = p_.layers.at(id);
    // Times are read in the composition's frame scale.
    const std::int64_t scale = findComp(p_, comp)->frameDuration.scale;
    // The name is applied only when given. This also names sourced layers, which addAVLayer makes
    // without a name.
    if (j.contains("name")) l.name = name;
    if (j.contains("flags")) {
      At at(*this, "flags");
      l.flags = layerFlagsFromJson(j.at("flags"));
    }
    // "threeD": true adds the 3D flag after "flags" is applied. false does not clear a 3D flag
    // that "flags" set.
    if (flag(j, "threeD", false)) l.flags |= LayerFlag::ThreeD;
    // If "label" is missing, the layer keeps the label it was made with.
    l.label = static_cast<int>(whole(j, "label", l.label, 0, 16));
    if (j.contains("transferMode")) {
      At at(*this, "transferMode");
      const Json& t = j.at("transferMode");
      needObject(t, "a transfer mode");
      onlyKeys(t, {"mode", "flags", "trackMatte"}, "a transfer mode");
      l.transferMode = TransferMode{static_cast<int>(whole(t, "mode", 0, 0, 63)),
                                    static_cast<int>(whole(t, "flags", 0, 0, 3)),
                                    static_cast<int>(whole(t, "trackMatte", 0, 0, 4))};
    }
    if (j.contains("offset")) l.offset = time(j, "offset", scale);
    if (j.contains("inPoint")) l.inPoint = time(j, "inPoint", scale);
    if (j.contains("duration")) l.duration = time(j, "duration", scale);
    // The duration is checked after all timing fields are applied, whether it was given or kept
    // from the add function.
    if (l.duration < Time{0, 1}) fail("\"duration\" must not be negative");
    const Id root = l.root;
    if (j.contains("properties")) {
      At at(*this, "properties");
      // The whole property tree is applied first, so the shorthands below can add to it or
      // override it.
      applyNode(j.at("properties"), root, scale);
    }
    // Finds a named group under the layer's root, and refuses the field if this kind of layer
    // lacks that group.
    auto group = [&](const char* mn) {
      const Id g = childByMatchName(p_, root, mn);
      if (g == kNoId) fail(std::string("this layer has no ") + mn);
      return g;
    };
    // These three lists append new properties to the matching group rather than editing existing
    // ones.
    for (const auto& [key, mn] : {std::pair{"contents", "ADBE Root Vectors Group"}, {"masks", "ADBE Mask Parade"},
                                  {"effects", "ADBE Effect Parade"}}) {
      if (!j.contains(key)) continue;
      At at(*this, key);
      addChildren(j.at(key), group(mn), scale);
    }
    if (j.contains("transform")) {
      At at(*this, "transform");
      applyNode(j.at("transform"), group("ADBE Transform Group"), scale);
    }
    if (j.contains("text")) {
      At at(*this, "text");
      const Id doc = childByMatchName(p_, group("ADBE Text Properties"), "ADBE Text Document");
      // The string shorthand becomes {"text": ...}. Layer-level font, size and fill fill in what
      // the text object leaves out. Example: {"text": "Hi", "font": "F"} gives {"text": "Hi",
      // "font": "F"}.
      Json t = j.at("text").is_string() ? Json{{"text", j.at("text")}} : j.at("text");
      if (!t.is_object()) fail("\"text\" must be a string or an object, not " + shortText(t));
      for (const char* k : {"font", "size", "fill"}) {
        if (j.contains(k) && !t.contains(k)) t[k] = j.at(k);
      }
      p_.props.at(doc).value = valueFromJson(ValueType::TextDocument, t);
      refuseMissingFonts(p_.props.at(doc).value);
    } else if (j.contains("font") || j.contains("size") || j.contains("fill")) {
      fail("\"font\", \"size\" and \"fill\" belong with a \"text\"");
    }
    if (j.contains("glyphsOf")) {
      At at(*this, "glyphsOf");
      addGlyphs(j.at("glyphsOf"), group("ADBE Root Vectors Group"));
    }
    // The camera is handled last, so the zoom check sees the final value from whichever form set
    // it.
    if (kind == "camera") loadCamera(j, id, scale);
    else if (j.contains("camera")) fail("only a camera layer has \"camera\"");
    return id;
  }

  // A camera is always 3D; its "camera" shorthand names its settings, and
  // its zoom (however given) must stay above 0 at every key.
  void loadCamera(const Json& j, Id camera, std::int64_t scale) {
    // The 3D flag is set whether or not "camera" is given and overrides any "flags" that omitted
    // it.
    p_.layers.at(camera).flags |= LayerFlag::ThreeD;
    const Id root = p_.layers.at(camera).root;
    const Id tfm = childByMatchName(p_, root, "ADBE Transform Group");
    // The zoom property is looked up again each time, so it is found by its match names and not by
    // an id held before rekeying.
    auto zoom = [&] {
      return childByMatchName(p_, childByMatchName(p_, root, "ADBE Camera Options Group"), "ADBE Camera Zoom");
    };
    if (j.contains("camera")) {
      At at(*this, "camera");
      const Json& c = j.at("camera");
      needObject(c, "\"camera\"");
      onlyKeys(c, {"pointOfInterest", "position", "orientation", "xRotation", "yRotation", "zRotation", "zoom",
                   "autoOrient"},
               "\"camera\"");
      for (const auto& [key, mn] : {std::pair{"pointOfInterest", "ADBE Anchor Point"}, {"position", "ADBE Position"},
                                    {"orientation", "ADBE Orientation"}, {"xRotation", "ADBE Rotate X"},
                                    {"yRotation", "ADBE Rotate Y"}, {"zRotation", "ADBE Rotate Z"}}) {
        if (!c.contains(key)) continue;
        At field(*this, key);
        applyLeaf(c.at(key), childByMatchName(p_, tfm, mn), scale);
      }
      if (c.contains("zoom")) {
        At field(*this, "zoom");
        applyLeaf(c.at("zoom"), zoom(), scale);
      }
      if (c.contains("autoOrient")) {
        At field(*this, "autoOrient");
        std::uint32_t& flags = p_.layers.at(camera).flags;
        // The key is present here, so flag's default is never used. true sets the
        // point-of-interest flag and false clears it.
        flags = flag(c, "autoOrient", true) ? (flags | LayerFlag::LookAtPoi) : (flags & ~LayerFlag::LookAtPoi);
      }
    }
    const Property& z = p_.props.at(zoom());
    // The static value and every key must be above 0. A NaN fails too, since it is not greater
    // than 0.
    bool positive = z.value.num[0] > 0;
    for (const Keyframe& k : z.keys) positive = positive && k.value.num[0] > 0;
    if (!positive) fail("a camera's zoom must be above 0");
  }

  // The groups "Create Shapes from Text" would make of the text.
  void addGlyphs(const Json& j, Id contents) {
    needObject(j, "\"glyphsOf\"");
    onlyKeys(j, {"text", "font", "size"}, "\"glyphsOf\"");
    // The text is required, while font and size are optional. Size defaults to 100 and must be
    // finite and above 0.
    if (!j.contains("text")) fail("\"glyphsOf\" needs a \"text\"");
    const std::u16string chars = toUtf16(text(j, "text", std::string()));
    double size = 100;
    if (j.contains("size")) {
      size = finiteNumber(j.at("size"), "\"size\"");
      if (size <= 0) fail("\"size\" must be above 0, not " + shortText(j.at("size")));
    }
    const GlyphLayout layout = layoutGlyphs(chars, text(j, "font", std::string()), size);
    addCharacterGroups(p_, contents, layout.chars);
  }

  // ---- property nodes

  void addChildren(const Json& list, Id group, std::int64_t scale) {
    if (!list.is_array()) fail("a list of children must be an array, not " + shortText(list));
    for (size_t i = 0; i < list.size(); ++i) {
      // An empty list name makes this place "[i]", which joins onto the parent's key, as in
      // "contents[2]".
      At at(*this, "", i);
      const Json& c = list.at(i);
      needObject(c, "a property");
      const std::string mn = text(c, "matchName", std::string());
      // A child with no "matchName" is asked for by the empty name, and a kNoId result is refused.
      const Id child = addProperty(p_, group, mn);
      if (child == kNoId) {
        fail("\"" + mn + "\" cannot be added to \"" + p_.props.at(group).matchName + "\"");
      }
      applyNode(c, child, scale);
    }
  }

  // Tells a full property node from a bare value. An object with none of these keys is treated as
  // a value, as for a colour or point given as an object.
  static bool isNodeForm(const Json& j) {
    if (!j.is_object()) return false;
    for (const char* k : {"value", "keys", "expression", "expressionEnabled", "name", "eyeball", "id",
                          "children", "matchName", "separated"}) {
      if (j.contains(k)) return true;
    }
    return false;
  }

  // Applies a node to an existing property. A leaf takes its value, keys, expression and flags. A
  // group takes new or existing children, the contents, transform and path shorthands, and any
  // child named by its match name.
  void applyNode(const Json& j, Id id, std::int64_t scale) {
    needObject(j, "a property");
    // A node may name its match name only to confirm it; it cannot change which property it
    // applies to.
    if (j.contains("matchName") && text(j, "matchName", std::string()) != p_.props.at(id).matchName) {
      fail("expected \"" + p_.props.at(id).matchName + "\", found " + shortText(j.at("matchName")));
    }
    if (ids_ && j.contains("id")) {
      At at(*this, "id");
      // After rekeying, the rest of the node works on the file's id.
      id = rekeyProp(id, idFrom(j.at("id")));
    }
    Property* pr = &p_.props.at(id);
    if (j.contains("name")) pr->name = toUtf16(text(j, "name", std::string()));
    // A missing "eyeball" leaves the current setting unchanged.
    pr->eyeball = flag(j, "eyeball", pr->eyeball);
    // Only a leaf with a value takes the leaf form. A valueless leaf goes through the group checks
    // below.
    if (pr->grouping == Grouping::Leaf && hasValue(p_, id)) {
      onlyKeys(j, {"id", "matchName", "name", "eyeball", "value", "keys", "expression", "expressionEnabled", "separated"},
               "\"" + pr->matchName + "\"");
      const ValueType type = pr->type;
      if (j.contains("value")) {
        At at(*this, "value");
        pr->value = valueFromJson(type, j.at("value"));
        refuseMissingFonts(pr->value);
      }
      if (j.contains("keys")) {
        const Json& keys = listOf(j, "keys");
        // The keys replace any existing keys; they are not added to them.
        pr->keys.clear();
        for (size_t i = 0; i < keys.size(); ++i) {
          At at(*this, "keys", i);
          pr->keys.push_back(keyFromJson(type, keys.at(i), scale));
          refuseMissingFonts(pr->keys.back().value);
        }
        // Keys are sorted by time, with a stable sort so equal times stay in file order; two keys
        // at the same time are then refused. Keys given as [t=2, t=1] are stored as [t=1, t=2].
        std::stable_sort(pr->keys.begin(), pr->keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        for (size_t i = 1; i < pr->keys.size(); ++i) {
          if (pr->keys[i].time == pr->keys[i - 1].time) fail("two keys at one time");
        }
      }
      if (j.contains("expression")) pr->expression = toUtf16(text(j, "expression", std::string()));
      // With no "expressionEnabled", an expression counts as enabled when its text is non-empty.
      // This also covers an expression that was already there.
      pr->expressionEnabled = flag(j, "expressionEnabled", !pr->expression.empty());
      if (j.contains("separated") && !setDimensionsSeparated(p_, id, flag(j, "separated", false))) {
        fail("\"" + pr->matchName + "\" has no separate dimensions");
      }
      return;
    }
    // Beside the node's own fields a group takes its children by match name.
    for (const auto& [key, value] : j.items()) {
      const bool own = key == "id" || key == "matchName" || key == "name" || key == "eyeball" || key == "children" ||
                       key == "contents" || key == "transform" || key == "path";
      if (!own && childByMatchName(p_, id, key) == kNoId) {
        fail("unknown key \"" + key + "\" in \"" + p_.props.at(id).matchName + "\"");
      }
    }
    if (j.contains("children")) {
      At at(*this, "children");
      // An indexed group gets new children added. A named group's children are edited in place.
      if (pr->grouping == Grouping::IndexedGroup) {
        addChildren(j.at("children"), id, scale);
      } else {
        // A named group's children exist already; the file names them in order.
        const Json& children = j.at("children");
        if (!children.is_array()) fail("\"children\" must be an array, not " + shortText(children));
        for (size_t i = 0; i < children.size(); ++i) {
          At item(*this, "", i);
          const Json& c = children.at(i);
          needObject(c, "a property");
          const std::string mn = text(c, "matchName", std::string());
          const Id child = childByMatchName(p_, id, mn);
          if (child == kNoId) fail("\"" + p_.props.at(id).matchName + "\" has no child " + mn);
          applyNode(c, child, scale);
        }
      }
    }
    // The pointer is taken again after children were added, so it does not rest on one taken
    // before p_.props grew.
    pr = &p_.props.at(id);
    if (j.contains("contents")) {
      At at(*this, "contents");
      // Contents go straight into an indexed group, or into the named group's "ADBE Vectors
      // Group".
      const Id contents = pr->grouping == Grouping::IndexedGroup ? id : childByMatchName(p_, id, "ADBE Vectors Group");
      if (contents == kNoId) fail("\"" + pr->matchName + "\" has no contents");
      addChildren(j.at("contents"), contents, scale);
    }
    if (j.contains("transform")) {
      At at(*this, "transform");
      const Id t = childByMatchName(p_, id, "ADBE Vector Transform Group");
      if (t == kNoId) fail("\"" + p_.props.at(id).matchName + "\" has no transform");
      applyNode(j.at("transform"), t, scale);
    }
    if (j.contains("path")) {
      At at(*this, "path");
      const Id path = pathStreamOf(p_, id);
      if (path == kNoId) fail("\"" + p_.props.at(id).matchName + "\" has no path");
      applyLeaf(j.at("path"), path, scale);
    }
    // Children named by match name are applied last, in the JSON object's own key order.
    for (const auto& [key, value] : j.items()) {
      const Id child = childByMatchName(p_, id, key);
      if (child == kNoId) continue;
      At at(*this, key);
      applyLeaf(value, child, scale);
    }
  }

  // A child given by match name: a node, or just its value.
  void applyLeaf(const Json& j, Id id, std::int64_t scale) {
    // A bare value for a leaf is wrapped as {"value": ...}. Example: "ADBE Opacity": 50 becomes
    // {"value": 50}. A group always takes the full node form.
    if (isNodeForm(j) || p_.props.at(id).grouping != Grouping::Leaf) {
      applyNode(j, id, scale);
    } else {
      applyNode(Json{{"value", j}}, id, scale);
    }
  }

  // A text whose font does not exist, or is no font, would draw nothing.
  void refuseMissingFonts(const Value& v) {
    for (const CharStyle& style : v.text.styles) {
      // fonts_ remembers the fonts already checked, so requireFont runs once per font name per
      // load.
      if (fonts_.insert(style.font).second) requireFont(style.font);
    }
  }

  // ---- selection

  void loadSelection(Id comp, const Json& j) {
    std::vector<SelectionEntry> entries;
    const Json& sel = listOf(j, "selection");
    for (size_t i = 0; i < sel.size(); ++i) {
      At at(*this, "selection", i);
      const Json& s = sel.at(i);
      needObject(s, "a selection entry");
      onlyKeys(s, {"layer", "property", "vertices"}, "a selection entry");
      SelectionEntry e;
      // An entry names exactly one of "layer" or "property". Giving both or neither is refused.
      if (s.contains("property") == s.contains("layer")) fail("a selection entry names a \"layer\" or a \"property\"");
      if (s.contains("property")) {
        e.property = propRef(comp, s.at("property"));
        // Vertex indices are kept as a set, so repeated indices collapse into one.
        for (const Json& v : listOf(s, "vertices")) {
          e.vertices.insert(static_cast<int>(wholeNumber(v, 0, INT32_MAX, "a vertex index")));
        }
      } else {
        if (s.contains("vertices")) fail("only a property has \"vertices\"");
        e.layer = layerRef(comp, s.at("layer"));
      }
      entries.push_back(e);
    }
    // The whole list is built before any check, and setSelection is called only if every entry
    // resolved.
    if (selectedTwice(entries)) fail("a selection names one layer or property twice");
    if (!setSelection(p_, comp, entries)) fail("a selection names something outside its composition");
  }

  // Joins path_ the same way At's destructor does, so a remembered place reads like a failure's
  // place.
  std::string here() const {
    std::string out;
    for (const std::string& part : path_) out += (out.empty() || part.front() == '[' ? "" : ".") + part;
    return out;
  }

  // A composition whose layers and selection are still to be read in load's later passes.
  struct CompJson {
    Id id;
    const Json* json;  // into j_, which outlives the load
    // The place where the composition was read, pushed again when its layers and selection are
    // loaded.
    std::string place;
  };

  // The scene being read. It is held by reference, so it must outlive the Loader.
  const Json& j_;
  // True when references are file ids, false when they are positions and index paths.
  bool ids_;
  Project p_;
  // Item ids by position: the root folder first, then items as loaded. Used only to resolve
  // position references.
  std::vector<Id> order_;
  // Compositions in load order, each read again by the layer and selection passes.
  std::vector<CompJson> comps_;
  std::set<Id> fileIds_;  // ids the file gave, each once
  std::set<std::string> fonts_;  // fonts found so far
  // The places now being read, one per live At guard.
  std::vector<std::string> path_;
  // The place of the first failure, empty until a failure unwinds through an At.
  std::string failedAt_;
};

}  // namespace

// Every refusal is a std::runtime_error that names the problem, also when a
// field has the wrong JSON type or the text is no JSON at all.
Project projectFromJson(const Json& j) {
  // Nesting depth is checked before any reading, ahead of the recursive walks.
  refuseDeepNesting(j);
  Loader loader(j);
  try {
    return loader.load();
  } catch (const std::exception& e) {
    // Any std::exception is caught, including the JSON library's own type errors. It is thrown
    // again as a runtime_error located with the place where it happened.
    throw std::runtime_error(loader.located(e.what()));
  }
}

// Refuses a negative time, and also a negative number whose converted Time does not compare below
// zero.
Time sceneTime(const Json& t, std::int64_t scale) {
  const Time time = timeFromJson(t, scale);
  if (time < Time{0, 1} || (t.is_number() && t.get<double>() < 0)) {
    throw std::runtime_error("a time of seconds >= 0, not " + shortText(t));
  }
  return time;
}

Time compositionTime(const Json& t, const Composition& c, const std::u16string& name) {
  using Wide = __int128;
  const std::int64_t scale = c.frameDuration.scale;
  Time time = sceneTime(t, scale);
  const Time& end = c.duration;
  // A number short of the end whose Time still reaches the end was rounded onto it. Such a time
  // becomes the last tick before the end.
  if (t.is_number() && t.get<double>() < seconds(end) && !(time < end)) {
    // Rounded onto the end from short of it: the last tick before it.
    const Wide ticks = (Wide(end.value) * scale + end.scale - 1) / end.scale;
    time = Time{static_cast<std::int64_t>(ticks - 1), scale};
  }
  if (time < end) return time;
  // The last frame: the last whole number of frame durations short of the end.
  const Time frame = c.frameDuration;
  // frames is the end divided by the frame duration, rounded up. For end {10, 1} and frame {1, 30}
  // that is 300, so the last frame starts at 299/30 s, about 9.967 s.
  const Wide frames = (Wide(end.value) * frame.scale + Wide(end.scale) * frame.value - 1) / (Wide(end.scale) * frame.value);
  std::ostringstream text;
  // The classic locale keeps the seconds in the message printed with a "." decimal point, whatever
  // the global locale.
  text.imbue(std::locale::classic());
  text << shortText(t) << " lies past the end of the composition \"" << toUtf8(name) << "\" (" << seconds(end)
       << " s, its last frame at " << seconds(Time{static_cast<std::int64_t>((frames - 1) * frame.value), frame.scale})
       << " s)";
  throw std::runtime_error(text.str());
}

std::string sceneRefusal(const std::string& what) {
  std::string text = what;
  // A JSON library message starting with "[json.exception." loses that bracketed tag. Example:
  // "[json.exception.type_error.302] type must be number" becomes "scene: type must be number".
  if (text.rfind("[json.exception.", 0) == 0) {
    const std::size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  // The prefix is added only once, so refusing an already refused text leaves it unchanged.
  return text.rfind("scene: ", 0) == 0 ? text : "scene: " + text;
}

Project projectFromText(const std::string& jsonText) {
  Json j;
  try {
    // A parse failure is a refusal with the same "scene: " form as a load failure.
    j = parseSceneJson<Json>(jsonText);
  } catch (const std::exception& e) {
    throw std::runtime_error(sceneRefusal(e.what()));
  }
  return projectFromJson(j);
}

}  // namespace host
