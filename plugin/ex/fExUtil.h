// What the trail commands share: the write-on's centre lines ("bones") read
// into composition space, the bridge between two of them, the stretches of a
// trail, and the trail expression that ties an animated layer to a tracker.
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "util/fUtilGetSelSVLyrDts.h"

// Layer names of a trail. Later commands find the layers by these names
// only, so they are a stored format.
constexpr const char16_t* SV_NAME_TRL = u"SV_Trail";
constexpr const char16_t* SV_NAME_TRLTRC = u"SV_Trail_Tracker";
constexpr const char16_t* SV_NAME_TRLPTCL = u"SV_Trail_Particle";
constexpr const char16_t* SV_NAME_TRLTRM = u"SV_Trail_Trim";
constexpr const char16_t* SV_NAME_TRLTRMDLY = u"SV_Trail_Trim_Delay";
constexpr const char16_t* SV_NAME_TRLTRMWDT = u"SV_Trail_Trim_Width";
constexpr const char16_t* SV_NAME_TRLTRMDCY = u"SV_Trail_Trim_Decay";

// The active composition, its current time and frame duration, and its
// selected layers in selection order. False when there is no active
// composition; what an empty selection means is the caller's.
struct tExCmp {
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  A_Time frame{1, 1};
  std::vector<AEGP_LayerH> selected;
};
bool fGetExCmp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tExCmp& cmp);

// One animated layer's stretch of a trail, in percent of the trail's length.
struct tFLPar {
  double start = 0.0;
  double end = 0.0;
};

// One bone per animated layer, in composition space (z dropped), appended to
// `bones`. Layers without a first root group "SV_BoneGp" holding a path group
// "SV_Bone" with at least one vertex leave `dts`, so both lists stay parallel.
// Host failures are thrown as integer codes.
void fGetBonesFromSVLyrDts(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                           const A_Time& time, std::vector<tSVLyrDt>& dts,
                           std::vector<std::vector<tVio>>& bones);

// Sets the handles of the bridge from a's last vertex to b's first: each
// continues its path's end direction and is `smoothness` percent of the gap.
// Paths of fewer than two vertices are left alone.
void fSmoothTwoOpen(std::vector<tVio>& a, std::vector<tVio>& b, double smoothness);

// Every vertex moved by m (row vectors at z = 0); tangents follow their
// handle ends, idx is kept.
void fTfmVios(const A_Matrix4& m, std::vector<tVio>& vios);

// Cuts a run into stretches: the shares' running sums in percent of their
// total, the first cut dropped with `lead` and the last with `tail`, then
// every second pair of neighbouring cuts is one stretch. Empty when the
// total is not a positive finite length: such a trail has no stretches.
std::vector<tFLPar> fGetFLPars(const std::vector<double>& shares, bool lead, bool tail);

// The SV_Value expression of an animated layer on a trail: 0 until the
// tracker's slider passes par.start, 100 from par.end, linear between. The
// tracker's name is quoted as a literal, whatever characters it holds.
std::u16string fGetTrailExpr(const tFLPar& par, const std::string& trackerName);

// What a layer name looks like inside a double-quoted expression string.
std::string fGetExprStrLit(const std::string& name);

// Sets a stream's expression; the empty text removes it. Throws host codes.
void fSetStrmExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_StreamRefH stream,
                  const std::u16string& text);

// Moves a layer in time so that its in-point falls on t0 (composition time,
// seconds), in the scale of the composition's frame duration.
void fMoveInPointTo(AEGP_SuiteHandler& suites, AEGP_LayerH layer, double t0, const A_Time& frame);

// A layer's source item; null for shape and text layers.
AEGP_ItemH fGetLyrSource(AEGP_SuiteHandler& suites, AEGP_LayerH layer);

// One layer to delete, and the item it shows (or null).
struct tDelDt {
  AEGP_LayerH layer = nullptr;
  AEGP_ItemH source = nullptr;
};
// Deletes the layers of the composition; a source item goes with them only
// when nothing else in the project uses it, so no other layer is taken along
// and no unused item is left behind. Host failures are thrown.
void fDeleteLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                 const std::vector<tDelDt>& dels);
