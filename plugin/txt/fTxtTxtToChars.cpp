#include "txt/fTxtTxtToChars.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_String1.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "txt/fTxtSplit.h"
#include "txt/fTxtUtil.h"

namespace {

// Source Text of character vNum of the layer's own text, in its style. The
// host evaluates it once; the result is then kept as a plain value.
const std::u16string SV_EXPR_CHAR_TAIL =
    u";\n        vVal = value[vNum];\n        vStyl = text.sourceText.getStyleAt(vNum,time);\n"
    u"        vStyl.setText(vVal);\n    ";

AEGP_StreamValue2 fPt3Val(double x, double y, double z) {
  AEGP_StreamValue2 v{};
  v.val.three_d.x = x;
  v.val.three_d.y = y;
  v.val.three_d.z = z;
  return v;
}

void fSetLyrStrmVal(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                    AEGP_LayerStream which, AEGP_StreamValue2 value) {
  tSt stream(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, which, &stream.stream));
  fThrowIf(fSetValue(suites, pluginId, stream, comp, &value));
}

// Leaves the layer's Source Text holding character `unit` of its text, in
// that character's style. False when the layer has no property tree.
bool fTxtKeepOneChar(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                     const A_Time& time, int unit) {
  tSt root(suites), props(suites), doc(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefForLayer(pluginId, layer, &root.stream));
  if (!root.stream) return false;
  fThrowIf(fGetPropByMn(suites, pluginId, root, "ADBE Text Properties", props));
  fThrowIf(fGetPropByMn(suites, pluginId, props, "ADBE Text Document", doc));
  const AEGP_StreamSuite11* ss = suites.Get<AEGP_StreamSuite11>();
  const std::u16string expression = f8To16("vNum =" + fItoS(unit)) + SV_EXPR_CHAR_TAIL;
  fThrowIf(ss->AEGP_SetExpression(pluginId, doc.stream, fToHost16(expression).data()));
  tStVal one(suites);
  one.fGetVal(pluginId, &doc, time, 0);
  fThrowIf(fSetValue(suites, pluginId, doc, comp, &one.value));
  fThrowIf(ss->AEGP_SetExpression(pluginId, doc.stream, fToHost16(u"").data()));
  return true;
}

}  // namespace

void fTxtTxtToCharsAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_LayerH text = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, text, comp, time));
  if (!text || !comp) return;
  bool isText = false;
  fThrowIf(fGetIsTxtLyr(suites, pluginId, text, isText));
  if (!isText) return;
  std::u16string str;
  fThrowIf(fGetTxt(suites, pluginId, text, time, str));
  std::vector<std::u16string> chars;
  std::vector<int> units;
  for (std::size_t i = 0; i < str.size(); ++i) {
    if (fTxtIsBlankUnit(str.at(i))) continue;
    chars.push_back(str.substr(i, 1));
    units.push_back(static_cast<int>(i));
  }
  // Without a visible character the split makes nothing, and its selection
  // would still be the text layer itself.
  if (chars.empty()) return;

  fTxtSplitAcAc(suites, pluginId, 0, 0, nullptr);
  std::vector<AEGP_LayerH> temps;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, temps));
  std::vector<AEGP_StreamValue2> positions;
  for (AEGP_LayerH temp : temps) {
    tStVal pos(suites);
    pos.fGetLyrVal(temp, AEGP_LayerStream_POSITION, time, 0);
    positions.push_back(fPt3Val(pos.value.val.three_d.x, pos.value.val.three_d.y, pos.value.val.three_d.z));
  }
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  for (AEGP_LayerH temp : temps) fThrowIf(ls->AEGP_DeleteLayer(temp));
  fThrowIf(ls->AEGP_SetLayerFlag(text, AEGP_LayerFlag_VIDEO_ACTIVE, 1));
  // A character the host draws differently from the text (a surrogate pair
  // is one outline group) would pair every later character with the wrong place.
  if (chars.size() != temps.size()) return;

  std::vector<AEGP_LayerH> made;
  fTxtDupLyrs(suites, text, static_cast<int>(chars.size()) + 1, made);
  made.erase(made.begin());
  for (std::size_t k = 0; k < made.size(); ++k) {
    if (!fTxtKeepOneChar(suites, pluginId, comp, made.at(k), time, units.at(k))) return;
  }
  for (AEGP_LayerH layer : made) {
    tRect rect;
    fThrowIf(fGetSourceRect(suites, pluginId, layer, time, false, rect));
    fSetLyrStrmVal(suites, pluginId, comp, layer, AEGP_LayerStream_ANCHORPOINT,
                   fPt3Val((rect.l + rect.r) / 2, (rect.t + rect.b) / 2, 0));
  }
  for (std::size_t k = 0; k < made.size(); ++k) {
    fSetLyrStrmVal(suites, pluginId, comp, made.at(k), AEGP_LayerStream_POSITION, positions.at(k));
  }
  for (std::size_t k = 0; k < made.size(); ++k) {
    fThrowIf(ls->AEGP_SetLayerName(made.at(k), fToHost16(chars.at(k)).data()));
  }
  // The source goes directly above the new layers, wherever the host put
  // the copies.
  A_long top = 0, own = 0;
  for (std::size_t k = 0; k < made.size(); ++k) {
    A_long index = 0;
    fThrowIf(ls->AEGP_GetLayerIndex(made.at(k), &index));
    top = k == 0 ? index : std::min(top, index);
  }
  fThrowIf(ls->AEGP_GetLayerIndex(text, &own));
  fThrowIf(ls->AEGP_ReorderLayer(text, own < top ? top - 1 : top));
  fThrowIf(ls->AEGP_SetLayerFlag(text, AEGP_LayerFlag_VIDEO_ACTIVE, 0));
  fThrowIf(fSelectLyrs(suites, pluginId, comp, made));
}

A_Err fTxtTxtToChars(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Text_SplitString", fTxtTxtToCharsAc);
}
