// "AEGP Stream Suite" 10 and 11.
#include <cstring>

#include "host/model/Expressions.h"
#include "host/model/Values.h"
#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"
#include "suites/Stream.h"

namespace host {

namespace {

// Implements Stream Suites 10 and 11 over the project's Property tree, and one makeSuite template
// fills both tables from the same functions. Stream refs come from layer transform match names,
// effect parameters or duplication. Reads map comp time to layer time and prefer an evaluated
// expression value unless preExpression is set. Writes refuse keyed streams and call markChange
// before touching the project. Several reads first build a log detail without throwing, then
// repeat the lookup inside hostCall, where need can fail the call.
const char* layerStreamMatchName(AEGP_LayerStream which) {
  switch (which) {
    case AEGP_LayerStream_ANCHORPOINT: return "ADBE Anchor Point";
    case AEGP_LayerStream_POSITION: return "ADBE Position";
    case AEGP_LayerStream_SCALE: return "ADBE Scale";
    case AEGP_LayerStream_ROTATION: return "ADBE Rotate Z";
    case AEGP_LayerStream_OPACITY: return "ADBE Opacity";
    case AEGP_LayerStream_ROTATE_X: return "ADBE Rotate X";
    case AEGP_LayerStream_ROTATE_Y: return "ADBE Rotate Y";
    case AEGP_LayerStream_ORIENTATION: return "ADBE Orientation";
  }
  // Unlisted values return null, which layerStream turns into kBadArg and findLayerStream into
  // kNoId.
  return nullptr;
}

// The same without throwing, for a call's log line: kNoId when there is none.
Id findLayerStream(AEGP_LayerH layerH, AEGP_LayerStream which) {
  // Uses findLayer on readProj instead of layer(), so an unknown handle gives kNoId rather than
  // failing.
  const Layer* l = findLayer(readProj(), static_cast<Id>(handleId(layerH)));
  const char* mn = layerStreamMatchName(which);
  if (!l || !mn) return kNoId;
  return childByMatchName(proj(), childByMatchName(proj(), l->root, "ADBE Transform Group"), mn);
}

Id layerStream(AEGP_LayerH layerH, AEGP_LayerStream which) {
  const Layer& l = layer(layerH);
  const char* mn = layerStreamMatchName(which);
  need(mn != nullptr, kBadArg);
  // The stream is looked up under the layer's transform group, and if it is not found the call
  // fails with kBadArg.
  const Id transform = childByMatchName(proj(), l.root, "ADBE Transform Group");
  const Id id = childByMatchName(proj(), transform, mn);
  need(id != kNoId, kBadArg);
  return id;
}

Time layerTimeOf(const Property& pr, AEGP_LTimeMode mode, const A_Time* t) {
  // In comp-time mode the time is mapped onto the property's layer with toLayerTime; otherwise it
  // is used as given.
  const Time time = fromATime(*out(t));
  return mode == AEGP_LTimeMode_CompTime ? toLayerTime(proj(), pr.layer, time) : time;
}

// Reads after expressions return the stored value unless the expression is
// one the stand-in evaluates; the call log shows which reads would have been
// driven by an expression it does not run.
std::string exprNote(const Property& pr, A_Boolean preExpression, AEGP_LTimeMode mode, const A_Time* t) {
  // No note is added when the caller asked for the pre-expression value or the property has no
  // active expression.
  if (preExpression || !pr.expressionEnabled || pr.expression.empty()) return "";
  // A time the call refuses (scale 0) evaluates nothing.
  const bool evaluated = t && t->scale != 0 && evaluatedValueAt(proj(), pr.id, layerTimeOf(pr, mode, t));
  return evaluated ? " expression-evaluated" : " expression-not-evaluated";
}

// Spatial and non-spatial 2-D and 3-D kinds report the same stream type, and anything unlisted
// reports NO_DATA.
AEGP_StreamType streamType(ValueType t) {
  switch (t) {
    case ValueType::OneD: return AEGP_StreamType_OneD;
    case ValueType::TwoD:
    case ValueType::TwoDSpatial: return AEGP_StreamType_TwoD;
    case ValueType::ThreeD:
    case ValueType::ThreeDSpatial: return AEGP_StreamType_ThreeD;
    case ValueType::Color: return AEGP_StreamType_COLOR;
    case ValueType::Path: return AEGP_StreamType_MASK;
    case ValueType::TextDocument: return AEGP_StreamType_TEXT_DOCUMENT;
    default: return AEGP_StreamType_NO_DATA;
  }
}

std::u16string displayName(const Property& pr) {
  // A parentless property takes its name from its layer.
  if (pr.parent == kNoId) return layerName(proj(), pr.layer);
  return pr.name;
}

A_Err GetNewLayerStream(AEGP_PluginID, AEGP_LayerH layerH, AEGP_LayerStream which, AEGP_StreamRefH* streamPH) {
  // The output is cleared before the lookup, so a failed lookup leaves null.
  return hostCall("AEGP_GetNewLayerStream", idText(layerH) + " " + std::to_string(which), [&]() -> A_Err {
    *out(streamPH) = nullptr;
    *streamPH = newStreamRef(layerStream(layerH, which));
    return A_Err_NONE;
  });
}

A_Err DisposeStream(AEGP_StreamRefH streamH) {
  return hostCall("AEGP_DisposeStream", idText(streamH),
                  [&]() -> A_Err { return disposeStreamRef(streamH) ? A_Err_NONE : kBadArg; });
}

// The unnamed A_Boolean is ignored. The name comes from displayName and is returned in a new
// memory handle made by newMemText.
A_Err GetStreamName(AEGP_PluginID, AEGP_StreamRefH streamH, A_Boolean, AEGP_MemHandle* namePH) {
  return hostCall("AEGP_GetStreamName", idText(streamH), [&]() -> A_Err {
    *out(namePH) = nullptr;
    *namePH = newMemText(displayName(prop(streamH)));
    return A_Err_NONE;
  });
}

A_Err GetNewStreamValue(AEGP_PluginID, AEGP_StreamRefH streamH, AEGP_LTimeMode mode, const A_Time* timeP,
                        A_Boolean preExpression, AEGP_StreamValue2* valueP) {
  std::string detail = idText(streamH) + " " + describe(timeP);
  // Built before hostCall with findProp instead of prop(), so an unknown stream only loses the
  // expression note here and fails later inside the call.
  if (const Property* pr = findProp(readProj(), streamProp(streamH))) detail += exprNote(*pr, preExpression, mode, timeP);
  return hostCall("AEGP_GetNewStreamValue", detail, [&]() -> A_Err {
    out(valueP);
    const Id id = propId(streamH);
    const Property& pr = *findProp(readProj(), id);
    need(hasValue(proj(), id), kBadArg);
    const Time at = layerTimeOf(pr, mode, timeP);
    // Tries the expression result first unless preExpression is set, and falls back to valueAt
    // when no evaluated value is available.
    std::optional<Value> v = preExpression ? std::nullopt : evaluatedValueAt(proj(), id, at);
    if (!v) v = valueAt(proj(), id, at);
    need(v.has_value(), kBadArg);
    giveValue(pr.type, *v, *valueP);
    return A_Err_NONE;
  });
}

A_Err DisposeStreamValue(AEGP_StreamValue2* valueP) {
  return hostCall("AEGP_DisposeStreamValue", valueP ? idText(valueP->streamH) : "null",
                  [&]() -> A_Err { return disposeValue(*out(valueP)) ? A_Err_NONE : kBadArg; });
}

A_Err SetStreamValue(AEGP_PluginID, AEGP_StreamRefH streamH, AEGP_StreamValue2* valueP) {
  return hostCall("AEGP_SetStreamValue", idText(streamH), [&]() -> A_Err {
    out(valueP);
    const Id id = propId(streamH);
    need(hasValue(proj(), id), kBadArg);
    const Property& pr = *findProp(readProj(), id);
    // A keyed stream changes only through its keyframes.
    need(pr.keys.empty(), kRefused);
    // Starts from the current value so that takeValue fills a copy of the right shape. A
    // mismatched value fails with kBadArg before anything changes.
    Value v = pr.value;
    need(takeValue(pr.type, valueP->val, v), kBadArg);
    // markChange comes after every check, so a keyed stream or malformed value is never counted as
    // a change.
    if (A_Err err = markChange("AEGP_SetStreamValue")) return err;
    need(setValue(proj(), id, v), kRefused);
    return A_Err_NONE;
  });
}

A_Err GetLayerStreamValue(AEGP_LayerH layerH, AEGP_LayerStream which, AEGP_LTimeMode mode, const A_Time* timeP,
                          A_Boolean preExpression, AEGP_StreamVal2* valueP, AEGP_StreamType* typeP) {
  std::string detail = idText(layerH) + " " + std::to_string(which) + " " + describe(timeP);
  if (const Property* pr = findProp(readProj(), findLayerStream(layerH, which))) {
    detail += exprNote(*pr, preExpression, mode, timeP);
  }
  return hostCall("AEGP_GetLayerStreamValue", detail, [&]() -> A_Err {
    out(valueP);
    const Id id = layerStream(layerH, which);
    const Property& pr = *findProp(readProj(), id);
    const Time at = layerTimeOf(pr, mode, timeP);
    std::optional<Value> v = preExpression ? std::nullopt : evaluatedValueAt(proj(), id, at);
    if (!v) v = valueAt(proj(), id, at);
    need(v.has_value(), kBadArg);
    // Zeroes all four components and then copies three, so four_d[3] is always 0.
    std::memset(valueP, 0, sizeof *valueP);
    for (int d = 0; d < 3; ++d) valueP->four_d[d] = v->num[static_cast<size_t>(d)];
    // typeP is optional here, unlike valueP.
    if (typeP) *typeP = streamType(pr.type);
    return A_Err_NONE;
  });
}

A_Err DuplicateStreamRef(AEGP_PluginID, AEGP_StreamRefH streamH, AEGP_StreamRefH* dupPH) {
  return hostCall("AEGP_DuplicateStreamRef", idText(streamH), [&]() -> A_Err {
    *out(dupPH) = nullptr;
    *dupPH = newStreamRef(propId(streamH));
    return A_Err_NONE;
  });
}

A_Err GetExpressionState(AEGP_PluginID, AEGP_StreamRefH streamH, A_Boolean* enabledP) {
  return hostCall("AEGP_GetExpressionState", idText(streamH), [&]() -> A_Err {
    const Property& pr = prop(streamH);
    *out(enabledP) = pr.expressionEnabled && !pr.expression.empty();
    return A_Err_NONE;
  });
}

A_Err GetExpression(AEGP_PluginID, AEGP_StreamRefH streamH, AEGP_MemHandle* utf16PH) {
  return hostCall("AEGP_GetExpression", idText(streamH), [&]() -> A_Err {
    *out(utf16PH) = nullptr;
    *utf16PH = newMemText(prop(streamH).expression);
    return A_Err_NONE;
  });
}

A_Err SetExpression(AEGP_PluginID, AEGP_StreamRefH streamH, const A_UTF16Char* expressionZ) {
  const std::u16string text = text16(expressionZ);
  return hostCall("AEGP_SetExpression", idText(streamH), [&]() -> A_Err {
    need(expressionZ != nullptr, kBadArg);
    const Id id = propId(streamH);
    need(hasValue(proj(), id), kBadArg);
    if (A_Err err = markChange("AEGP_SetExpression")) return err;
    need(setExpression(proj(), id, text), kRefused);
    return A_Err_NONE;
  });
}

A_Err SetExpressionState(AEGP_PluginID, AEGP_StreamRefH streamH, A_Boolean enabled) {
  return hostCall("AEGP_SetExpressionState", idText(streamH) + " " + std::to_string(enabled), [&]() -> A_Err {
    const Id id = propId(streamH);
    const Property& pr = prop(streamH);
    // Enabling requires expression text, but disabling does not.
    need(hasValue(proj(), id) && (!enabled || !pr.expression.empty()), kBadArg);
    // Asking for the current state returns success without marking a change, unlike
    // SetProjectBitDepth.
    if (pr.expressionEnabled == (enabled != 0)) return A_Err_NONE;
    if (A_Err err = markChange("AEGP_SetExpressionState")) return err;
    need(setExpressionEnabled(proj(), id, enabled != 0), kRefused);
    return A_Err_NONE;
  });
}

// An effect's parameters are its children; parameter 0, its input layer, is
// counted but is no stream here.
Id effectOf(AEGP_EffectRefH effectH) {
  // An unknown ref fails with kBadArg, while a known ref whose effect no longer exists fails with
  // kGone.
  need(knownEffectRef(effectH), kBadArg);
  const Id effect = effectRefProp(effectH);
  need(effect != kNoId, kGone);
  return effect;
}

A_Err GetEffectNumParamStreams(AEGP_EffectRefH effectH, A_long* num_paramsPL) {
  return hostCall("AEGP_GetEffectNumParamStreams", idText(effectH), [&]() -> A_Err {
    *out(num_paramsPL) = 0;
    *num_paramsPL = static_cast<A_long>(findProp(readProj(), effectOf(effectH))->children.size()) + 1;
    return A_Err_NONE;
  });
}

A_Err GetNewEffectStreamByIndex(AEGP_PluginID, AEGP_EffectRefH effectH, A_long param_index,
                                AEGP_StreamRefH* streamPH) {
  return hostCall("AEGP_GetNewEffectStreamByIndex", idText(effectH) + " " + std::to_string(param_index),
                  [&]() -> A_Err {
                    *out(streamPH) = nullptr;
                    const Id effect = effectOf(effectH);
                    // Index 0 has no stream and is refused. Index i maps to child i-1, so index 1
                    // is the first child.
                    need(param_index >= 1, kBadArg);
                    const Id param = childAt(readProj(), effect, param_index - 1);
                    need(param != kNoId, kBadArg);
                    *streamPH = newStreamRef(param);
                    return A_Err_NONE;
                  });
}

// Assigns fields by name so that one function list serves both suite versions. Value-initialising
// first leaves any member not assigned here null.
template <class S>
S makeSuite() {
  S s{};
  s.AEGP_GetNewLayerStream = GetNewLayerStream;
  s.AEGP_DisposeStream = DisposeStream;
  s.AEGP_GetStreamName = GetStreamName;
  s.AEGP_GetNewStreamValue = GetNewStreamValue;
  s.AEGP_DisposeStreamValue = DisposeStreamValue;
  s.AEGP_SetStreamValue = SetStreamValue;
  s.AEGP_GetLayerStreamValue = GetLayerStreamValue;
  s.AEGP_DuplicateStreamRef = DuplicateStreamRef;
  s.AEGP_GetExpressionState = GetExpressionState;
  s.AEGP_GetExpression = GetExpression;
  s.AEGP_SetExpression = SetExpression;
  s.AEGP_SetExpressionState = SetExpressionState;
  s.AEGP_GetEffectNumParamStreams = GetEffectNumParamStreams;
  s.AEGP_GetNewEffectStreamByIndex = GetNewEffectStreamByIndex;
  return s;
}

}  // namespace

void addStreamSuites(SuiteList& out) {
  // Both tables are static so that their addresses stay valid in the registry.
  static const AEGP_StreamSuite10 s10 = makeSuite<AEGP_StreamSuite10>();
  static const AEGP_StreamSuite11 s11 = makeSuite<AEGP_StreamSuite11>();
  out.push_back(suiteEntry(s10));
  out.push_back(suiteEntry(s11));
}

}  // namespace host
