// Values, keyframes, expressions, separated dimensions and layer time.
//
// Keys are stored in layer time; the *AtCompTime forms convert with the
// layer's offset. Reading between two keys interpolates linearly (numbers,
// colours, paths of equal vertex count and open flag); other values, and hold
// keys, keep the earlier key's value. Eases are stored, not evaluated.
#pragma once
#include <optional>
#include <string>

#include "host/model/Project.h"

namespace host {

Time toLayerTime(const Project& p, Id layer, const Time& compTime);
Time toCompTime(const Project& p, Id layer, const Time& layerTime);
// Whether the layer shows at a composition time, as the host's viewer shows
// it: its video on, and the time from its in point up to its out point (in
// point plus duration; the out point itself no longer shows it).
bool layerShowsAt(const Project& p, Id layer, const Time& compTime);

// Clears what a value of that type does not carry (a 2D value's z, a
// number's colour, ...), so equal values compare and dump equal; a text
// document gets one style per UTF-16 unit (missing ones repeat the last).
void normaliseValue(ValueType type, Value& v);

// A text with one style for all of it.
TextDocument makeText(const std::u16string& text, const CharStyle& style);

// ---- values (a leaf of type NoData or Marker has no value)

bool hasValue(const Project& p, Id prop);
// The value at a layer time (keys interpolated; a separated leader combines
// its followers). Expressions are not evaluated here.
std::optional<Value> valueAt(const Project& p, Id prop, const Time& layerTime);
std::optional<Value> valueAtCompTime(const Project& p, Id prop, const Time& compTime);
// Sets the static value (used while the property has no keys); a separated
// leader passes each dimension to its follower.
bool setValue(Project& p, Id prop, const Value& value);

// ---- keyframes

int keyCount(const Project& p, Id prop);  // -1 for a missing property or one without value
const Keyframe* keyAt(const Project& p, Id prop, int index);
// Inserts a key holding the value at that time and returns its index; a key
// already at that time is replaced. -1 when the property cannot be keyed.
int insertKey(Project& p, Id prop, const Time& layerTime);
bool setKeyValue(Project& p, Id prop, int index, const Value& value);
bool deleteKey(Project& p, Id prop, int index);
bool setKeyEase(Project& p, Id prop, int index, int dimension, const Ease& in, const Ease& out);
bool setKeyInterp(Project& p, Id prop, int index, Interp in, Interp out);

// ---- expressions

// The empty text removes the expression; any other text enables it.
bool setExpression(Project& p, Id prop, const std::u16string& text);
bool setExpressionEnabled(Project& p, Id prop, bool enabled);

// ---- separated dimensions (the layer's position)

// Separating copies the leader's value and keys into the followers;
// joining copies the followers' values back into the leader.
bool setDimensionsSeparated(Project& p, Id leader, bool separated);
Id follower(const Project& p, Id leader, int dimension);  // kNoId when none

}  // namespace host
