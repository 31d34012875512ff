/*
 * Writes the stroke rig of one outline into its shape layer. fLnApplyGeoLn adds the sliders to the
 * effects, switches off pin groups beside the path, then adds the stroke loop, the trim with its
 * expressions, the tip group, the two merges around the moved SV_Original group and finally a bone
 * group at the end of the layer's root contents. Later steps fetch items by fixed child indices,
 * so each addition relies on the earlier ones having landed at the indices passed.
 */
#include "ln/fLnContent.h"

#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "ln/fLnNames.h"
#include "ln/fLnPin.h"
#include "suites/DynamicStream.h"
#include "util/fUtilApplySVSlider.h"

namespace {

// Clears the eyeball flag as an undoable step, so the item stays but no longer renders.
void fEyeOff(AEGP_SuiteHandler& suites, tSt& prop) {
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_SetDynamicStreamFlag(
      prop.stream, AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, 0));
}

// Child indices start at 0; the reference is held by the returned tSt.
tSt fChild(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, A_long index) {
  tSt child(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByIndex(pluginId, group.stream, index,
                                                                               &child.stream));
  return child;
}

A_long fCount(AEGP_SuiteHandler& suites, tSt& group) {
  A_long n = 0;
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNumStreamsInGroup(group.stream, &n));
  return n;
}

// The expression of the child with that match name.
void fSetExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, tSt& owner, const char* matchName,
              const std::u16string& text) {
  fThrowIf(fApplyFxPropExpr(suites, pluginId, comp, owner, matchName, text));
}

// A slider effect with a static value.
void fAddSlider(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, tSt& effects,
                const std::u16string& name, double value, int index) {
  // The slider's value parameter gets `value` as a plain one-dimensional value, no expression.
  const std::string prm = SV_MN_SLIDER_VAL;
  tStVal v(suites);
  v.value.val.one_d = value;
  fThrowIf(fApplyPropAndPrm(suites, pluginId, comp, effects, SV_MN_SLIDER, &name, &prm, &v, nullptr, 1, index));
}

void fAddMerge(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, tSt& contents,
               const std::u16string& name, double mode, int index) {
  // The mode number is passed as the Merge Type parameter's one-dimensional value.
  const std::string prm = "ADBE Vector Merge Type";
  tStVal v(suites);
  v.value.val.one_d = mode;
  fThrowIf(fApplyPropAndPrm(suites, pluginId, comp, contents, SV_MN_MERGE, &name, &prm, &v, nullptr, 1, index));
}

// Keeps the point, both handles and idx of each vertex; the other tVioEx fields are dropped.
std::vector<tVio> fToVios(const std::vector<tVioEx>& in) {
  std::vector<tVio> out;
  out.reserve(in.size());
  for (const tVioEx& v : in) out.push_back(tVio{v.pt, v.tanIn, v.tanOut, v.idx});
  return out;
}

}  // namespace

std::vector<tVio> fGetTipVios() {
  constexpr double k = 27.625;  // handle length of a quarter circle of radius 50
  // Three points, left end, top, right end; the ends carry no outer handle, since the path is open
  // and they would shape nothing.
  return {
      tVio{tPt{-50, 0}, tPt{0, 0}, tPt{0, -k}, 0},
      tVio{tPt{0, -50}, tPt{-k, 0}, tPt{k, 0}, 1},
      tVio{tPt{50, 0}, tPt{0, -k}, tPt{0, 0}, 2},
  };
}

void fEyeOffFilterMergeProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  std::vector<tSt> merges;
  // Every Merge Paths item of the layer, found by its match name.
  fThrowIf(fGetShpItemsByMn(suites, pluginId, layer, SV_MN_MERGE, merges));
  for (tSt& m : merges) fEyeOff(suites, m);
}

void fLnApplyGeoLn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path, AEGP_LayerH layer,
                   AEGP_CompH comp, const A_Time& time, const tVtLnDt& data, const tGeoDt& geo,
                   const tExprDt& texts, const tAnCond& options) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  A_Time at = time;

  tSt effects(suites);
  fThrowIf(fGetFxGp(suites, pluginId, layer, effects));
  fApplySVSlider(suites, pluginId, layer, comp, time, options.keyAtIndicator, 0.0, options.durationFrames,
                 options.easeOut, 0, 0);
  // Offset starts at 0 and tip scale at 100; both decay sliders start from the same data.decay, at
  // effect indices 1 to 4.
  fAddSlider(suites, pluginId, comp, effects, SV_NAME_OFST, 0.0, 1);
  fAddSlider(suites, pluginId, comp, effects, SV_NAME_TIPSC, 100.0, 2);
  fAddSlider(suites, pluginId, comp, effects, SV_NAME_TIPDSTT, data.decay, 3);
  fAddSlider(suites, pluginId, comp, effects, SV_NAME_TIPDEND, data.decay, 4);

  tSt contents(suites);
  // The group holding `path`, so every new item below sits beside the original outline.
  fThrowIf(ds->AEGP_GetNewParentStreamRef(pluginId, path.stream, &contents.stream));
  // Counted before anything is added, so the loop below touches only the items that were already
  // there.
  const A_long count = fCount(suites, contents);
  // What the group held before stays below the new items, switched off where
  // it would fight them: merges (the make command switched every merge of
  // the layer off before measuring, fEyeOffFilterMergeProps, and nothing
  // switched one on since), and pin groups sitting directly in it.
  for (A_long i = 0; i < count; ++i) {
    tSt item = fChild(suites, pluginId, contents, i);
    std::u16string name;
    fThrowIf(fGetStrmNm(suites, pluginId, item, name));
    // The name is matched against every pin type's group name, from SV_PIN_STT to SV_PIN_MUTE.
    for (int type = SV_PIN_STT; type <= SV_PIN_MUTE; ++type) {
      if (name == SV_PINNAME[type]) fEyeOff(suites, item);
    }
  }

  fThrowIf(fApplyNewPathToCtt(suites, pluginId, contents, comp, at, geo.loop, SV_NAME_STRK));

  {
    const std::u16string name = SV_NAME_TRIM;
    const std::string prm = "ADBE Vector Trim Start";
    fThrowIf(
        fApplyPropAndPrm(suites, pluginId, comp, contents, SV_MN_TRIM, &name, &prm, nullptr, &texts.trimStart, 1, 1));
    // Looked up by name after adding; if it is not found, the end and offset expressions are
    // skipped with no error.
    tSt trim(suites);
    fThrowIf(fGetPropByName(suites, pluginId, contents, name, trim));
    if (trim.stream) {
      fSetExpr(suites, pluginId, comp, trim, "ADBE Vector Trim End", texts.trimEnd);
      fSetExpr(suites, pluginId, comp, trim, "ADBE Vector Trim Offset", texts.trimOffset);
    }
  }

  {
    const std::u16string name = SV_NAME_TIPGP;
    // The group is switched off when rounded tips are hidden, yet its content is still built.
    fThrowIf(fApplyPropAndPrm(suites, pluginId, comp, contents, SV_MN_VECTOR_GROUP, &name, nullptr, nullptr, nullptr,
                              options.hideRoundedTips ? 0 : 1, 2));
    // Taken at index 2, where the group was just placed; index 1 of the group is used as its
    // contents.
    tSt tipGp = fChild(suites, pluginId, contents, 2);
    tSt tipCtt = fChild(suites, pluginId, tipGp, 1);
    fThrowIf(fApplyNewPathToCtt(suites, pluginId, tipCtt, comp, at, fGetTipVios(), true, SV_NAME_TIP, -1));
    tSt tip = fChild(suites, pluginId, tipCtt, 0);
    tSt tipPath(suites);
    fThrowIf(fGetPropByMn(suites, pluginId, tip, SV_MN_PATH, tipPath));
    // Set straight on the path stream, since the tip path sits one level deeper than fSetExpr's
    // match name lookup reaches.
    fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_SetExpression(pluginId, tipPath.stream,
                                                                  fToHost16(texts.tipPath).data()));
    tSt tfm(suites);
    fThrowIf(fGetPropByMn(suites, pluginId, tipGp, "ADBE Vector Transform Group", tfm));
    fSetExpr(suites, pluginId, comp, tfm, "ADBE Vector Position", texts.tipPosition);
    fSetExpr(suites, pluginId, comp, tfm, "ADBE Vector Scale", texts.tipScale);
    fSetExpr(suites, pluginId, comp, tfm, "ADBE Vector Skew", texts.tipSkew);
    fSetExpr(suites, pluginId, comp, tfm, "ADBE Vector Rotation", texts.tipRotation);
    fSetExpr(suites, pluginId, comp, tfm, "ADBE Vector Group Opacity", texts.tipOpacity);
  }

  fAddMerge(suites, pluginId, comp, contents, SV_NAME_ADD, 2.0, 3);
  {
    tSt original(suites);
    fThrowIf(fGetPropByName(suites, pluginId, contents, SV_NAME_OGL, original));
    // Moved between the two merges; if no item has that name the layout simply lacks it.
    if (original.stream) fThrowIf(ds->AEGP_ReorderStream(original.stream, 4));
  }
  fAddMerge(suites, pluginId, comp, contents, SV_NAME_INTR, 4.0, 5);

  tSt root(suites);
  fThrowIf(fGetRootProp(suites, pluginId, layer, root));
  const std::u16string boneGpName = SV_NAME_BONEGP;
  fThrowIf(
      fApplyPropAndPrm(suites, pluginId, comp, root, SV_MN_VECTOR_GROUP, &boneGpName, nullptr, nullptr, nullptr, 1, -1));
  // The root's last item is taken as the new bone group.
  tSt boneGp = fChild(suites, pluginId, root, fCount(suites, root) - 1);
  tSt boneCtt = fChild(suites, pluginId, boneGp, 1);
  // The bone in layer space (fLnGetBone), converted to plain vertices.
  fThrowIf(fApplyNewPathToCtt(suites, pluginId, boneCtt, comp, at, fToVios(data.bone), true, SV_NAME_BONE, -1));
}
