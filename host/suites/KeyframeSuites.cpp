// "AEGP Keyframe Suite" 4 and 5. Keys are kept in layer time; calls given
// composition time convert with the layer's offset.
#include <algorithm>
#include <vector>

#include "host/model/Values.h"
#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"
#include "suites/Keyframe.h"

namespace host {

namespace {

// Resolves key `index` of the stream through proj(). An unknown stream or an index out of range
// fails with kBadArg, so callers also use it purely as a check.
const Keyframe& key(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index) {
  const Keyframe* k = keyAt(proj(), propId(streamH), index);
  need(k != nullptr, kBadArg);
  return *k;
}

// Turns a plug-in time into layer time, which is how keys are stored. In composition-time mode it
// converts through the layer that owns the property; a time of scale 0 makes fromATime throw.
Time toLayer(Id id, AEGP_LTimeMode mode, const A_Time* t) {
  const Time time = fromATime(*out(t));
  return mode == AEGP_LTimeMode_CompTime ? toLayerTime(readProj(), findProp(readProj(), id)->layer, time) : time;
}

// The text hostCall records for calls that name one key: the stream's id text, then the index.
std::string keyText(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index) {
  return idText(streamH) + " " + std::to_string(index);
}

// A separated leader holds no keys itself. It answers as the dimensions
// joined would: a key at every time any follower has one (ascending),
// holding the value of all dimensions there. So it counts as animated as far
// as its followers are (a value written to it goes to them as keys), and its
// key count and key times agree. Its keys cannot be edited, eased or read
// for interpolation: those live on the followers.
std::vector<Time> leaderKeyTimes(const Property& pr) {
  // Example: follower X has keys at 0 and 1 and follower Y has keys at 1 and 2, giving leader
  // times 0, 1, 2. A follower id that no longer resolves is skipped.
  std::vector<Time> times;
  for (Id f : pr.followers) {
    const Property* fp = findProp(readProj(), f);
    if (!fp) continue;
    for (const Keyframe& k : fp->keys) times.push_back(k.time);
  }
  // Sorting comes first because std::unique only merges neighbours; after that, two followers
  // keyed at the same time add just one leader key.
  std::sort(times.begin(), times.end(), [](const Time& a, const Time& b) { return a < b; });
  times.erase(std::unique(times.begin(), times.end(), [](const Time& a, const Time& b) { return a == b; }),
              times.end());
  return times;
}

// A separated leader counts its merged follower times, so this count agrees with the indices that
// leaderKeyTime accepts.
A_Err GetStreamNumKFs(AEGP_StreamRefH streamH, A_long* numP) {
  return hostCall("AEGP_GetStreamNumKFs", idText(streamH), [&]() -> A_Err {
    const Property& pr = prop(streamH);
    const int n = pr.separated ? static_cast<int>(leaderKeyTimes(pr).size()) : keyCount(proj(), pr.id);
    *out(numP) = n;
    return A_Err_NONE;
  });
}

// Key `index` of a separated leader: its layer time.
Time leaderKeyTime(const Property& pr, AEGP_KeyframeIndex index) {
  const std::vector<Time> times = leaderKeyTimes(pr);
  need(index >= 0 && static_cast<size_t>(index) < times.size(), kBadArg);
  return times[static_cast<size_t>(index)];
}

// Keys are stored in layer time. Composition-time mode converts through the property's layer, and
// this works the same for a leader's merged times and for real keys.
A_Err GetKeyframeTime(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index, AEGP_LTimeMode mode, A_Time* timeP) {
  return hostCall("AEGP_GetKeyframeTime", keyText(streamH, index), [&]() -> A_Err {
    out(timeP);
    const Property& pr = prop(streamH);
    const Time kt = pr.separated ? leaderKeyTime(pr, index) : key(streamH, index).time;
    const Time t = mode == AEGP_LTimeMode_CompTime ? toCompTime(readProj(), pr.layer, kt) : kt;
    *timeP = toATime(t);
    return A_Err_NONE;
  });
}

// Only a property that holds a value accepts keys, so groups fail with kBadArg. The time is
// converted before markChange, so a bad time records nothing. A negative index from insertKey
// means it was refused, and the index output is written only on success.
A_Err InsertKeyframe(AEGP_StreamRefH streamH, AEGP_LTimeMode mode, const A_Time* timeP, AEGP_KeyframeIndex* indexP) {
  return hostCall("AEGP_InsertKeyframe", idText(streamH) + " " + describe(timeP), [&]() -> A_Err {
    out(indexP);
    const Id id = propId(streamH);
    need(hasValue(proj(), id), kBadArg);
    const Time t = toLayer(id, mode, timeP);
    if (A_Err err = markChange("AEGP_InsertKeyframe")) return err;
    const int index = insertKey(proj(), id, t);
    need(index >= 0, kRefused);
    *indexP = index;
    return A_Err_NONE;
  });
}

A_Err DeleteKeyframe(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index) {
  return hostCall("AEGP_DeleteKeyframe", keyText(streamH, index), [&]() -> A_Err {
    // Called only to validate the index; the key itself is discarded.
    key(streamH, index);
    if (A_Err err = markChange("AEGP_DeleteKeyframe")) return err;
    need(deleteKey(proj(), propId(streamH), index), kRefused);
    return A_Err_NONE;
  });
}

// For a separated leader, the value of all dimensions at the merged time is read with valueAt.
// Otherwise the stored key value is handed out. Either way giveValue registers a new value that
// the plug-in has to dispose of.
A_Err GetNewKeyframeValue(AEGP_PluginID, AEGP_StreamRefH streamH, AEGP_KeyframeIndex index, AEGP_StreamValue2* valueP) {
  return hostCall("AEGP_GetNewKeyframeValue", keyText(streamH, index), [&]() -> A_Err {
    out(valueP);
    const Property& pr = prop(streamH);
    if (pr.separated) {
      giveValue(pr.type, *valueAt(readProj(), pr.id, leaderKeyTime(pr, index)), *valueP);
      return A_Err_NONE;
    }
    const Keyframe& k = key(streamH, index);
    giveValue(pr.type, k.value, *valueP);
    return A_Err_NONE;
  });
}

A_Err SetKeyframeValue(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index, const AEGP_StreamValue2* valueP) {
  return hostCall("AEGP_SetKeyframeValue", keyText(streamH, index), [&]() -> A_Err {
    out(valueP);
    // v starts as the key's current value, and takeValue then reads the plug-in's value into it. A
    // separated leader has no keys of its own to look up here, so it fails with kBadArg.
    Value v = key(streamH, index).value;
    need(takeValue(prop(streamH).type, valueP->val, v), kBadArg);
    if (A_Err err = markChange("AEGP_SetKeyframeValue")) return err;
    need(setKeyValue(proj(), propId(streamH), index, v), kRefused);
    return A_Err_NONE;
  });
}

// The layer's own transform values of a 2D layer have two dimensions.
A_Err GetStreamValueDimensionality(AEGP_StreamRefH streamH, A_short* dimP) {
  return hostCall("AEGP_GetStreamValueDimensionality", idText(streamH), [&]() -> A_Err {
    const Property& pr = prop(streamH);
    int dims = pr.grouping == Grouping::Leaf ? dimensions(pr.type) : 0;
    const Property* parent = findProp(readProj(), pr.parent);
    const Layer* l = findLayer(readProj(), pr.layer);
    if (dims == 3 && parent && parent->matchName == "ADBE Transform Group" && l && !(l->flags & LayerFlag::ThreeD)) {
      dims = 2;
    }
    *out(dimP) = static_cast<A_short>(dims);
    return A_Err_NONE;
  });
}

// The dimension must index both the in-eases and the out-eases of the key. Each side is copied out
// as speed and influence.
A_Err GetKeyframeTemporalEase(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index, A_long dimension,
                              AEGP_KeyframeEase* inP, AEGP_KeyframeEase* outP) {
  return hostCall("AEGP_GetKeyframeTemporalEase", keyText(streamH, index) + " " + std::to_string(dimension),
                  [&]() -> A_Err {
                    out(inP);
                    out(outP);
                    const Keyframe& k = key(streamH, index);
                    need(dimension >= 0 && static_cast<size_t>(dimension) < k.inEase.size() &&
                             static_cast<size_t>(dimension) < k.outEase.size(),
                         kBadArg);
                    const Ease& i = k.inEase.at(static_cast<size_t>(dimension));
                    const Ease& o = k.outEase.at(static_cast<size_t>(dimension));
                    *inP = AEGP_KeyframeEase{i.speed, i.influence};
                    *outP = AEGP_KeyframeEase{o.speed, o.influence};
                    return A_Err_NONE;
                  });
}

// The dimension is checked against the key's in-eases before markChange; setKeyEase takes both
// eases at once, and its refusal becomes kRefused.
A_Err SetKeyframeTemporalEase(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index, A_long dimension,
                              const AEGP_KeyframeEase* inP, const AEGP_KeyframeEase* outP) {
  return hostCall("AEGP_SetKeyframeTemporalEase", keyText(streamH, index) + " " + std::to_string(dimension),
                  [&]() -> A_Err {
                    out(inP);
                    out(outP);
                    const Keyframe& k = key(streamH, index);
                    need(dimension >= 0 && static_cast<size_t>(dimension) < k.inEase.size(), kBadArg);
                    if (A_Err err = markChange("AEGP_SetKeyframeTemporalEase")) return err;
                    need(setKeyEase(proj(), propId(streamH), index, dimension, Ease{inP->speedF, inP->influenceF},
                                    Ease{outP->speedF, outP->influenceF}),
                         kRefused);
                    return A_Err_NONE;
                  });
}

A_Err SetKeyframeInterpolation(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index,
                               AEGP_KeyframeInterpolationType inInterp, AEGP_KeyframeInterpolationType outInterp) {
  return hostCall("AEGP_SetKeyframeInterpolation",
                  keyText(streamH, index) + " " + std::to_string(inInterp) + " " + std::to_string(outInterp),
                  [&]() -> A_Err {
                    // The accepted range runs from LINEAR to HOLD inclusive. Anything outside it
                    // fails before markChange, and the numbers are then passed through to the
                    // model's Interp by a plain cast.
                    auto known = [](A_long i) { return i >= AEGP_KeyInterp_LINEAR && i <= AEGP_KeyInterp_HOLD; };
                    need(known(inInterp) && known(outInterp), kBadArg);
                    (void)key(streamH, index);
                    if (A_Err err = markChange("AEGP_SetKeyframeInterpolation")) return err;
                    need(setKeyInterp(proj(), propId(streamH), index, static_cast<Interp>(inInterp),
                                      static_cast<Interp>(outInterp)),
                         kRefused);
                    return A_Err_NONE;
                  });
}

// Either output pointer may be null and is then left alone, so a plug-in can ask for just one
// side.
A_Err GetKeyframeInterpolation(AEGP_StreamRefH streamH, AEGP_KeyframeIndex index,
                               AEGP_KeyframeInterpolationType* inInterpP, AEGP_KeyframeInterpolationType* outInterpP) {
  return hostCall("AEGP_GetKeyframeInterpolation", keyText(streamH, index), [&]() -> A_Err {
    const Keyframe* found = keyAt(readProj(), propId(streamH), index);
    need(found != nullptr, kBadArg);
    const Keyframe& k = *found;
    if (inInterpP) *inInterpP = static_cast<AEGP_KeyframeInterpolationType>(k.inInterp);
    if (outInterpP) *outInterpP = static_cast<AEGP_KeyframeInterpolationType>(k.outInterp);
    return A_Err_NONE;
  });
}

// As many as a key of the stream carries eases; a group carries none.
A_Err GetStreamTemporalDimensionality(AEGP_StreamRefH streamH, A_short* dimP) {
  // The count of eases depends on the value type alone, and a property that holds no value answers
  // 0.
  return hostCall("AEGP_GetStreamTemporalDimensionality", idText(streamH), [&]() -> A_Err {
    const Property& pr = prop(streamH);
    *out(dimP) = static_cast<A_short>(hasValue(readProj(), pr.id) ? temporalDimensions(pr.type) : 0);
    return A_Err_NONE;
  });
}

// Fills the same functions into any suite struct that has these members, so versions 4 and 5 share
// one implementation.
template <class S>
S makeSuite() {
  S s{};
  s.AEGP_GetStreamNumKFs = GetStreamNumKFs;
  s.AEGP_GetKeyframeTime = GetKeyframeTime;
  s.AEGP_InsertKeyframe = InsertKeyframe;
  s.AEGP_DeleteKeyframe = DeleteKeyframe;
  s.AEGP_GetNewKeyframeValue = GetNewKeyframeValue;
  s.AEGP_SetKeyframeValue = SetKeyframeValue;
  s.AEGP_GetStreamValueDimensionality = GetStreamValueDimensionality;
  s.AEGP_GetKeyframeTemporalEase = GetKeyframeTemporalEase;
  s.AEGP_SetKeyframeTemporalEase = SetKeyframeTemporalEase;
  s.AEGP_SetKeyframeInterpolation = SetKeyframeInterpolation;
  s.AEGP_GetKeyframeInterpolation = GetKeyframeInterpolation;
  s.AEGP_GetStreamTemporalDimensionality = GetStreamTemporalDimensionality;
  return s;
}

}  // namespace

// Each table is built once on the first call, and every later call pushes both versions again.
void addKeyframeSuites(SuiteList& out) {
  static const AEGP_KeyframeSuite4 s4 = makeSuite<AEGP_KeyframeSuite4>();
  static const AEGP_KeyframeSuite5 s5 = makeSuite<AEGP_KeyframeSuite5>();
  out.push_back(suiteEntry(s4));
  out.push_back(suiteEntry(s5));
}

}  // namespace host
