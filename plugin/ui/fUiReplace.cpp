/*
 * The Replace command duplicates the run of same-key layers around the first selected shape layer
 * and puts the copies in place of the run around the last one. Each run's centre is taken at the
 * current time, and each copy lands at the target centre plus its source anchor's offset from the
 * source centre. The copies are then moved to the target's first index, the target run is deleted,
 * and the copies are renumbered and selected. When either run's Position is keyed, the copies take
 * the target's first layer's keys shifted by one offset instead of a fixed value.
 */
#include "ui/fUiReplace.h"

#include <algorithm>
#include <string>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/geo/kwLib_Pt1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "suites/DynamicStream.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "util/fUtilGetLyrsCtrPt.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilNames.h"

namespace {

// Passed to fReportLyrs with the blocking layers; the command then returns before duplicating
// anything, so nothing changes.
constexpr const char* SV_MSG_CANNOT_FOLLOW =
    "Not replaced, nothing was changed: the copies cannot follow the keyed motion (their Position and that of the "
    "layer they replace must share one parent and have no expression and no separated dimensions): ";

const AEGP_LayerSuite15* fLs(AEGP_SuiteHandler& suites) { return suites.Get<AEGP_LayerSuite15>(); }

// The layer's index in its composition, in the same numbering AEGP_GetCompLayerByIndex and
// AEGP_ReorderLayer take.
int fGetIdx(AEGP_SuiteHandler& suites, AEGP_LayerH layer) {
  A_long index = 0;
  fThrowIf(fLs(suites)->AEGP_GetLayerIndex(layer, &index));
  return static_cast<int>(index);
}

std::string fGetName8(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  std::u16string name;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, name));
  return f16To8(name);
}

// The UTF-8 name goes back through UTF-16 into the host's string form.
void fSetName8(AEGP_SuiteHandler& suites, AEGP_LayerH layer, const std::string& name) {
  fThrowIf(fLs(suites)->AEGP_SetLayerName(layer, fToHost16(f8To16(name)).data()));
}

// Layers whose keys compare equal belong to one run in fGetUpDownSameNmLyrs.
std::string fGetKey(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  std::string key;
  fGetNameRep(suites, pluginId, layer, key);
  return key;
}

// The occurrence number of a name of the form "c (N)...": the digits in the
// brackets, never the character, which may itself be a digit ("1 (3)"). The
// character is read whole, whatever its length in bytes.
A_long fGetOccNum(const std::string& name) { return fGetFstNmNum(name.substr(fGetNameChar(name).size())); }

// Only the text after the leading character is searched, so a digit character such as the "1" in
// "1 (3)" is never the number replaced.
void fSetOccNum(std::string& name, const std::string& number) {
  const std::size_t lead = fGetNameChar(name).size();
  std::string rest = name.substr(lead);
  fRepFstNmNum(rest, number);
  name.replace(lead, std::string::npos, rest);
}

// The copies take the next free occurrence number of their character: one
// more than the largest number any layer named after that character carries.
void fRenumber(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
               const std::vector<AEGP_LayerH>& copies) {
  // The first copy's name decides the character; copies.at(0) exists because every run holds at
  // least its own layer.
  const std::string first = fGetName8(suites, pluginId, copies.at(0));
  const std::string c = fGetNameChar(first);
  // With no character or no bracketed number, the copies keep the names they were given.
  if (c.empty() || fGetOccNum(first) == -1) return;
  A_long count = 0;
  fThrowIf(fLs(suites)->AEGP_GetCompNumLayers(comp, &count));
  A_long most = -1;
  for (A_long i = 0; i < count; ++i) {
    AEGP_LayerH l = nullptr;
    fThrowIf(fLs(suites)->AEGP_GetCompLayerByIndex(comp, i, &l));
    const std::string name = fGetName8(suites, pluginId, l);
    if (fGetNameChar(name) != c) continue;
    const A_long number = fGetOccNum(name);
    // A single layer named after the character but without a number leaves every copy's name as it
    // is.
    if (number == -1) return;
    most = std::max(most, number);
  }
  // With numbers 1, 3 and 2 found, most is 3 and every copy gets 4; widening to long long keeps
  // the + 1 from overflowing A_long.
  const std::string next = fItoS(static_cast<long long>(most) + 1);
  for (AEGP_LayerH copy : copies) {
    std::string name = fGetName8(suites, pluginId, copy);
    fSetOccNum(name, next);
    fSetName8(suites, copy, name);
  }
}

tSt fGetPosStrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  tSt position(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, AEGP_LayerStream_POSITION,
                                                                    &position.stream));
  return position;
}

// How a layer's Position can move: its keys, and what would keep a copy of
// its keys from moving as it does.
struct tPosMotion {
  // Number of Position keys; any key counts as motion.
  A_long keys = 0;
  bool separated = false;
  bool expression = false;
  // Null when the layer has no parent; compared against the reference's parent.
  AEGP_LayerH parent = nullptr;
};

tPosMotion fGetPosMotion(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  tPosMotion m;
  tSt position = fGetPosStrm(suites, pluginId, layer);
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetStreamNumKFs(position.stream, &m.keys));
  A_Boolean sep = 0;
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_AreDimensionsSeparated(position.stream, &sep));
  m.separated = sep != 0;
  A_Boolean expr = 0;
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetExpressionState(pluginId, position.stream, &expr));
  m.expression = expr != 0;
  fThrowIf(fLs(suites)->AEGP_GetLayerParent(layer, &m.parent));
  return m;
}

// The copy's Position becomes the reference layer's motion shifted by one
// offset: its own keys (the source's motion) go, the reference's keys come
// with their times, eases and interpolation, each value moved so that at the
// current time the copy stands at `to`. Both share one parent, so the copy
// keeps its place beside what it replaces at every time.
void fFollowMotion(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH copy,
                   AEGP_LayerH reference, const A_Time& time, const tPt3& to) {
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  tSt position = fGetPosStrm(suites, pluginId, copy);
  A_long own = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(position.stream, &own));
  // Deleting from the last key down keeps the indices of the keys still to delete valid.
  for (A_long k = own; k-- > 0;) fThrowIf(ks->AEGP_DeleteKeyframe(position.stream, k));
  tSt from = fGetPosStrm(suites, pluginId, reference);
  A_long keys = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(from.stream, &keys));
  // Only source keys made the copies move; an unkeyed reference just gets the fixed value `to`.
  if (keys <= 0) {
    AEGP_StreamValue2 v{};
    v.val.three_d = AEGP_ThreeDVal{to.x, to.y, to.z};
    fThrowIf(fSetValue(suites, pluginId, position, comp, &v));
    return;
  }
  tStVal now(suites);
  now.fGetLyrVal(reference, AEGP_LayerStream_POSITION, time, 0);
  const AEGP_ThreeDVal& p = now.value.val.three_d;
  // If the reference stands at (100, 50, 0) now and `to` is (130, 70, 0), the shift is (30, 20,
  // 0), added to every key below.
  const tPt3 shift = to - tPt3{p.x, p.y, p.z};
  for (A_long k = 0; k < keys; ++k) {
    A_Time at{0, 1};
    fThrowIf(ks->AEGP_GetKeyframeTime(from.stream, k, AEGP_LTimeMode_CompTime, &at));
    tStVal val(suites);
    val.fGetKeyVal(pluginId, &from, static_cast<int>(k));
    // A spatial value eases as one dimension.
    AEGP_KeyframeEase in{}, out{};
    fThrowIf(ks->AEGP_GetKeyframeTemporalEase(from.stream, k, 0, &in, &out));
    AEGP_KeyframeInterpolationType inInterp = AEGP_KeyInterp_LINEAR, outInterp = AEGP_KeyInterp_LINEAR;
    fThrowIf(ks->AEGP_GetKeyframeInterpolation(from.stream, k, &inInterp, &outInterp));
    AEGP_KeyframeIndex idx = 0;
    // The insert returns the new key's index; that index, not k, addresses the key in the copy's
    // stream.
    fThrowIf(ks->AEGP_InsertKeyframe(position.stream, AEGP_LTimeMode_CompTime, &at, &idx));
    AEGP_StreamValue2 v{};
    v.streamH = position.stream;
    const AEGP_ThreeDVal& kv = val.value.val.three_d;
    v.val.three_d = AEGP_ThreeDVal{kv.x + shift.x, kv.y + shift.y, kv.z + shift.z};
    fThrowIf(ks->AEGP_SetKeyframeValue(position.stream, idx, &v));
    fThrowIf(ks->AEGP_SetKeyframeTemporalEase(position.stream, idx, 0, &in, &out));
    fThrowIf(ks->AEGP_SetKeyframeInterpolation(position.stream, idx, inInterp, outInterp));
  }
}

}  // namespace

// Walks up from index - 1 and down from index + 1, stopping at the first layer with another key.
// With the layer at 5, layers 3, 4 and 6 sharing its key and 2 and 7 not, up is [4, 3], down is
// [6], and the run appended is [3, 4, 5, 6].
void fGetUpDownSameNmLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_CompH comp,
                          std::vector<AEGP_LayerH>& run) {
  const int i = fGetIdx(suites, layer);
  A_long n = 0;
  fThrowIf(fLs(suites)->AEGP_GetCompNumLayers(comp, &n));
  const std::string key = fGetKey(suites, pluginId, layer);
  auto sameKeyAt = [&](int at, AEGP_LayerH& out) {
    fThrowIf(fLs(suites)->AEGP_GetCompLayerByIndex(comp, at, &out));
    return fGetKey(suites, pluginId, out) == key;
  };
  std::vector<AEGP_LayerH> up, down;
  for (int at = i - 1; at >= 0; --at) {
    AEGP_LayerH l = nullptr;
    if (!sameKeyAt(at, l)) break;
    up.push_back(l);
  }
  for (int at = i + 1; at < n; ++at) {
    AEGP_LayerH l = nullptr;
    if (!sameKeyAt(at, l)) break;
    down.push_back(l);
  }
  run.insert(run.end(), up.rbegin(), up.rend());
  run.push_back(layer);
  run.insert(run.end(), down.begin(), down.end());
}

A_Err fUiReplace(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Replace", fUiReplaceAc);
}

void fUiReplaceAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> shapes;
  fGetSelShpLyrs(suites, pluginId, comp, shapes);
  // Replacing needs a source and a target; fewer than two selected shape layers change nothing.
  if (shapes.size() < 2) return;
  A_Time time{0, 1};
  fThrowIf(fGetTime(suites, comp, time));

  std::vector<AEGP_LayerH> source, target;
  fGetUpDownSameNmLyrs(suites, pluginId, shapes.front(), comp, source);
  fGetUpDownSameNmLyrs(suites, pluginId, shapes.back(), comp, target);
  const int a1 = fGetIdx(suites, source.front()), a2 = fGetIdx(suites, source.back());
  const int b1 = fGetIdx(suites, target.front()), b2 = fGetIdx(suites, target.back());
  // Both selections lie in one run: nothing to replace.
  if (a1 == b1) return;
  // The runs must not overlap: with the source at 2..4 and the target at 4..6, a2 = 4 is not below
  // b1 = 4, so the command returns.
  if (a1 < b1 ? !(a2 < b1) : !(b2 < a1)) return;

  // When the source or the target run moves, a copy keyed where it stands now
  // would slide back along the source's keys: the copies follow the target's
  // first layer instead, which they can do exactly only beside it, in one
  // parent's space, and with Position values that keys alone decide.
  const AEGP_LayerH reference = target.front();
  const tPosMotion targetMotion = fGetPosMotion(suites, pluginId, reference);
  bool moves = targetMotion.keys > 0;
  std::vector<AEGP_LayerH> blocking;
  // Only the reference's own Position is checked here; its parent is the one every source layer is
  // compared to.
  if (targetMotion.separated || targetMotion.expression) blocking.push_back(reference);
  for (AEGP_LayerH l : source) {
    const tPosMotion m = fGetPosMotion(suites, pluginId, l);
    moves = moves || m.keys > 0;
    if (m.separated || m.expression || m.parent != targetMotion.parent) blocking.push_back(l);
  }
  // Layers that stand still get a plain value below, so separation, expressions or other parents
  // block only when something moves.
  if (moves && !blocking.empty()) {
    fReportLyrs(suites, pluginId, SV_MSG_CANNOT_FOLLOW, blocking);
    return;
  }

  tPt3 cA, cB;
  fGetLyrsCtrPt(suites, pluginId, source, comp, time, cA);
  fGetLyrsCtrPt(suites, pluginId, target, comp, time, cB);

  // Each source anchor in world space minus the source centre; adding the target centre later
  // keeps the source's layout around the new place.
  std::vector<tPt3> offsets;
  for (AEGP_LayerH l : source) {
    tStVal anchor(suites);
    anchor.fGetLyrVal(l, AEGP_LayerStream_ANCHORPOINT, time, 0);
    const AEGP_ThreeDVal& a = anchor.value.val.three_d;
    tPt3 world;
    fThrowIf(fToWorld(suites, pluginId, comp, l, tPt3{a.x, a.y, a.z}, world));
    offsets.push_back(world - cA);
  }

  std::vector<AEGP_LayerH> copies;
  for (AEGP_LayerH l : source) {
    AEGP_LayerH copy = nullptr;
    fThrowIf(fLs(suites)->AEGP_DuplicateLayer(l, &copy));
    std::string name = fGetName8(suites, pluginId, copy);
    // The duplicate's trailing number is stripped from its name before fRenumber sets the
    // occurrence number.
    fDelEndNumStr(name);
    fSetName8(suites, copy, name);
    copies.push_back(copy);
  }

  for (std::size_t i = 0; i < copies.size(); ++i) {
    AEGP_LayerH copy = copies.at(i);
    tPt3 to = offsets.at(i) + cB;
    AEGP_LayerH parent = nullptr;
    fThrowIf(fLs(suites)->AEGP_GetLayerParent(copy, &parent));
    if (parent) {
      tPt3 inParent;
      // A duplicate keeps its source's parent, and its Position is read in that parent's space, so
      // the world target is converted into it.
      fThrowIf(fFromWorld(suites, pluginId, comp, parent, to, inParent));
      to = inParent;
    }
    if (moves) {
      fFollowMotion(suites, pluginId, comp, copy, reference, time, to);
      continue;
    }
    tSt position = fGetPosStrm(suites, pluginId, copy);
    AEGP_StreamValue2 v{};
    v.val.three_d = AEGP_ThreeDVal{to.x, to.y, to.z};
    fThrowIf(fSetValue(suites, pluginId, position, comp, &v));
  }

  A_long n = 0;
  fThrowIf(fLs(suites)->AEGP_GetCompNumLayers(comp, &n));
  // Sending each copy to the bottom first keeps any copy above the target run, so the index read
  // next is not thrown off by them.
  for (AEGP_LayerH copy : copies) fThrowIf(fLs(suites)->AEGP_ReorderLayer(copy, n - 1));
  const int at = fGetIdx(suites, target.front());
  // Each insert at `at` pushes the earlier ones down; inserting last to first leaves the copies in
  // source order, the first at `at`, above the target run.
  for (auto it = copies.rbegin(); it != copies.rend(); ++it) fThrowIf(fLs(suites)->AEGP_ReorderLayer(*it, at));
  for (AEGP_LayerH l : target) fThrowIf(fLs(suites)->AEGP_DeleteLayer(l));

  // Renumbering runs after the target layers are deleted, so their numbers no longer count toward
  // the largest.
  fRenumber(suites, pluginId, comp, copies);
  fThrowIf(fSelectLyrs(suites, pluginId, comp, copies));
}
