#include "txt/fTxtTxtToChars.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Refused1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "suites/DynamicStream.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "suites/TextDocument.h"
#include "txt/fTxtSplit.h"
#include "txt/fTxtUtil.h"
#include "util/fUtilCenterAps.h"
#include "util/fUtilNames.h"

namespace {

// Source Text of character vNum of the layer's own text, in its style. The
// host evaluates it once; the result is then kept as a plain value.
const std::u16string SV_EXPR_CHAR_TAIL =
    u";\n        vVal = value[vNum];\n        vStyl = text.sourceText.getStyleAt(vNum,time);\n"
    u"        vStyl.setText(vVal);\n    ";

// Replaces the text of a held Source Text value, keeping the first style.
void fSetDocTxt(AEGP_SuiteHandler& suites, tStVal& doc, const std::u16string& text) {
  const std::vector<A_UTF16Char> units = fToHost16(text);
  fThrowIf(suites.Get<AEGP_TextDocumentSuite1>()->AEGP_SetText(doc.value.val.text_documentH, units.data(),
                                                               static_cast<A_long>(text.size())));
}

std::u16string fGetDocTxt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tStVal& doc) {
  tMemH mem(suites);
  fThrowIf(suites.Get<AEGP_TextDocumentSuite1>()->AEGP_GetNewText(pluginId, doc.value.val.text_documentH, &mem.mem));
  std::u16string text;
  fThrowIf(fGetMemTxt16(mem, text));
  return text;
}

// A layer's Source Text stream. False when the layer has no property tree.
bool fGetTxtDoc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, tSt& doc) {
  tSt root(suites), props(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefForLayer(pluginId, layer, &root.stream));
  if (!root.stream) return false;
  fThrowIf(fGetPropByMn(suites, pluginId, root, "ADBE Text Properties", props));
  fThrowIf(fGetPropByMn(suites, pluginId, props, "ADBE Text Document", doc));
  return true;
}

// A copy of the text layer whose Source Text gives every character in its
// style: its text at the current time, or each key's time and text.
struct tTxtWork {
  explicit tTxtWork(AEGP_SuiteHandler& suites) : doc(suites) {}
  AEGP_LayerH layer = nullptr;
  tSt doc;
  std::u16string text;
  std::vector<A_Time> keyTimes;
  std::vector<std::u16string> keyTexts;
};

void fGetTxtWork(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH source, const std::u16string& text,
                 tTxtWork& work) {
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_DuplicateLayer(source, &work.layer));
  work.text = text;
  if (!fGetTxtDoc(suites, pluginId, work.layer, work.doc)) return;
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_long keys = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(work.doc.stream, &keys));
  for (A_long k = 0; k < keys; ++k) {
    work.keyTimes.emplace_back();
    fThrowIf(ks->AEGP_GetKeyframeTime(work.doc.stream, k, AEGP_LTimeMode_CompTime, &work.keyTimes.back()));
    tStVal stored(suites);
    stored.fGetKeyVal(pluginId, &work.doc, static_cast<int>(k));
    work.keyTexts.push_back(fGetDocTxt(suites, pluginId, stored));
  }
}

bool fIsHighUnit(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool fIsLowUnit(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

// The units of the character at `unit` of `text`: two for a surrogate pair,
// else one (a lone surrogate is a character of its own).
std::size_t fCharSize(const std::u16string& text, std::size_t unit) {
  return fIsHighUnit(text.at(unit)) && unit + 1 < text.size() && fIsLowUnit(text.at(unit + 1)) ? 2 : 1;
}

// Where character `place` of `text` begins (characters counted from 0, a
// surrogate pair one) and its units; false when the text has fewer.
bool fGetCharAt(const std::u16string& text, std::size_t place, std::size_t& unit, std::size_t& size) {
  unit = 0;
  for (std::size_t seen = 0; unit < text.size(); unit += fCharSize(text, unit), ++seen) {
    if (seen == place) {
      size = fCharSize(text, unit);
      return true;
    }
  }
  return false;
}

// Points the working copy's expression at `unit`, unless it points there.
void fSetCharExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tTxtWork& work, std::size_t unit,
                  std::size_t& exprUnit, bool& exprSet) {
  if (exprSet && exprUnit == unit) return;
  const std::u16string expression = f8To16("vNum =" + fItoS(static_cast<long long>(unit))) + SV_EXPR_CHAR_TAIL;
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_SetExpression(pluginId, work.doc.stream,
                                                                fToHost16(expression).data()));
  exprUnit = unit;
  exprSet = true;
}

// Character `place` of `text`, in its style, read from the working copy at
// `time`: its expression gives the character's first unit in its style, and
// a surrogate pair is then written whole; nothing where the text is shorter.
// Made from `own`, the value the stream to write holds.
void fGetOneChar(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tTxtWork& work, const A_Time& time,
                 const std::u16string& text, std::size_t place, std::size_t& exprUnit, bool& exprSet,
                 tStVal& own) {
  std::size_t unit = 0, size = 0;
  if (!fGetCharAt(text, place, unit, size)) {
    fSetDocTxt(suites, own, u"");
    return;
  }
  fSetCharExpr(suites, pluginId, work, unit, exprUnit, exprSet);
  own.fGetVal(pluginId, &work.doc, time, 0);
  if (size > 1) fSetDocTxt(suites, own, text.substr(unit, size));
}

// Leaves the layer's Source Text holding character `place` of the text (a
// surrogate pair one character), in its style, as a plain value (no
// expression); keyed, every key holds the character at that place of its
// own text, whole, or nothing where that text is shorter. False when the
// layer has no property tree.
bool fTxtKeepOneChar(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                     const A_Time& time, tTxtWork& work, std::size_t place) {
  tSt doc(suites);
  if (!work.doc.stream || !fGetTxtDoc(suites, pluginId, layer, doc)) return false;
  std::size_t exprUnit = 0;
  bool exprSet = false;
  if (work.keyTimes.empty()) {
    tStVal one(suites);
    fGetOneChar(suites, pluginId, work, time, work.text, place, exprUnit, exprSet, one);
    fThrowIf(fSetValue(suites, pluginId, doc, comp, &one.value));
  }
  for (std::size_t k = 0; k < work.keyTimes.size(); ++k) {
    tStVal one(suites);
    one.fGetKeyVal(pluginId, &doc, static_cast<int>(k));
    fGetOneChar(suites, pluginId, work, work.keyTimes.at(k), work.keyTexts.at(k), place, exprUnit, exprSet, one);
    fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_SetKeyframeValue(doc.stream, static_cast<AEGP_KeyframeIndex>(k),
                                                                       &one.value));
  }
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_SetExpression(pluginId, doc.stream, fToHost16(u"").data()));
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
  // A surrogate pair is one character: one outline group, one layer. Each
  // visible character keeps its place, counted in characters, which keys
  // holding other texts are read at.
  std::vector<std::u16string> chars;
  std::vector<std::size_t> places;
  std::size_t place = 0;
  for (std::size_t i = 0; i < str.size(); i += fCharSize(str, i), ++place) {
    if (!fTxtIsBlankUnit(str.at(i))) {
      chars.push_back(str.substr(i, fCharSize(str, i)));
      places.push_back(place);
    }
  }
  // A text of blanks alone the split refuses, naming the layer.
  if (str.empty()) return;

  std::vector<bool> drawn;
  fTxtSplitAcAc(suites, pluginId, 0, 0, nullptr, "split", &drawn);
  std::vector<AEGP_LayerH> temps;
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, temps));
  // Where each character's centre is shown now; a layer holding the
  // character alone lays it out elsewhere in its own space.
  std::vector<tPt3> shown;
  for (AEGP_LayerH temp : temps) {
    tRect rect;
    fThrowIf(fGetSourceRect(suites, pluginId, temp, time, false, rect));
    shown.emplace_back();
    fThrowIf(fToWorld(suites, pluginId, comp, temp, tPt3{(rect.l + rect.r) / 2, (rect.t + rect.b) / 2, 0},
                      shown.back()));
  }
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  for (AEGP_LayerH temp : temps) fThrowIf(ls->AEGP_DeleteLayer(temp));
  fThrowIf(ls->AEGP_SetLayerFlag(text, AEGP_LayerFlag_VIDEO_ACTIVE, 1));
  // A character the host draws differently from the text would pair every
  // later character with the wrong place. One the font draws as nothing
  // makes no layer.
  const bool paired = drawn.size() == chars.size();
  if (paired) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < chars.size(); ++k) {
      if (!drawn.at(k)) continue;
      chars.at(kept) = chars.at(k);
      places.at(kept++) = places.at(k);
    }
    chars.resize(kept);
    places.resize(kept);
  }
  if (!paired || chars.size() != temps.size()) {
    throw tRefused("The characters of the text layer \"" + fGetLyrNm8(suites, pluginId, text) +
                   "\" do not match its outlines; nothing was changed.");
  }

  // Each character's layer is a copy of the first one, made once its text
  // is one character, so a copy costs the same whatever the text's length;
  // the characters and their styles come from one working copy of the whole
  // text. A copy lands directly below its source: made from the last
  // character back, they stand in text order.
  tTxtWork work(suites);
  fGetTxtWork(suites, pluginId, text, str, work);
  std::vector<AEGP_LayerH> made(chars.size());
  bool whole = true;
  for (std::size_t n = 0; n < made.size() && whole; ++n) {
    const std::size_t k = n == 0 ? 0 : made.size() - n;
    fThrowIf(ls->AEGP_DuplicateLayer(n == 0 ? text : made.at(0), &made.at(k)));
    whole = fTxtKeepOneChar(suites, pluginId, comp, made.at(k), time, work, places.at(k));
  }
  fThrowIf(ls->AEGP_DeleteLayer(work.layer));
  if (!whole) return;
  // Each copy has the text's transform, its character laid out afresh. Its
  // anchor goes to the character's centre and its Position, at every key,
  // to where that centre was shown, unless the text's transform changes
  // over time so that no one offset of Position keeps the character in
  // place: then the anchor keeps its place on the character, moved with it.
  for (std::size_t k = 0; k < made.size(); ++k) {
    tRect rect;
    fThrowIf(fGetSourceRect(suites, pluginId, made.at(k), time, false, rect));
    const tPt3 centre{(rect.l + rect.r) / 2, (rect.t + rect.b) / 2, 0};
    tPt3 was{};
    fThrowIf(fFromWorld(suites, pluginId, comp, made.at(k), shown.at(k), was));
    was.z = 0;  // the character lies in the layer's plane
    if (fGetIsApMovable(suites, pluginId, made.at(k))) {
      fMoveAp(suites, pluginId, made.at(k), comp, time, was, centre);
    } else {
      fShiftAp(suites, pluginId, made.at(k), time, tPt3{centre.x - was.x, centre.y - was.y, 0});
    }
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
