#include "ex/fExAnmOut.h"

#include <exception>
#include <regex>
#include <string>
#include <vector>

#include "ex/fExUtil.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Regex1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "ln/fLnMake.h"
#include "ln/fLnxReverse.h"
#include "suites/Command.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "util/fUtilApplySVSlider.h"
#include "util/fUtilGetSelSVLyrDts.h"
#include "util/fUtilKeyTime.h"
#include "util/fUtilNames.h"
#include "util/fUtilSvNames.h"

namespace {

constexpr const char* SV_PATTERN_OUT = "^SV_.+_Out.*";

constexpr const char* SV_MSG_NO_PINS = "No out-animation, left as they were (no Start and End pins): ";
constexpr const char* SV_MSG_NO_TIP = "No out-animation, left as they were (no write-on tip beside the outline): ";

// A layer whose write-on content cannot carry an out-animation; its layer's
// work is taken back whole.
struct tSkip : std::exception {
  const char* what() const noexcept override { return "the layer cannot take an out-animation"; }
};
// The same, for a layer without Start and End pins, which reverse cannot turn.
struct tSkipUnpinned : tSkip {};

const AEGP_DynamicStreamSuite5* fDyn(AEGP_SuiteHandler& suites) { return suites.Get<AEGP_DynamicStreamSuite5>(); }

tSt fChildByMn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, const char* matchName) {
  tSt child(suites);
  fThrowIf(fDyn(suites)->AEGP_GetNewStreamRefByMatchname(pluginId, group.stream, matchName, &child.stream));
  return child;
}

tSt fChildAt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, A_long index) {
  tSt child(suites);
  fThrowIf(fDyn(suites)->AEGP_GetNewStreamRefByIndex(pluginId, group.stream, index, &child.stream));
  return child;
}

tSt fRoot(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  tSt root(suites);
  fThrowIf(fGetRootProp(suites, pluginId, layer, root));
  return root;
}

void fSelectOne(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, tSt& prop) {
  std::vector<tSt> props;
  tSt dup(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_DuplicateStreamRef(pluginId, prop.stream, &dup.stream));
  props.push_back(std::move(dup));
  fThrowIf(fSelectProps(suites, pluginId, comp, props));
}

void fDoCmd(AEGP_SuiteHandler& suites, AEGP_Command command) {
  fThrowIf(suites.Get<AEGP_CommandSuite1>()->AEGP_DoCommand(command));
}

// The write-on tip of a glyph group: the group's contents, the tip group's
// transform and its position. With an empty group the group is the one that
// encloses the layer's first path. False when a step is missing.
struct tTipDt {
  tSt group, contents, transform, position;
  explicit tTipDt(AEGP_SuiteHandler& s) : group(s), contents(s), transform(s), position(s) {}
};
bool fGetPathPrtEachSt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, tTipDt& tip) {
  if (!tip.group.stream) {
    std::vector<tSt> paths;
    fThrowIf(fGetPathProps(suites, pluginId, layer, paths));
    if (paths.empty()) return false;
    fThrowIf(fDyn(suites)->AEGP_GetNewParentStreamRef(pluginId, paths.at(0).stream, &tip.contents.stream));
    fThrowIf(fGetPathPrtGp(suites, pluginId, paths.at(0), tip.group));
  } else {
    tip.contents = fChildByMn(suites, pluginId, tip.group, "ADBE Vectors Group");
  }
  if (!tip.contents.stream || !tip.group.stream) return false;
  tSt tipGp(suites);
  fThrowIf(fGetPropByName(suites, pluginId, tip.contents, SV_NAME_TIPGP, tipGp));
  if (!tipGp.stream) return false;
  fThrowIf(fGetPropByMn(suites, pluginId, tipGp, "ADBE Vector Transform Group", tip.transform));
  if (!tip.transform.stream) return false;
  fThrowIf(fGetPropByMn(suites, pluginId, tip.transform, "ADBE Vector Position", tip.position));
  return tip.position.stream != nullptr;
}

void fSetExprState(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, bool on) {
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_SetExpressionState(pluginId, prop.stream, on ? 1 : 0));
}

// The expression driven by the out slider instead of SV_Value.
void fFixExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop) {
  std::u16string expression;
  fThrowIf(fGetExpression(suites, pluginId, prop, expression));
  if (expression.empty()) return;
  const std::string fixed = std::regex_replace(f16To8(expression), fRegex("SV_Value"), "SV_Value_Out");
  fSetStrmExpr(suites, pluginId, prop.stream, f8To16(fixed));
}

// A copy of the glyph's stroke (or fill) settings at `index` of the root
// contents. A glyph without one gets none; false then.
bool fCopyPasteStrkFill(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, tSt& contents,
                        int index, tSt& root, bool stroke) {
  const char* const kinds[2] = {stroke ? "ADBE Vector Graphic - Stroke" : "ADBE Vector Graphic - Fill",
                                stroke ? "ADBE Vector Graphic - G-Stroke" : "ADBE Vector Graphic - G-Fill"};
  const std::u16string name = stroke ? SV_NAME_STRKOUT : SV_NAME_FILLOUT;
  tSt source(suites);
  std::string matchName;
  for (const char* kind : kinds) {
    fThrowIf(fGetPropByMn(suites, pluginId, contents, kind, source));
    if (source.stream) {
      matchName = kind;
      break;
    }
  }
  if (!source.stream) return false;
  fSelectOne(suites, pluginId, comp, source);
  fDoCmd(suites, SV_HOST_CMD_COPY);
  fThrowIf(fApplyPropAndPrm(suites, pluginId, comp, root, matchName, &name, nullptr, nullptr, nullptr,
                            stroke ? 0 : 1, index));
  tSt added = fChildAt(suites, pluginId, root, index);
  fSelectOne(suites, pluginId, comp, added);
  fDoCmd(suites, SV_HOST_CMD_PASTE);
  return true;
}

struct tOutOpts {
  A_Boolean ease = 0;
  A_long delay = 0, duration = 0;
};

// The out-animation's frames. A negative delay is used as it is (the
// out-animation may start before the write-on); a negative length is refused:
// it would put the 0 key before the 100 key.
void fGetOutFrames(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tOutOpts& opts) {
  opts.delay = fGetWholeFramesOption(suites, pluginId, "Ex_EtAdjustDelay", -static_cast<A_long>(SV_MAX_OPTION_FRAMES));
  opts.duration = fGetWholeFramesOption(suites, pluginId, "Ex_EtAdjustDuration", 0);
}

// Every option animate-out uses, the nested make's duration included.
void fGetOutOpts(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tOutOpts& opts) {
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, "An_Easeout", opts.ease));
  fGetOutFrames(suites, pluginId, opts);
  fCheckAnOptions(suites, pluginId);
}

// The out-animation of one layer; throws tSkip when its content does not allow one.
void fAnmOutOne(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                tSVLyrDt& dt, const tOutOpts& opts) {
  // Reverse leaves a copy it cannot rebuild as it was, which is no out-animation.
  if (!fGetIsReversible(suites, pluginId, dt.layer)) throw tSkipUnpinned();
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  AEGP_LayerH dup = nullptr;
  fThrowIf(ls->AEGP_DuplicateLayer(dt.layer, &dup));
  if (!dup) throw tSkip();
  fThrowIf(fSelectLyr(suites, pluginId, comp, dup));
  fThrowIf(fLnxReverseStep(suites, pluginId));

  tTipDt reversed(suites);
  if (!fGetPathPrtEachSt(suites, pluginId, dup, reversed)) throw tSkip();
  fSetExprState(suites, pluginId, reversed.position, false);
  A_long gi = -1;
  fThrowIf(fDyn(suites)->AEGP_GetStreamIndexInParent(reversed.group.stream, &gi));
  if (gi < 0) throw tSkip();

  fSelectOne(suites, pluginId, comp, reversed.group);
  fDoCmd(suites, SV_HOST_CMD_COPY);
  tSt root = fRoot(suites, pluginId, dt.layer);
  fSelectOne(suites, pluginId, comp, root);
  fDoCmd(suites, SV_HOST_CMD_PASTE);
  std::vector<tSt> pasted;
  fThrowIf(fGetSelProps(suites, pluginId, comp, pasted));
  if (pasted.empty()) throw tSkip();
  tTipDt out(suites);
  out.group = std::move(pasted.at(0));
  fThrowIf(fDyn(suites)->AEGP_SetStreamName(out.group.stream, fToHost16(SV_NAME_ANMOUT).data()));
  fThrowIf(ls->AEGP_DeleteLayer(dup));

  tSt effect(suites);
  fThrowIf(fDyn(suites)->AEGP_GetNewParentStreamRef(pluginId, dt.slider.stream, &effect.stream));
  A_long fxIndex = -1;
  if (effect.stream) {
    fThrowIf(fDyn(suites)->AEGP_GetStreamIndexInParent(effect.stream, &fxIndex));
    ++fxIndex;
  }
  fApplySVSlider(suites, pluginId, dt.layer, comp, time, 0, opts.delay, opts.duration, opts.ease,
                 static_cast<int>(fxIndex), 1);

  if (!fGetPathPrtEachSt(suites, pluginId, dt.layer, out)) throw tSkip();
  fSetExprState(suites, pluginId, out.position, true);
  A_long n = 0;
  fThrowIf(fDyn(suites)->AEGP_GetNumStreamsInGroup(out.transform.stream, &n));
  for (A_long i = 0; i < n; ++i) {
    tSt child = fChildAt(suites, pluginId, out.transform, i);
    fFixExpr(suites, pluginId, child);
  }
  tSt trim(suites), trimStart(suites), trimEnd(suites);
  fThrowIf(fGetPropByName(suites, pluginId, out.contents, SV_NAME_TRIM, trim));
  if (!trim.stream) throw tSkip();
  fThrowIf(fGetPropByMn(suites, pluginId, trim, "ADBE Vector Trim Start", trimStart));
  fThrowIf(fGetPropByMn(suites, pluginId, trim, "ADBE Vector Trim End", trimEnd));
  if (!trimStart.stream || !trimEnd.stream) throw tSkip();
  fFixExpr(suites, pluginId, trimStart);
  fFixExpr(suites, pluginId, trimEnd);
  fThrowIf(fDyn(suites)->AEGP_ReorderStream(out.group.stream, gi + 1));

  root = fRoot(suites, pluginId, dt.layer);
  const std::u16string mergeName = SV_NAME_INTROUT;
  const std::string mergeType = "ADBE Vector Merge Type";
  tStVal intersect(suites);
  intersect.value.val.one_d = 4.0;
  fThrowIf(fApplyPropAndPrm(suites, pluginId, comp, root, "ADBE Vector Filter - Merge", &mergeName, &mergeType,
                            &intersect, nullptr, 1, static_cast<int>(gi) + 2));
  tSt anmOut(suites);
  fThrowIf(fGetPropByName(suites, pluginId, root, SV_NAME_ANMOUT, anmOut));
  if (!anmOut.stream) throw tSkip();
  tSt contents = fChildByMn(suites, pluginId, anmOut, "ADBE Vectors Group");
  // The fill follows the stroke, or takes its place when the glyph has none.
  const bool stroked = fCopyPasteStrkFill(suites, pluginId, comp, contents, static_cast<int>(gi) + 3, root, true);
  fCopyPasteStrkFill(suites, pluginId, comp, contents, static_cast<int>(gi) + (stroked ? 4 : 3), root, false);
  fThrowIf(fDeselectAll(suites, pluginId, comp));
}

// The selected animated layers; false when there is nothing to work on.
bool fGetOutTarget(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tExCmp& cmp, std::vector<tSVLyrDt>& dts) {
  if (!fGetExCmp(suites, pluginId, cmp) || cmp.selected.empty()) return false;
  fGetSVLyrDts(suites, pluginId, cmp.comp, cmp.selected, dts);
  return !dts.empty();
}

void fCheckOutFrames(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tOutOpts opts;
  fGetOutFrames(suites, pluginId, opts);
}

}  // namespace

A_Err fExAnmOut(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  if (!fGetIsOptionOk(suites, pluginId, [](AEGP_SuiteHandler& s, AEGP_PluginID id) {
        tOutOpts opts;
        fGetOutOpts(s, id, opts);
      })) {
    return A_Err_NONE;
  }
  return fTryCatch(suites, pluginId, "SV_Extra_AnimateOut", fExAnmOutAc);
}

void fExAnmOutAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tOutOpts opts;
  fGetOutOpts(suites, pluginId, opts);
  tExCmp cmp;
  std::vector<tSVLyrDt> dts;
  if (!fGetOutTarget(suites, pluginId, cmp, dts)) return;
  AEGP_CompH comp = cmp.comp;
  const A_Time& time = cmp.time;

  const std::string outPattern = "^" + f16To8(SV_NAME_SLDOUT) + ".*";
  const std::string slider = "ADBE Slider Control";
  std::size_t done = 0;
  std::vector<AEGP_LayerH> unpinned, tipless;
  for (tSVLyrDt& dt : dts) {
    // A layer that has its out-animation already is left as it is.
    tSt had(suites);
    fThrowIf(fGetFxPropByRgxMn(suites, pluginId, dt.layer, &outPattern, &slider, had));
    if (had.stream) continue;
    // Each layer in a group of its own, so that a layer passed over is taken
    // back whole instead of keeping half of its out-animation.
    try {
      fThrowIf(fTryCatch(suites, pluginId, "SV_Extra_AnimateOut", [&](AEGP_SuiteHandler& s, AEGP_PluginID id) {
        fAnmOutOne(s, id, comp, time, dt, opts);
        return A_Err_NONE;
      }));
      ++done;
    } catch (const tSkipUnpinned&) {
      unpinned.push_back(dt.layer);
    } catch (const tSkip&) {
      tipless.push_back(dt.layer);
    }
  }
  if (!unpinned.empty()) fReportLyrs(suites, pluginId, SV_MSG_NO_PINS, unpinned);
  if (!tipless.empty()) fReportLyrs(suites, pluginId, SV_MSG_NO_TIP, tipless);
  // The layers passed over were taken back: a run that gave none its
  // out-animation leaves no entry.
  if (done == 0) throw tNoChange();
}

A_Err fExAnmOutDel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Extra_AnimateOut_Delete", fExAnmOutDelAc);
}

void fExAnmOutDelAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tExCmp cmp;
  std::vector<tSVLyrDt> dts;
  if (!fGetOutTarget(suites, pluginId, cmp, dts)) return;
  const std::regex pattern = fRegex(SV_PATTERN_OUT);
  for (tSVLyrDt& dt : dts) {
    std::vector<tSt> props;
    fThrowIf(fGetPropsByRegex(suites, pluginId, dt.layer, f8To16(SV_PATTERN_OUT), props));
    for (std::size_t i = props.size(); i-- > 0;) fThrowIf(fDyn(suites)->AEGP_DeleteStream(props.at(i).stream));
    std::vector<tSt> effects;
    fThrowIf(fGetFxProps(suites, pluginId, dt.layer, effects));
    for (std::size_t i = effects.size(); i-- > 0;) {
      std::u16string name;
      fThrowIf(fGetStrmNm(suites, pluginId, effects.at(i), name));
      if (std::regex_match(f16To8(name), pattern)) fThrowIf(fDyn(suites)->AEGP_DeleteStream(effects.at(i).stream));
    }
  }
}

A_Err fExAnmOutAdjustDelay(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  if (!fGetIsOptionOk(suites, pluginId, fCheckOutFrames)) return A_Err_NONE;
  return fTryCatch(suites, pluginId, "SV_Extra_AnimateOut_Adjust", fExAnmOutAdjustDelayAc);
}

A_Err fExAnmOutAdjustDur(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  if (!fGetIsOptionOk(suites, pluginId, fCheckOutFrames)) return A_Err_NONE;
  return fTryCatch(suites, pluginId, "SV_Extra_AnimateOut_Adjust", fExAnmOutAdjustDurAc);
}

void fExAnmOutAdjustDelayAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  fExAnmOutAdjustAc(suites, pluginId, true);
}

void fExAnmOutAdjustDurAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  fExAnmOutAdjustAc(suites, pluginId, false);
}

void fExAnmOutAdjustAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, bool delayMode) {
  tOutOpts opts;
  fGetOutFrames(suites, pluginId, opts);
  const A_long delay = opts.delay, duration = opts.duration;
  tExCmp cmp;
  std::vector<tSVLyrDt> dts;
  if (!fGetOutTarget(suites, pluginId, cmp, dts)) return;
  const A_Time& frame = cmp.frame;
  const double frameS = fToSec(frame);

  const std::string pattern = "^" + f16To8(SV_NAME_SLDOUT) + ".*";
  const std::string slider = "ADBE Slider Control";
  for (tSVLyrDt& dt : dts) {
    const double t0 = fGetKeyTmS(suites, dt.slider, 0);
    tSt effect(suites);
    fThrowIf(fGetFxPropByRgxMn(suites, pluginId, dt.layer, &pattern, &slider, effect));
    if (!effect.stream) continue;
    tSt out = fChildByMn(suites, pluginId, effect, "ADBE Slider Control-0001");
    if (!out.stream) continue;
    A_long n = 0;
    fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetStreamNumKFs(out.stream, &n));
    if (!delayMode) {
      if (n < 2) continue;
      const A_Time to = fGetWriteOnEndTm(fGetKeyTmS(suites, out, 0), duration, frame);
      // Already that long: a move would be an entry that changes nothing.
      if (!fGetIsKeyAt(suites, out, 1, to)) fThrowIf(fMoveKeyAtTime(suites, pluginId, out, 1, to));
      continue;
    }
    if (n < 1) continue;
    // Compared in the frame's scale: at 29.97 fps the seconds of a delay
    // that already holds differ from the key's by a rounding, never zero.
    if (fGetIsKeyAt(suites, out, 0, fToTm(t0 + delay * frameS, frame))) continue;
    const double shift = t0 + delay * frameS - fGetKeyTmS(suites, out, 0);
    // Moving towards the shift's side first: a moved key never passes one
    // still to move, so the indices still to move stay valid.
    for (A_long j = 0; j < n; ++j) {
      const int k = static_cast<int>(shift < 0 ? j : n - 1 - j);
      const A_Time to = fToTm(fGetKeyTmS(suites, out, k) + shift, frame);
      fThrowIf(fMoveKeyAtTime(suites, pluginId, out, k, to));
    }
  }
}
