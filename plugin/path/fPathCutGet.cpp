/*
 * Builds the cut results from vertex lists the callers read: each cut copies runs of the source
 * outlines with fDivideVios, fRearrangeVios or fAppendRingRun, and then sets handles only at the
 * new joins with fSmoothOne or fSmoothTwo. The traverse and X cuts first test whether the
 * selection and its geometry fit, and return with result unchanged when they do not. The X cut
 * splits its outlines into open runs and hands them to vGetCnctVioss, which chains them back into
 * closed outlines. Vertex idx values stay those of the sources.
 */
#include "path/fPathCutGet.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "kwLib/geo/kwLib_Math1.h"
#include "path/fPathCutUtil.h"

namespace {

// Only the orientation is used; the area is discarded.
bool fGetIsCcwVios(const std::vector<tVio>& v) {
  double area = 0.0;
  bool isCcw = false;
  fGetViosAreaAndIsCcw(v, area, isCcw);
  return isCcw;
}

// Used only to break a tie, when the hole's box centre lies inside both sides of the divided fill.
int fCountInside(const std::vector<tVio>& pts, const std::vector<tPt>& polygon) {
  int count = 0;
  for (const tVio& v : pts) {
    if (fGetIsInsideShape(v.pt, polygon)) ++count;
  }
  return count;
}

void fAppend(std::vector<tVio>& to, const std::vector<tVio>& from) { to.insert(to.end(), from.begin(), from.end()); }

void fDropLast(std::vector<tVio>& v) {
  if (!v.empty()) v.pop_back();
}

}  // namespace

// Example: on six vertices with a = 1 and b = 4, p is v1..v4 and q is v4, v5, v0, v1. Each piece
// is closed by its own cut edge from its last vertex back to its first, so each is smoothed alone.
void fPathCutGetOne(const tVioss& outlines, const std::vector<std::vector<int>>& indices, std::uint8_t smooth,
                    tVioss& result) {
  const std::vector<int>& idxs = indices.at(0);
  const int a = idxs.at(0), b = idxs.at(1);
  std::vector<tVio> p, q;
  fDivideVios(outlines.at(0), a, b, p, q);
  fSmoothOne(p, smooth);
  fSmoothOne(q, smooth);
  result = tVioss{std::move(p), std::move(q)};
}

// Both rings start and end on their chosen vertex, so 4 and 3 vertices give 5 + 4 = 9. Handles go
// on the join from first's end to second's start and on the closing edge back, so the cut edge is
// walked out and back.
void fPathCutGetTwo(const tVioss& outlines, const std::vector<std::vector<int>>& indices, std::uint8_t smooth,
                    tVioss& result) {
  const std::vector<tVio>& first = outlines.at(0);
  const std::vector<tVio>& second = outlines.at(1);
  const int a = indices.at(0).at(0), b = indices.at(1).at(0);
  std::vector<tVio> ra, rb;
  fRearrangeVios(first, a, ra);
  fRearrangeVios(second, b, rb);
  fSmoothTwo(ra, rb, smooth);
  fAppend(ra, rb);
  result = tVioss{std::move(ra)};
}

void fPathCutGetTraverse(const tVioss& outlines, const tVioss& selected, std::uint8_t smooth, std::uint8_t ccw,
                         tVioss& result) {
  if (selected.size() != 2) return;
  const std::size_t n0 = selected[0].size(), n1 = selected[1].size();
  // Only one outline with two selected vertices plus one outline with one selected vertex
  // qualifies; t is the fill, o the hole.
  if (!((n0 == 2 && n1 == 1) || (n0 == 1 && n1 == 2))) return;
  const std::size_t t = n0 == 2 ? 0 : 1, o = 1 - t;
  const std::vector<tVio>& fill = outlines.at(t);
  const std::vector<tVio>& hole = outlines.at(o);
  const int a = selected[t].at(0).idx, b = selected[t].at(1).idx, c = selected[o].at(0).idx;
  // The fill must run as ccw says and the hole the other way; otherwise nothing is cut.
  if (fGetIsCcwVios(fill) != static_cast<bool>(ccw) || fGetIsCcwVios(hole) == static_cast<bool>(ccw)) return;

  std::vector<tVio> sideA, sideB, ring;
  fDivideVios(fill, a, b, sideA, sideB);
  fRearrangeVios(hole, c, ring);
  const tRect box = fGetBdBox(fGetVtxs(ring));
  const tPt centre{(box.l + box.r) / 2.0, (box.t + box.b) / 2.0};
  const std::vector<tPt> polyA = fGetVtxs(sideA), polyB = fGetVtxs(sideB);
  const bool inA = fGetIsInsideShape(centre, polyA), inB = fGetIsInsideShape(centre, polyB);
  bool holeSideA = false;
  // When the two sides overlap around the centre, the side holding more ring vertices wins; a tie,
  // or a centre in neither side, cuts nothing.
  if (inA && inB) {
    const int countA = fCountInside(ring, polyA), countB = fCountInside(ring, polyB);
    if (countA == countB) return;
    holeSideA = countA > countB;
  } else if (inA || inB) {
    holeSideA = inA;
  } else {
    return;
  }
  std::vector<tVio>& near = holeSideA ? sideA : sideB;
  std::vector<tVio>& far = holeSideA ? sideB : sideA;

  fSmoothTwo(near, ring, smooth);
  // The far arc is closed with straight handles, then through an added vertex at the hole vertex
  // with zero handles, so both of its closing edges are straight.
  if (far.size() >= 2) fApplyZeroHandle(far);
  far.push_back(tVio{ring.at(0).pt, tPt{}, tPt{}, 0});
  fAppend(near, ring);
  result = tVioss{std::move(near), std::move(far)};
}

void fGetOpenVioss(const std::vector<tVio>& outline, const std::vector<tVio>& selected, tVioss& pieces) {
  const std::size_t m = selected.size();
  const int firstIdx = selected.at(0).idx;
  for (std::size_t k = 0; k + 1 < m; ++k) {
    std::vector<tVio> piece;
    fAppendRingRun(outline, selected[k].idx, selected[k + 1].idx, false, piece);
    pieces.push_back(std::move(piece));
  }
  std::vector<tVio> last;
  fAppendRingRun(outline, selected.at(m - 1).idx, firstIdx, m == 1, last);
  pieces.push_back(std::move(last));
}

void vGetCnctVioss(tVioss pieces, std::vector<tVio> quad, std::uint8_t smooth, tVioss& result) {
  // Whether a piece (later: a chain) ends on an extension corner; only such
  // a copy is dropped, a piece ending off the corners keeps its last vertex.
  std::vector<bool> extended(pieces.size(), false);
  // Each piece that ends on a corner gets the next corner, going round the quadrilateral, so it
  // crosses one side of it.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::vector<tVio>& piece = pieces[i];
    if (piece.empty()) continue;
    for (std::size_t k = 0; k < quad.size(); ++k) {
      if (!fGetIsAlmostEqualPt(quad[k].pt, piece.back().pt)) continue;
      piece.push_back(quad.at((k + 1) % quad.size()));
      extended[i] = true;
      break;
    }
  }
  const auto closes = [](const std::vector<tVio>& v) {
    return !v.empty() && fGetIsAlmostEqualPt(v.front().pt, v.back().pt);
  };

  std::vector<bool> used(pieces.size(), false);
  // Pieces already closed on their own become outlines alone, their repeated last vertex dropped.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!closes(pieces[i])) continue;
    fDropLast(pieces[i]);
    fSmoothOne(pieces[i], smooth);
    result.push_back(pieces[i]);
    used[i] = true;
  }
  // A chain's first piece is used up too: taken into a later chain it would
  // come out a second time, on top of its own outline.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (used[i] || pieces[i].empty()) continue;
    used[i] = true;
    bool closed = false;
    // Up to pieces.size() passes, so that a chain's pieces are found in any order of the list.
    for (std::size_t pass = 0; pass < pieces.size() && !closed; ++pass) {
      for (std::size_t j = 0; j < pieces.size() && !closed; ++j) {
        if (used[j] || pieces[j].empty()) continue;
        if (!fGetIsAlmostEqualPt(pieces[i].back().pt, pieces[j].front().pt)) continue;
        fDropLast(pieces[i]);
        fSmoothTwo(pieces[i], pieces[j], smooth);
        fAppend(pieces[i], pieces[j]);
        // The chain now ends where the appended piece ended.
        extended[i] = extended[j];
        used[j] = true;
        closed = closes(pieces[i]);
      }
    }
    if (closed || extended[i]) fDropLast(pieces[i]);
    fSmoothOne(pieces[i], smooth);
    result.push_back(pieces[i]);
  }
}

void fPathCutGetX(const tVioss& outlines, const tVioss& selected, std::uint8_t smooth, std::uint8_t ccw,
                  tVioss& result) {
  std::vector<tVio> s;
  for (const std::vector<tVio>& sel : selected) s.insert(s.end(), sel.begin(), sel.end());
  (void)s.at(3);
  const auto cross = [&s](int u, int v, int w, int x) {
    return fGetIsCrsSegs(s[u].pt, s[v].pt, s[w].pt, s[x].pt, true);
  };
  // The three ways to pair four points into a quadrilateral. For each, the first two corners and
  // the last two form opposite sides, and these must not cross. The other pair of opposite sides
  // is tried as it stands, then with the last two corners swapped.
  const std::array<std::array<int, 4>, 3> orders{{{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}}};
  std::array<int, 4> order{};
  bool found = false;
  for (const std::array<int, 4>& p : orders) {
    if (cross(p[0], p[1], p[2], p[3])) continue;
    if (!cross(p[1], p[2], p[3], p[0])) {
      order = p;
    } else if (!cross(p[1], p[3], p[2], p[0])) {
      order = {p[0], p[1], p[3], p[2]};
    } else {
      continue;
    }
    found = true;
    break;
  }
  if (!found) return;
  std::vector<tVio> quad;
  for (int k : order) quad.push_back(s.at(k));
  // The quadrilateral turns the same way as the fill, so the corner after the one a piece ends on
  // lies on its side of the crossing.
  if (fGetIsCcwVios(quad) != static_cast<bool>(ccw)) std::reverse(quad.begin(), quad.end());

  tVioss pieces;
  for (std::size_t k = 0; k < selected.size(); ++k) fGetOpenVioss(outlines.at(k), selected[k], pieces);
  vGetCnctVioss(std::move(pieces), std::move(quad), smooth, result);
}
