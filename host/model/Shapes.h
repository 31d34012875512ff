// What a layer shows: its visible paths in layer space, its paints, the masks
// that clip it and the 2D transform from layer space to composition space.
// Used by the SVG picture and the source rectangle.
//
// Transforms are 2D: a group's anchor, position, scale, skew, skew axis and
// rotation; a layer's anchor, position, scale and Z rotation, then its
// parents'. X/Y rotation and orientation are not drawn. Expressions are not
// evaluated (values as stored, keys interpolated).
#pragma once
#include <optional>
#include <vector>

#include "host/model/Project.h"

namespace host {

// x' = a x + c y + e, y' = b x + d y + f
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};
// `first`, then `second`.
Affine then(const Affine& first, const Affine& second);
// The vertex moved, its tangents turned and scaled with it.
Vertex apply(const Affine& m, const Vertex& v);

struct LayerPath {
  Id pathGroup = kNoId;  // the path group (or mask)
  Id contents = kNoId;   // the contents group holding it
  PathShape shape;       // in layer space
  std::optional<Color> fill;    // the first visible fill beside it
  std::optional<Color> stroke;  // the first visible stroke beside it
  double strokeWidth = 0;
};

// Every path group (and rectangle) of a shape layer whose own eyeball and
// every ancestor's eyeball are on, in tree order, at a layer time. Other
// layers: none.
std::vector<LayerPath> visiblePaths(const Project& p, Id layer, const Time& layerTime);

struct LayerContent {
  std::vector<LayerPath> paths;  // as visiblePaths gives them
  double widestStroke = 0;       // the widest visible stroke, in layer units
};
LayerContent visibleContent(const Project& p, Id layer, const Time& layerTime);

// A shape as a contents group builds it: a path, or the paths above a Merge
// Paths filter combined by its mode (1 merge, 2 add, 3 subtract, 4
// intersect, 5 exclude intersections), top down. In layer space.
struct ShapeNode {
  PathShape path;  // when merge is 0
  int merge = 0;
  std::vector<ShapeNode> parts;
};

// One fill or stroke and the shapes it paints.
struct Painting {
  std::vector<ShapeNode> shapes;
  bool stroke = false;
  Color color;
  // A gradient fill or stroke: 1 linear, 2 radial (0: the plain colour
  // above), from its start point to its end point, in the space of the group
  // holding it; `space` takes that space to layer space, so a ramp under a
  // group scaled unevenly or skewed is drawn so too (a radial one as an
  // ellipse). The stand-in stores no colour stops: the ramp runs from white
  // to black, as a new gradient does in the host.
  int gradient = 0;
  Vertex start, end;
  Affine space;
  double width = 0;      // a stroke's width in layer units
  bool evenOdd = false;  // a fill's rule
  double opacity = 1;    // the paint's opacity times its groups' opacities
};

// What a shape layer paints at a layer time, back to front, as the host
// renders its contents: items run top down; a path joins the paths above it;
// a fill or stroke paints the paths above it in its group and its sub-groups
// as they are at that point; Trim Paths trims them and Merge Paths combines
// them. Hidden items (eyeball off, or an ancestor's) do nothing; a path no
// fill or stroke follows is not painted. Values are shown values
// (`shownValueAt`), so a made write-on layer draws at its SV_Value.
std::vector<Painting> paintedContent(const Project& p, Id layer, const Time& layerTime);

// A closed mask of a layer, in layer space, and its opacity (0 to 1).
struct LayerMask {
  PathShape shape;
  double opacity = 1;
};
// The masks that clip what a layer shows at a layer time, in mask order:
// every closed mask (each adds its area; mask modes other than Add, feather
// and expansion are not modelled). Open and empty masks clip nothing and are
// left out.
std::vector<LayerMask> clippingMasks(const Project& p, Id layer, const Time& layerTime);

// A text layer's glyph outlines in layer space, one path per outline, with
// each character's fill colour. Throws std::runtime_error for an unknown font.
std::vector<LayerPath> textPaths(const Project& p, Id layer, const Time& layerTime);

// Layer space to composition space at a composition time, parents included.
Affine layerToComp(const Project& p, Id layer, const Time& compTime);

}  // namespace host
