/*
 * Finds, on a closed outline, pairs of edges that run along one segment in opposite directions,
 * and pushes each chosen pair apart. The action takes the first selected path and reads its
 * vertices. fGetNebrs turns them into edges, fGetOvlps finds the opposite pairs, fMarkOvlps keeps
 * the pairs a selected vertex lies on, and fPushOvlps moves their vertices before the path is
 * written back. Before any vertex moves, the pins group is made if absent and a hidden copy of the
 * unchanged outline is added, unless one exists.
 */
#include "ln/fLnxSeparate.h"

#include <cmath>
#include <string>

#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_SelIdxs.h"
#include "ln/fLnxPin.h"
#include "suites/DynamicStream.h"
#include "util/fUtilSvNames.h"

namespace {

// How far each edge of a pair moves: a third of its length.
constexpr double SV_SEPARATE_SHARE = 0.3333;

// Both coordinates must differ by less than SV_TOL; an exact match is not needed.
bool fGetIsSamePt(const tPt& a, const tPt& b) {
  return std::fabs(a.x - b.x) < SV_TOL && std::fabs(a.y - b.y) < SV_TOL;
}

bool fHasIdx(const tOvlp& o, int idx) {
  return o.a.first.idx == idx || o.a.second.idx == idx || o.b.first.idx == idx || o.b.second.idx == idx;
}

// The edge's vector turned by 90 degrees toward the material on its side.
tPt fInward(const tNebr& e, bool isCcw) {
  // Example with isCcw: the edge (0,0) to (3,0) gives (0,-3) and its reverse (3,0) to (0,0) gives
  // (0,3), so the two edges of a pair push opposite ways, each by its own length.
  const tPt d = e.second.pt - e.first.pt;
  return isCcw ? tPt{d.y, -d.x} : tPt{-d.y, d.x};
}

// Moves the vertex with that path index (its place in the list read in order).
void fMoveIdx(std::vector<tVio>& vios, int idx, const tPt& by) {
  // at() makes an index outside the list throw std::out_of_range rather than write past it.
  tVio& v = vios.at(static_cast<std::size_t>(idx));
  v.pt = v.pt + by;
}

// The backup of the outline beside it, made once: a hidden duplicate.
void fMakeBackup(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& path) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt contents(suites);
  fThrowIf(ds->AEGP_GetNewParentStreamRef(pluginId, path.stream, &contents.stream));
  tSt backup(suites);
  // The copy is looked up by name in the path's parent group; an existing one is kept, so it still
  // holds the outline from before the first separation.
  fThrowIf(fGetPropByName(suites, pluginId, contents, SV_NAME_INFO, backup));
  if (backup.stream) return;
  A_long at = 0;
  // The duplicate's index in the parent is the only handle to it, used to fetch its stream.
  fThrowIf(ds->AEGP_DuplicateStream(pluginId, path.stream, &at));
  fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, contents.stream, at, &backup.stream));
  fThrowIf(ds->AEGP_SetStreamName(backup.stream, fToHost16(SV_NAME_INFO).data()));
  fThrowIf(ds->AEGP_SetDynamicStreamFlag(backup.stream, AEGP_DynStreamFlag_ACTIVE_EYEBALL, 1, 0));
}

}  // namespace

std::vector<tNebr> fGetNebrs(const std::vector<tVio>& vios) {
  std::vector<tNebr> out;
  const std::size_t n = vios.size();
  for (std::size_t i = 0; i < n; ++i) {
    const tVio& u = vios[i];
    const tVio& v = vios[(i + 1) % n];
    // Only vertices whose path indices follow each other form an edge, and the wrap from the last
    // index to 0 closes the outline. Example with vertices 0..3: edges 0-1, 1-2, 2-3 and 3-0.
    if (v.idx == u.idx + 1 || (v.idx == 0 && u.idx == static_cast<int32_t>(n) - 1)) out.push_back(tNebr{u, v});
  }
  return out;
}

std::vector<tOvlp> fGetOvlps(const std::vector<tNebr>& edges) {
  std::vector<tOvlp> out;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const tNebr& a = edges[i];
      const tNebr& b = edges[j];
      // An edge u->v pairs only with an edge v->u, so two edges running the same way never pair.
      if (fGetIsSamePt(a.first.pt, b.second.pt) && fGetIsSamePt(a.second.pt, b.first.pt)) {
        out.push_back(tOvlp{a, b, 0});
      }
    }
  }
  return out;
}

std::vector<tOvlp> fMarkOvlps(std::vector<tOvlp> pairs, const std::vector<int>& selected) {
  for (int idx : selected) {
    for (tOvlp& o : pairs) {
      // Each selected vertex marks at most one pair, the earliest still unmarked; pairs no
      // selected vertex reaches are dropped.
      if (!o.marked && fHasIdx(o, idx)) {
        o.marked = 1;
        break;
      }
    }
  }
  std::vector<tOvlp> out;
  for (const tOvlp& o : pairs) {
    if (o.marked) out.push_back(o);
  }
  return out;
}

void fPushOvlps(const std::vector<tOvlp>& pairs, bool isCcw, std::vector<tVio>& vios) {
  for (const tOvlp& o : pairs) {
    const tPt na = fInward(o.a, isCcw);
    const tPt nb = fInward(o.b, isCcw);
    // A zero-length first edge has no direction to push, so the pair is skipped.
    if (fGetLen(na) == 0.0) continue;
    const tPt byA = na * SV_SEPARATE_SHARE;
    const tPt byB = nb * SV_SEPARATE_SHARE;
    // Offsets add up: a vertex on two marked pairs moves by both.
    fMoveIdx(vios, o.a.first.idx, byA);
    fMoveIdx(vios, o.a.second.idx, byA);
    fMoveIdx(vios, o.b.first.idx, byB);
    fMoveIdx(vios, o.b.second.idx, byB);
  }
}

A_Err fLnxSeparate(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  std::vector<std::vector<int>> idxss;
  std::vector<tSt> paths;
  bool sameParent = false, found = false;
  // The selection is read before the undo group opens; fTryCatch hands it to the action, with -1.0
  // for its unused last argument.
  fThrowIf(fGetSelIdxss(suites, pluginId, idxss, paths, nullptr, sameParent, found));
  return fTryCatch(suites, pluginId, "SV_Animation_Separate", fLnxSeparateAc, idxss, paths, nullptr, sameParent, found,
                   -1.0);
}

void fLnxSeparateAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                    std::vector<tSt>& paths, std::vector<int>*, A_Boolean sameParent, A_Boolean found, double) {
  if (!sameParent || !found || paths.empty()) return;
  const std::vector<int>& sel = idxss.at(0);
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, layer, comp, time));
  if (!layer || !comp) return;
  tSt& path = paths.at(0);
  std::u16string name;
  if (!fGetIsOutlinePath(suites, pluginId, path, name)) {
    fReportNotOutline(suites, pluginId, name);
    return;
  }
  std::vector<tVio> vios;
  fThrowIf(fGetVios(suites, pluginId, path, time, vios));
  // All selected indices are checked first, so one outside the path throws before anything
  // changes.
  for (int idx : sel) (void)vios.at(static_cast<std::size_t>(idx));
  const std::vector<tOvlp> pairs = fMarkOvlps(fGetOvlps(fGetNebrs(vios)), sel);
  // No chosen vertex on edges that run along each other (they were pushed
  // apart already): nothing to separate, nothing written.
  if (pairs.empty()) return;
  tSt pinsCtt(suites);
  fGetOrMakeRefGpCtt(suites, pluginId, path, pinsCtt);
  // The backup is taken before the push, so it holds the unmoved vertices.
  fMakeBackup(suites, pluginId, path);
  double area = 0.0;
  bool isCcw = true;
  // Only the orientation is used: it tells fInward which side holds the material.
  fGetAreaAndIsCcw(fGetVioPts(vios), area, isCcw);
  fPushOvlps(pairs, isCcw, vios);
  fThrowIf(fSetPathVal(suites, pluginId, path, comp, time, vios, nullptr, nullptr, nullptr));
}
