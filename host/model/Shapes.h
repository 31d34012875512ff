// What a layer shows: its visible paths in layer space and the 2D transform
// from layer space to composition space. Used by the SVG picture and the
// source rectangle.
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

// A text layer's glyph outlines in layer space, one path per outline, with
// each character's fill colour. Throws std::runtime_error for an unknown font.
std::vector<LayerPath> textPaths(const Project& p, Id layer, const Time& layerTime);

// Layer space to composition space at a composition time, parents included.
Affine layerToComp(const Project& p, Id layer, const Time& compTime);

}  // namespace host
