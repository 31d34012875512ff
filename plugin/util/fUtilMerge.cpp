#include "util/fUtilMerge.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"

namespace {

struct tRun {
  int s;  // first vertex: it receives the merge
  int e;  // last vertex, in ring order
};

// Merges each run into its first vertex and drops the rest; returns the flags
// of the dropped vertices (by old index). `into` (when given) gets, by old
// index, the new index of the vertex each became.
std::vector<char> fMergeRuns(std::vector<tVio>& path, const std::vector<tRun>& runs, std::vector<int>* into) {
  const std::size_t n = path.size();
  std::vector<char> dropped(n, 0);
  std::vector<std::size_t> owner(n);
  for (std::size_t i = 0; i < n; ++i) owner[i] = i;
  for (const tRun& run : runs) {
    const std::vector<int> members = fGetRingIdxs(run.s, run.e, n);
    tPt sum{0.0, 0.0};
    for (int m : members) sum += path.at(static_cast<std::size_t>(m)).pt;
    tVio& first = path.at(static_cast<std::size_t>(run.s));
    first.pt = sum / static_cast<double>(members.size());
    first.tanOut = path.at(static_cast<std::size_t>(run.e)).tanOut;
    for (int m : members) {
      if (m == run.s) continue;
      dropped.at(static_cast<std::size_t>(m)) = 1;
      owner.at(static_cast<std::size_t>(m)) = static_cast<std::size_t>(run.s);
    }
  }
  std::vector<tVio> kept;
  kept.reserve(n);
  std::vector<int> newIdx(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    if (dropped[i]) continue;
    newIdx[i] = static_cast<int>(kept.size());
    kept.push_back(path[i]);
  }
  for (std::size_t i = 0; i < kept.size(); ++i) kept[i].idx = static_cast<int32_t>(i);
  path.swap(kept);
  if (into) {
    into->assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) into->at(i) = newIdx.at(owner[i]);
  }
  return dropped;
}

void fIdentityInto(std::size_t n, std::vector<int>* into) {
  if (!into) return;
  into->resize(n);
  for (std::size_t i = 0; i < n; ++i) into->at(i) = static_cast<int>(i);
}

}  // namespace

void fUtilMergeByDist(std::vector<tVio>& path, const std::vector<tPt>& measured, double distance, bool open,
                      std::vector<int>* into) {
  const std::size_t n = path.size();
  if (n == 0) throw std::out_of_range("merge of an empty path");
  if (measured.size() != n) throw std::out_of_range("merge: one measured point per vertex expected");
  // Edge i joins vertex i and vertex i + 1 (the last joins the last and the first).
  std::vector<char> shortEdge(n, 0);
  std::size_t longEdge = n;
  for (std::size_t i = 0; i < n; ++i) {
    shortEdge[i] = !(open && i + 1 == n) && fGetLen(measured[(i + 1) % n] - measured[i]) < distance;
    if (!shortEdge[i] && longEdge == n) longEdge = i;
  }
  std::vector<tRun> runs;
  if (longEdge == n) {
    runs.push_back(tRun{0, static_cast<int>(n) - 1});  // every edge short: one vertex remains
  } else {
    // Walk the edges once around, starting after a long one, so that a chain
    // of short edges across the end of the list is found whole.
    std::size_t runStart = n;
    for (std::size_t k = 1; k <= n; ++k) {
      const std::size_t i = (longEdge + k) % n;
      if (shortEdge[i]) {
        if (runStart == n) runStart = i;
      } else if (runStart != n) {
        runs.push_back(tRun{static_cast<int>(runStart), static_cast<int>(i)});  // edge i-1 ends at vertex i
        runStart = n;
      }
    }
    // The runs share no vertex, so the order they are merged in does not matter.
  }
  if (runs.empty()) return fIdentityInto(n, into);
  fMergeRuns(path, runs, into);
}

void fUtilMergeBySel(std::vector<tVio>& path, std::vector<int>& selection, bool open) {
  const std::size_t n = path.size();
  if (n == 0) throw std::out_of_range("merge of an empty path");
  const int last = static_cast<int>(n) - 1;
  for (int s : selection) {
    if (s < 0 || s > last) throw std::out_of_range("merge: selected vertex " + std::to_string(s) + " not in the path");
  }
  std::vector<char> marked(n, 0);
  const std::size_t m = selection.size();
  for (std::size_t k = 0; k < m; ++k) {
    const int a = selection[k];
    const int b = selection[(k + 1) % m];
    if (b == a + 1 || (!open && a == last && b == 0)) {
      marked[static_cast<std::size_t>(a)] = 1;
      marked[static_cast<std::size_t>(b)] = 1;
    }
  }
  std::vector<tRun> runs;
  for (int i = 0; i <= last; ++i) {
    if (!marked[static_cast<std::size_t>(i)]) continue;
    if (i == 0 || !marked[static_cast<std::size_t>(i - 1)]) runs.push_back(tRun{i, i});
    runs.back().e = i;
  }
  if (runs.empty()) return;
  if (!open && marked.front() && marked.back() && runs.size() > 1) {
    runs.front().s = runs.back().s;
    runs.pop_back();
  }
  std::vector<char> wasSelected(n, 0);
  for (int s : selection) wasSelected[static_cast<std::size_t>(s)] = 1;
  const std::vector<char> dropped = fMergeRuns(path, runs, nullptr);
  std::vector<int> newSel;
  int newIdx = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (dropped[i]) continue;
    if (wasSelected[i]) newSel.push_back(newIdx);
    ++newIdx;
  }
  selection.swap(newSel);
}

void fUtilMerge(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tVio>& path, AEGP_CompH comp,
                AEGP_LayerH layer, double distance, bool inComposition, std::vector<int>* selection) {
  if (selection) return fUtilMergeBySel(path, *selection);
  std::vector<tPt> measured = fGetVtxs(path);
  if (inComposition) {
    for (tPt& p : measured) {
      tPt3 world;
      fThrowIf(fToWorld(suites, pluginId, comp, layer, tPt3{p.x, p.y, 0.0}, world));
      p = tPt{world.x, world.y};
    }
  }
  return fUtilMergeByDist(path, measured, distance);
}
