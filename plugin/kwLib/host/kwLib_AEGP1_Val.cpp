// Values, keyframes, expressions and effects.
#include "kwLib/host/kwLib_AEGP1_Val.h"
#include "kwLib/host/kwLib_AEGP1_Fx.h"

#include <cmath>
#include <limits>
#include <regex>
#include <vector>

#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_AEGP1_Comp.h"
#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Mem.h"
#include "kwLib/host/kwLib_AEGP1_Prop.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Keyframe.h"
#include "suites/Stream.h"

namespace {

// Whether prop is a separation leader whose dimensions are split now.
[[nodiscard]] A_Err fGetIsSeparated(AEGP_SuiteHandler& suites, tSt& prop, bool& separated) {
  // separated starts false, so every early return, including for a stream that is not a leader,
  // reads as not separated.
  separated = false;
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  A_Boolean leader = 0;
  A_Err err = ds->AEGP_IsSeparationLeader(prop.stream, &leader);
  // Only a separation leader can have split dimensions, so any other stream stops here without an
  // error.
  if (err || !leader) return err;
  A_Boolean sep = 0;
  err = ds->AEGP_AreDimensionsSeparated(prop.stream, &sep);
  separated = !err && sep;
  return err;
}

// Calls set(follower, one-dimensional value) for dimensions 0, 1 and, for a
// three-dimensional value, 2.
template <class Set>
[[nodiscard]] A_Err fForFollowers(AEGP_SuiteHandler& suites, tSt& prop, const AEGP_StreamValue2* value, Set set) {
  A_short dims = 0;
  A_Err err = suites.Get<AEGP_KeyframeSuite4>()->AEGP_GetStreamValueDimensionality(prop.stream, &dims);
  if (err) return err;
  // Any dimensionality other than 3 is handled as two followers.
  const int n = dims == 3 ? 3 : 2;
  for (int d = 0; d < n; ++d) {
    tSt follower(suites);
    // Each follower reference goes into its own tSt and is released at the end of that loop turn.
    err = suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetSeparationFollower(prop.stream, static_cast<A_short>(d),
                                                                           &follower.stream);
    if (err) return err;
    tStVal one(suites);
    // Dimension d of the full value becomes the single value for follower d; a position (100, 50)
    // sets follower 0 to 100 and follower 1 to 50.
    one.value.val.one_d = value->val.four_d[d];
    // The first failing set stops the walk, and earlier followers keep the values they were given.
    err = set(follower, one);
    if (err) return err;
  }
  return A_Err_NONE;
}

}  // namespace

A_Err fGetHasKey(AEGP_SuiteHandler& suites, tSt& prop, bool& yes) {
  A_long n = 0;
  A_Err err = suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetStreamNumKFs(prop.stream, &n);
  // A count of -1, like any error, counts as having no keys.
  yes = !err && n != 0 && n != -1;
  return err;
}

A_Err fSetKey(AEGP_SuiteHandler& suites, AEGP_PluginID, tSt& prop, AEGP_CompH& comp, const A_Time* time,
              AEGP_StreamValue2* value) {
  A_Time at{0, 1};
  // An explicit time wins; otherwise the composition's current time is fetched.
  if (time) {
    at = *time;
  } else {
    A_Err err = fGetTime(suites, comp, at);
    if (err) return err;
  }
  bool separated = false;
  A_Err err = fGetIsSeparated(suites, prop, separated);
  if (err) return err;
  const AEGP_KeyframeSuite4* ks = suites.Get<AEGP_KeyframeSuite4>();
  // When the dimensions are split, the leader gets no key; each follower gets its own key at the
  // same time, holding its one-dimensional value.
  if (separated) {
    return fForFollowers(suites, prop, value, [&](tSt& follower, tStVal& one) {
      AEGP_KeyframeIndex idx = 0;
      // The value is then set on the index InsertKeyframe reports rather than on a computed one.
      A_Err e = ks->AEGP_InsertKeyframe(follower.stream, AEGP_LTimeMode_CompTime, &at, &idx);
      if (e) return e;
      return ks->AEGP_SetKeyframeValue(follower.stream, idx, &one.value);
    });
  }
  AEGP_KeyframeIndex idx = 0;
  err = ks->AEGP_InsertKeyframe(prop.stream, AEGP_LTimeMode_CompTime, &at, &idx);
  if (err) return err;
  return ks->AEGP_SetKeyframeValue(prop.stream, idx, value);
}

A_Err fGetNearestKeyIdx(AEGP_SuiteHandler& suites, tSt& prop, AEGP_CompH& comp, int& index, bool& withinHalfFrame) {
  // These are the results when there are no keys: index -1 and not within half a frame.
  index = -1;
  withinHalfFrame = false;
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_long n = 0;
  A_Err err = ks->AEGP_GetStreamNumKFs(prop.stream, &n);
  if (err || n == 0 || n == -1) return err;
  A_Time now{0, 1};
  err = fGetTime(suites, comp, now);
  if (err) return err;
  const double nowS = fToSec(now);
  double best = std::numeric_limits<double>::infinity();
  // Every key is compared by its absolute distance in seconds from the current time.
  for (A_long i = 0; i < n; ++i) {
    A_Time t{0, 1};
    err = ks->AEGP_GetKeyframeTime(prop.stream, i, AEGP_LTimeMode_CompTime, &t);
    if (err) return err;
    const double dist = std::fabs(fToSec(t) - nowS);
    if (dist <= best) {  // of two equally near keys the later one wins
      best = dist;
      index = i;
    }
  }
  if (index < 0) return A_Err_NONE;
  A_Time frame{0, 1};
  err = suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFrameDuration(comp, &frame);
  if (err) return err;
  // The key must be strictly nearer than half a frame: at 25 fps a frame is 0.04 s, so a key 0.019
  // s away counts and one exactly 0.02 s away does not.
  withinHalfFrame = fToSec(frame) / 2.0 > best;
  return A_Err_NONE;
}

A_Err fMoveKeyAtTime(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, int keyIndex, const A_Time& newTime) {
  tStVal val(suites);
  // The value is read before the key is deleted, because keyIndex no longer names it afterwards;
  // fCodeOf turns the thrown code into a return value.
  A_Err err = fCodeOf([&] { val.fGetKeyVal(pluginId, &prop, keyIndex); });
  if (err) return err;
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  // How the value travels in and out goes along: a command that only
  // re-times keys must not turn a held or eased key linear.
  AEGP_KeyframeInterpolationType inInterp = AEGP_KeyInterp_LINEAR, outInterp = AEGP_KeyInterp_LINEAR;
  err = ks->AEGP_GetKeyframeInterpolation(prop.stream, keyIndex, &inInterp, &outInterp);
  if (err) return err;
  A_short dims = 0;
  // The temporal dimensionality decides how many ease pairs are read and later written back.
  err = ks->AEGP_GetStreamTemporalDimensionality(prop.stream, &dims);
  if (err) return err;
  std::vector<AEGP_KeyframeEase> ins, outs;
  for (A_short d = 0; d < dims; ++d) {
    AEGP_KeyframeEase in{}, out{};
    err = ks->AEGP_GetKeyframeTemporalEase(prop.stream, keyIndex, d, &in, &out);
    if (err) return err;
    ins.push_back(in);
    outs.push_back(out);
  }
  // The key is deleted and then inserted again; after the delete the old index is invalid, so
  // every later call uses idx.
  err = ks->AEGP_DeleteKeyframe(prop.stream, keyIndex);
  if (err) return err;
  AEGP_KeyframeIndex idx = 0;
  err = ks->AEGP_InsertKeyframe(prop.stream, AEGP_LTimeMode_CompTime, &newTime, &idx);
  if (err) return err;
  err = ks->AEGP_SetKeyframeValue(prop.stream, idx, &val.value);
  if (err) return err;
  // Interpolation is set before the eases, which are written back per dimension in the order they
  // were read.
  err = ks->AEGP_SetKeyframeInterpolation(prop.stream, idx, inInterp, outInterp);
  if (err) return err;
  for (std::size_t d = 0; d < ins.size(); ++d) {
    err = ks->AEGP_SetKeyframeTemporalEase(prop.stream, idx, static_cast<A_long>(d), &ins.at(d), &outs.at(d));
    if (err) return err;
  }
  return A_Err_NONE;
}

A_Err fSetValue(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, AEGP_CompH& comp,
                AEGP_StreamValue2* value) {
  bool keyed = false;
  // An animated property gets a key at the current time rather than a new static value.
  A_Err err = fGetHasKey(suites, prop, keyed);
  if (err) return err;
  if (keyed) {
    A_Time now{0, 1};
    err = fGetTime(suites, comp, now);
    if (err) return err;
    // fSetKey itself handles separated dimensions.
    return fSetKey(suites, pluginId, prop, comp, &now, value);
  }
  bool separated = false;
  err = fGetIsSeparated(suites, prop, separated);
  if (err) return err;
  const AEGP_StreamSuite11* ss = suites.Get<AEGP_StreamSuite11>();
  if (separated) {
    return fForFollowers(suites, prop, value, [&](tSt& follower, tStVal& one) {
      return ss->AEGP_SetStreamValue(pluginId, follower.stream, &one.value);
    });
  }
  return ss->AEGP_SetStreamValue(pluginId, prop.stream, value);
}

A_Err fGetExpression(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, std::u16string& text) {
  text.clear();
  tMemH mem(suites);
  A_Err err = suites.Get<AEGP_StreamSuite11>()->AEGP_GetExpression(pluginId, prop.stream, &mem.mem);
  // No error and no handle means there is no expression, and text stays empty.
  if (err || !mem.mem) return err;
  return fGetMemStr16(mem, text);
}

A_Err fGetFxPropByRgxMn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                        const std::string* pattern, const std::string* matchName, tSt& effect) {
  // With neither filter given nothing is searched, and effect is left as it was.
  if (!pattern && !matchName) return A_Err_NONE;
  tSt group(suites);
  A_Err err = fGetFxGp(suites, pluginId, layer, group);
  if (err) return err;
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long n = 0;
  err = ds->AEGP_GetNumStreamsInGroup(group.stream, &n);
  // An empty effect group returns no error and leaves effect unchanged.
  if (err || n <= 0) return err;
  // Effects are tried in list order and the walk stops at the first that
  // fits: the names of the effects below it are never asked for.
  const std::regex re = pattern ? std::regex(*pattern, std::regex::ECMAScript) : std::regex();
  for (A_long i = 0; i < n; ++i) {
    tSt fx(suites);
    err = ds->AEGP_GetNewStreamRefByIndex(pluginId, group.stream, i, &fx.stream);
    if (err) return err;
    if (pattern) {
      std::u16string name;
      err = fGetStrmNm(suites, pluginId, fx, name);
      if (err) return err;
      if (!std::regex_match(f16To8(name), re)) continue;
    }
    // When both filters are given, both must hold.
    if (matchName) {
      std::string mn;
      err = fGetMatchName(suites, pluginId, fx, mn);
      if (err) return err;
      if (mn != *matchName) continue;
    }
    // The matching reference passes to effect, and fx is left empty so its destructor releases
    // nothing.
    effect.fMove(std::move(fx));
    return A_Err_NONE;
  }
  return A_Err_NONE;
}

A_Err fSetGetFx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, const std::string& matchName,
                tSt& effect) {
  tSt group(suites);
  A_Err err = fGetFxGp(suites, pluginId, layer, group);
  if (err) return err;
  tSt added(suites);
  // added owns the new effect's reference until it is moved into effect.
  err = suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_AddStream(pluginId, group.stream, matchName.c_str(),
                                                               &added.stream);
  if (err) return err;
  effect.fMove(std::move(added));
  return A_Err_NONE;
}

A_Err fSetFx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, const std::string& matchName) {
  tSt effect(suites);
  // The caller does not need the reference, so effect disposes of it when this returns.
  return fSetGetFx(suites, pluginId, layer, matchName, effect);
}

A_Err fApplyFxPropVal(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, tSt& effect,
                      const std::string& matchName, tStVal& value) {
  tSt prm(suites);
  A_Err err = suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByMatchname(
      pluginId, effect.stream, matchName.c_str(), &prm.stream);
  // A parameter that is not found, with no error, is skipped quietly.
  if (err || !prm.stream) return err;
  return fSetValue(suites, pluginId, prm, comp, &value.value);
}

A_Err fApplyFxPropExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH&, tSt& effect,
                       const std::string& matchName, const std::u16string& expression) {
  tSt prm(suites);
  A_Err err = suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByMatchname(
      pluginId, effect.stream, matchName.c_str(), &prm.stream);
  if (err || !prm.stream) return err;
  // The temporary terminated buffer lives until the end of this full expression, so it outlives
  // the call.
  return suites.Get<AEGP_StreamSuite11>()->AEGP_SetExpression(pluginId, prm.stream, fToHost16(expression).data());
}

A_Err fApplyPropAndPrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, tSt& group,
                       const std::string& matchName, const std::u16string* name, const std::string* prmMatchName,
                       tStVal* value, const std::u16string* expression, A_Boolean visible, int index) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt added(suites);
  // The steps run in a fixed order: add, rename, set the parameter's value, set its expression,
  // hide, reorder. A failure stops there and leaves the steps already done in place.
  A_Err err = ds->AEGP_AddStream(pluginId, group.stream, matchName.c_str(), &added.stream);
  if (err) return err;
  if (name) {
    err = ds->AEGP_SetStreamName(added.stream, fToHost16(*name).data());
    if (err) return err;
  }
  if (prmMatchName) {
    tSt prm(suites);
    err = ds->AEGP_GetNewStreamRefByMatchname(pluginId, added.stream, prmMatchName->c_str(), &prm.stream);
    if (err) return err;
    if (value) {
      err = fSetValue(suites, pluginId, prm, comp, &value->value);
      if (err) return err;
    }
    if (expression) {
      err = suites.Get<AEGP_StreamSuite11>()->AEGP_SetExpression(pluginId, prm.stream,
                                                                 fToHost16(*expression).data());
      if (err) return err;
    }
  }
  if (!visible) {
    // This only hides the stream; visible true leaves the eyeball as the host set it.
    err = ds->AEGP_SetDynamicStreamFlag(added.stream, AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, 0);
    if (err) return err;
  }
  // A negative index keeps the position the host gave the new stream.
  if (index >= 0) return ds->AEGP_ReorderStream(added.stream, index);
  return A_Err_NONE;
}
