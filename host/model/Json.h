// JSON forms of the model's small values, shared by the project dump and the
// scene loader so that a dump loads back into the same project.
//
//   time       [value, scale], or a number of seconds (read only; scale given)
//   colour     [a, r, g, b]
//   1D value   a number; 2D and 3D values an array of 2 or 3 numbers
//   path       {"open": false, "vertices": [[x, y, inX, inY, outX, outY], ...]}
//   text       {"text": "...", "styles": [{"count": n, "font": "", "size": 100,
//               "fill": [a, r, g, b]}, ...]}; when reading, "font", "size" and
//               "fill" may stand beside "text" for one style over all of it
//   flags      ["videoActive", "threeD", ...]
//   keyframe   {"time", "value", "inEase": [[speed, influence], ...], "outEase",
//               "inInterp": "linear" | "bezier" | "hold", "outInterp"}
#pragma once
#include <cstdint>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/model/Project.h"

namespace host {

using Json = nlohmann::ordered_json;

// Numbers read from a scene, checked before they are used: each throws
// std::runtime_error saying what `what` must be and what was found. A number
// that does not fit where it goes is refused, never converted on a guess.
double finiteNumber(const Json& j, const std::string& what);
std::int64_t wholeNumber(const Json& j, std::int64_t lo, std::int64_t hi, const std::string& what);
// A value shown in a message: its JSON text, cut short.
std::string shortText(const Json& j);
// Refuses (std::runtime_error) a key of the object `j` that is not `known`:
// a typo would otherwise load as nothing without a word.
void onlyKeys(const Json& j, std::initializer_list<const char*> known, const std::string& form);

// JSON text as a scene is read: a key given twice in one object is refused
// (std::runtime_error naming it), where the parser alone would keep the last
// without a word. Parse errors are thrown as the parser throws them.
template <class J, class Input>
J parseSceneJson(Input&& input) {
  std::vector<std::set<std::string>> open;  // the keys of each object being read
  const typename J::parser_callback_t seen = [&open](int, typename J::parse_event_t event, J& parsed) {
    if (event == J::parse_event_t::object_start) {
      open.emplace_back();
    } else if (event == J::parse_event_t::object_end) {
      open.pop_back();
    } else if (event == J::parse_event_t::key && !open.back().insert(parsed.template get<std::string>()).second) {
      throw std::runtime_error("the key " + parsed.dump() + " is given twice in one object");
    }
    return true;
  };
  return J::parse(std::forward<Input>(input), seen);
}

Json timeToJson(const Time& t);
// `scale` is used for a number of seconds (rounded half away from zero).
Time timeFromJson(const Json& j, std::int64_t scale);
Json colorToJson(const Color& c);
Color colorFromJson(const Json& j);
Json valueToJson(ValueType type, const Value& v);
Value valueFromJson(ValueType type, const Json& j);
Json keyToJson(ValueType type, const Keyframe& k);
Keyframe keyFromJson(ValueType type, const Json& j, std::int64_t scale);
// Layer flags as a list of names ("videoActive", "threeD", "null", ...);
// a bit without a name is written "bit:N".
Json layerFlagsToJson(std::uint32_t flags);
std::uint32_t layerFlagsFromJson(const Json& j);

}  // namespace host
