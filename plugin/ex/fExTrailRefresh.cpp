/*
 * Fits the timing of a trail's animated layers to a guide path the user has edited. Selected trail
 * layers are matched to the tracker whose position expression quotes the trail's name. Each
 * tracker is then matched to the animated layers whose SV_Value expression quotes the tracker's
 * name. For each trail, the guide path is brought into the same space as the layers' bones, and
 * each bone's two ends are marked on the nearest guide vertices. The lengths between the marks
 * become start and end percentages, which are written back as trail expressions. Any mismatch
 * along the way leaves that trail's layers unchanged.
 */
#include "ex/fExTrailRefresh.h"

#include <cmath>

#include "ex/fExTrailDel.h"
#include "ex/fExUtil.h"
#include "kwLib/host/kwLib_AEGP1_Write.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/Stream.h"

namespace {

// The number of samples fGetPathLen takes to measure one span of the guide.
constexpr int SV_TRAIL_SAMPLES = 100;

// Marks on the guide path: nearest to a bone's first or last vertex.
enum tChk : int { SV_CHK_NONE = 0, SV_CHK_FIRST = 1, SV_CHK_LAST = 2 };

// Searches the expression for the name written as an expression string literal, delimiters
// included, which is the form fGetTrailExpr and the tracker expressions write it in.
bool fGetQuotes(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream, const std::string& name) {
  std::u16string expression;
  fThrowIf(fGetExpression(suites, pluginId, stream, expression));
  return f16To8(expression).find(fGetExprStrLit(name)) != std::string::npos;
}

std::string fGetLyrNm8(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer) {
  std::u16string name;
  fThrowIf(fGetLyrNm(suites, pluginId, layer, name));
  return f16To8(name);
}

// The nearest guide vertex to p; of near ties within the tolerance the lower
// index wins, or with `laterWins` the higher.
std::size_t fGetNearest(const std::vector<tVio>& path, const tPt& p, bool laterWins) {
  std::size_t choice = 0;
  double best = fGetLen(path.at(0).pt - p);
  for (std::size_t v = 0; v < path.size(); ++v) {
    const double d = fGetLen(path.at(v).pt - p);
    const bool tie = std::fabs(d - best) < SV_TOL;
    if ((laterWins && tie) || (!tie && d < best)) {
      choice = v;
      best = d;
    }
  }
  return choice;
}

// The span runs from vertex `from` to vertex `to` inclusive, so it needs from <= to < path.size().
// It is copied out and measured on its own.
double fGetSpanLen(const std::vector<tVio>& path, std::size_t from, std::size_t to) {
  const std::vector<tVio> span(path.begin() + static_cast<std::ptrdiff_t>(from),
                               path.begin() + static_cast<std::ptrdiff_t>(to) + 1);
  return fGetPathLen(span, SV_TRAIL_SAMPLES);
}

}  // namespace

bool fGetIsSpecTracker(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH tracker,
                       const std::string& trailName) {
  tSt position(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(pluginId, tracker, AEGP_LayerStream_POSITION,
                                                                    &position.stream));
  return fGetQuotes(suites, pluginId, position, trailName);
}

bool fGetIsSpecSVLyrDt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSVLyrDt& dt,
                       const std::string& trackerName) {
  return fGetQuotes(suites, pluginId, dt.slider, trackerName);
}

A_Err fExTrailRefreshMotion(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Extra_Trail_Refresh", fExTrailRefreshMotionAc);
}

// Trails come only from the selection, but trackers and animated layers are searched in the whole
// composition. An empty list at any stage ends the command.
void fExTrailRefreshMotionAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  tExCmp cmp;
  if (!fGetExCmp(suites, pluginId, cmp)) return;
  AEGP_CompH comp = cmp.comp;
  const A_Time& time = cmp.time;
  const std::vector<AEGP_LayerH>& selected = cmp.selected;
  std::vector<AEGP_LayerH> all;
  fThrowIf(fGetAllLyrs(suites, pluginId, comp, all));

  std::vector<AEGP_LayerH> trails, trackers;
  for (AEGP_LayerH l : selected) {
    if (fGetIsTrlLyr(suites, pluginId, l)) trails.push_back(l);
  }
  if (trails.empty()) return;
  for (AEGP_LayerH l : all) {
    if (fGetIsTrlTracker(suites, pluginId, l)) trackers.push_back(l);
  }
  if (trackers.empty()) return;
  std::vector<tSVLyrDt> animated;
  fGetSVLyrDts(suites, pluginId, comp, all, animated);
  if (animated.empty()) return;

  // Each trail's tracker name; empty when no tracker follows it.
  std::vector<std::string> trackerNames;
  // The first tracker in layer order whose position quotes the trail name is used. If none does,
  // the empty name marks the trail as skipped below.
  for (AEGP_LayerH trail : trails) {
    const std::string trailName = fGetLyrNm8(suites, pluginId, trail);
    std::string found;
    for (AEGP_LayerH tracker : trackers) {
      if (fGetIsSpecTracker(suites, pluginId, tracker, trailName)) {
        found = fGetLyrNm8(suites, pluginId, tracker);
        break;
      }
    }
    trackerNames.push_back(found);
  }

  // Each animated layer joins at most one group: trails earlier in the selection claim first.
  // `taken` also keeps moved-from entries from being read again.
  std::vector<bool> taken(animated.size(), false);
  std::vector<std::vector<tSVLyrDt>> groups(trails.size());
  for (std::size_t t = 0; t < trails.size(); ++t) {
    if (trackerNames.at(t).empty()) continue;
    for (std::size_t i = 0; i < animated.size(); ++i) {
      if (taken.at(i) || !fGetIsSpecSVLyrDt(suites, pluginId, animated.at(i), trackerNames.at(t))) continue;
      taken.at(i) = true;
      groups.at(t).push_back(std::move(animated.at(i)));
    }
  }
  for (std::size_t t = 0; t < trails.size(); ++t) {
    if (trackerNames.at(t).empty() || groups.at(t).empty()) continue;
    fExTrailRefreshMotionAcAc(suites, pluginId, comp, time, trails.at(t), trackerNames.at(t), groups.at(t));
  }
}

// The guide is the first path property whose stream name equals SV_NAME_TRL. Without one, the
// trail is left as it is.
void fExTrailRefreshMotionAcAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                               const A_Time& time, AEGP_LayerH trail, const std::string& trackerName,
                               std::vector<tSVLyrDt>& group) {
  std::vector<tSt> paths;
  fThrowIf(fGetPathProps(suites, pluginId, trail, paths));
  tSt* guide = nullptr;
  for (tSt& p : paths) {
    std::u16string name;
    fThrowIf(fGetStrmNm(suites, pluginId, p, name));
    if (name == SV_NAME_TRL) {
      guide = &p;
      break;
    }
  }
  if (!guide) return;
  std::vector<tVio> path;
  fThrowIf(fGetVios(suites, pluginId, *guide, time, path));
  if (path.empty()) return;
  tSt guideGroup(suites);
  fThrowIf(fGetPathPrtGp(suites, pluginId, *guide, guideGroup));
  // This is the same pair of matrix calls that fGetBonesFromSVLyrDts applies to bones, so guide
  // vertices and bone vertices end up in one space and their distances can be compared.
  A_Matrix4 m = fGetIdtMtx();
  fThrowIf(fGetToWldMtx(suites, pluginId, comp, trail, m));
  fThrowIf(fGetFromGpMtx(suites, pluginId, comp, guideGroup, m));
  fTfmVios(m, path);

  std::vector<std::vector<tVio>> bones;
  // This call drops layers that have no bone from `group`, so bones[i] still belongs to group[i].
  // At least two bones are needed to share out the path.
  fGetBonesFromSVLyrDts(suites, pluginId, comp, time, group, bones);
  if (bones.size() < 2) return;

  // If two bone ends fall on the same guide vertex, the later mark overwrites the earlier, which
  // leaves too few marks for the check below.
  std::vector<int> marks(path.size(), SV_CHK_NONE);
  for (const std::vector<tVio>& bone : bones) {
    marks.at(fGetNearest(path, bone.front().pt, false)) = SV_CHK_FIRST;
    marks.at(fGetNearest(path, bone.back().pt, true)) = SV_CHK_LAST;
  }
  std::vector<std::size_t> marked;
  for (std::size_t v = 0; v < path.size(); ++v) {
    if (marks.at(v) != SV_CHK_NONE) marked.push_back(v);
  }
  // There must be exactly two marks per bone, alternating FIRST, LAST along the guide. For
  // example, three bones need six marked vertices ordered F L F L F L; otherwise the layers' order
  // on the guide does not match.
  if (marked.size() < 2 || marked.size() % 2 != 0 || marked.size() / 2 != bones.size()) return;
  for (std::size_t j = 0; j < marked.size(); ++j) {
    if (marks.at(marked.at(j)) != (j % 2 == 0 ? SV_CHK_FIRST : SV_CHK_LAST)) return;
  }

  // `lead` is set when the guide runs on before the first bone, and `tail` when it runs on after
  // the last. The shares are the lead, then the spans between consecutive marks (bone, bridge,
  // bone and so on), then the tail. For example, on 12 vertices with marks at 2, 5, 7 and 10 and
  // both run-ons, there are five shares, and fGetFLPars keeps the 2–5 and 7–10 spans.
  const bool lead = marks.at(0) != SV_CHK_FIRST;
  const bool tail = marks.at(path.size() - 1) != SV_CHK_LAST;
  std::vector<double> shares;
  if (lead) shares.push_back(fGetSpanLen(path, 0, marked.front()));
  for (std::size_t j = 0; j + 1 < marked.size(); ++j) shares.push_back(fGetSpanLen(path, marked.at(j), marked.at(j + 1)));
  if (tail) shares.push_back(fGetSpanLen(path, marked.back(), path.size() - 1));
  const std::vector<tFLPar> pars = fGetFLPars(shares, lead, tail);
  if (pars.size() != group.size()) return;  // a guide of no length: nothing to share out
  for (std::size_t i = 0; i < group.size(); ++i) {
    // A trail nobody edited gives each layer the expression it has.
    fThrowIf(fSetExpr(suites, pluginId, group.at(i).slider, fGetTrailExpr(pars.at(i), trackerName)));
  }
}
