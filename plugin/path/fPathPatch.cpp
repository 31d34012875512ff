/*
 * Stitches closed outlines of one shape group that meet at shared vertices into new outlines,
 * replacing the originals. fPathPatchManual stitches only at the chosen vertices of paths in one
 * group; the automatic path (fPathPatchLyrs) stitches every group of the selected shape layers at
 * every coincident vertex. In both, outlines are gathered and coincident neighbours merged, then
 * shared positions are found (fGetSelEqIdxss or fGetAllEqIdxss). Next, fGetPatchedOutlines splits
 * each taking outline at those positions, chains the pieces through coincident ends into closed
 * loops, builds the loops and drops leftovers. fPathPatchAcAc then refuses paths whose result
 * loses area or that are keyed, collecting their places, and otherwise replaces them; all refusals
 * of a run are shown in one message.
 */
#include "path/fPathPatch.h"

#include <map>
#include <string>
#include <utility>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "kwLib/host/kwLib_Path1_SelIdxs.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "path/fPathCutUtil.h"
#include "path/fPathKeyed.h"
#include "path/fPathSel.h"
#include "path/fPathUser.h"
#include "suites/Utility.h"
#include "util/fUtilMerge.h"
#include "util/fUtilNames.h"

namespace {

constexpr const char* SV_NEED_PATCH_VTXS = "the vertices where outlines meet";
constexpr const char* SV_NEED_PATCH = "shape layers whose outlines share vertices, or the vertices where outlines meet";
constexpr const char* SV_WHY_NOTHING_SHARED =
    "no chosen vertex lies on another of the group's outlines where their pieces close again";

// x ascending, x within the tolerance by y ascending. Not a strict weak
// order: sort with fSortSafe only.
bool fGetIsBeforePatchPt(const tPt& a, const tPt& b) {
  // Points whose x values are within tolerance are ordered by y: x 1.0 and 1.0 plus a hair compare
  // by y alone.
  if (!fGetIsAlmostEqual(a.x, b.x)) return a.x < b.x;
  return a.y < b.y;
}

// The orientation flag is stored as 1 or 0 so it can be compared with another outline's. The
// centre is the mean of the vertices, not the area centroid: the square (0,0), (2,0), (2,2), (0,2)
// gives (1,1). It is left unset unless asked for and the polygon has points.
tPatchShpDt fGetPatchShpDt(const std::vector<tVio>& outline, int index, bool withCenter) {
  tPatchShpDt dt;
  dt.outline = index;
  dt.polygon = fGetVioPts(outline);
  bool ccw = true;
  fGetAreaAndIsCcw(dt.polygon, dt.area, ccw);
  dt.ccw = ccw ? 1 : 0;
  if (withCenter && !dt.polygon.empty()) {
    tPt sum{0.0, 0.0};
    for (const tPt& p : dt.polygon) sum += p;
    dt.center = sum / static_cast<double>(dt.polygon.size());
  }
  return dt;
}

// Coincident neighbours of one outline become one vertex, so that a shared
// point is one position of it.
void fMergeCoincident(std::vector<std::vector<tVio>>& outlines) {
  // The merge measures distance with the outline's own vertex points and fuses neighbours closer
  // than SV_TOL.
  for (std::vector<tVio>& o : outlines) {
    if (!o.empty()) fUtilMergeByDist(o, fGetVtxs(o), SV_TOL);
  }
}

const tVio& fGetPatchVio(const std::vector<std::vector<tVio>>& outlines, const tPatchRef& r) {
  return outlines.at(static_cast<std::size_t>(r.outline)).at(static_cast<std::size_t>(r.pos));
}

// Drops the shared positions that no other shared vertex of a taking outline
// coincides with (a selected vertex that meets nothing, a point where an
// outline that does not take part touches): the outline is not opened there.
// An outline left with fewer than two stops taking part.
void fPrunePatchPos(const std::vector<std::vector<tVio>>& outlines, std::vector<std::vector<int>>& pos,
                    std::vector<char>& takes) {
  // This repeats until a full pass drops nothing, because removing one outline can take away the
  // only partner of a position on another.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t k = 0; k < outlines.size(); ++k) {
      if (!takes.at(k)) continue;
      std::vector<int> kept;
      for (int p : pos.at(k)) {
        const tPt& pt = outlines.at(k).at(static_cast<std::size_t>(p)).pt;
        bool partner = false;
        for (std::size_t k2 = 0; k2 < outlines.size() && !partner; ++k2) {
          if (!takes.at(k2)) continue;
          for (int p2 : pos.at(k2)) {
            // A position is never its own partner. Another position of the same outline at the
            // same point does count.
            if (k2 == k && p2 == p) continue;
            if (fGetIsAlmostEqualPt(pt, outlines.at(k2).at(static_cast<std::size_t>(p2)).pt)) {
              partner = true;
              break;
            }
          }
        }
        if (partner) kept.push_back(p);
      }
      if (kept.size() != pos.at(k).size()) {
        pos.at(k) = kept;
        changed = true;
      }
      // An outline with fewer than two shared positions cannot be split into pieces, so it leaves.
      // The change forces another pass so the others are checked again.
      if (pos.at(k).size() < 2) {
        takes.at(k) = 0;
        changed = true;
      }
    }
  }
}

// Chains the lines end to start through coincident vertices of other lines.
void fChainPatchLns(const std::vector<std::vector<tVio>>& outlines, std::vector<tPatchLnPDt>& lines) {
  // Each line starts as one piece. It takes the first matching line in index order, repeating for
  // up to n passes so that a chain through several lines can grow in any order.
  const std::size_t n = lines.size();
  for (std::size_t l = 0; l < n; ++l) {
    if (lines.at(l).closed || !lines.at(l).active) continue;
    for (std::size_t pass = 0; pass < n && !lines.at(l).closed; ++pass) {
      for (std::size_t m = 0; m < n; ++m) {
        tPatchLnPDt& line = lines.at(l);
        tPatchLnPDt& other = lines.at(m);
        // A line never continues into the next piece of the same outline at the very same vertex.
        // Each join must cross to a coincident vertex elsewhere.
        if (m == l || other.closed || !other.active || line.last == other.first) continue;
        if (!fGetIsAlmostEqualPt(fGetPatchVio(outlines, line.last).pt, fGetPatchVio(outlines, other.first).pt)) {
          continue;
        }
        line.pieces.insert(line.pieces.end(), other.pieces.begin(), other.pieces.end());
        line.last = other.last;
        // An absorbed line stops taking part; its pieces now live in `line`.
        other.active = 0;
        // The chain is complete once its start and end coincide, and it stops growing there.
        if (fGetIsAlmostEqualPt(fGetPatchVio(outlines, line.first).pt, fGetPatchVio(outlines, line.last).pt)) {
          line.closed = 1;
          break;
        }
      }
    }
  }
}

// Each piece's first vertex joins it to the piece before, whose last vertex
// (its copy on the other outline) holds the in tangent of the joint.
std::vector<tVio> fBuildPatchOutline(const std::vector<std::vector<tVio>>& outlines,
                                     const std::vector<tPatchPiece>& pieces, const tPatchLnPDt& line) {
  std::vector<tVio> out;
  const std::size_t count = line.pieces.size();
  for (std::size_t k = 0; k < count; ++k) {
    const tPatchPiece& piece = pieces.at(static_cast<std::size_t>(line.pieces.at(k)));
    // The previous piece wraps around, so the first piece takes its in tangent from the last one;
    // a line of one piece takes it from itself.
    const tPatchPiece& prev = pieces.at(static_cast<std::size_t>(line.pieces.at((k + count - 1) % count)));
    const std::vector<tVio>& o = outlines.at(static_cast<std::size_t>(piece.outline));
    tVio joint = o.at(static_cast<std::size_t>(piece.positions.at(0)));
    // The in tangent belongs to the segment that arrives at the joint, and that segment is the
    // previous piece's, so it is taken from that piece's copy of the vertex.
    joint.tanIn = outlines.at(static_cast<std::size_t>(prev.outline))
                      .at(static_cast<std::size_t>(prev.positions.back()))
                      .tanIn;
    out.push_back(joint);
    // The last position is skipped because the next piece's joint stands in its place. Piece
    // positions [3,4,5] add vertex 3 as the joint and vertex 4; a piece of two positions adds only
    // its joint.
    for (std::size_t i = 1; i + 1 < piece.positions.size(); ++i) {
      out.push_back(o.at(static_cast<std::size_t>(piece.positions.at(i))));
    }
  }
  // Vertex indices are renumbered 0, 1, 2 and so on in the new order.
  for (std::size_t i = 0; i < out.size(); ++i) out[i].idx = static_cast<int32_t>(i);
  return out;
}

// Drops the new outlines made only of shared points that are degenerate, or
// that lie inside an outline of their own orientation (the copies of a curved
// shared edge); a loop inside an outline of the other orientation is a hole and stays.
void fDropPatchLeftovers(const std::vector<tPt>& patchPts, const std::vector<std::vector<tVio>>& outlines,
                         const std::vector<char>& takes, std::vector<std::vector<tVio>>& made) {
  std::vector<tPatchShpDt> dts;
  for (std::size_t k = 0; k < made.size(); ++k) dts.push_back(fGetPatchShpDt(made[k], static_cast<int>(k), true));
  std::vector<tPatchShpDt> untouched;
  for (std::size_t k = 0; k < outlines.size(); ++k) {
    if (!takes.at(k)) untouched.push_back(fGetPatchShpDt(outlines[k], static_cast<int>(k), false));
  }
  std::vector<std::size_t> candidates;
  for (std::size_t k = 0; k < made.size(); ++k) {
    // With no patch points, no outline can be made of shared points alone, so only empty ones
    // become candidates.
    bool onlyShared = !patchPts.empty();
    for (std::size_t i = 0; i < made[k].size() && onlyShared; ++i) {
      bool atPatchPt = false;
      for (const tPt& p : patchPts) {
        if (fGetIsAlmostEqualPt(made[k][i].pt, p)) {
          atPatchPt = true;
          break;
        }
      }
      onlyShared = atPatchPt;
    }
    if (made[k].empty() || onlyShared) candidates.push_back(k);
  }
  for (std::size_t c : candidates) {
    // A candidate with fewer than two vertices or about zero area is dropped before the
    // containment test.
    if (made.at(c).size() < 2 || fGetIsAlmostZero(dts.at(c).area)) dts.at(c).active = 0;
  }
  // The candidate's vertex mean is tested against every outline still active and every untouched
  // one. If the smallest outline containing it has the same orientation, the candidate is dropped.
  // Outlines dropped earlier in this loop no longer count as containers, and a candidate inside
  // nothing stays.
  for (std::size_t c : candidates) {
    if (!dts.at(c).active) continue;
    const tPatchShpDt* smallest = nullptr;
    const auto consider = [&](const tPatchShpDt& dt) {
      if (!fGetIsInsideShape(dts.at(c).center, dt.polygon)) return;
      if (!smallest || dt.area < smallest->area) smallest = &dt;
    };
    for (std::size_t k = 0; k < dts.size(); ++k) {
      if (k != c && dts[k].active) consider(dts[k]);
    }
    for (const tPatchShpDt& dt : untouched) consider(dt);
    if (smallest && smallest->ccw == dts.at(c).ccw) dts.at(c).active = 0;
  }
  std::vector<std::vector<tVio>> kept;
  for (std::size_t k = 0; k < made.size(); ++k) {
    if (dts[k].active) kept.push_back(std::move(made[k]));
  }
  made.swap(kept);
}

}  // namespace

// For each outline, this lists in ascending order the positions whose point matches any patch
// point. A vertex is listed once even if it matches several.
std::vector<std::vector<int>> fGetSelEqIdxss(const std::vector<std::vector<tVio>>& outlines,
                                             const std::vector<tPt>& patchPts) {
  std::vector<std::vector<int>> out(outlines.size());
  for (std::size_t k = 0; k < outlines.size(); ++k) {
    for (std::size_t i = 0; i < outlines[k].size(); ++i) {
      for (const tPt& p : patchPts) {
        if (fGetIsAlmostEqualPt(outlines[k][i].pt, p)) {
          out[k].push_back(static_cast<int>(i));
          break;
        }
      }
    }
  }
  return out;
}

// Sorting puts coincident vertices side by side, so only neighbours in the sorted list are
// compared. Every vertex that is close to the one beside it counts as shared, whether the two lie
// on different outlines or on the same one.
void fGetAllEqIdxss(const std::vector<std::vector<tVio>>& outlines, std::vector<std::vector<int>>& shared,
                    std::vector<tPt>& patchPts) {
  struct tRec {
    int outline;
    int pos;
    tPt pt;
    bool marked;
  };
  std::vector<std::vector<int>> marks(outlines.size());
  std::vector<tRec> recs;
  for (std::size_t k = 0; k < outlines.size(); ++k) {
    marks[k].assign(outlines[k].size(), -1);
    for (std::size_t i = 0; i < outlines[k].size(); ++i) {
      recs.push_back(tRec{static_cast<int>(k), static_cast<int>(i), outlines[k][i].pt, false});
    }
  }
  fSortSafe(recs, [](const tRec& a, const tRec& b) { return fGetIsBeforePatchPt(a.pt, b.pt); });
  for (std::size_t i = 0; i + 1 < recs.size(); ++i) {
    if (!fGetIsAlmostEqualPt(recs[i].pt, recs[i + 1].pt)) continue;
    for (tRec* r : {&recs[i], &recs[i + 1]}) {
      r->marked = true;
      // The mark stores the position itself, so reading the marks in order gives each outline's
      // shared positions in ascending order.
      marks.at(static_cast<std::size_t>(r->outline)).at(static_cast<std::size_t>(r->pos)) = r->pos;
    }
  }
  shared.clear();
  for (const std::vector<int>& m : marks) {
    shared.emplace_back();
    for (int p : m) {
      if (p >= 0) shared.back().push_back(p);
    }
  }
  patchPts.clear();
  for (const tRec& r : recs) {
    if (!r.marked) continue;
    // Each run of coincident marked records adds one patch point, the first of the run.
    if (patchPts.empty() || !fGetIsAlmostEqualPt(patchPts.back(), r.pt)) patchPts.push_back(r.pt);
  }
}

// There is one piece from each shared position to the next, the last wrapping back to the first.
// Shared positions {1, 4} on a six-vertex outline give the run from 1 to 4 and the run from 4
// round to 1.
std::vector<std::vector<int>> fGetPatchDivOneLnVioPss(const std::vector<tVio>& outline,
                                                      const std::vector<int>& shared) {
  std::vector<std::vector<int>> pieces;
  const std::size_t m = shared.size();
  for (std::size_t k = 0; k < m; ++k) {
    pieces.push_back(fGetRingIdxs(shared[k], shared[(k + 1) % m], outline.size()));
  }
  return pieces;
}

void fGetPatchedOutlines(const std::vector<tPt>& patchPts, const std::vector<std::vector<tVio>>& outlines,
                         const std::vector<std::vector<int>>& shared, std::vector<int>& touched,
                         std::vector<std::vector<tVio>>& made) {
  touched.clear();
  made.clear();
  const std::size_t n = outlines.size();
  // `pos` is grown to one entry per outline so that every index below is valid even if `shared` is
  // shorter.
  std::vector<std::vector<int>> pos = shared;
  pos.resize(n);
  std::vector<char> takes(n, 0);
  // An outline takes part only with at least two shared positions.
  for (std::size_t k = 0; k < n; ++k) takes[k] = pos[k].size() >= 2;

  std::vector<tPatchPiece> pieces;
  std::vector<tPatchLnPDt> lines;
  // An outline whose pieces do not all close stays out, and the rest is
  // chained again without it: no outline is ever dropped half-stitched.
  for (;;) {
    fPrunePatchPos(outlines, pos, takes);
    pieces.clear();
    lines.clear();
    for (std::size_t k = 0; k < n; ++k) {
      if (!takes[k]) continue;
      for (std::vector<int>& run : fGetPatchDivOneLnVioPss(outlines[k], pos[k])) {
        tPatchLnPDt line;
        line.first = tPatchRef{static_cast<int>(k), run.front()};
        line.last = tPatchRef{static_cast<int>(k), run.back()};
        line.pieces.push_back(static_cast<int>(pieces.size()));
        // A single piece is already closed when its two ends coincide.
        line.closed = fGetIsAlmostEqualPt(fGetPatchVio(outlines, line.first).pt, fGetPatchVio(outlines, line.last).pt);
        pieces.push_back(tPatchPiece{static_cast<int>(k), std::move(run)});
        lines.push_back(std::move(line));
      }
    }
    // With no outline taking part, `made` and `touched` stay empty.
    if (lines.empty()) return;
    fChainPatchLns(outlines, lines);
    bool stuck = false;
    for (const tPatchLnPDt& line : lines) {
      if (!line.active || line.closed) continue;
      // Every outline that has a piece in an unclosed chain leaves, and the loop prunes and chains
      // again without it. The loop ends because `takes` only shrinks.
      for (int p : line.pieces) takes.at(static_cast<std::size_t>(pieces.at(static_cast<std::size_t>(p)).outline)) = 0;
      stuck = true;
    }
    if (!stuck) break;
  }

  for (const tPatchLnPDt& line : lines) {
    if (line.active && line.closed) made.push_back(fBuildPatchOutline(outlines, pieces, line));
  }
  fDropPatchLeftovers(patchPts, outlines, takes, made);
  // `touched` is filled only when something was made. It lists the outlines still taking part,
  // which are the ones to be replaced.
  if (made.empty()) return;
  for (std::size_t k = 0; k < n; ++k) {
    if (takes[k]) touched.push_back(static_cast<int>(k));
  }
}

// `paths` and `outlines` must match index for index, as fGetClosedUserOutlines builds them. False
// means nothing could be stitched. True means the group was handled: either replaced, or its
// places added to `flat` or `keyed`.
bool fPathPatchAcAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                    const A_Time& time, const std::vector<tPt>& patchPts, std::vector<tSt>& paths,
                    const std::vector<std::vector<tVio>>& outlines, const std::vector<std::vector<int>>& shared,
                    std::vector<tPathPlace>& flat, std::vector<tPathPlace>& keyed) {
  std::vector<int> touched;
  std::vector<std::vector<tVio>> made;
  fGetPatchedOutlines(patchPts, outlines, shared, touched, made);
  if (made.empty()) return false;
  std::vector<tSt*> replaced;
  std::vector<std::vector<tVio>> sources;
  for (int k : touched) {
    replaced.push_back(&paths.at(static_cast<std::size_t>(k)));
    sources.push_back(outlines.at(static_cast<std::size_t>(k)));
  }
  // Area loss names every path to be replaced and is checked before keys, so a group lands in one
  // list only.
  if (fGetLosesArea(sources, made)) {
    for (tSt* path : replaced) fAddPathLabel(suites, pluginId, layer, *path, flat);
    return true;
  }
  // Only the keyed paths are named, but the whole group is left as it was.
  const std::vector<tPathPlace> keyedHere = fGetKeyedPathLabels(suites, pluginId, layer, replaced);
  if (!keyedHere.empty()) {
    keyed.insert(keyed.end(), keyedHere.begin(), keyedHere.end());
    return true;
  }
  fThrowIf(fMakeDeleteMoveSelectPathProps(suites, pluginId, replaced, made, comp, time));
  return true;
}

namespace {

// Both reasons in one message.
void fReportPatchLeft(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<tPathPlace>& flat,
                      const std::vector<tPathPlace>& keyed) {
  // The area message comes first; when both reasons apply they are joined by a line break. Nothing
  // is shown when both lists are empty.
  std::string text;
  if (!flat.empty()) text = fGetFlatLeftMsg("patched", flat);
  if (!keyed.empty()) text += (text.empty() ? "" : "\n") + fGetKeyedLeftMsg("patched", keyed);
  if (text.empty()) return;
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}

// The closed user paths among `paths` (of `layer`), moved into `closed` with
// their vertices.
void fGetClosedUserOutlines(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const A_Time& time,
                            std::vector<tSt>& paths, std::vector<tSt>& closed,
                            std::vector<std::vector<tVio>>& outlines) {
  // Open paths, and paths fGetIsSVPath reports for this layer, stay in `paths`. Each path kept is
  // moved out, leaving a moved-from entry behind, and `closed` and `outlines` grow together so
  // their indices match.
  tPathOwner owner{layer};
  for (tSt& p : paths) {
    bool open = false;
    fThrowIf(fGetIsOpenPath(suites, pluginId, p, time, open));
    if (open || fGetIsSVPath(suites, pluginId, p, owner)) continue;
    outlines.emplace_back();
    fThrowIf(fGetVios(suites, pluginId, p, time, outlines.back()));
    closed.push_back(std::move(p));
  }
}

}  // namespace

void fPathPatchManual(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                      std::vector<tSt>& paths, std::vector<int>*, A_Boolean sameParent, A_Boolean, double) {
  if (paths.empty()) return;
  // Selected vertices make their path's layer the active one; the layer
  // selection proper is empty then.
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time time{0, 1};
  fThrowIf(fGetActLyrCmpTime(suites, layer, comp, time));
  if (!layer || !comp) return;
  // Chosen paths in different groups are refused with SV_WHY_GROUPS.
  if (!sameParent) {
    fReportLeft(suites, pluginId, layer, paths, "patched", SV_WHY_GROUPS);
    return;
  }

  std::vector<tSt> siblings;
  // Every closed user path of the first chosen path's group is considered, not only the chosen
  // paths, so a chosen vertex can meet an unchosen outline.
  fGetSiblingPaths(suites, pluginId, paths.at(0), siblings);
  std::vector<tSt> considered;
  std::vector<std::vector<tVio>> outlines;
  fGetClosedUserOutlines(suites, pluginId, layer, time, siblings, considered, outlines);
  fMergeCoincident(outlines);

  std::vector<std::vector<tVio>> selOutlines, selVios;
  fThrowIf(fGetVioss(suites, pluginId, paths, time, selOutlines));
  fGetSelVioss(selOutlines, idxss, selVios);
  std::vector<tPt> pts;
  for (const std::vector<tVio>& vs : selVios) {
    for (const tVio& v : vs) pts.push_back(v.pt);
  }
  // After the sort, coincident chosen points stand side by side, so each run can be reduced to one
  // point.
  fSortSafe(pts, fGetIsBeforePatchPt);
  // Each run of coincident points keeps its last.
  std::vector<tPt> patchPts;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (i + 1 < pts.size() && fGetIsAlmostEqualPt(pts[i], pts[i + 1])) continue;
    patchPts.push_back(pts[i]);
  }
  std::vector<tPathPlace> flat, keyed;
  // Shared positions are taken only at the chosen points, unlike the automatic patch, which uses
  // every coincident vertex.
  if (!fPathPatchAcAc(suites, pluginId, comp, layer, time, patchPts, considered, outlines,
                      fGetSelEqIdxss(outlines, patchPts), flat, keyed)) {
    fReportLeft(suites, pluginId, layer, paths, "patched", SV_WHY_NOTHING_SHARED);
    return;
  }
  fReportPatchLeft(suites, pluginId, flat, keyed);
}

namespace {

// The automatic patch of the chosen layers; returns whether any of their
// groups had outlines to stitch (done, or named as left).
bool fPathPatchLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<AEGP_LayerH>& layers) {
  AEGP_CompH comp = nullptr;
  fThrowIf(fGetActCmp(suites, comp));
  if (!comp) return false;
  // `layers` is passed back to the caller, which uses it to tell "no layers chosen" from "nothing
  // to stitch".
  fThrowIf(fGetSelLyrs(suites, pluginId, comp, layers));
  if (layers.empty()) return false;
  bool any = false;
  A_Time time{0, 1};
  fThrowIf(fGetTime(suites, comp, time));
  std::vector<tPathPlace> flat, keyed;
  for (AEGP_LayerH layer : layers) {
    bool isShape = false;
    fThrowIf(fGetIsShpLyr(suites, pluginId, layer, isShape));
    if (!isShape) continue;
    std::vector<tSt> all;
    fThrowIf(fGetPathProps(suites, pluginId, layer, all));
    std::vector<std::vector<int>> ids;
    // Each ID is a path of indices to the property. Dropping its last entry gives the key of the
    // group that holds it.
    fThrowIf(fGetPropIDs(suites, pluginId, all, layer, ids));
    // One contents group at a time, in its own space: paths of different
    // groups never meet, however they lie on screen.
    std::map<std::vector<int>, std::vector<tSt>> byGroup;
    // `order` keeps the groups in first-seen order, which the map alone would not, because it
    // sorts its keys.
    std::vector<std::vector<int>> order;
    for (std::size_t i = 0; i < all.size(); ++i) {
      std::vector<int> key = ids.at(i);
      key.pop_back();
      if (!byGroup.count(key)) order.push_back(key);
      byGroup[key].push_back(std::move(all[i]));
    }
    for (const std::vector<int>& key : order) {
      std::vector<tSt> paths;
      std::vector<std::vector<tVio>> outlines;
      fGetClosedUserOutlines(suites, pluginId, layer, time, byGroup.at(key), paths, outlines);
      fMergeCoincident(outlines);
      std::vector<std::vector<int>> shared;
      std::vector<tPt> patchPts;
      fGetAllEqIdxss(outlines, shared, patchPts);
      // A group with no coincident vertex has nothing to stitch and is skipped.
      if (patchPts.empty()) continue;
      // A group with nothing to stitch is passed without a word: the
      // layers are chosen whole.
      any |= fPathPatchAcAc(suites, pluginId, comp, layer, time, patchPts, paths, outlines, shared, flat, keyed);
    }
  }
  // The chosen layers are selected again once every group is done, before any message is shown.
  fThrowIf(fSelectLyrs(suites, pluginId, comp, layers));
  fReportPatchLeft(suites, pluginId, flat, keyed);
  return any;
}

// The command without chosen vertices: the chosen layers are patched, and
// when nothing of theirs can be, it says so.
void fPathPatchAutoCmd(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  std::vector<tSt> none;
  if (fReportNoChosenVtxs(suites, pluginId, none, "patched", SV_NEED_PATCH_VTXS, false)) return;
  std::vector<AEGP_LayerH> layers;
  if (fPathPatchLyrs(suites, pluginId, layers)) return;
  // An empty `layers` means there was no active composition or no chosen layer, so the message
  // asks for layers or vertices instead.
  if (layers.empty()) {
    fReportNoChosenVtxs(suites, pluginId, none, "patched", SV_NEED_PATCH);
    return;
  }
  std::string names;
  // The names are quoted and joined by ", ": layers A and B give "A", "B".
  for (AEGP_LayerH layer : layers)
    names += (names.empty() ? "\"" : ", \"") + fGetLyrNm8(suites, pluginId, layer) + "\"";
  const std::string text = "Nothing patched in " + names +
                           ": no two closed outlines of one group share a vertex; choose " + SV_NEED_PATCH + ".";
  fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, text.c_str()));
}

}  // namespace

// This runs the same automatic patch but ignores its result, so nothing is reported when nothing
// was shared.
void fPathPatchAuto(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  std::vector<AEGP_LayerH> layers;
  fPathPatchLyrs(suites, pluginId, layers);
}

A_Err fPathPatch(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  std::vector<std::vector<int>> idxss;
  std::vector<tSt> paths;
  bool sameParent = false, found = false;
  // The selection is read before the runner starts. Chosen vertices select the manual patch;
  // otherwise the automatic command runs. The -1.0 fills a number the manual patch does not use.
  fThrowIf(fGetSelIdxss(suites, pluginId, idxss, paths, nullptr, sameParent, found));
  if (found) {
    return fTryCatch(suites, pluginId, "SV_Path_Patch", fPathPatchManual, idxss, paths, nullptr, sameParent, found,
                     -1.0);
  }
  return fTryCatch(suites, pluginId, "SV_Path_Patch", fPathPatchAutoCmd);
}
