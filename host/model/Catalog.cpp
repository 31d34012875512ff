/*
 * Holds a fixed table of property kinds keyed by match name and builds property trees from it.
 * makeCatalogue assembles the table once, and findSpec searches it. buildProperty recursively
 * turns a spec into Property records in the project, giving each a fresh id from the project's
 * counter and filling in its children, its per-kind child counts and the Position leader links of
 * a layer transform. buildLayerTree picks the root kind for a layer kind and builds the whole tree
 * from there. Named groups get their children from the table in a fixed order, while indexed
 * groups start empty.
 */
#include "host/model/Catalog.h"

#include <utility>

namespace host {

namespace {

// Packs up to three numbers into a Value's num array, with unused components left at zero, so
// num(100) gives {100, 0, 0}.
Value num(double a, double b = 0, double c = 0) {
  Value v;
  v.num = {{a, b, c}};
  return v;
}

// The four arguments go into Color in the order given, which is the order the table writes them:
// a, r, g, b.
Value colour(double a, double r, double g, double b) {
  Value v;
  v.color = Color{a, r, g, b};
  return v;
}

// A leaf keeps the Leaf grouping and has no children; without a default value it holds an empty
// Value.
PropertySpec leaf(const char* mn, const char16_t* name, ValueType t, Value v = {}) {
  PropertySpec s;
  s.matchName = mn;
  s.name = name;
  s.type = t;
  s.value = std::move(v);
  return s;
}

// category says which indexed groups may take this kind. numbered makes addProperty add a count to
// its display name.
PropertySpec named(const char* mn, const char16_t* name, std::vector<std::string> children,
                   Category category = Category::None, bool numbered = false) {
  PropertySpec s;
  s.matchName = mn;
  s.name = name;
  s.grouping = Grouping::NamedGroup;
  s.children = std::move(children);
  s.category = category;
  s.numbered = numbered;
  return s;
}

// An indexed group has no fixed children; accepts names the category of kinds that addProperty may
// place in it.
PropertySpec indexed(const char* mn, const char16_t* name, Category accepts) {
  PropertySpec s;
  s.matchName = mn;
  s.name = name;
  s.grouping = Grouping::IndexedGroup;
  s.accepts = accepts;
  return s;
}

// Every kind of property the stand-in can build. The positions of the
// children of the layer roots, shape groups, their transforms, path groups,
// sliders, text and masks are relied on by the plug-in; the children of the
// other groups are the plain ones the plug-in reads or writes.
std::vector<PropertySpec> makeCatalogue() {
  using VT = ValueType;
  // Shorthand for the category that every shape item kind carries and every Contents group
  // accepts.
  const Category shape = Category::ShapeItem;
  // Order inside each children list matters, because buildProperty creates children in that order
  // and copyPropertyValuesFrom pairs named-group children by position. The order of the entries
  // themselves does not matter, since lookup is by match name. A kind shared by several groups,
  // such as Blend Mode or Shape Direction, appears once and is reused by each.
  std::vector<PropertySpec> c = {
      // layer roots: marker, contents (or time remap), masks, effects, transform
      named("ADBE Vector Layer", u"", {"ADBE Marker", "ADBE Root Vectors Group", "ADBE Mask Parade",
                                        "ADBE Effect Parade", "ADBE Transform Group"}),
      named("ADBE Text Layer", u"", {"ADBE Marker", "ADBE Text Properties", "ADBE Mask Parade",
                                      "ADBE Effect Parade", "ADBE Transform Group"}),
      named("ADBE AV Layer", u"", {"ADBE Marker", "ADBE Time Remapping", "ADBE Mask Parade",
                                    "ADBE Effect Parade", "ADBE Transform Group"}),
      // a camera: no contents, masks or effects; its anchor point is its point of interest
      named("ADBE Camera Layer", u"", {"ADBE Marker", "ADBE Camera Options Group", "ADBE Transform Group"}),
      named("ADBE Camera Options Group", u"Camera Options", {"ADBE Camera Zoom"}),
      leaf("ADBE Camera Zoom", u"Zoom", VT::OneD, num(1000)),
      leaf("ADBE Marker", u"Marker", VT::Marker),
      leaf("ADBE Time Remapping", u"Time Remap", VT::OneD),
      indexed("ADBE Root Vectors Group", u"Contents", shape),
      named("ADBE Text Properties", u"Text", {"ADBE Text Document"}),
      leaf("ADBE Text Document", u"Source Text", VT::TextDocument),
      indexed("ADBE Mask Parade", u"Masks", Category::Mask),
      indexed("ADBE Effect Parade", u"Effects", Category::Effect),
      // the layer transform; the position's followers sit right after it
      named("ADBE Transform Group", u"Transform",
            {"ADBE Anchor Point", "ADBE Position", "ADBE Position_0", "ADBE Position_1",
             "ADBE Position_2", "ADBE Scale", "ADBE Orientation", "ADBE Rotate X", "ADBE Rotate Y",
             "ADBE Rotate Z", "ADBE Opacity"}),
      leaf("ADBE Anchor Point", u"Anchor Point", VT::ThreeDSpatial),
      leaf("ADBE Position", u"Position", VT::ThreeDSpatial),
      leaf("ADBE Position_0", u"X Position", VT::OneD),
      leaf("ADBE Position_1", u"Y Position", VT::OneD),
      leaf("ADBE Position_2", u"Z Position", VT::OneD),
      leaf("ADBE Scale", u"Scale", VT::ThreeD, num(100, 100, 100)),
      leaf("ADBE Orientation", u"Orientation", VT::ThreeD),
      leaf("ADBE Rotate X", u"X Rotation", VT::OneD),
      leaf("ADBE Rotate Y", u"Y Rotation", VT::OneD),
      leaf("ADBE Rotate Z", u"Rotation", VT::OneD),
      leaf("ADBE Opacity", u"Opacity", VT::OneD, num(100)),
      // shape groups
      named("ADBE Vector Group", u"Group",
            {"ADBE Vector Blend Mode", "ADBE Vectors Group", "ADBE Vector Transform Group"}, shape, true),
      leaf("ADBE Vector Blend Mode", u"Blend Mode", VT::OneD, num(1)),
      indexed("ADBE Vectors Group", u"Contents", shape),
      named("ADBE Vector Transform Group", u"Transform",
            {"ADBE Vector Anchor", "ADBE Vector Position", "ADBE Vector Scale", "ADBE Vector Skew",
             "ADBE Vector Skew Axis", "ADBE Vector Rotation", "ADBE Vector Group Opacity"}),
      leaf("ADBE Vector Anchor", u"Anchor Point", VT::TwoDSpatial),
      leaf("ADBE Vector Position", u"Position", VT::TwoDSpatial),
      leaf("ADBE Vector Scale", u"Scale", VT::TwoD, num(100, 100)),
      leaf("ADBE Vector Skew", u"Skew", VT::OneD),
      leaf("ADBE Vector Skew Axis", u"Skew Axis", VT::OneD),
      leaf("ADBE Vector Rotation", u"Rotation", VT::OneD),
      leaf("ADBE Vector Group Opacity", u"Opacity", VT::OneD, num(100)),
      // paths
      named("ADBE Vector Shape - Group", u"Path", {"ADBE Vector Shape Direction", "ADBE Vector Shape"},
            shape, true),
      leaf("ADBE Vector Shape Direction", u"Shape Direction", VT::OneD, num(1)),
      leaf("ADBE Vector Shape", u"Path", VT::Path),
      named("ADBE Vector Shape - Rect", u"Rectangle Path",
            {"ADBE Vector Shape Direction", "ADBE Vector Rect Size", "ADBE Vector Rect Position",
             "ADBE Vector Rect Roundness"},
            shape, true),
      leaf("ADBE Vector Rect Size", u"Size", VT::TwoD, num(100, 100)),
      leaf("ADBE Vector Rect Position", u"Position", VT::TwoDSpatial),
      leaf("ADBE Vector Rect Roundness", u"Roundness", VT::OneD),
      // paint
      named("ADBE Vector Graphic - Fill", u"Fill",
            {"ADBE Vector Blend Mode", "ADBE Vector Composite Order", "ADBE Vector Fill Rule",
             "ADBE Vector Fill Color", "ADBE Vector Fill Opacity"},
            shape, true),
      leaf("ADBE Vector Composite Order", u"Composite", VT::OneD, num(1)),
      leaf("ADBE Vector Fill Rule", u"Fill Rule", VT::OneD, num(1)),
      leaf("ADBE Vector Fill Color", u"Color", VT::Color, colour(1, 1, 0, 0)),
      leaf("ADBE Vector Fill Opacity", u"Opacity", VT::OneD, num(100)),
      named("ADBE Vector Graphic - Stroke", u"Stroke",
            {"ADBE Vector Blend Mode", "ADBE Vector Composite Order", "ADBE Vector Stroke Color",
             "ADBE Vector Stroke Opacity", "ADBE Vector Stroke Width", "ADBE Vector Stroke Line Cap",
             "ADBE Vector Stroke Line Join", "ADBE Vector Stroke Miter Limit", "ADBE Vector Stroke Taper"},
            shape, true),
      leaf("ADBE Vector Stroke Color", u"Color", VT::Color, colour(1, 1, 1, 1)),
      leaf("ADBE Vector Stroke Opacity", u"Opacity", VT::OneD, num(100)),
      leaf("ADBE Vector Stroke Width", u"Stroke Width", VT::OneD, num(2)),
      leaf("ADBE Vector Stroke Line Cap", u"Line Cap", VT::OneD, num(1)),
      leaf("ADBE Vector Stroke Line Join", u"Line Join", VT::OneD, num(1)),
      leaf("ADBE Vector Stroke Miter Limit", u"Miter Limit", VT::OneD, num(4)),
      named("ADBE Vector Stroke Taper", u"Taper",
            {"ADBE Vector Taper Start Length", "ADBE Vector Taper End Length",
             "ADBE Vector Taper Start Width", "ADBE Vector Taper End Width"}),
      leaf("ADBE Vector Taper Start Length", u"Start Length", VT::OneD),
      leaf("ADBE Vector Taper End Length", u"End Length", VT::OneD),
      leaf("ADBE Vector Taper Start Width", u"Start Width", VT::OneD, num(100)),
      leaf("ADBE Vector Taper End Width", u"End Width", VT::OneD, num(100)),
      named("ADBE Vector Graphic - G-Fill", u"Gradient Fill",
            {"ADBE Vector Blend Mode", "ADBE Vector Composite Order", "ADBE Vector Fill Rule",
             "ADBE Vector Grad Type", "ADBE Vector Grad Start Pt", "ADBE Vector Grad End Pt",
             "ADBE Vector Fill Opacity"},
            shape, true),
      leaf("ADBE Vector Grad Type", u"Type", VT::OneD, num(1)),
      leaf("ADBE Vector Grad Start Pt", u"Start Point", VT::TwoDSpatial),
      leaf("ADBE Vector Grad End Pt", u"End Point", VT::TwoDSpatial, num(100, 0)),
      named("ADBE Vector Graphic - G-Stroke", u"Gradient Stroke",
            {"ADBE Vector Blend Mode", "ADBE Vector Composite Order", "ADBE Vector Grad Type",
             "ADBE Vector Grad Start Pt", "ADBE Vector Grad End Pt", "ADBE Vector Stroke Opacity",
             "ADBE Vector Stroke Width", "ADBE Vector Stroke Line Cap", "ADBE Vector Stroke Line Join",
             "ADBE Vector Stroke Miter Limit", "ADBE Vector Stroke Taper"},
            shape, true),
      // path filters
      named("ADBE Vector Filter - Trim", u"Trim Paths",
            {"ADBE Vector Trim Start", "ADBE Vector Trim End", "ADBE Vector Trim Offset",
             "ADBE Vector Trim Type"},
            shape, true),
      leaf("ADBE Vector Trim Start", u"Start", VT::OneD),
      leaf("ADBE Vector Trim End", u"End", VT::OneD, num(100)),
      leaf("ADBE Vector Trim Offset", u"Offset", VT::OneD),
      leaf("ADBE Vector Trim Type", u"Trim Multiple Shapes", VT::OneD, num(1)),
      named("ADBE Vector Filter - Merge", u"Merge Paths", {"ADBE Vector Merge Type"}, shape, true),
      leaf("ADBE Vector Merge Type", u"Mode", VT::OneD, num(1)),
      // effects
      named("ADBE Slider Control", u"Slider Control", {"ADBE Slider Control-0001"}, Category::Effect,
            true),
      leaf("ADBE Slider Control-0001", u"Slider", VT::OneD),
      // masks
      named("ADBE Mask Atom", u"Mask",
            {"ADBE Mask Shape", "ADBE Mask Feather", "ADBE Mask Opacity", "ADBE Mask Offset"},
            Category::Mask, true),
      leaf("ADBE Mask Shape", u"Mask Path", VT::Path),
      leaf("ADBE Mask Feather", u"Mask Feather", VT::TwoD),
      leaf("ADBE Mask Opacity", u"Mask Opacity", VT::OneD, num(100)),
      leaf("ADBE Mask Offset", u"Mask Expansion", VT::OneD),
  };
  // The particle effect's parameters are plain numbers, "-0001" to "-0027".
  std::vector<std::string> particle;
  // Builds one plain one-dimensional leaf per parameter, numbered 1 to 27.
  for (int i = 1; i <= 27; ++i) {
    // Numbers below 10 get an extra zero, so i = 7 gives "CC Particle World-0007" and i = 12 gives
    // "CC Particle World-0012".
    std::string mn = "CC Particle World-00" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    particle.push_back(mn);
    std::u16string name = u"Parameter ";
    // The digits are ASCII, so each one is widened to a char16_t on its own: i = 12 gives
    // u"Parameter 12".
    for (char ch : std::to_string(i)) name += static_cast<char16_t>(ch);
    // Starts from an empty one-dimensional leaf with an empty default value, then receives the
    // generated match name and display name.
    PropertySpec s = leaf("", u"", VT::OneD);
    s.matchName = mn;
    s.name = name;
    c.push_back(s);
  }
  // The effect group is added after its leaves, with children in parameter order. It is numbered
  // and belongs in Effects.
  c.push_back(named("CC Particle World", u"CC Particle World", particle, Category::Effect, true));
  return c;
}

}  // namespace

// The table is built on the first call and then kept. The search is linear and returns the first
// entry with that match name, or null for an unknown name, which callers use to refuse the
// request.
const PropertySpec* findSpec(const std::string& matchName) {
  static const std::vector<PropertySpec> catalogue = makeCatalogue();
  for (const PropertySpec& s : catalogue) {
    if (s.matchName == matchName) return &s;
  }
  return nullptr;
}

// Null, Solid, AV and any other kind share the AV root, so all of them get a Time Remap slot
// rather than contents.
std::string layerRootMatchName(LayerKind kind) {
  switch (kind) {
    case LayerKind::Shape: return "ADBE Vector Layer";
    case LayerKind::Text: return "ADBE Text Layer";
    case LayerKind::Camera: return "ADBE Camera Layer";
    default: return "ADBE AV Layer";
  }
}

// Builds depth first: the property is stored under a fresh id, then each fixed child is built with
// this id as its parent and the same layer. Because the parent's id is taken first, its id is
// smaller than those of its descendants.
Id buildProperty(Project& p, Id layer, Id parent, const std::string& matchName) {
  const PropertySpec* spec = findSpec(matchName);
  if (!spec) return kNoId;
  Property prop;
  prop.id = p.nextId++;
  prop.layer = layer;
  prop.parent = parent;
  prop.matchName = spec->matchName;
  prop.name = spec->name;
  prop.grouping = spec->grouping;
  prop.type = spec->type;
  prop.value = spec->value;
  const Id id = prop.id;
  p.props[id] = prop;
  std::vector<Id> children;
  for (const std::string& child : spec->children) {
    children.push_back(buildProperty(p, layer, id, child));
  }
  // Looked up again after the recursive calls, because prop is a local copy and the stored record
  // is the one to update.
  Property& built = p.props.at(id);
  built.children = children;
  for (Id child : children) {
    // childKinds counts children per match name, and addProperty reads these counts to number new
    // items. A named group built here has one of each of its table children.
    if (const Property* c = findProp(std::as_const(p), child)) ++built.childKinds[c->matchName];
  }
  // Position gets X, Y and Z Position as followers, in that order, and each follower gets Position
  // as its leader. cloneSubtree remaps these links when the tree is copied.
  if (matchName == "ADBE Transform Group") {
    // Position leads its three followers.
    const Id position = childByMatchName(p, id, "ADBE Position");
    for (const char* f : {"ADBE Position_0", "ADBE Position_1", "ADBE Position_2"}) {
      const Id fid = childByMatchName(p, id, f);
      p.props.at(position).followers.push_back(fid);
      p.props.at(fid).leader = position;
    }
  }
  return id;
}

// The root has no parent property; its id is what the caller stores as the layer's root.
Id buildLayerTree(Project& p, Id layer, LayerKind kind) {
  return buildProperty(p, layer, kNoId, layerRootMatchName(kind));
}

}  // namespace host
