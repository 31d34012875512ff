#include "host/model/Json.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/model/Utf.h"
#include "host/model/Values.h"

namespace host {

Json timeToJson(const Time& t) { return Json::array({t.value, t.scale}); }

Time timeFromJson(const Json& j, std::int64_t scale) {
  if (j.is_array()) {
    const std::int64_t s = j.at(1).get<std::int64_t>();
    if (s <= 0) throw std::runtime_error("a time's scale must be positive");
    return Time{j.at(0).get<std::int64_t>(), s};
  }
  if (j.is_number()) {
    return Time{static_cast<std::int64_t>(std::llround(j.get<double>() * static_cast<double>(scale))), scale};
  }
  throw std::runtime_error("a time is [value, scale] or a number of seconds");
}

Json colorToJson(const Color& c) { return Json::array({c.a, c.r, c.g, c.b}); }

Color colorFromJson(const Json& j) {
  return Color{j.at(0).get<double>(), j.at(1).get<double>(), j.at(2).get<double>(), j.at(3).get<double>()};
}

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
    case ValueType::OneD: v.num[0] = j.get<double>(); break;
    case ValueType::TwoD:
    case ValueType::TwoDSpatial:
    case ValueType::ThreeD:
    case ValueType::ThreeDSpatial:
      for (size_t d = 0; d < j.size() && d < 3; ++d) v.num[d] = j.at(d).get<double>();
      break;
    case ValueType::Color: v.color = colorFromJson(j); break;
    case ValueType::Path:
      v.path.open = j.value("open", false);
      for (const Json& x : j.at("vertices")) {
        Vertex vx;
        vx.x = x.at(0).get<double>();
        vx.y = x.at(1).get<double>();
        if (x.size() >= 6) {
          vx.inX = x.at(2).get<double>();
          vx.inY = x.at(3).get<double>();
          vx.outX = x.at(4).get<double>();
          vx.outY = x.at(5).get<double>();
        }
        v.path.vertices.push_back(vx);
      }
      break;
    case ValueType::TextDocument: {
      v.text.text = toUtf16(j.at("text").get<std::string>());
      if (j.contains("styles")) {
        for (const Json& s : j.at("styles")) {
          CharStyle cs;
          cs.font = s.value("font", std::string());
          cs.size = s.value("size", 100.0);
          if (s.contains("fill")) cs.fill = colorFromJson(s.at("fill"));
          // A count is checked before it sizes anything: a negative one would
          // wrap to a huge size. Styles past the text's end are dropped anyway.
          const Json count = s.value("count", Json(1));
          if (!count.is_number_integer() || count.get<long long>() < 0) {
            throw std::runtime_error("text style count must be a whole number of at least 0");
          }
          const std::size_t room = v.text.text.size() - std::min(v.text.text.size(), v.text.styles.size());
          const auto n = std::min<unsigned long long>(count.get<unsigned long long>(), room);
          v.text.styles.insert(v.text.styles.end(), static_cast<std::size_t>(n), cs);
        }
      } else {
        CharStyle cs;
        cs.font = j.value("font", std::string());
        cs.size = j.value("size", 100.0);
        if (j.contains("fill")) cs.fill = colorFromJson(j.at("fill"));
        v.text.styles.assign(v.text.text.size(), cs);
      }
      break;
    }
    default: break;
  }
  normaliseValue(type, v);
  return v;
}

namespace {
const char* interpName(Interp i) {
  switch (i) {
    case Interp::Bezier: return "bezier";
    case Interp::Hold: return "hold";
    default: return "linear";
  }
}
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
std::vector<Ease> easesFromJson(const Json& j, size_t dims) {
  std::vector<Ease> out(dims);
  for (size_t d = 0; d < dims && d < j.size(); ++d) {
    out[d] = Ease{j.at(d).at(0).get<double>(), j.at(d).at(1).get<double>()};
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

Keyframe keyFromJson(ValueType type, const Json& j, std::int64_t scale) {
  Keyframe k;
  k.time = timeFromJson(j.at("time"), scale);
  k.value = valueFromJson(type, j.at("value"));
  const size_t dims = static_cast<size_t>(temporalDimensions(type));
  k.inEase = easesFromJson(j.value("inEase", Json::array()), dims);
  k.outEase = easesFromJson(j.value("outEase", Json::array()), dims);
  k.inInterp = interpFromName(j.value("inInterp", std::string("linear")));
  k.outInterp = interpFromName(j.value("outInterp", std::string("linear")));
  return k;
}

namespace {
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
  for (const Json& e : j) {
    const std::string s = e.get<std::string>();
    bool known = false;
    for (const auto& [value, n] : kFlagNames) {
      if (s == n) {
        flags |= value;
        known = true;
      }
    }
    const std::string digits = s.rfind("bit:", 0) == 0 ? s.substr(4) : "";
    if (!known && !digits.empty() && digits.size() <= 2 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      const int bit = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + (digits[1] - '0');
      if (bit < 32) {
        flags |= std::uint32_t{1} << bit;
        known = true;
      }
    }
    if (!known) throw std::runtime_error("unknown layer flag \"" + s + "\"");
  }
  return flags;
}

}  // namespace host
