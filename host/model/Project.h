// The stand-in's project: a value type (a copy is a complete, independent
// snapshot), whose objects the undo history keeps one by one as they are
// first written (Journal.h), so that an undo entry costs what it changed.
//
// Every object (item, layer, property node) lives in one of three maps keyed
// by a project-wide id that is never reused; objects refer to each other by id
// only, never by pointer. A copy of the project is therefore a complete,
// independent snapshot in which every object keeps its id, so handles the
// plug-in holds resolve again after Undo. Lookups of a missing id return null.
//
// Structure:
//   items        folders (the root folder first), compositions, footage
//   layers       each belongs to one composition, which lists them top first
//   props        each layer's property tree, rooted at Layer::root
//
// Operations live in Edit.h (structure) and Values.h (values, keys, time).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host {

using Id = std::uint32_t;
constexpr Id kNoId = 0;

// A rational time in seconds: value / scale (scale > 0).
struct Time {
  std::int64_t value = 0;
  std::int64_t scale = 1;
};
bool operator==(const Time& a, const Time& b);  // same instant, whatever the scales
bool operator!=(const Time& a, const Time& b);
bool operator<(const Time& a, const Time& b);
double seconds(const Time& t);
Time operator+(const Time& a, const Time& b);
Time operator-(const Time& a, const Time& b);

struct Ratio {
  std::int64_t num = 1;
  std::int64_t den = 1;
};

// ---- values

struct Color {
  double a = 1, r = 1, g = 1, b = 1;
};
bool operator==(const Color& x, const Color& y);

// One vertex of a path; tangents are relative to the vertex.
struct Vertex {
  double x = 0, y = 0;
  double inX = 0, inY = 0;
  double outX = 0, outY = 0;
};
bool operator==(const Vertex& a, const Vertex& b);

struct PathShape {
  std::vector<Vertex> vertices;
  bool open = false;
};
bool operator==(const PathShape& a, const PathShape& b);

struct CharStyle {
  std::string font;  // a font name or file; empty is the default font
  double size = 100;
  Color fill;
};
bool operator==(const CharStyle& a, const CharStyle& b);

// Text in UTF-16 with one style per UTF-16 unit (styles.size() == text.size()).
struct TextDocument {
  std::u16string text;
  std::vector<CharStyle> styles;
};
bool operator==(const TextDocument& a, const TextDocument& b);

// Which members of Value a property uses.
enum class ValueType {
  NoData,         // groups, markers
  OneD,           // num[0]
  TwoD,           // num[0..1]
  TwoDSpatial,    // num[0..1]
  ThreeD,         // num[0..2]
  ThreeDSpatial,  // num[0..2]
  Color,          // color
  Path,           // path
  TextDocument,   // text
  Marker,         // no value
};
int dimensions(ValueType t);          // 0 to 3: numbers a value carries (colour: 4)
int temporalDimensions(ValueType t);  // eases a keyframe carries (1 for spatial and non-numeric)

// A property's value; only the members its ValueType names are meaningful.
struct Value {
  std::array<double, 3> num{{0, 0, 0}};
  Color color;
  PathShape path;
  TextDocument text;
};
bool operator==(const Value& a, const Value& b);
bool operator!=(const Value& a, const Value& b);

struct Ease {
  double speed = 0;
  double influence = 16.666666667;  // percent
};
bool operator==(const Ease& a, const Ease& b);

enum class Interp { Linear = 1, Bezier = 2, Hold = 3 };

struct Keyframe {
  Time time;  // layer time
  Value value;
  std::vector<Ease> inEase, outEase;  // one per temporal dimension
  Interp inInterp = Interp::Linear;
  Interp outInterp = Interp::Linear;
};

// ---- property tree

enum class Grouping { Leaf, NamedGroup, IndexedGroup };

struct Property {
  Id id = kNoId;
  Id layer = kNoId;   // the layer whose tree holds it
  Id parent = kNoId;  // kNoId for the layer's root
  std::string matchName;
  std::u16string name;  // display name
  Grouping grouping = Grouping::Leaf;
  ValueType type = ValueType::NoData;
  bool eyeball = true;  // the active-eyeball flag of shape items and effects
  std::vector<Id> children;
  // How many children have each match name, kept with the children: a new
  // item is numbered after its kind without walking the whole group.
  std::map<std::string, int> childKinds;

  Value value;  // the static value, used while there are no keys
  std::vector<Keyframe> keys;  // ascending time
  std::u16string expression;   // empty: none
  bool expressionEnabled = false;

  // Separable dimensions (the layer's position): the leader lists its
  // followers (one per dimension); when separated, values and keys live on
  // the followers and the leader reads as their combination.
  std::vector<Id> followers;
  bool separated = false;
  Id leader = kNoId;  // set on a follower
};

// ---- layers

// Layer flag bits, the same values the plug-in interface uses.
namespace LayerFlag {
constexpr std::uint32_t VideoActive = 0x1;
constexpr std::uint32_t AudioActive = 0x2;
constexpr std::uint32_t EffectsActive = 0x4;
constexpr std::uint32_t MotionBlur = 0x8;
constexpr std::uint32_t FrameBlending = 0x10;
constexpr std::uint32_t Locked = 0x20;
constexpr std::uint32_t Shy = 0x40;
constexpr std::uint32_t Collapse = 0x80;
constexpr std::uint32_t AutoOrient = 0x100;
constexpr std::uint32_t Adjustment = 0x200;
constexpr std::uint32_t TimeRemapping = 0x400;
constexpr std::uint32_t ThreeD = 0x800;
constexpr std::uint32_t LookAtCamera = 0x1000;
constexpr std::uint32_t LookAtPoi = 0x2000;
constexpr std::uint32_t Solo = 0x4000;
constexpr std::uint32_t MarkersLocked = 0x8000;
constexpr std::uint32_t Null = 0x10000;
constexpr std::uint32_t Hide = 0x20000;
constexpr std::uint32_t Guide = 0x40000;
}  // namespace LayerFlag

enum class LayerKind { Shape, Text, AV, Null, Solid, Camera };

// Kept as the plug-in sets it; the stand-in does not composite. A track
// matte names how the layer directly above is used as this layer's matte.
struct TransferMode {
  int mode = 0;        // blending mode number, 0 normal (22 alpha add)
  int flags = 0;       // 0x1 premultiplied source, 0x2 randomised dissolve
  int trackMatte = 0;  // 0 none, 1 alpha, 2 inverted alpha, 3 luma, 4 inverted luma
};
// A mode from 0 to 63, only the two known flags, a known track matte.
bool validTransferMode(const TransferMode& t);

struct Layer {
  Id id = kNoId;
  Id comp = kNoId;
  LayerKind kind = LayerKind::Shape;
  std::u16string name;  // empty: shows the source's name
  Id source = kNoId;    // footage or composition item (AV, null, solid)
  std::uint32_t flags = LayerFlag::VideoActive;
  int label = 0;
  TransferMode transferMode;
  Id parent = kNoId;  // parent layer in the same composition
  Time offset;        // start time, composition time of layer time 0
  Time inPoint;       // layer time
  Time duration;      // layer time
  Id root = kNoId;    // root property
};

// ---- items

enum class ItemKind { Folder, Composition, Solid, NullSource };

// One entry of a composition's selection, in the order it was set.
struct SelectionEntry {
  Id layer = kNoId;     // a layer entry when property is kNoId
  Id property = kNoId;  // a property entry (its layer is property's layer)
  std::set<int> vertices;  // selected vertex indices of a path entry
};
bool operator==(const SelectionEntry& a, const SelectionEntry& b);

struct Composition {
  int width = 1920, height = 1080;
  Ratio pixelAspect;
  Time frameDuration{1, 30};
  Time duration{300, 30};
  Time currentTime{0, 30};
  Time workAreaStart{0, 30};
  Time workAreaDuration{300, 30};
  // Under the layers in the viewer; a new composition shows the host's plain dark grey.
  Color background{1, 0.2, 0.2, 0.2};
  std::vector<Id> layers;  // index 0 = top
  std::vector<SelectionEntry> selection;
};

struct Item {
  Id id = kNoId;
  ItemKind kind = ItemKind::Folder;
  std::u16string name;
  Id parentFolder = kNoId;  // kNoId for the root folder
  bool selected = false;    // in the project panel
  std::vector<Id> children;  // folders: contents in panel order
  Composition comp;          // compositions
  int width = 0, height = 0;  // solids and null sources
  Color color;                // solids
};

// ---- tables

class Journal;
template <class T>
class Table;
// What a table tells the journal it is attached to (Journal.cpp).
void journalKeep(Journal& j, Table<Item>& t, Id id);
void journalKeep(Journal& j, Table<Layer>& t, Id id);
void journalKeep(Journal& j, Table<Property>& t, Id id);
void journalForget(Journal& j, const void* table);

// The objects of one kind by id. A table attached to a journal lets it keep
// an object as it was before every way of reaching it for writing (the
// non-const members), so the journal can put it back. Iteration is read-only:
// a loop that writes reaches each object it changes through get or at.
template <class T>
class Table {
 public:
  using Map = std::map<Id, T>;
  using const_iterator = typename Map::const_iterator;

  Table() = default;
  // A copy is detached; assigning to an attached table is a change of every
  // object it held or comes to hold.
  Table(const Table& o) : map_(o.map_) {}
  Table(Table&& o) {
    o.keepAll();
    map_.swap(o.map_);
  }
  Table& operator=(const Table& o) {
    if (this != &o) {
      keepAll();
      for (const auto& entry : o.map_) keep(entry.first);
      map_ = o.map_;
    }
    return *this;
  }
  Table& operator=(Table&& o) {
    if (this != &o) {
      keepAll();
      o.keepAll();
      for (const auto& entry : o.map_) keep(entry.first);
      map_ = std::move(o.map_);
      o.map_.clear();
    }
    return *this;
  }
  ~Table() {
    if (journal_) journalForget(*journal_, this);
  }

  // The object, null when missing.
  const T* get(Id id) const {
    auto it = map_.find(id);
    return it == map_.end() ? nullptr : &it->second;
  }
  T* get(Id id) {
    auto it = map_.find(id);
    if (it == map_.end()) return nullptr;
    keep(id);
    return &it->second;
  }
  const_iterator find(Id id) const { return map_.find(id); }
  const T& at(Id id) const { return map_.at(id); }
  T& at(Id id) {
    T* t = get(id);
    if (!t) throw std::out_of_range("no object with id " + std::to_string(id));
    return *t;
  }
  T& operator[](Id id) {
    keep(id);
    return map_[id];
  }
  void erase(Id id) {
    keep(id);
    map_.erase(id);
  }
  // Moves the object keyed `from` to the key `to` (free) and returns it.
  T& rekey(Id from, Id to) {
    keep(from);
    keep(to);
    auto node = map_.extract(from);
    node.key() = to;
    return map_.insert(std::move(node)).position->second;
  }

  std::size_t count(Id id) const { return map_.count(id); }
  std::size_t size() const { return map_.size(); }
  bool empty() const { return map_.empty(); }
  const_iterator begin() const { return map_.begin(); }
  const_iterator end() const { return map_.end(); }
  typename Map::const_reverse_iterator rbegin() const { return map_.rbegin(); }
  typename Map::const_reverse_iterator rend() const { return map_.rend(); }
  Id lastId() const { return map_.empty() ? kNoId : map_.rbegin()->first; }

 private:
  friend class Journal;
  void keep(Id id) {
    if (journal_) journalKeep(*journal_, *this, id);
  }
  void keepAll() {
    if (!journal_) return;
    for (const auto& entry : map_) keep(entry.first);
  }

  Map map_;
  Journal* journal_ = nullptr;
};

// The project's members outside its tables: the undo journal keeps them as
// one record at every mark, so a scalar member belongs here.
struct ProjectHeader {
  int bitDepth = 8;  // 8, 16 or 32
  Id nextId = 2;     // the id the next new object gets
  Id rootFolder = 1;
  Id viewerItem = kNoId;      // the composition open in the viewer
  bool viewerActive = false;  // whether the viewer has the focus
};

struct Project : ProjectHeader {
  Project();  // an empty project: the root folder (id 1) alone

  Table<Item> items;
  Table<Layer> layers;
  Table<Property> props;
};

// ---- lookups: null (or kNoId, -1) for a missing object, never a throw

const Item* findItem(const Project& p, Id id);
Item* findItem(Project& p, Id id);
const Composition* findComp(const Project& p, Id compItem);
Composition* findComp(Project& p, Id compItem);
const Layer* findLayer(const Project& p, Id id);
Layer* findLayer(Project& p, Id id);
const Property* findProp(const Project& p, Id id);
Property* findProp(Project& p, Id id);

// The root folder's walk: the folder, then depth-first its contents, so a
// folder's contents come right after it. Includes the root folder first.
std::vector<Id> itemWalk(const Project& p);

int layerIndex(const Project& p, Id layer);           // -1 when missing
Id layerAt(const Project& p, Id comp, int index);     // kNoId when out of range
std::u16string layerName(const Project& p, Id layer);  // own name, else the source's

int propIndex(const Project& p, Id prop);  // index among its parent's children, -1 for a root
int propDepth(const Project& p, Id prop);  // root 0; -1 when missing
Id childAt(const Project& p, Id group, int index);
Id childByMatchName(const Project& p, Id group, const std::string& matchName);  // first match
// Layer index first, then the child index at each level below the root.
std::vector<int> indexPath(const Project& p, Id prop);
Id propFromIndexPath(const Project& p, Id comp, const std::vector<int>& path);

// The path stream of a path group, a mask, or the path stream itself.
Id pathStreamOf(const Project& p, Id prop);

// The composition in the viewer when the viewer is active, else the single
// selected item when it is a composition, else kNoId.
Id activeItem(const Project& p);
// The one selected layer of the active composition (a selected property
// selects its layer); kNoId unless exactly one.
Id activeLayer(const Project& p);

// Canonical JSON text of the whole project; two equal projects give the same text.
struct DumpOptions {
  bool ids = true;  // false leaves out ids, for comparing projects built apart
};
std::string dumpProject(const Project& project, const DumpOptions& options = {});

}  // namespace host
