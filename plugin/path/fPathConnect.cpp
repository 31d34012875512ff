#include "path/fPathConnect.h"

#include <algorithm>
#include <string>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "path/fPathCutUtil.h"
#include "path/fPathKeyed.h"
#include "path/fPathSel.h"
#include "suites/Utility.h"

namespace {

constexpr const char* SV_WHY_NO_EDGES =
    "connect takes two edges of one path, or one edge on each of two paths; an edge is a run of chosen neighbours";
constexpr const char* SV_NEED_CONNECT =
    "two edges of one outline, or one edge on each of two outlines (an edge is a run of chosen neighbours)";
constexpr const char* SV_WHY_ONE_EDGE =
    "both vertices of a two-vertex path make one edge; connect needs two edges of one path, or one edge on each of "
    "two paths";

double fGetPolyArea(const std::vector<tVio>& v) {
  double area = 0.0;
  bool ccw = true;
  fGetAreaAndIsCcw(fGetVtxs(v), area, ccw);
  return area;
}

// The larger squared distance from c to the two handle ends of a one-segment list.
double fGetBulge(const std::vector<tVio>& seg, const tPt& c) {
  const tPt a = seg.at(0).pt + seg.at(0).tanOut - c;
  const tPt b = seg.at(1).pt + seg.at(1).tanIn - c;
  return std::max(a.x * a.x + a.y * a.y, b.x * b.x + b.y * b.y);
}

}  // namespace

std::vector<std::array<int, 2>> fGetEdgeIdxss(const std::vector<tVio>& outline, const std::vector<tVio>& selected) {
  std::vector<std::array<int, 2>> runs;
  const std::size_t n = outline.size();
  if (n == 0) return runs;
  std::vector<int> marks(n, -1);
  for (const tVio& v : selected) marks.at(static_cast<std::size_t>(v.idx)) = v.idx;
  std::size_t count = 0;
  int firstSel = -1, lastSel = -1;
  for (std::size_t i = 0; i < n; ++i) {
    if (marks[i] < 0) continue;
    ++count;
    if (firstSel < 0) firstSel = marks[i];
    lastSel = marks[i];
  }
  if (count == n) return {{firstSel, lastSel}};
  // A run across the end of the list is read whole from the last unmarked entry on.
  if (marks.front() >= 0 && marks.back() >= 0) {
    std::size_t lastFree = n - 1;
    while (marks.at(lastFree) >= 0) --lastFree;
    std::vector<int> rotated(marks.begin() + static_cast<long>(lastFree), marks.end());
    rotated.insert(rotated.end(), marks.begin(), marks.begin() + static_cast<long>(lastFree));
    marks.swap(rotated);
  }
  std::vector<int> starts, ends;
  for (std::size_t i = 0; i < n; ++i) {
    if (marks[i] < 0) continue;
    if (i == 0 || marks[i - 1] < 0) starts.push_back(marks[i]);
    if (i + 1 == n || marks[i + 1] < 0) ends.push_back(marks[i]);
  }
  if (starts.size() != ends.size()) return runs;
  for (std::size_t k = 0; k < starts.size(); ++k) runs.push_back({starts[k], ends[k]});
  return runs;
}

std::vector<tVio> fGetDivViosTwoToOne(const std::array<int, 2>& run, const std::vector<tVio>& outline,
                                      const tPt& centre) {
  const std::size_t n = outline.size();
  if (n < 2) return {};
  std::vector<tVio> first, second;
  fDivideVios(outline, run[0], run[1], first, second);
  // Two vertices, both in the run: two segments between them, and the one
  // that bulges away from the centre is kept. A run of one vertex opens the
  // outline there, as a longer outline is opened.
  if (n >= 3 || first.size() < 2) return second;
  return fGetBulge(first, centre) > fGetBulge(second, centre) ? first : second;
}

std::vector<std::vector<tVio>> fGetConnectedOutlines(const std::vector<std::vector<tVio>>& outlines,
                                                     const std::vector<std::vector<tVio>>& selected,
                                                     std::uint8_t smooth) {
  if (outlines.size() != 1 && outlines.size() != 2) return {};
  std::vector<std::vector<std::array<int, 2>>> runs;
  for (std::size_t k = 0; k < outlines.size(); ++k) {
    const std::vector<tVio>& o = outlines[k];
    if (o.size() < 2) return {};
    // The host reports a path selected as a whole as every vertex selected:
    // that is no edge to connect across, except on a two-vertex outline,
    // whose one edge is both its vertices.
    if (selected.at(k).size() >= o.size() && o.size() != 2) return {};
    runs.push_back(fGetEdgeIdxss(o, selected.at(k)));
  }
  if (outlines.size() == 1) {
    if (runs.at(0).size() != 2) return {};
    const std::array<int, 2> a = runs[0].at(0), b = runs[0].at(1);
    std::vector<tVio> x, y, rest;
    fDivideVios(outlines[0], a[1], b[0], x, rest);
    rest.clear();
    fDivideVios(outlines[0], b[1], a[0], y, rest);
    fSmoothOne(x, smooth);
    fSmoothOne(y, smooth);
    std::vector<std::vector<tVio>> out{x, y};
    fRefreshViosIdxs(out);
    return out;
  }
  if (runs.at(0).size() != 1 || runs.at(1).size() != 1) return {};
  const std::array<int, 2> a = runs[0].at(0), b = runs[1].at(0);
  const std::vector<tVio>& o1 = outlines[0];
  const std::vector<tVio>& o2 = outlines[1];
  const tPt centre = (o1.at(static_cast<std::size_t>(a[0])).pt + o1.at(static_cast<std::size_t>(a[1])).pt +
                      o2.at(static_cast<std::size_t>(b[0])).pt + o2.at(static_cast<std::size_t>(b[1])).pt) /
                     4.0;
  std::vector<tVio> side1 = fGetDivViosTwoToOne(a, o1, centre);
  std::vector<tVio> side2 = fGetDivViosTwoToOne(b, o2, centre);
  if (side1.empty() || side2.empty()) return {};
  // Joining edges that cross would twist the outline: the smaller side turns round.
  if (fGetIsCrsSegs(side1.front().pt, side2.back().pt, side1.back().pt, side2.front().pt, false)) {
    if (fGetPolyArea(side1) < fGetPolyArea(side2)) {
      fRevVios(side1);
    } else {
      fRevVios(side2);
    }
  }
  fSmoothTwo(side1, side2, smooth);
  side1.insert(side1.end(), side2.begin(), side2.end());
  std::vector<std::vector<tVio>> out{side1};
  fRefreshViosIdxs(out);
  return out;
}

void fPathConnectAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                    std::vector<tSt>& paths, std::vector<int>*, A_Boolean sameParent, A_Boolean found, double) {
  if (!found || paths.empty()) return;
  A_Boolean smooth = 0;
  fThrowIf(fGetUiCheckBool(suites, pluginId, SV_NAME_SETTINGS, SV_NAME_SMOOTH_EDGES, smooth));
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, layer, comp, time));
  if (!layer || !comp) return;
  if (!sameParent) {
    fReportLeft(suites, pluginId, layer, paths, "connected", SV_WHY_GROUPS);
    return;
  }
  if (!fGetAreClosedUserPaths(suites, pluginId, layer, paths, time, "connected")) return;
  std::vector<std::vector<tVio>> outlines, selected;
  fThrowIf(fGetVioss(suites, pluginId, paths, time, outlines));
  fGetSelVioss(outlines, idxss, selected);
  const std::vector<std::vector<tVio>> made = fGetConnectedOutlines(outlines, selected, smooth ? 1 : 0);
  if (made.empty()) {
    // Both vertices of a two-vertex outline read as the path chosen whole;
    // alone they are one edge, and one outline needs two.
    if (paths.size() == 1 && outlines.at(0).size() == 2 && selected.at(0).size() == 2) {
      fReportLeft(suites, pluginId, layer, paths, "connected", SV_WHY_ONE_EDGE);
    } else {
      fReportLeft(suites, pluginId, layer, paths, "connected", SV_WHY_NO_EDGES);
    }
    return;
  }
  // A piece without an area shows nothing: what the outlines held there
  // would be lost (coincident or collinear vertices between the edges).
  std::vector<tSt*> replaced = fGetPathPtrs(paths, paths.size());
  if (fRefuseLossyChange(suites, pluginId, layer, replaced, outlines, made, "connected")) return;
  fThrowIf(fMakeDeleteMoveSelectPathProps(suites, pluginId, replaced, made, comp, time));
}

A_Err fPathConnect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fRunPathVtxCmd(suites, pluginId, "SV_Path_Connect", fPathConnectAc, -1.0, "connected", SV_NEED_CONNECT, true);
}
