/*
 * Answers whether a layer's placement or contents can change over time, and how two streams' keys
 * compare. fGetIsAnimated, a stream with keys or an enabled expression, is the base test.
 * fGetIsPlacedStatic applies it to the placing streams and Position's separated followers,
 * optionally up the parent chain. fGetIsAnimatedBesideWriteOn adds opacity and a recursive walk of
 * the layer's stream groups that skips the write-on's own "SV_" items. fGetAlike compares two
 * streams key by key for matching times, interpolation, eases and one constant value offset.
 */
#include "util/fUtilAnimated.h"

#include <algorithm>
#include <string>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Write.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "suites/DynamicStream.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "util/fUtilSvNames.h"

namespace {

// Position is listed but skipped in the loop over this list; fGetPosStrms asks it together with
// its separated followers.
constexpr AEGP_LayerStream SV_PLACE_STREAMS[] = {
    AEGP_LayerStream_ANCHORPOINT, AEGP_LayerStream_POSITION, AEGP_LayerStream_SCALE,      AEGP_LayerStream_ROTATION,
    AEGP_LayerStream_ROTATE_X,    AEGP_LayerStream_ROTATE_Y, AEGP_LayerStream_ORIENTATION};

constexpr int SV_MAX_PARENT_CHAIN = 1000;  // the host refuses parent cycles; this only bounds the walk


// Speed and influence must match exactly, with no tolerance.
bool fGetIsSameEase(const AEGP_KeyframeEase& a, const AEGP_KeyframeEase& b) {
  return a.speedF == b.speedF && a.influenceF == b.influenceF;
}

// Key k of both streams: the same time, interpolation and eases.
bool fGetIsKeyAlike(const AEGP_KeyframeSuite5* ks, tSt& a, tSt& b, A_long k, int easeDims) {
  A_Time ta{0, 1}, tb{0, 1};
  fThrowIf(ks->AEGP_GetKeyframeTime(a.stream, k, AEGP_LTimeMode_CompTime, &ta));
  fThrowIf(ks->AEGP_GetKeyframeTime(b.stream, k, AEGP_LTimeMode_CompTime, &tb));
  if (!fGetIsSameTime(ta, tb)) return false;
  AEGP_KeyframeInterpolationType ia = AEGP_KeyInterp_LINEAR, oa = AEGP_KeyInterp_LINEAR;
  AEGP_KeyframeInterpolationType ib = AEGP_KeyInterp_LINEAR, ob = AEGP_KeyInterp_LINEAR;
  fThrowIf(ks->AEGP_GetKeyframeInterpolation(a.stream, k, &ia, &oa));
  fThrowIf(ks->AEGP_GetKeyframeInterpolation(b.stream, k, &ib, &ob));
  if (ia != ib || oa != ob) return false;
  for (int d = 0; d < easeDims; ++d) {
    AEGP_KeyframeEase ina{}, outa{}, inb{}, outb{};
    fThrowIf(ks->AEGP_GetKeyframeTemporalEase(a.stream, k, d, &ina, &outa));
    fThrowIf(ks->AEGP_GetKeyframeTemporalEase(b.stream, k, d, &inb, &outb));
    if (!fGetIsSameEase(ina, inb) || !fGetIsSameEase(outa, outb)) return false;
  }
  return true;
}

// The offset b - a of two values, dimension by dimension.
void fGetOffset(const tStVal& a, const tStVal& b, int dims, double* offset) {
  // Values are read through four_d whatever their kind; only the first dims entries are written.
  for (int i = 0; i < dims; ++i) offset[i] = b.value.val.four_d[i] - a.value.val.four_d[i];
}

// A write-on's own item: named "SV_" and more. Its outline SV_Original is
// what the user made, keyed or not.
bool fGetIsWriteOnItem(const std::u16string& name) {
  // "SV_" alone is not an item, since the name must be longer than the prefix, and SV_NAME_OGL is
  // explicitly excluded.
  return name.size() > 3 && name.compare(0, 3, u"SV_") == 0 && name != SV_NAME_OGL;
}

// Some stream below `group`, the write-on's own items left out, is animated.
bool fGetIsAnyAnimated(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long n = 0;
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(group.stream, &n));
  for (A_long i = 0; i < n; ++i) {
    tSt child(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, group.stream, i, &child.stream));
    AEGP_StreamGroupingType type = AEGP_StreamGroupingType_NONE;
    fThrowIf(ds->AEGP_GetStreamGroupingType(child.stream, &type));
    // Leaves are tested directly; named and indexed groups are searched recursively; other
    // grouping types are skipped.
    if (type == AEGP_StreamGroupingType_LEAF) {
      if (fGetIsAnimated(suites, pluginId, child)) return true;
      continue;
    }
    if (type != AEGP_StreamGroupingType_NAMED_GROUP && type != AEGP_StreamGroupingType_INDEXED_GROUP) continue;
    std::u16string name;
    fThrowIf(fGetStrmNm(suites, pluginId, child, name));
    if (!fGetIsWriteOnItem(name) && fGetIsAnyAnimated(suites, pluginId, child)) return true;
  }
  return false;
}

}  // namespace

tSt fGetLyrStrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_LayerStream which) {
  tSt stream(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, layer, which, &stream.stream));
  return stream;
}

bool fGetIsAnimated(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream) {
  A_long keys = 0;
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetStreamNumKFs(stream.stream, &keys));
  A_Boolean expression = 0;
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetExpressionState(pluginId, stream.stream, &expression));
  // An enabled expression counts even on a stream with no keys.
  return keys > 0 || expression;
}

bool fGetIsAnimated(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, AEGP_LayerStream which) {
  tSt stream = fGetLyrStrm(suites, pluginId, layer, which);
  return fGetIsAnimated(suites, pluginId, stream);
}

bool fGetIsPlacedStatic(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, bool parents) {
  // A null parent ends the walk; if the guard runs out, the layer counts as static.
  for (int guard = 0; layer && guard < SV_MAX_PARENT_CHAIN; ++guard) {
    for (AEGP_LayerStream s : SV_PLACE_STREAMS) {
      if (s != AEGP_LayerStream_POSITION && fGetIsAnimated(suites, pluginId, layer, s)) return false;
    }
    // Separated, Position keeps its keys in its dimensions' streams.
    for (tSt& position : fGetPosStrms(suites, pluginId, layer)) {
      if (fGetIsAnimated(suites, pluginId, position)) return false;
    }
    // Without `parents`, only the layer's own streams are asked.
    if (!parents) return true;
    // `layer` is overwritten with its parent, so the next round asks the parent.
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerParent(layer, &layer));
  }
  return true;
}

// The layer's own placement, then opacity, then every top-level stream group, returning true at
// the first animated stream found.
bool fGetIsAnimatedBesideWriteOn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  if (!fGetIsPlacedStatic(suites, pluginId, layer, false)) return true;
  if (fGetIsAnimated(suites, pluginId, layer, AEGP_LayerStream_OPACITY)) return true;
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt root(suites);
  fThrowIf(ds->AEGP_GetNewStreamRefForLayer(pluginId, layer, &root.stream));
  A_long n = 0;
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(root.stream, &n));
  for (A_long i = 0; i < n; ++i) {
    tSt group(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, root.stream, i, &group.stream));
    // Markers show nothing; the transform was asked above.
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, group, mn));
    if (mn == "ADBE Marker" || mn == "ADBE Transform Group") continue;
    if (fGetIsAnyAnimated(suites, pluginId, group)) return true;
  }
  return false;
}

// Each parent is listed once, in the order it is first met among the composition's layers.
std::vector<AEGP_LayerH> fGetParentLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp) {
  std::vector<AEGP_LayerH> all, parents;
  fThrowIf(fGetAllLyrs(suites, pluginId, comp, all));
  for (AEGP_LayerH layer : all) {
    AEGP_LayerH parent = nullptr;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerParent(layer, &parent));
    if (parent && std::find(parents.begin(), parents.end(), parent) == parents.end()) parents.push_back(parent);
  }
  return parents;
}

std::vector<tSt> fGetPosStrms(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  std::vector<tSt> out;
  out.push_back(fGetLyrStrm(suites, pluginId, layer, AEGP_LayerStream_POSITION));
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  A_Boolean leader = 0, separated = 0;
  // Only a separation leader can report separated dimensions, so that check comes first.
  fThrowIf(ds->AEGP_IsSeparationLeader(out.front().stream, &leader));
  if (leader) fThrowIf(ds->AEGP_AreDimensionsSeparated(out.front().stream, &separated));
  if (!separated) return out;
  A_short dims = 0;
  fThrowIf(suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetStreamValueDimensionality(out.front().stream, &dims));
  // A 3D Position gives three followers, anything else two: the result is the leader followed by
  // X, Y and, if 3D, Z.
  const A_short n = dims == 3 ? 3 : 2;
  std::vector<tSt> followers;
  for (A_short d = 0; d < n; ++d) {
    followers.emplace_back(suites);
    fThrowIf(ds->AEGP_GetSeparationFollower(out.front().stream, d, &followers.back().stream));
  }
  for (tSt& f : followers) out.push_back(std::move(f));
  return out;
}

tAlike fGetAlike(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& a, tSt& b, bool spatial,
                 const A_Time& time, const std::function<void(double*)>& mapA) {
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_long ka = 0, kb = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(a.stream, &ka));
  fThrowIf(ks->AEGP_GetStreamNumKFs(b.stream, &kb));
  // Different key counts can never line up key by key.
  if (ka != kb) return tAlike::Not;
  A_short dimsA = 0, dimsB = 0;
  fThrowIf(ks->AEGP_GetStreamValueDimensionality(a.stream, &dimsA));
  fThrowIf(ks->AEGP_GetStreamValueDimensionality(b.stream, &dimsB));
  if (dimsA != dimsB || dimsA < 1 || dimsA > 4) return tAlike::Not;
  const int dims = dimsA;
  // A colour (four dimensions) eases as one.
  const int easeDims = spatial || dims == 4 ? 1 : dims;
  double first[4] = {0.0, 0.0, 0.0, 0.0};
  bool same = true;
  // At least one round runs, so unkeyed streams compare their values at `time`.
  for (A_long k = 0; k < std::max<A_long>(ka, 1); ++k) {
    tStVal va(suites), vb(suites);
    if (ka > 0) {
      if (!fGetIsKeyAlike(ks, a, b, k, easeDims)) return tAlike::Not;
      va.fGetKeyVal(pluginId, &a, static_cast<int>(k));
      vb.fGetKeyVal(pluginId, &b, static_cast<int>(k));
    } else {
      // Both key counts are zero here, so value comparison at `time` replaces the key-by-key
      // checks.
      va.fGetVal(pluginId, &a, time, 1);
      vb.fGetVal(pluginId, &b, time, 1);
    }
    // mapA changes only a's value, before the offset is taken.
    if (mapA) mapA(va.value.val.four_d);
    double offset[4] = {0.0, 0.0, 0.0, 0.0};
    fGetOffset(va, vb, dims, offset);
    for (int i = 0; i < dims; ++i) {
      if (k == 0) first[i] = offset[i];
      // Every key's offset must match the first key's: with a keyed at (0, 0) and (10, 0) and b at
      // (5, 2) and (15, 2), both offsets are (5, 2) and the result is Shifted.
      if (!fGetIsAlmostEqual(offset[i], first[i])) return tAlike::Not;
      if (!fGetIsAlmostZero(offset[i])) same = false;
    }
  }
  return same ? tAlike::Same : tAlike::Shifted;
}
