/*
 * Reaps a cut corner: from two chosen vertices it extends the edge entering one and the edge
 * leaving the other until they meet, and closes the outlines through that corner. Two vertices of
 * one outline split it into two outlines that each end at the corner; one vertex on each of two
 * outlines joins them into one ring that passes through the corner twice. fPathReap runs
 * fPathReapAc through fRunPathVtxCmd. fPathReapAc gathers and checks the chosen outlines, then
 * collects the group's other closed outlines and calls fPathReapGet, which picks and tests the
 * corner and builds the result that replaces the chosen paths.
 */
#include "path/fPathReap.h"

#include <algorithm>
#include <cmath>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "path/fPathCutUtil.h"
#include "path/fPathKeyed.h"
#include "path/fPathSel.h"

namespace {

constexpr const char* SV_UNDO_REAP = "SV_Path_Reap";
constexpr const char* SV_WHY_NO_PAIR =
    "a reap takes two vertices of one path, or one on each of two paths, of three vertices or more";
constexpr const char* SV_NEED_REAP = "two vertices of one outline, or one on each of two outlines";
constexpr const char* SV_WHY_NO_CORNER =
    "the outline's directions at the chosen vertices meet at no corner inside it that no edge crosses";
// At a rounded corner each handle is as long as the chord between the scaled neighbour vectors,
// times this, times 0.5.
constexpr double SV_REAP_KAPPA = 0.55228;

// Positions before and after k on the ring; k outside it: std::out_of_range.
std::size_t fRingPre(const std::vector<tVio>& v, std::size_t k) {
  (void)v.at(k);
  return k == 0 ? v.size() - 1 : k - 1;
}
std::size_t fRingNex(const std::vector<tVio>& v, std::size_t k) {
  (void)v.at(k);
  return k + 1 == v.size() ? 0 : k + 1;
}

// The z of cross(p - c, p - n): its sign tells the turn at k. For example, p=(0,0), c=(1,0),
// n=(1,1) gives (-1)(-1)+0 = 1, the reverse order gives -1, and collinear points give 0.
double fGetTurn(const std::vector<tVio>& v, std::size_t k) {
  const tPt p = v.at(fRingPre(v, k)).pt, c = v.at(k).pt, n = v.at(fRingNex(v, k)).pt;
  return (p.x - c.x) * (p.y - n.y) + (c.y - p.y) * (p.x - n.x);
}

// Which of two corners to round: the second only when the turn at the first
// lies against the main orientation (or is flat) and the second's with it.
bool fGetRoundSecond(double t1, double t2, bool ccw) {
  // For example, with ccw, t1=2 and t2=-3 round the second corner, while t1=-2 keeps the first
  // whatever t2 is.
  const bool b1 = ccw ? t1 >= 0.0 : t1 <= 0.0;
  const bool b2 = ccw ? t2 < 0.0 : t2 > 0.0;
  return b1 && b2;
}

// A corner on a vertex of the outlines makes no corner: the side it closes
// would be flat.
bool fGetIsOnVertex(const tPt& c, const std::vector<tVio>& a, const std::vector<tVio>& b) {
  for (const std::vector<tVio>* path : {&a, &b}) {
    for (const tVio& v : *path) {
      if (fGetIsAlmostEqualPt(v.pt, c)) return true;
    }
  }
  return false;
}

// Whether segments a-b and c-d lie on one line and share a stretch longer
// than the tolerance: a corner edge along an outline edge crosses nothing,
// yet it would fold the outline back on itself.
bool fGetIsOverlapSegs(const tPt& a, const tPt& b, const tPt& c, const tPt& d) {
  const tPt ab = b - a;
  const double len = fGetLen(ab);
  if (len <= SV_TOL) return false;
  // c and d must each lie within the tolerance of line a-b; |cross|/len is their perpendicular
  // distance from it.
  if (std::fabs(fGetCrsZ(ab, c - a)) / len >= SV_TOL || std::fabs(fGetCrsZ(ab, d - a)) / len >= SV_TOL) return false;
  // tc and td are positions along a-b, and the overlap is the part of their span inside [0, len].
  // For example, with a=(0,0), b=(10,0), c=(8,0), d=(15,0) it is min(10,15) - max(0,8) = 2.
  const double tc = fGetDot(c - a, ab) / len, td = fGetDot(d - a, ab) / len;
  return std::min(len, std::max(tc, td)) - std::max(0.0, std::min(tc, td)) > SV_TOL;
}

bool fGetIsOnEdges(const tPt& p, const std::vector<tReapSegBdx>& edges) {
  for (const tReapSegBdx& e : edges) {
    const tPt ab = e.b - e.a;
    const double ll = fGetSqrLen(ab);
    // The projection is clamped to the segment, and a zero-length edge falls back to its end a.
    const double t = ll == 0.0 ? 0.0 : std::clamp(fGetDot(p - e.a, ab) / ll, 0.0, 1.0);
    if (fGetLen(e.a + ab * t - p) < SV_TOL) return true;
  }
  return false;
}

// Whether the corner lies in what the reaped outlines enclose, edges
// included: inside an odd number of them (in a fill, not in its hole). A
// corner outside makes pieces that reach beyond the outline.
bool fGetIsCornerInside(const tPt& c, const tVioss& outlines) {
  bool inside = false;
  for (const std::vector<tVio>& o : outlines) {
    // A corner on any edge counts as inside at once. Otherwise each outline containing it flips
    // the parity, so a corner inside both an outline and its hole is outside.
    if (fGetIsOnEdges(c, fGetReapSegBdxs(o))) return true;
    if (fGetIsInsideShape(c, fGetVtxs(o))) inside = !inside;
  }
  return inside;
}

// The closed outlines of the chosen paths' group beside them: a corner edge
// may run through none of them either.
tVioss fGetOtherOutlines(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& paths,
                         const A_Time& time) {
  std::vector<tSt> siblings;
  // Siblings are those of the first chosen path, and chosen paths are recognised among them by
  // property index.
  fGetSiblingPaths(suites, pluginId, paths.at(0), siblings);
  std::vector<int> chosen;
  for (tSt& p : paths) {
    int at = -1;
    fThrowIf(fGetPropIdx(suites, pluginId, p, at));
    chosen.push_back(at);
  }
  tVioss out;
  for (tSt& sibling : siblings) {
    int at = -1;
    fThrowIf(fGetPropIdx(suites, pluginId, sibling, at));
    if (std::find(chosen.begin(), chosen.end(), at) != chosen.end()) continue;
    bool open = false;
    fThrowIf(fGetIsOpenPath(suites, pluginId, sibling, time, open));
    // Open siblings enclose nothing, so they are skipped.
    if (open) continue;
    out.emplace_back();
    fThrowIf(fGetVios(suites, pluginId, sibling, time, out.back()));
  }
  return out;
}

}  // namespace

std::vector<tReapSegBdx> fGetReapSegBdxs(const std::vector<tVio>& outline) {
  const std::vector<tPt> pts = fGetVtxs(outline);
  std::vector<tReapSegBdx> out;
  out.reserve(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // The edges are straight chords between consecutive points, the last joined back to the first,
    // and handles play no part. The box lets fGetIsReapCrsWithShp skip far edges, and an empty
    // outline gives no edges.
    const tPt a = pts[i], b = pts[i + 1 == pts.size() ? 0 : i + 1];
    out.push_back(tReapSegBdx{a, b, fGetBdBox(a, b)});
  }
  return out;
}

tPt fGetReapCrsPtAB(const tVio& p, const tVio& q, const std::vector<tVio>& pathP, const std::vector<tVio>& pathQ,
                    std::uint8_t& failed) {
  // p.idx must be p's position in pathP and q.idx q's in pathQ. The line through p follows its
  // entering edge, the line through q its leaving edge, and failed carries fGetCrsPt's flag.
  const tPt dP = fGetVioDirVecIn(p, pathP.at(fRingPre(pathP, static_cast<std::size_t>(p.idx))));
  const tPt dQ = fGetVioDirVecOut(q, pathQ.at(fRingNex(pathQ, static_cast<std::size_t>(q.idx))));
  bool fail = false;
  const tPt c = fGetCrsPt(p.pt, p.pt - dP, q.pt, q.pt + dQ, fail);
  failed = fail ? 1 : 0;
  return c;
}

bool fGetIsReapCrsWithShp(const tPt& a, const tPt& b, const tPt& c, const std::vector<std::vector<tReapSegBdx>>& edges) {
  // An outline edge whose box misses the box of a corner edge is not tested further against that
  // edge.
  const tRect box1 = fGetBdBox(a, c), box2 = fGetBdBox(b, c);
  for (const std::vector<tReapSegBdx>& list : edges) {
    for (const tReapSegBdx& e : list) {
      if (!fGetIsCrsBdBox(e.box, box1)) continue;
      // A crossing or a collinear overlap of either new edge with any edge, whether of the reaped
      // outlines or of the others, rejects the corner.
      if (fGetIsCrsSegs(a, c, e.a, e.b, false) || fGetIsOverlapSegs(a, c, e.a, e.b)) return true;
    }
    for (const tReapSegBdx& e : list) {
      if (!fGetIsCrsBdBox(e.box, box2)) continue;
      if (fGetIsCrsSegs(b, c, e.a, e.b, false) || fGetIsOverlapSegs(b, c, e.a, e.b)) return true;
    }
  }
  return false;
}

void fSmoothReap(std::vector<tVio>& v, int k) {
  // A negative k wraps far past the end: std::out_of_range as well.
  const std::size_t at = static_cast<std::size_t>(k);
  const tPt centre = v.at(at).pt;
  tPt u = v.at(fRingPre(v, at)).pt - centre;
  tPt w = v.at(fRingNex(v, at)).pt - centre;
  const double uu = fGetSqrLen(u), ww = fGetSqrLen(w);
  // The longer neighbour vector is scaled by the ratio of squared lengths. For example, u=(-1,0)
  // and w=(0,2) give uu=1 and ww=4, so w becomes (0,0.5), d=(1,0.5), len≈1.118 and h≈0.309.
  if (ww > uu) {
    w = w / ww * uu;
  } else if (uu != 0.0) {
    u = u / uu * ww;
  }
  const tPt d = w - u;
  const double len = fGetLen(d);
  const tPt e = fGetUnitVec(d, len);
  const double h = len * SV_REAP_KAPPA * 0.5;
  // Both handles lie along d with equal length and opposite sense, so the corner turns smooth.
  v.at(at).tanOut = e * h;
  v.at(at).tanIn = e * -h;
}

void fPathReapGet(const tVioss& outlines, const tVioss& selected, std::uint8_t smooth, std::uint8_t ccw,
                  const tPt* corner, tVioss& result, const tVioss* others) {
  std::size_t count = 0;
  for (const std::vector<tVio>& o : outlines) {
    // Every early return leaves result untouched, so callers pass it empty and test for empty.
    if (o.size() < 3) return;
  }
  for (const std::vector<tVio>& s : selected) count += s.size();
  if (count != 2) return;

  const bool onePath = selected.size() == 1;
  const tVio a = selected.at(0).at(0);
  const tVio b = onePath ? selected.at(0).at(1) : selected.at(1).at(0);
  const std::vector<tVio>& pathA = outlines.at(0);
  const std::vector<tVio>& pathB = onePath ? outlines.at(0) : outlines.at(1);

  tPt c;
  if (corner) {
    // A given corner bypasses every test below.
    c = *corner;
  } else {
    // c1 meets a's entering edge with b's leaving edge, and c2 the reverse; when both fail there
    // is no corner at all.
    std::uint8_t f1 = 0, f2 = 0;
    const tPt c1 = fGetReapCrsPtAB(a, b, pathA, pathB, f1);
    const tPt c2 = fGetReapCrsPtAB(b, a, pathB, pathA, f2);
    if (f1 && f2) return;
    std::vector<std::vector<tReapSegBdx>> edges{fGetReapSegBdxs(pathA), fGetReapSegBdxs(pathB)};
    if (others) {
      for (const std::vector<tVio>& o : *others) edges.push_back(fGetReapSegBdxs(o));
    }
    const tVioss reaped = onePath ? tVioss{pathA} : tVioss{pathA, pathB};
    const auto usable = [&](std::uint8_t failed, const tPt& at) {
      return !failed && !fGetIsReapCrsWithShp(a.pt, b.pt, at, edges) && !fGetIsOnVertex(at, pathA, pathB) &&
             fGetIsCornerInside(at, reaped);
    };
    const bool ok1 = usable(f1, c1);
    const bool ok2 = usable(f2, c2);
    if (ok1 && ok2) {
      // When both pass, the one nearer the midpoint of a and b wins, by squared distance.
      const tPt mid = (a.pt + b.pt) * 0.5;
      c = fGetSqrLen(c1, mid) < fGetSqrLen(c2, mid) ? c1 : c2;
    } else if (ok1 || ok2) {
      c = ok1 ? c1 : c2;
    } else {
      return;
    }
  }
  // The corner has no handles and idx -1, as it belongs to no source outline.
  const tVio cornerVio{c, tPt{}, tPt{}, -1};

  if (onePath) {
    std::vector<tVio> side1, side2;
    // The corner appended last closes each side between its last and first vertex.
    fDivideVios(pathA, a.idx, b.idx, side1, side2);
    fApplyZeroHandle(side1);
    fApplyZeroHandle(side2);
    side1.push_back(cornerVio);
    side2.push_back(cornerVio);
    if (smooth) {
      // Only one corner is rounded; in each side it is the last vertex.
      const bool second = fGetRoundSecond(fGetTurn(side1, side1.size() - 1), fGetTurn(side2, side2.size() - 1), ccw);
      std::vector<tVio>& rounded = second ? side2 : side1;
      fSmoothReap(rounded, static_cast<int>(rounded.size()) - 1);
    }
    result = tVioss{std::move(side1), std::move(side2)};
    return;
  }
  std::vector<tVio> ring1, ring2;
  fRearrangeVios(pathA, a.idx, ring1);
  fRearrangeVios(pathB, b.idx, ring2);
  fApplyZeroHandle(ring1);
  fApplyZeroHandle(ring2);
  ring1.push_back(cornerVio);
  ring2.push_back(cornerVio);
  const std::size_t k1 = ring1.size() - 1;
  // The joined ring reads ring1, corner, ring2, corner, so k1 and k2 are the two copies of the
  // corner.
  ring1.insert(ring1.end(), ring2.begin(), ring2.end());
  const std::size_t k2 = ring1.size() - 1;
  if (smooth) {
    // At k1 the neighbours are ring1's last vertex and ring2's first, and at k2 the ring wraps to
    // ring1's first vertex.
    const bool second = fGetRoundSecond(fGetTurn(ring1, k1), fGetTurn(ring1, k2), ccw);
    fSmoothReap(ring1, static_cast<int>(second ? k2 : k1));
  }
  result = tVioss{std::move(ring1)};
}

void fPathReapAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<std::vector<int>>& idxss,
                 std::vector<tSt>& paths, std::vector<int>*, A_Boolean sameParent, A_Boolean found, double) {
  tPathVtxEnv env;
  tVioss outlines, selected;
  if (!fGetChosenOutlines(suites, pluginId, idxss, paths, sameParent, found, env, outlines, selected, "reaped")) {
    return;
  }
  std::size_t n = 0;
  for (const std::vector<tVio>& sel : selected) n += sel.size();
  const bool short3 =
      std::any_of(outlines.begin(), outlines.end(), [](const std::vector<tVio>& o) { return o.size() < 3; });
  // Checking here lets the report tell a bad choice (SV_WHY_NO_PAIR) from a corner that fails
  // (SV_WHY_NO_CORNER), since fPathReapGet would only leave result empty.
  if (n != 2 || short3) {
    fReportLeft(suites, pluginId, env.layer, paths, "reaped", SV_WHY_NO_PAIR);
    return;
  }
  bool ccw = false;
  // The first path's orientation decides which of the two corners is rounded.
  fThrowIf(fGetIsCcwMain(suites, pluginId, &paths.at(0), env.time, ccw));
  const tVioss others = fGetOtherOutlines(suites, pluginId, paths, env.time);
  tVioss result;
  fPathReapGet(outlines, selected, env.smooth, ccw, nullptr, result, &others);
  if (result.empty()) {
    fReportLeft(suites, pluginId, env.layer, paths, "reaped", SV_WHY_NO_CORNER);
    return;
  }
  std::vector<tSt*> replaced = fGetPathPtrs(paths, paths.size());
  // fRefuseLossyChange may stop the change; otherwise every chosen path is replaced by the result.
  if (fRefuseLossyChange(suites, pluginId, env.layer, replaced, outlines, result, "reaped")) return;
  fThrowIf(fMakeDeleteMoveSelectPathProps(suites, pluginId, replaced, result, env.comp, env.time));
}

A_Err fPathReap(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fRunPathVtxCmd(suites, pluginId, SV_UNDO_REAP, fPathReapAc, -1.0, "reaped", SV_NEED_REAP);
}
