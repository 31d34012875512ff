/*
 * Stores and reads property values and keyframes in a Project. Reads go through keyedValue, which
 * takes the static value or the two keys around a time and mixes them, linearly through lerp or
 * along the eased curve for one-dimensional Bezier keys; valueAt then overlays the followers of a
 * separated leader. Writers find the property, check it with valued or keyIndexOk, and report
 * failure as false or -1 rather than throwing; setValue and setKeyValue normalise what they store.
 * setDimensionsSeparated moves keys between a leader and its followers, clearing the leader's keys
 * while it is separated.
 */
#include "host/model/Values.h"

#include <algorithm>

namespace host {

namespace {

// A null property counts as having no value.
bool valued(const Property* pr) {
  return pr && pr->grouping == Grouping::Leaf && pr->type != ValueType::NoData &&
         pr->type != ValueType::Marker;
}


// Starts from a copy of a, so anything the type does not mix (the open flag, text) comes from the
// earlier key; f 0 gives a, 1 gives b.
Value lerp(ValueType type, const Value& a, const Value& b, double f) {
  auto mix = [f](double x, double y) { return x + (y - x) * f; };
  Value out = a;
  switch (type) {
    case ValueType::OneD:
    case ValueType::TwoD:
    case ValueType::TwoDSpatial:
    case ValueType::ThreeD:
    case ValueType::ThreeDSpatial:
      // All three slots are mixed; unused ones stay zero when both values were normalised.
      for (int d = 0; d < 3; ++d) out.num[d] = mix(a.num[d], b.num[d]);
      break;
    case ValueType::Color:
      out.color = Color{mix(a.color.a, b.color.a), mix(a.color.r, b.color.r), mix(a.color.g, b.color.g),
                        mix(a.color.b, b.color.b)};
      break;
    case ValueType::Path:
      // Paths with different vertex counts or open flags are not morphed: the earlier key's path
      // holds until the next key.
      if (a.path.vertices.size() == b.path.vertices.size() && a.path.open == b.path.open) {
        for (size_t i = 0; i < out.path.vertices.size(); ++i) {
          const Vertex& x = a.path.vertices[i];
          const Vertex& y = b.path.vertices[i];
          out.path.vertices[i] = Vertex{mix(x.x, y.x),     mix(x.y, y.y),     mix(x.inX, y.inX),
                                        mix(x.inY, y.inY), mix(x.outX, y.outX), mix(x.outY, y.outY)};
        }
      }
      break;
    default:
      break;  // text documents hold until the next key
  }
  return out;
}

// A one-dimensional value between two Bezier keys, as the host eases it: the
// curve through (0, v0) and (span, v1) in time and value whose inner control
// points lie the keys' influence (percent of the span) away in time and
// rise by speed x that time; read at the fraction f of the span.
double easedValue(double v0, const Ease& out, double v1, const Ease& in, double span, double f) {
  // e.g. both influences 33.33 and speeds 0 give x1 = 0.3333, x2 = 0.6667, y1 = v0, y2 = v1, so f
  // = 0.5 reads s = 0.5 and returns (v0 + v1) / 2.
  const double x1 = std::clamp(out.influence, 0.1, 100.0) / 100.0;
  const double x2 = 1.0 - std::clamp(in.influence, 0.1, 100.0) / 100.0;
  // Speed is value per second: speed 10, influence 50% and a 2 s span lift y1 to v0 + 10.
  const double y1 = v0 + out.speed * x1 * span;
  const double y2 = v1 - in.speed * (1.0 - x2) * span;
  auto bezier = [](double p0, double p1, double p2, double p3, double s) {
    const double r = 1.0 - s;
    return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
  };
  // x(s) rises with s for control points inside the span: bisection finds s.
  double lo = 0.0, hi = 1.0;
  // 60 halvings narrow the interval below 1e-18, past double precision.
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    (bezier(0.0, x1, x2, 1.0, mid) < f ? lo : hi) = mid;
  }
  return bezier(v0, y1, y2, v1, 0.5 * (lo + hi));
}

Value keyedValue(const Property& pr, const Time& t) {
  const auto& keys = pr.keys;
  // With no keys the static value shows; before the first key or after the last, that end key's
  // value holds.
  if (keys.empty()) return pr.value;
  if (!(keys.front().time < t)) return keys.front().value;
  if (!(t < keys.back().time)) return keys.back().value;
  size_t k = 0;
  while (k + 1 < keys.size() && !(t < keys[k + 1].time)) ++k;
  const Keyframe& a = keys[k];
  const Keyframe& b = keys.at(k + 1);
  // Exactly on a key, or with a hold on either side, the earlier key's value is returned unmixed.
  if (a.time == t || a.outInterp == Interp::Hold || b.inInterp == Interp::Hold) return a.value;
  const double span = seconds(b.time - a.time);
  // e.g. keys at 1 s and 3 s and t = 1.5 s give f = 0.25.
  const double f = span > 0 ? seconds(t - a.time) / span : 0;
  // Only one-dimensional Bezier pairs with stored eases are eased; other types and interpolations
  // take the straight lerp.
  if (pr.type == ValueType::OneD && a.outInterp == Interp::Bezier && b.inInterp == Interp::Bezier &&
      !a.outEase.empty() && !b.inEase.empty() && span > 0) {
    Value v = a.value;
    v.num[0] = easedValue(a.value.num[0], a.outEase[0], b.value.num[0], b.inEase[0], span, f);
    return v;
  }
  return lerp(pr.type, a.value, b.value, f);
}

Keyframe newKey(const Property& pr, const Time& t, const Value& v) {
  Keyframe k;
  k.time = t;
  k.value = v;
  // One default ease per temporal dimension, so setKeyEase can address each dimension by index.
  const size_t dims = static_cast<size_t>(temporalDimensions(pr.type));
  k.inEase.assign(dims, Ease{});
  k.outEase.assign(dims, Ease{});
  return k;
}

// Inserts or replaces the key at its time; returns its index.
int placeKey(Property& pr, Keyframe key) {
  size_t i = 0;
  while (i < pr.keys.size() && pr.keys[i].time < key.time) ++i;
  if (i < pr.keys.size() && pr.keys[i].time == key.time) {
    pr.keys[i] = std::move(key);
  } else {
    pr.keys.insert(pr.keys.begin() + static_cast<std::ptrdiff_t>(i), std::move(key));
  }
  return static_cast<int>(i);
}

bool keyIndexOk(const Property* pr, int index) {
  return valued(pr) && index >= 0 && static_cast<size_t>(index) < pr->keys.size();
}

}  // namespace

void normaliseValue(ValueType type, Value& v) {
  const int dims = dimensions(type);
  for (int d = 0; d < 3; ++d) {
    // e.g. a TwoD value keeps num[0] and num[1] and zeroes num[2]; a colour zeroes all three.
    if (d >= dims || type == ValueType::Color) v.num[static_cast<size_t>(d)] = 0;
  }
  if (type != ValueType::Color) v.color = Color{};
  if (type != ValueType::Path) v.path = PathShape{};
  if (type != ValueType::TextDocument) {
    v.text = TextDocument{};
  } else {
    // A longer style list is cut to the text's length.
    const CharStyle fill = v.text.styles.empty() ? CharStyle{} : v.text.styles.back();
    v.text.styles.resize(v.text.text.size(), fill);
  }
}

Time toLayerTime(const Project& p, Id layer, const Time& compTime) {
  const Layer* l = findLayer(p, layer);
  return l ? compTime - l->offset : compTime;
}

Time toCompTime(const Project& p, Id layer, const Time& layerTime) {
  const Layer* l = findLayer(p, layer);
  return l ? layerTime + l->offset : layerTime;
}

bool layerShowsAt(const Project& p, Id layer, const Time& compTime) {
  const Layer* l = findLayer(p, layer);
  if (!l || !(l->flags & LayerFlag::VideoActive)) return false;
  const Time in = l->offset + l->inPoint;
  // e.g. offset 1 s, in point 2 s and duration 4 s show from 3 s up to, but not at, 7 s.
  return !(compTime < in) && compTime < in + l->duration;
}

TextDocument makeText(const std::u16string& text, const CharStyle& style) {
  TextDocument doc;
  doc.text = text;
  doc.styles.assign(text.size(), style);
  return doc;
}

bool hasValue(const Project& p, Id prop) { return valued(findProp(p, prop)); }

std::optional<Value> valueAt(const Project& p, Id prop, const Time& layerTime) {
  const Property* pr = findProp(p, prop);
  if (!valued(pr)) return std::nullopt;
  Value v = keyedValue(*pr, layerTime);
  // Each dimension, up to three, that has a follower is replaced by that follower's first number
  // at the same time; the others come from the leader.
  if (pr->separated) {
    for (size_t d = 0; d < pr->followers.size() && d < 3; ++d) {
      if (const Property* f = findProp(p, pr->followers[d])) v.num[d] = keyedValue(*f, layerTime).num[0];
    }
  }
  return v;
}

std::optional<Value> valueAtCompTime(const Project& p, Id prop, const Time& compTime) {
  const Property* pr = findProp(p, prop);
  if (!pr) return std::nullopt;
  // The property's own layer offset turns the composition time into layer time.
  return valueAt(p, prop, toLayerTime(p, pr->layer, compTime));
}

bool setValue(Project& p, Id prop, const Value& value) {
  Property* pr = findProp(p, prop);
  // A keyed property refuses a static value, which keyedValue would never show.
  if (!valued(pr) || !pr->keys.empty()) return false;
  pr->value = value;
  normaliseValue(pr->type, pr->value);
  if (pr->separated) {
    for (size_t d = 0; d < pr->followers.size() && d < 3; ++d) {
      Property* f = findProp(p, pr->followers[d]);
      // A keyed follower keeps its keys; only unkeyed followers take the new number.
      if (f && f->keys.empty()) f->value.num[0] = value.num[d];
    }
  }
  return true;
}

int keyCount(const Project& p, Id prop) {
  const Property* pr = findProp(p, prop);
  return valued(pr) ? static_cast<int>(pr->keys.size()) : -1;
}

const Keyframe* keyAt(const Project& p, Id prop, int index) {
  const Property* pr = findProp(p, prop);
  return keyIndexOk(pr, index) ? &pr->keys[static_cast<size_t>(index)] : nullptr;
}

int insertKey(Project& p, Id prop, const Time& layerTime) {
  Property* pr = findProp(p, prop);
  // A separated leader takes no keys of its own; its followers are keyed instead.
  if (!valued(pr) || pr->separated) return -1;
  const Value v = keyedValue(*pr, layerTime);
  return placeKey(*pr, newKey(*pr, layerTime, v));
}

bool setKeyValue(Project& p, Id prop, int index, const Value& value) {
  Property* pr = findProp(p, prop);
  if (!keyIndexOk(pr, index)) return false;
  Value& v = pr->keys[static_cast<size_t>(index)].value;
  v = value;
  normaliseValue(pr->type, v);
  return true;
}

bool deleteKey(Project& p, Id prop, int index) {
  Property* pr = findProp(p, prop);
  if (!keyIndexOk(pr, index)) return false;
  // The last key's value stays as the static value, as the host does.
  if (pr->keys.size() == 1) pr->value = pr->keys.front().value;
  pr->keys.erase(pr->keys.begin() + index);
  return true;
}

bool setKeyEase(Project& p, Id prop, int index, int dimension, const Ease& in, const Ease& out) {
  Property* pr = findProp(p, prop);
  if (!keyIndexOk(pr, index)) return false;
  Keyframe& k = pr->keys[static_cast<size_t>(index)];
  // dimension indexes the key's eases, sized by temporalDimensions when the key was made.
  if (dimension < 0 || static_cast<size_t>(dimension) >= k.inEase.size()) return false;
  k.inEase[static_cast<size_t>(dimension)] = in;
  k.outEase[static_cast<size_t>(dimension)] = out;
  return true;
}

bool setKeyInterp(Project& p, Id prop, int index, Interp in, Interp out) {
  Property* pr = findProp(p, prop);
  if (!keyIndexOk(pr, index)) return false;
  pr->keys[static_cast<size_t>(index)].inInterp = in;
  pr->keys[static_cast<size_t>(index)].outInterp = out;
  return true;
}

bool setExpression(Project& p, Id prop, const std::u16string& text) {
  Property* pr = findProp(p, prop);
  if (!valued(pr)) return false;
  pr->expression = text;
  // Any text turns the expression on; the empty text turns it off.
  pr->expressionEnabled = !text.empty();
  return true;
}

bool setExpressionEnabled(Project& p, Id prop, bool enabled) {
  Property* pr = findProp(p, prop);
  // An empty expression cannot be enabled; disabling a valued property always succeeds.
  if (!valued(pr) || (enabled && pr->expression.empty())) return false;
  pr->expressionEnabled = enabled;
  return true;
}

bool setDimensionsSeparated(Project& p, Id leader, bool separated) {
  Property* pr = findProp(p, leader);
  // Asking for the current state succeeds without changing anything.
  if (!pr || pr->followers.empty()) return false;
  if (pr->separated == separated) return true;
  // The copy keeps the leader's value and keys readable after its keys are cleared; pr is looked
  // up again before the leader is written.
  const Property lead = *pr;
  if (separated) {
    for (size_t d = 0; d < lead.followers.size() && d < 3; ++d) {
      Property* f = findProp(p, lead.followers[d]);
      if (!f) continue;
      // Each follower gets the leader's dimension d as its static value and one key per leader key
      // with that dimension's value, the first ease and the same interpolation.
      f->value.num = {{lead.value.num[d], 0, 0}};
      f->keys.clear();
      for (const Keyframe& k : lead.keys) {
        Keyframe fk = newKey(*f, k.time, Value{});
        fk.value.num[0] = k.value.num[d];
        if (!k.inEase.empty()) fk.inEase[0] = k.inEase[0];
        if (!k.outEase.empty()) fk.outEase[0] = k.outEase[0];
        fk.inInterp = k.inInterp;
        fk.outInterp = k.outInterp;
        f->keys.push_back(fk);
      }
    }
    pr = findProp(p, leader);
    pr->keys.clear();
    pr->separated = true;
    return true;
  }
  // Joining keys the leader wherever any follower had a key.
  std::vector<Time> times;
  for (Id fid : lead.followers) {
    if (const Property* f = findProp(p, fid)) {
      for (const Keyframe& k : f->keys) {
        // Gathers each distinct key time across all followers in the order found; placeKey sorts
        // them below.
        if (std::none_of(times.begin(), times.end(), [&](const Time& t) { return t == k.time; })) {
          times.push_back(k.time);
        }
      }
    }
  }
  std::vector<Keyframe> keys;
  // The leader is still marked separated here, so valueAt combines the followers and each joined
  // key takes that combined value; the keys get newKey's default eases.
  for (const Time& t : times) keys.push_back(newKey(lead, t, *valueAt(p, leader, t)));
  // The joined static value is the combined value at Time{}.
  Value joined = *valueAt(p, leader, Time{});
  pr = findProp(p, leader);
  pr->value = joined;
  pr->keys.clear();
  for (Keyframe& k : keys) placeKey(*pr, k);
  pr->separated = false;
  for (Id fid : lead.followers) {
    // Follower keys are dropped; their static values stay.
    if (Property* f = findProp(p, fid)) f->keys.clear();
  }
  return true;
}

Id follower(const Project& p, Id leader, int dimension) {
  const Property* pr = findProp(p, leader);
  if (!pr || dimension < 0 || static_cast<size_t>(dimension) >= pr->followers.size()) return kNoId;
  return pr->followers[static_cast<size_t>(dimension)];
}

}  // namespace host
