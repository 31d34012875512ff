/*
 * Converts the model's times, colours, values, keyframes and layer flags to and from JSON, and
 * checks every number and shape it reads before the value reaches the model. Reading works from
 * the outside in: keyFromJson passes the time to timeFromJson and the value to valueFromJson, and
 * these in turn call finiteNumber, wholeNumber, colorFromJson and onlyKeys. A malformed piece
 * therefore mostly fails as std::runtime_error, with a message naming what was expected and a
 * shortened dump of what was found. The writers emit the same forms the readers accept.
 */
#include "host/model/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>

#include "host/model/Utf.h"
#include "host/model/Values.h"

namespace host {

// Text longer than 40 characters keeps its first 37 and gains three dots, so a shortened text is
// exactly 40 long; for example, a 100-character dump becomes 37 characters plus "...".
std::string shortText(const Json& j) {
  const std::string text = j.dump();
  return text.size() <= 40 ? text : text.substr(0, 37) + "...";
}

double finiteNumber(const Json& j, const std::string& what) {
  // Integers pass too and are read as doubles; infinity, NaN, strings, booleans and null are
  // refused.
  if (!j.is_number() || !std::isfinite(j.get<double>())) {
    throw std::runtime_error(what + " must be a finite number, not " + shortText(j));
  }
  return j.get<double>();
}

// Accepts whichever of the library's three number kinds the parser chose, so 5, 5.0 and an
// unsigned 5 all reach the same range check against lo and hi.
std::int64_t wholeNumber(const Json& j, std::int64_t lo, std::int64_t hi, const std::string& what) {
  bool fits = false;
  std::int64_t v = 0;
  if (j.is_number_unsigned()) {
    // An unsigned value above INT64_MAX cannot be held in v, so it is refused instead of wrapping
    // to a negative.
    fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX);
    if (fits) v = static_cast<std::int64_t>(j.get<std::uint64_t>());
  } else if (j.is_number_integer()) {
    fits = true;
    v = j.get<std::int64_t>();
  } else if (j.is_number_float()) {
    // Only a whole value inside the 64-bit range may be converted at all.
    const double d = j.get<double>();
    // The upper bound is exclusive because 2^63 is exactly a double but not an int64; for example,
    // 7.0 gives 7, while 7.5 or 1e19 is refused.
    fits = std::isfinite(d) && d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
    if (fits) v = static_cast<std::int64_t>(d);
  }
  // The range check runs after conversion, so a scale of 0 against lo = 1 is refused with the same
  // message as a non-number.
  if (!fits || v < lo || v > hi) {
    throw std::runtime_error(what + " must be a whole number from " + std::to_string(lo) + " to " +
                             std::to_string(hi) + ", not " + shortText(j));
  }
  return v;
}

Json timeToJson(const Time& t) { return Json::array({t.value, t.scale}); }

// An array must hold exactly a value and a positive scale; a plain number means seconds and is
// turned into ticks of the caller's scale.
Time timeFromJson(const Json& j, std::int64_t scale) {
  if (j.is_array()) {
    if (j.size() != 2) throw std::runtime_error("a time is [value, scale], not " + shortText(j));
    return Time{wholeNumber(j.at(0), INT64_MIN, INT64_MAX, "a time's value"),
                wholeNumber(j.at(1), 1, INT64_MAX, "a time's scale")};
  }
  if (j.is_number()) {
    // Worked example: 1.5 seconds at scale 30 gives 45.0 ticks, so the result is Time{45, 30}.
    const double ticks = finiteNumber(j, "a time in seconds") * static_cast<double>(scale);
    // The bound keeps llround inside int64; writing the test negated also refuses an infinite
    // product from a huge but finite input.
    if (!(std::fabs(ticks) < 9.0e18)) throw std::runtime_error("a time in seconds is too large: " + shortText(j));
    return Time{static_cast<std::int64_t>(std::llround(ticks)), scale};
  }
  throw std::runtime_error("a time is [value, scale] or a number of seconds, not " + shortText(j));
}

Json colorToJson(const Color& c) { return Json::array({c.a, c.r, c.g, c.b}); }

Color colorFromJson(const Json& j) {
  // Channels go in a, r, g, b order, matching colorToJson.
  if (!j.is_array() || j.size() != 4) throw std::runtime_error("a colour is [a, r, g, b], not " + shortText(j));
  return Color{finiteNumber(j.at(0), "a colour's alpha"), finiteNumber(j.at(1), "a colour's red"),
               finiteNumber(j.at(2), "a colour's green"), finiteNumber(j.at(3), "a colour's blue")};
}

// Every key present must be in known, but a key in known that is absent is not required here.
void onlyKeys(const Json& j, std::initializer_list<const char*> known, const std::string& form) {
  for (const auto& [key, value] : j.items()) {
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
      throw std::runtime_error("unknown key \"" + key + "\" in " + form);
    }
  }
}

namespace {

const Json& arrayOf(const Json& j, const char* what) {
  if (!j.is_array()) throw std::runtime_error(std::string(what) + " must be an array, not " + shortText(j));
  return j;
}

std::string stringOf(const Json& j, const char* what) {
  if (!j.is_string()) throw std::runtime_error(std::string(what) + " must be a string, not " + shortText(j));
  return j.get<std::string>();
}

double fontSize(const Json& j) {
  const double size = finiteNumber(j, "a font size");
  // Zero and negative sizes are refused here; finiteNumber has already refused non-numbers.
  if (size <= 0) throw std::runtime_error("a font size must be above 0, not " + shortText(j));
  return size;
}

}  // namespace

// The form is chosen by type, not by which Value fields hold data; a type without a case here is
// written as null.
Json valueToJson(ValueType type, const Value& v) {
  switch (type) {
    case ValueType::OneD: return v.num[0];
    case ValueType::TwoD:
    case ValueType::TwoDSpatial: return Json::array({v.num[0], v.num[1]});
    case ValueType::ThreeD:
    case ValueType::ThreeDSpatial: return Json::array({v.num[0], v.num[1], v.num[2]});
    case ValueType::Color: return colorToJson(v.color);
    case ValueType::Path: {
      Json vs = Json::array();
      for (const Vertex& x : v.path.vertices) vs.push_back(Json::array({x.x, x.y, x.inX, x.inY, x.outX, x.outY}));
      Json j;
      j["open"] = v.path.open;
      j["vertices"] = vs;
      return j;
    }
    case ValueType::TextDocument: {
      Json styles = Json::array();
      const auto& st = v.text.styles;
      // Runs of equal adjacent styles collapse into one entry with a count: styles A, A, B give
      // [{count 2, A}, {count 1, B}].
      for (size_t i = 0; i < st.size();) {
        size_t n = 1;
        while (i + n < st.size() && st[i + n] == st[i]) ++n;
        Json s;
        s["count"] = n;
        s["font"] = st[i].font;
        s["size"] = st[i].size;
        s["fill"] = colorToJson(st[i].fill);
        styles.push_back(s);
        i += n;
      }
      Json j;
      // The model holds the text as UTF-16, and it is written out as UTF-8.
      j["text"] = toUtf8(v.text.text);
      j["styles"] = styles;
      return j;
    }
    default: return nullptr;
  }
}

Value valueFromJson(ValueType type, const Json& j) {
  Value v;
  switch (type) {
    case ValueType::OneD: v.num[0] = finiteNumber(j, "a value"); break;
    case ValueType::TwoD:
    case ValueType::TwoDSpatial:
    case ValueType::ThreeD:
    case ValueType::ThreeDSpatial: {
      // A 3D value may leave out z; a 2D one has exactly two numbers.
      const bool threeD = type == ValueType::ThreeD || type == ValueType::ThreeDSpatial;
      // A 3D value given as two numbers leaves num[2] as the Value was constructed; more numbers
      // than the type has are refused, not dropped.
      if (!j.is_array() || j.size() < 2 || j.size() > (threeD ? 3u : 2u)) {
        throw std::runtime_error(std::string("a value must be an array of ") + (threeD ? "2 or 3" : "2") +
                                 " numbers, not " + shortText(j));
      }
      for (size_t d = 0; d < j.size(); ++d) v.num[d] = finiteNumber(j.at(d), "a value");
      break;
    }
    case ValueType::Color: v.color = colorFromJson(j); break;
    case ValueType::Path:
      if (!j.is_object()) throw std::runtime_error("a path must be an object, not " + shortText(j));
      onlyKeys(j, {"open", "vertices"}, "a path");
      if (j.contains("open") && !j.at("open").is_boolean()) {
        throw std::runtime_error("a path's \"open\" must be true or false, not " + shortText(j.at("open")));
      }
      // A missing "open" reads as a closed path.
      v.path.open = j.value("open", false);
      // "vertices" has no default: when it is missing, j.at throws the JSON library's own
      // out_of_range exception.
      for (const Json& x : arrayOf(j.at("vertices"), "a path's \"vertices\"")) {
        // [x, y] or [x, y, inX, inY, outX, outY]: any other length is a mistake.
        if (!x.is_array() || (x.size() != 2 && x.size() != 6)) {
          throw std::runtime_error("a vertex is [x, y] or [x, y, inX, inY, outX, outY], not " + shortText(x));
        }
        // The coordinates start zeroed, so a two-number vertex gets zero-length handles sitting on
        // the vertex.
        double n[6] = {0, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < x.size(); ++i) n[i] = finiteNumber(x.at(i), "a vertex coordinate");
        Vertex vx;
        vx.x = n[0], vx.y = n[1], vx.inX = n[2], vx.inY = n[3], vx.outX = n[4], vx.outY = n[5];
        v.path.vertices.push_back(vx);
      }
      break;
    case ValueType::TextDocument: {
      if (!j.is_object()) throw std::runtime_error("a text must be an object, not " + shortText(j));
      onlyKeys(j, {"text", "styles", "font", "size", "fill"}, "a text");
      // Style counts are measured in the UTF-16 units of this converted text, not in UTF-8 bytes.
      v.text.text = toUtf16(stringOf(j.at("text"), "\"text\""));
      if (j.contains("styles")) {
        for (const Json& s : arrayOf(j.at("styles"), "\"styles\"")) {
          if (!s.is_object()) throw std::runtime_error("a text style must be an object, not " + shortText(s));
          onlyKeys(s, {"count", "font", "size", "fill"}, "a text style");
          CharStyle cs;
          if (s.contains("font")) cs.font = stringOf(s.at("font"), "\"font\"");
          if (s.contains("size")) cs.size = fontSize(s.at("size"));
          if (s.contains("fill")) cs.fill = colorFromJson(s.at("fill"));
          // A count is checked before it sizes anything: a negative one would
          // wrap to a huge size. Styles past the text's end are dropped anyway.
          const Json count = s.value("count", Json(1));
          if (!count.is_number_integer() || count.get<long long>() < 0) {
            throw std::runtime_error("text style count must be a whole number of at least 0");
          }
          // room is how many UTF-16 units still lack a style. For example, a 5-unit text with
          // counts 3 then 10 gets 3 styles, then room is 2, so only 2 more are added.
          const std::size_t room = v.text.text.size() - std::min(v.text.text.size(), v.text.styles.size());
          const auto n = std::min<unsigned long long>(count.get<unsigned long long>(), room);
          v.text.styles.insert(v.text.styles.end(), static_cast<std::size_t>(n), cs);
        }
      } else {
        // Without a "styles" list, the top-level font, size and fill form one style repeated for
        // every UTF-16 unit; absent fields keep CharStyle's defaults.
        CharStyle cs;
        if (j.contains("font")) cs.font = stringOf(j.at("font"), "\"font\"");
        if (j.contains("size")) cs.size = fontSize(j.at("size"));
        if (j.contains("fill")) cs.fill = colorFromJson(j.at("fill"));
        v.text.styles.assign(v.text.text.size(), cs);
      }
      break;
    }
    default: break;
  }
  // Every value read, of any type, passes through normaliseValue before it is returned.
  normaliseValue(type, v);
  return v;
}

namespace {
// Any interpolation other than Bezier or Hold is written as "linear".
const char* interpName(Interp i) {
  switch (i) {
    case Interp::Bezier: return "bezier";
    case Interp::Hold: return "hold";
    default: return "linear";
  }
}
// Reading is strict: only the three exact names are accepted.
Interp interpFromName(const std::string& s) {
  if (s == "bezier") return Interp::Bezier;
  if (s == "hold") return Interp::Hold;
  if (s == "linear") return Interp::Linear;
  throw std::runtime_error("unknown interpolation \"" + s + "\"");
}
Json easesToJson(const std::vector<Ease>& es) {
  Json j = Json::array();
  for (const Ease& e : es) j.push_back(Json::array({e.speed, e.influence}));
  return j;
}
// out is sized to dims first, so fewer pairs than dims leave the rest as default Ease; for a TwoD
// value, [[0, 33]] sets the first and leaves the second at its default.
std::vector<Ease> easesFromJson(const Json& j, size_t dims) {
  std::vector<Ease> out(dims);
  if (!j.is_array() || j.size() > dims) {
    throw std::runtime_error("eases are at most " + std::to_string(dims) + " [speed, influence] pairs, not " +
                             shortText(j));
  }
  for (size_t d = 0; d < j.size(); ++d) {
    const Json& e = j.at(d);
    if (!e.is_array() || e.size() != 2) throw std::runtime_error("an ease is [speed, influence], not " + shortText(e));
    out[d] = Ease{finiteNumber(e.at(0), "an ease's speed"), finiteNumber(e.at(1), "an ease's influence")};
  }
  return out;
}
}  // namespace

Json keyToJson(ValueType type, const Keyframe& k) {
  Json j;
  j["time"] = timeToJson(k.time);
  j["value"] = valueToJson(type, k.value);
  j["inEase"] = easesToJson(k.inEase);
  j["outEase"] = easesToJson(k.outEase);
  j["inInterp"] = interpName(k.inInterp);
  j["outInterp"] = interpName(k.outInterp);
  return j;
}

// "time" and "value" are required; eases default to an empty list and interpolations to "linear".
// The ease count is temporalDimensions of the type, so a spatial value takes one pair and a TwoD
// value takes two.
Keyframe keyFromJson(ValueType type, const Json& j, std::int64_t scale) {
  if (!j.is_object()) throw std::runtime_error("a keyframe must be an object, not " + shortText(j));
  onlyKeys(j, {"time", "value", "inEase", "outEase", "inInterp", "outInterp"}, "a keyframe");
  Keyframe k;
  k.time = timeFromJson(j.at("time"), scale);
  k.value = valueFromJson(type, j.at("value"));
  const size_t dims = static_cast<size_t>(temporalDimensions(type));
  k.inEase = easesFromJson(j.value("inEase", Json::array()), dims);
  k.outEase = easesFromJson(j.value("outEase", Json::array()), dims);
  k.inInterp = interpFromName(j.contains("inInterp") ? stringOf(j.at("inInterp"), "\"inInterp\"") : "linear");
  k.outInterp = interpFromName(j.contains("outInterp") ? stringOf(j.at("outInterp"), "\"outInterp\"") : "linear");
  return k;
}

namespace {
// Each named flag's bit value paired with its JSON name; both converters search this table
// linearly.
const std::pair<std::uint32_t, const char*> kFlagNames[] = {
    {LayerFlag::VideoActive, "videoActive"},   {LayerFlag::AudioActive, "audioActive"},
    {LayerFlag::EffectsActive, "effectsActive"}, {LayerFlag::MotionBlur, "motionBlur"},
    {LayerFlag::FrameBlending, "frameBlending"}, {LayerFlag::Locked, "locked"},
    {LayerFlag::Shy, "shy"},                   {LayerFlag::Collapse, "collapse"},
    {LayerFlag::AutoOrient, "autoOrient"},     {LayerFlag::Adjustment, "adjustment"},
    {LayerFlag::TimeRemapping, "timeRemapping"}, {LayerFlag::ThreeD, "threeD"},
    {LayerFlag::LookAtCamera, "lookAtCamera"}, {LayerFlag::LookAtPoi, "lookAtPoi"},
    {LayerFlag::Solo, "solo"},                 {LayerFlag::MarkersLocked, "markersLocked"},
    {LayerFlag::Null, "null"},                 {LayerFlag::Hide, "hide"},
    {LayerFlag::Guide, "guide"},
};
}  // namespace

Json layerFlagsToJson(std::uint32_t flags) {
  Json j = Json::array();
  // Bits are visited from lowest to highest, so the list follows bit order, not the table's order;
  // a set bit with no table entry, say bit N, becomes "bit:N".
  for (int bit = 0; bit < 32; ++bit) {
    const std::uint32_t f = std::uint32_t{1} << bit;
    if (!(flags & f)) continue;
    const char* name = nullptr;
    for (const auto& [value, n] : kFlagNames) {
      if (value == f) name = n;
    }
    j.push_back(name ? std::string(name) : "bit:" + std::to_string(bit));
  }
  return j;
}

std::uint32_t layerFlagsFromJson(const Json& j) {
  std::uint32_t flags = 0;
  for (const Json& e : arrayOf(j, "\"flags\"")) {
    const std::string s = stringOf(e, "a layer flag");
    bool known = false;
    for (const auto& [value, n] : kFlagNames) {
      if (s == n) {
        flags |= value;
        known = true;
      }
    }
    // The "bit:N" form is read back if it has one or two digits and a value below 32, so "bit:7"
    // sets 1 << 7, while "bit:32" and "bit:007" are refused.
    const std::string digits = s.rfind("bit:", 0) == 0 ? s.substr(4) : "";
    if (!known && !digits.empty() && digits.size() <= 2 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      const int bit = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + (digits[1] - '0');
      if (bit < 32) {
        flags |= std::uint32_t{1} << bit;
        known = true;
      }
    }
    // A string that is neither a name nor a valid bit form stops the whole read.
    if (!known) throw std::runtime_error("unknown layer flag \"" + s + "\"");
  }
  return flags;
}

}  // namespace host
