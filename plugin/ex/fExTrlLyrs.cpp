/*
 * Builds the four layers of a trail, each at the top of the composition and each named by a
 * constant. The guide's layer, group and path all share SV_NAME_TRL, because both the tracker
 * expressions and the trim path reach the guide through content(name).content(name). The tracker
 * null's SV_Value drives everything else. Its position and rotation read the guide at that
 * percentage, the particle solid's effect follows the tracker's position, and the trim line's ends
 * and width follow its slider. The links exist only as layer names inside expression text, built
 * with fGetExprStrLit literals.
 */
#include "ex/fExTrlLyrs.h"

#include <string>

#include "ex/fExUtil.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_String1.h"
#include "ln/fLnNames.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Item.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "util/fUtilApplySVSlider.h"

namespace {

// The guide path's stream as the tracker reads it: layer, group and path
// group all bear the guide's name.
const char* const vTrlTrcExprPos = R"(
        var vSld = thisLayer.effect("SV_Value")("ADBE Slider Control-0001") / 100;
        var vLyr =  thisComp.layer(vLyrNm);
        var vPath = vLyr.content(vLyrNm).content(vLyrNm).path;
        var vPt = vPath.pointOnPath(vSld);
        vLyr.toComp(vPt);
    )";
// The slider percent is divided by 100 because the path samplers take a fraction. For example, a
// value of 50 gives 0.5, the point halfway along the guide, and the rotation is that point's
// tangent angle converted to degrees.
const char* const vTrlTrcExprRot = R"(
        var vSld = thisLayer.effect("SV_Value")("ADBE Slider Control-0001") / 100;
        var vLyr =  thisComp.layer(vLyrNm);
        var vPath = vLyr.content(vLyrNm).content(vLyrNm).path;
        var vTan = vPath.tangentOnPath(vSld);
        radiansToDegrees(Math.atan2(vTan[1],vTan[0]));
    )";

// Gives a UTF-16 name as an expression string literal, ready to paste into expression text.
std::string fLit(const char16_t* name) { return fGetExprStrLit(f16To8(name)); }

// A flattened template behind a statement that names the guide layer.
std::u16string fTrackerExpr(const char* tmpl) {
  // Both templates use vLyrNm without declaring it. The prefixed statement supplies it, so a
  // template only works with this prefix in front.
  std::string body = tmpl;
  fDeleteExprComment(body);
  return f8To16("var vLyrNm = " + fLit(SV_NAME_TRL) + ";" + body);
}

// The tracker's SV_Value slider value as an expression, reached by layer name and effect name.
std::string fTrackerSlider() {
  return "thisComp.layer(" + fLit(SV_NAME_TRLTRC) + ").effect(" + fLit(SV_NAME_SLD) +
         ")(\"ADBE Slider Control-0001\")";
}

std::u16string fFlat(std::string text) {
  fDeleteExprComment(text);
  return f8To16(text);
}

// Adds a new child property to the group by match name and hands back its reference.
tSt fAddChild(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, const char* matchName) {
  tSt added(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_AddStream(pluginId, group.stream, matchName,
                                                                   &added.stream));
  return added;
}

// Looks up an existing child property by match name; this is not an addition.
tSt fChildByMn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, const char* matchName) {
  tSt child(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByMatchname(pluginId, group.stream,
                                                                                    matchName, &child.stream));
  return child;
}

// The stream value is zero-initialised, so only the one-dimensional field carries anything.
void fSetOneD(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, tSt& prop, double value) {
  AEGP_StreamValue2 v{};
  v.val.one_d = value;
  fThrowIf(fSetValue(suites, pluginId, prop, comp, &v));
}

// One named slider at the end of the layer's effects.
void fApplyFxSlider(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, tSt& effects,
                    const std::u16string& name, double value) {
  // Adds the slider, renames it so expressions can find it by `name`, then sets its value
  // parameter.
  tSt slider = fAddChild(suites, pluginId, effects, "ADBE Slider Control");
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_SetStreamName(slider.stream, fToHost16(name).data()));
  tSt prm = fChildByMn(suites, pluginId, slider, "ADBE Slider Control-0001");
  fSetOneD(suites, pluginId, comp, prm, value);
}

// Puts an expression on one of the layer's own transform streams.
void fSetLyrStrmExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_LayerStream which,
                     const std::u16string& text) {
  tSt stream(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, which, &stream.stream));
  fSetStrmExpr(suites, pluginId, stream.stream, text);
}

}  // namespace

// The matrix maps from composition space into the new group's space, so `path` is converted in
// place before it is added under the name SV_NAME_TRL. This gives layer, group and path the one
// name the tracker expressions read.
void fMakeTrlLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                 std::vector<tVio>& path, AEGP_LayerH& layer) {
  tSt contents(suites), group(suites), groupContents(suites);
  fThrowIf(fGetMakeShpLyrAndGp(suites, pluginId, comp, SV_NAME_TRL, SV_NAME_TRL, layer, contents, group,
                               groupContents));
  A_Matrix4 m = fGetIdtMtx();
  fThrowIf(fGetToGpMtx(suites, pluginId, comp, group, m));
  fThrowIf(fGetFromWldMtx(suites, pluginId, comp, layer, m));
  fTfmVios(m, path);
  fThrowIf(fApplyNewPathToCtt(suites, pluginId, groupContents, comp, time, path, true, SV_NAME_TRL, -1));
}

namespace {

// Creates the null named SV_NAME_TRLTRC, sets its label to 1, and adds the SV slider.
// keyAtIndicator and ease are passed as 1 or 0.
void fMakeNull(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
               bool keyAtIndicator, double durationFrames, bool ease, AEGP_LayerH& layer) {
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_CreateNullInComp(fToHost16(SV_NAME_TRLTRC).data(), comp,
                                                                  nullptr, &layer));
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_SetLayerLabel(layer, 1));
  fApplySVSlider(suites, pluginId, layer, comp, time, keyAtIndicator ? 1 : 0, 0.0, durationFrames, ease ? 1 : 0,
                 0, 0);
}

}  // namespace

// No expressions are set, so this null keeps its own position and rotation; its slider is not
// keyed at the indicator and has no ease.
void fMakeTrcNull(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                  double durationFrames, AEGP_LayerH& layer) {
  fMakeNull(suites, pluginId, comp, time, false, durationFrames, false, layer);
}

// The tracker's position and rotation follow the guide, so both expressions need the guide layer
// described in fMakeTrlLyr.
void fMakeTrlTracker(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                     bool keyAtIndicator, double durationFrames, bool ease, AEGP_LayerH& layer) {
  fMakeNull(suites, pluginId, comp, time, keyAtIndicator, durationFrames, ease, layer);
  fSetLyrStrmExpr(suites, pluginId, layer, AEGP_LayerStream_POSITION, fTrackerExpr(vTrlTrcExprPos));
  fSetLyrStrmExpr(suites, pluginId, layer, AEGP_LayerStream_ROTATION, fTrackerExpr(vTrlTrcExprRot));
}

// The solid is white, the size of the composition, and lasts the composition's duration.
void fMakeTrlPtcl(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH& layer) {
  int width = 0, height = 0;
  fThrowIf(fGetCmpWH(suites, pluginId, comp, width, height));
  AEGP_ItemH item = nullptr;
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetItemFromComp(comp, &item));
  A_Time duration{0, 1};
  fThrowIf(suites.Get<AEGP_ItemSuite14>()->AEGP_GetItemDuration(item, &duration));
  const AEGP_ColorVal white{1.0, 1.0, 1.0, 1.0};
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_CreateSolidInComp(
      fToHost16(SV_NAME_TRLPTCL).data(), width, height, &white, comp, &duration, &layer));

  tSt effect(suites);
  fThrowIf(fSetGetFx(suites, pluginId, layer, "CC Particle World", effect));
  const std::pair<const char*, double> values[] = {
      {"CC Particle World-0010", 0.01}, {"CC Particle World-0011", 0.01}, {"CC Particle World-0012", 0.01},
      {"CC Particle World-0016", 0.0},  {"CC Particle World-0017", 12.0}, {"CC Particle World-0018", 0.0},
      {"CC Particle World-0023", 18.0}, {"CC Particle World-0024", 0.07}, {"CC Particle World-0025", 0.0},
      {"CC Particle World-0027", 100.0},
  };
  // Sets ten effect parameters by match name to the fixed values in the table.
  for (const auto& [matchName, value] : values) {
    tSt prm = fChildByMn(suites, pluginId, effect, matchName);
    fSetOneD(suites, pluginId, comp, prm, value);
  }
  // The -0004 parameter keeps its own value only while the tracker's SV_Value is strictly between
  // 0 and 100, and is 0 otherwise. Parameters -0007 and -0008 give the tracker's offset from the
  // composition's centre as a fraction of the width. For example, in a 1920-wide composition a
  // tracker at x = 1440 gives (1440 − 960) / 1920 = 0.25.
  const std::string tracker = "thisComp.layer(" + fLit(SV_NAME_TRLTRC) + ")";
  const std::pair<const char*, std::string> exprs[] = {
      {"CC Particle World-0004",
       "\n        var vSld = " + fTrackerSlider() + ";if( 0 < vSld && vSld < 100){ value; }else{ 0; }"},
      {"CC Particle World-0007",
       "\n        (" + tracker + ".position[0] - thisComp.width / 2) / thisComp.width;"},
      // Divided by the width too: the effect measures both axes in widths.
      {"CC Particle World-0008",
       "\n        (" + tracker + ".position[1] - thisComp.height / 2) / thisComp.width;"},
  };
  for (const auto& [matchName, text] : exprs) {
    tSt prm = fChildByMn(suites, pluginId, effect, matchName);
    fSetStrmExpr(suites, pluginId, prm.stream, fFlat(text));
  }
}

// Three named sliders on the trim layer are read by its own expressions: a delay in frames, a
// width, and the percentage at which the width starts to decay.
void fMakeTrlTrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH& layer) {
  tSt contents(suites), group(suites), groupContents(suites);
  fThrowIf(fGetMakeShpLyrAndGp(suites, pluginId, comp, SV_NAME_TRLTRM, SV_NAME_TRLTRM, layer, contents, group,
                               groupContents));
  tSt effects(suites);
  fThrowIf(fGetFxGp(suites, pluginId, layer, effects));
  fApplyFxSlider(suites, pluginId, comp, effects, SV_NAME_TRLTRMDLY, 12.0);
  fApplyFxSlider(suites, pluginId, comp, effects, SV_NAME_TRLTRMWDT, 10.0);
  fApplyFxSlider(suites, pluginId, comp, effects, SV_NAME_TRLTRMDCY, 90.0);

  const std::string guide = fLit(SV_NAME_TRL);
  // This prefix declares vLyr and vSld, which the trim start, trim end and width expressions below
  // all rely on.
  const std::string slider = "var vLyr = thisComp.layer(" + fLit(SV_NAME_TRLTRC) + ");var vSld = vLyr.effect(" +
                             fLit(SV_NAME_SLD) + ")(\"ADBE Slider Control-0001\");";
  auto ownSlider = [](const char16_t* name) {
    return "effect(" + fLit(name) + ")(\"ADBE Slider Control-0001\")";
  };

  // The path is an expression copy of the guide's path, so edits to the guide show up on the line.
  tSt pathGroup = fAddChild(suites, pluginId, groupContents, "ADBE Vector Shape - Group");
  tSt path = fChildByMn(suites, pluginId, pathGroup, "ADBE Vector Shape");
  fSetStrmExpr(suites, pluginId, path.stream,
               f8To16("thisComp.layer(" + guide + ").content(" + guide + ").content(" + guide + ").path;"));

  // Trim end follows the tracker's slider now, and trim start follows the same slider vDly frames
  // earlier, so the line covers where the tracker has been. For example, with the default delay of
  // 12 at 24 frames per second, the tail lags half a second behind.
  tSt trim = fAddChild(suites, pluginId, groupContents, "ADBE Vector Filter - Trim");
  tSt trimStart = fChildByMn(suites, pluginId, trim, "ADBE Vector Trim Start");
  fSetStrmExpr(suites, pluginId, trimStart.stream,
               f8To16(slider + "var vDly = " + ownSlider(SV_NAME_TRLTRMDLY) +
                      ";vSld.valueAtTime(time - thisComp.frameDuration * vDly);"));
  tSt trimEnd = fChildByMn(suites, pluginId, trim, "ADBE Vector Trim End");
  fSetStrmExpr(suites, pluginId, trimEnd.stream, f8To16(slider + "vSld;"));

  tSt stroke = fAddChild(suites, pluginId, groupContents, "ADBE Vector Graphic - Stroke");
  tSt width = fChildByMn(suites, pluginId, stroke, "ADBE Vector Stroke Width");
  // The width stays at vWdt until the slider reaches the decay start, then falls linearly to 0 at
  // 100, and is 0 beyond 100. For example, with width 10, decay start 90 and slider 95, the width
  // is 5.
  fSetStrmExpr(suites, pluginId, width.stream,
               fFlat(slider + "var vWdt = " + ownSlider(SV_NAME_TRLTRMWDT) + ";var vDcyStt = " +
                     ownSlider(SV_NAME_TRLTRMDCY) + ";if(vSld < vDcyStt){ vWdt; }" +
                     "\n            else if(100 < vSld){ 0; }" +
                     "\n            else{ linear(vSld, vDcyStt, 100, vWdt, 0);}\n        "));
  // The line cap and the taper start length are set to fixed values.
  tSt cap = fChildByMn(suites, pluginId, stroke, "ADBE Vector Stroke Line Cap");
  fSetOneD(suites, pluginId, comp, cap, 2.0);
  tSt taper = fChildByMn(suites, pluginId, stroke, "ADBE Vector Stroke Taper");
  tSt startLength = fChildByMn(suites, pluginId, taper, "ADBE Vector Taper Start Length");
  fSetOneD(suites, pluginId, comp, startLength, 100.0);
}
