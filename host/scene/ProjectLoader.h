// A project from JSON: the project dump's form (host/model/Json.h, Dump.cpp)
// with everything optional, so a dump loads back into the same project and a
// hand-written scene says only what matters. With "rootFolder" (or "nextId")
// present every reference is an id; without it references are positions: items by their
// place in the depth-first item order (root 0, hidden null sources
// included), layers by index, properties by index path ([layer index, child
// index, ...]).
//
// Hand-written shorthands (beside the dump's "properties" tree):
//   layer:   "contents" (shape layer's root contents), "masks", "effects",
//            "transform" ({match name: value or node}), "threeD": true,
//            text layers "text" with "font", "size", "fill",
//            shape layers "glyphsOf": {"text", "font", "size"} (one group per
//            non-blank character holding its outlines and a fill)
//            camera layers ("kind": "camera") "camera": {"pointOfInterest",
//            "position", "orientation", "xRotation", "yRotation",
//            "zRotation", "zoom", "autoOrient"}
//   node:    "contents" (a shape group's contents), "transform", "path" (the
//            path of a path group or mask), and any child's match name as a key
//            with a value or a node ({"value", "keys", "expression", ...})
//   comp:    "frameRate" instead of "frameDuration"; times as [value, scale] or
//            seconds
//   viewer:  "viewerItem" (a composition) and "viewerActive"
#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/model/Json.h"
#include "host/model/Project.h"

namespace host {

// Throws std::runtime_error "scene: " + where it went wrong (for example
// "items[0].layers[2].transferMode") + what is wrong, for JSON that is no
// scene, unknown keys, values of the wrong type or out of range.
Project projectFromJson(const Json& j);
Project projectFromText(const std::string& jsonText);

// A time of seconds >= 0 from its scene form: seconds (rounded to `scale`)
// or [value, scale]. Throws std::runtime_error "a time of seconds >= 0, not
// ..." for a negative one (one in seconds that would round onto 0 too).
Time sceneTime(const Json& t, std::int64_t scale);

// A time of composition `c`, named `name`, from its scene form (seconds
// rounded to its frame scale): from 0 up to its last frame. A time at or
// past its duration lies past its end and is refused, naming the
// composition, its duration and its last frame; a negative one as sceneTime
// refuses it. A time in seconds short of the duration that rounds onto it is
// the last tick before it.
Time compositionTime(const Json& t, const Composition& c, const std::u16string& name);

// A refusal's text as the runner shows it: "scene: " first, and the JSON
// library's own tag ("[json.exception.parse_error.101] ") left out.
std::string sceneRefusal(const std::string& what);

// No scene nests deeper; deeper JSON is refused before anything walks it
// (walks that recurse would run out of stack).
constexpr int kMaxSceneDepth = 256;

template <class J>
void refuseDeepNesting(const J& j) {
  std::vector<std::pair<const J*, int>> todo = {{&j, 1}};
  while (!todo.empty()) {
    const auto [at, depth] = todo.back();
    todo.pop_back();
    if (depth > kMaxSceneDepth) {
      throw std::runtime_error("scene: nested deeper than " + std::to_string(kMaxSceneDepth) + " levels");
    }
    if (at->is_structured()) {
      for (const J& child : *at) todo.push_back({&child, depth + 1});
    }
  }
}

}  // namespace host
