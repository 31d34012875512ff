#include "shp/fShpUnite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "kwLib/host/kwLib_AEGP1_Val.h"
#include "kwLib/host/kwLib_AEGP1_Write.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_Matrix1_Host.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "util/fUtilAnimated.h"
#include "util/fUtilCarry.h"
#include "util/fUtilCenterAps.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilNames.h"
#include "util/fUtilWriteOn.h"

namespace {

constexpr const char* SV_MSG_NOT_UNIFIED = "Not unified, left as they were (they hold a write-on): ";
constexpr const char* SV_MSG_MOVES_OTHERWISE =
    "Not unified with the layers above them, kept apart (joined, they or the layers parented to them would move): ";
constexpr const char* SV_MSG_SHOWS_OTHERWISE =
    "Not unified with the layers above them, kept apart (joined, they would show otherwise: their opacity, time span, "
    "switches, blending, fills, strokes, masks or effects differ): ";
constexpr const char* SV_MSG_EXPRESSION =
    "Not unified with the layers above them, kept apart (an expression places or shows them, and its result cannot be "
    "read here): ";
constexpr const char* SV_MSG_MASKED =
    "Not unified with the layers above them, kept apart (masks and effects are not joined, and they or the layers "
    "above them hold some): ";
constexpr const char* SV_MSG_MATTE =
    "Not unified with the layers above them, kept apart (they or the layers above them use a track matte or serve as "
    "one): ";
constexpr const char* SV_MSG_TOGETHER =
    "Not unified with the layers above them, kept apart (joined, their paths would be drawn together with the others: "
    "merged, trimmed or repeated as one, or painted otherwise where they overlap): ";
constexpr const char* SV_MSG_NO_PLACE =
    "Not unified with the layers above them, kept apart (their paths lie in a group the layer above does not have): ";

constexpr int SV_MAX_GROUP_DEPTH = 1000;  // index paths deeper are not followed

bool fGetIsIn(const std::vector<AEGP_LayerH>& layers, AEGP_LayerH layer) {
  return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

// Why a layer stays apart from the run above it.
enum class tApart { No, Moves, ShowsOtherwise, Expression, NoPlace, Masked, Matte, Together };

struct tLyrDt {
  AEGP_LayerH layer = nullptr;
  int index = 0;
};

tSt fGetParent(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop) {
  tSt parent(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewParentStreamRef(pluginId, prop.stream, &parent.stream));
  return parent;
}

// The target's contents group must lie at the same place in the tree; the
// layer index is not compared.
bool fGetIsSamePlace(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() != b.size() || a.empty()) return false;
  return std::equal(a.begin() + 1, a.end(), b.begin() + 1);
}

// Where S's paths go in T: beside T's own paths when they lie at the same
// place of the tree; else into T's group at S's place, at the index S's
// first path has there (a divided word's pieces each keep every glyph's
// group, emptied but for their own path). `found` false: T has no group
// there.
struct tInto {
  tSt contents;
  tSt group;
  int insertIdx = -1;
  bool found = false;
};

tInto fGetInto(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH target, tShpUnifyDt& t,
               tShpUnifyDt& s) {
  tInto into;
  into.contents = tSt(suites);
  into.group = tSt(suites);
  const AEGP_StreamSuite11* ss = suites.Get<AEGP_StreamSuite11>();
  if (fGetIsSamePlace(s.contentsId, t.contentsId)) {
    fThrowIf(ss->AEGP_DuplicateStreamRef(pluginId, t.contents.stream, &into.contents.stream));
    fThrowIf(ss->AEGP_DuplicateStreamRef(pluginId, t.group.stream, &into.group.stream));
    into.insertIdx = t.insertIdx;
    into.found = true;
    return into;
  }
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt at(suites);
  fThrowIf(ds->AEGP_GetNewStreamRefForLayer(pluginId, target, &at.stream));
  const std::size_t depth = std::min<std::size_t>(s.contentsId.size(), SV_MAX_GROUP_DEPTH);
  for (std::size_t i = 1; i < depth; ++i) {
    AEGP_StreamGroupingType type = AEGP_StreamGroupingType_NONE;
    fThrowIf(ds->AEGP_GetStreamGroupingType(at.stream, &type));
    if (type != AEGP_StreamGroupingType_NAMED_GROUP && type != AEGP_StreamGroupingType_INDEXED_GROUP) return into;
    A_long n = 0;
    fThrowIf(ds->AEGP_GetNumStreamsInGroup(at.stream, &n));
    const int k = s.contentsId.at(i);
    if (k < 0 || k >= n) return into;
    tSt child(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, at.stream, k, &child.stream));
    at.fMove(std::move(child));
  }
  std::string mn;
  fThrowIf(fGetMatchName(suites, pluginId, at, mn));
  if (mn != "ADBE Vectors Group") return into;
  fThrowIf(ds->AEGP_GetNewParentStreamRef(pluginId, at.stream, &into.group.stream));
  into.contents.fMove(std::move(at));
  A_long first = 0, n = 0;
  fThrowIf(ds->AEGP_GetStreamIndexInParent(s.paths.at(0).stream, &first));
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(into.contents.stream, &n));
  into.insertIdx = static_cast<int>(std::min(first, n));
  into.found = true;
  return into;
}

// A new path group comes visible and in the default direction: the copy
// takes the source's switch and direction, or a hidden path would appear and
// a reversed one fill otherwise.
void fCopyPathLook(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                   tSt& source, tSt& contents, int index) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt copy(suites);
  fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, contents.stream, index, &copy.stream));
  AEGP_DynStreamFlags flags = 0;
  fThrowIf(ds->AEGP_GetDynamicStreamFlags(source.stream, &flags));
  fThrowIf(fSetEyeball(suites, copy, (flags & AEGP_DynStreamFlag_ACTIVE_EYEBALL) != 0));
  tSt from(suites), to(suites);
  fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, source.stream, SV_MN_PATH_DIRECTION, &from.stream));
  fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, copy.stream, SV_MN_PATH_DIRECTION, &to.stream));
  tStVal was(suites), now(suites);
  fThrowIf(fCodeOf([&] { was.fGetVal(pluginId, &from, time, 0); }));
  fThrowIf(fCodeOf([&] { now.fGetVal(pluginId, &to, time, 0); }));
  if (was.value.val.one_d == now.value.val.one_d) return;
  AEGP_StreamValue2 v = now.value;
  v.val.one_d = was.value.val.one_d;
  fThrowIf(fSetValue(suites, pluginId, to, comp, &v));
}

// From S's group to the group of T it goes into, at the current time: the
// copy's transform.
A_Matrix4 fGetCopyMtx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH target,
                      tSt& intoGroup, AEGP_LayerH source, tSt& sourceGroup) {
  A_Matrix4 m = fGetIdtMtx();
  fThrowIf(fGetToGpMtx(suites, pluginId, comp, intoGroup, m));
  fThrowIf(fGetFromWldMtx(suites, pluginId, comp, target, m));
  fThrowIf(fGetToWldMtx(suites, pluginId, comp, source, m));
  fThrowIf(fGetFromGpMtx(suites, pluginId, comp, sourceGroup, m));
  return m;
}

// Copies S's paths into T's contents, transformed so that they show where
// they were, and takes them out of S. S goes when no path is left in it:
// paths in its other groups were not copied and must not be lost.
void fMoveShpPaths(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, const A_Time& time,
                   AEGP_LayerH target, tInto& t, AEGP_LayerH source, tShpUnifyDt& s) {
  const A_Matrix4 m = fGetCopyMtx(suites, pluginId, comp, target, t.group, source, s.group);
  for (std::size_t k = s.paths.size(); k-- > 0;) {
    tSt& path = s.paths.at(k);
    std::vector<tVio> vios;
    fThrowIf(fGetVios(suites, pluginId, path, time, vios));
    bool isOpen = false;
    fThrowIf(fGetIsOpenPath(suites, pluginId, path, time, isOpen));
    std::u16string name;
    fThrowIf(fGetStrmNm(suites, pluginId, path, name));
    fThrowIf(fApplyNewPathToCtt(suites, pluginId, t.contents, comp, time, fGetViosFromMtx(m, vios), isOpen, name,
                                t.insertIdx));
    fCopyPathLook(suites, pluginId, comp, time, path, t.contents, t.insertIdx);
  }
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  for (std::size_t k = s.paths.size(); k-- > 0;) fThrowIf(ds->AEGP_DeleteStream(s.paths.at(k).stream));
  std::vector<tSt> left;
  fThrowIf(fGetPathProps(suites, pluginId, source, left));
  if (left.empty()) fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_DeleteLayer(source));
}

// Paths as the fills of a group see them, in that group's space: closed
// rings of points, each with the sign its direction gives its winding.
struct tOutline {
  std::vector<int> place;  // the contents group's index path below the layer
  std::vector<std::vector<tPt>> rings;
  std::vector<int> signs;
};

constexpr int SV_RING_STEPS = 8;  // points per Bezier segment
constexpr int SV_OVERLAP_GRID = 32;  // samples along each side of the shared box

void fAddRing(const std::vector<tVio>& vios, int sign, tOutline& out) {
  if (vios.size() < 2) return;
  std::vector<tPt> ring;
  for (std::size_t i = 0; i < vios.size(); ++i) {
    const tVio& a = vios.at(i);
    const tVio& b = vios.at((i + 1) % vios.size());
    const tPt p1 = a.pt + a.tanOut, p2 = b.pt + b.tanIn;
    for (int k = 0; k < SV_RING_STEPS; ++k) {
      const double t = static_cast<double>(k) / SV_RING_STEPS, u = 1.0 - t;
      ring.push_back(a.pt * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + b.pt * (t * t * t));
    }
  }
  out.rings.push_back(std::move(ring));
  out.signs.push_back(sign);
}

// The switched-on paths of a contents group read at `time`, moved by `m`.
void fAddOutline(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& paths, const A_Matrix4& m,
                 const A_Time& time, tOutline& out) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  for (tSt& path : paths) {
    AEGP_DynStreamFlags flags = 0;
    fThrowIf(ds->AEGP_GetDynamicStreamFlags(path.stream, &flags));
    if ((flags & AEGP_DynStreamFlag_ACTIVE_EYEBALL) == 0) continue;
    tSt direction(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, path.stream, SV_MN_PATH_DIRECTION, &direction.stream));
    tStVal d(suites);
    fThrowIf(fCodeOf([&] { d.fGetVal(pluginId, &direction, time, 0); }));
    std::vector<tVio> vios;
    fThrowIf(fGetVios(suites, pluginId, path, time, vios));
    fAddRing(fGetViosFromMtx(m, vios), d.value.val.one_d == 3.0 ? -1 : 1, out);
  }
}

void fGetBox(const tOutline& o, tPt& lo, tPt& hi) {
  lo = tPt{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  hi = tPt{-lo.x, -lo.y};
  for (const std::vector<tPt>& ring : o.rings) {
    for (const tPt& p : ring) {
      lo = tPt{std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = tPt{std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
}

// The winding number of the outline's rings round p; `near` when p lies
// within `eps` of an edge, where it is not told.
int fGetWinding(const tOutline& o, const tPt& p, double eps, bool& near) {
  int w = 0;
  for (std::size_t r = 0; r < o.rings.size(); ++r) {
    const std::vector<tPt>& ring = o.rings.at(r);
    int n = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const tPt& a = ring.at(i);
      const tPt& b = ring.at((i + 1) % ring.size());
      const tPt ab = b - a, ap = p - a;
      const double len2 = ab.x * ab.x + ab.y * ab.y;
      const double t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0, 1.0) : 0.0;
      const tPt q = a + ab * t;
      if (std::hypot(p.x - q.x, p.y - q.y) <= eps) near = true;
      const double cross = ab.x * ap.y - ab.y * ap.x;
      if (a.y <= p.y && b.y > p.y && cross > 0) ++n;
      if (a.y > p.y && b.y <= p.y && cross < 0) --n;
    }
    w += n * o.signs.at(r);
  }
  return w;
}

// Whether the carried outline `s`, painted in one with `t`, shows otherwise
// than the two painted apart: where an even-odd fill's overlap becomes a
// hole, or a soft paint paints an overlap once instead of twice. (Under a
// plain non-zero fill an outline turning the other way over another joins
// as its hole, as a divided glyph's hole joins back into the glyph.)
bool fGetOverlapShowsOtherwise(const tOutline& t, const tOutline& s, const tPaint& paint) {
  tPt tLo, tHi, sLo, sHi;
  fGetBox(t, tLo, tHi);
  fGetBox(s, sLo, sHi);
  const double grow = paint.soft ? paint.strokeWidth : 0.0;
  const tPt lo{std::max(tLo.x, sLo.x) - grow, std::max(tLo.y, sLo.y) - grow};
  const tPt hi{std::min(tHi.x, sHi.x) + grow, std::min(tHi.y, sHi.y) + grow};
  if (!(lo.x <= hi.x && lo.y <= hi.y)) return false;
  if (paint.soft && paint.strokeWidth > 0.0) return true;  // strokes that may cross are painted once
  if (!paint.fill) return false;
  const double eps = 1e-6 * (1.0 + std::hypot(hi.x - lo.x, hi.y - lo.y));
  for (int i = 0; i < SV_OVERLAP_GRID; ++i) {
    for (int j = 0; j < SV_OVERLAP_GRID; ++j) {
      const tPt p{lo.x + (hi.x - lo.x) * (i + 0.5) / SV_OVERLAP_GRID,
                  lo.y + (hi.y - lo.y) * (j + 0.5) / SV_OVERLAP_GRID};
      bool near = false;
      const int wt = fGetWinding(t, p, eps, near), ws = fGetWinding(s, p, eps, near);
      if (near) continue;
      const bool oddT = wt % 2 != 0, oddS = ws % 2 != 0;
      if (paint.soft && (paint.evenOdd ? oddT && oddS : wt != 0 && ws != 0)) return true;
      if (paint.evenOdd && (oddT || oddS) != ((wt + ws) % 2 != 0)) return true;
    }
  }
  return false;
}

// The corners of the box of S's paths (vertices and handle ends) at the
// current time, in the space of their group.
std::vector<tPt3> fGetProbe(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tShpUnifyDt& s, const A_Time& time) {
  double x0 = 0.0, y0 = 0.0, x1 = 1.0, y1 = 1.0;
  bool any = false;
  for (tSt& path : s.paths) {
    std::vector<tVio> vios;
    fThrowIf(fGetVios(suites, pluginId, path, time, vios));
    for (const tVio& v : vios) {
      for (const tPt& p : {v.pt, v.pt + v.tanIn, v.pt + v.tanOut}) {
        x0 = any ? std::min(x0, p.x) : p.x;
        y0 = any ? std::min(y0, p.y) : p.y;
        x1 = any ? std::max(x1, p.x) : p.x;
        y1 = any ? std::max(y1, p.y) : p.y;
        any = true;
      }
    }
  }
  return {tPt3{x0, y0, 0.0}, tPt3{x1, y0, 0.0}, tPt3{x0, y1, 0.0}, tPt3{x1, y1, 0.0}};
}

constexpr PF_TransferMode SV_MODE_NORMAL = 0;
constexpr PF_TransferMode SV_MODE_ALPHA_ADD = 22;  // as divide sets it: an opaque overlap shows as with normal

// The layer itself blends or fades what it shows as one.
bool fGetIsSoftLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const A_Time& time) {
  AEGP_LayerTransferMode mode{};
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerTransferMode(layer, &mode));
  if (mode.mode != SV_MODE_NORMAL && mode.mode != SV_MODE_ALPHA_ADD) return true;
  if (fGetIsAnimated(suites, pluginId, layer, AEGP_LayerStream_OPACITY)) return true;
  tStVal v(suites);
  fThrowIf(fCodeOf([&] { v.fGetLyrVal(layer, AEGP_LayerStream_OPACITY, time, 0); }));
  return !fGetIsAlmostEqual(v.value.val.one_d, 100.0);
}

// T's own paths in the contents S's paths go into, and those of the layers
// already joined there.
tOutline fGetPainted(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tInto& into, const std::vector<int>& place,
                     const A_Time& time, const std::vector<tOutline>& joined) {
  tOutline out;
  out.place = place;
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  std::vector<tSt> own;
  A_long n = 0;
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(into.contents.stream, &n));
  for (A_long i = 0; i < n; ++i) {
    tSt child(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, into.contents.stream, i, &child.stream));
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, child, mn));
    if (mn == SV_MN_PATH_GROUP) own.push_back(std::move(child));
  }
  fAddOutline(suites, pluginId, own, fGetIdtMtx(), time, out);
  for (const tOutline& o : joined) {
    if (o.place != place) continue;
    out.rings.insert(out.rings.end(), o.rings.begin(), o.rings.end());
    out.signs.insert(out.signs.end(), o.signs.begin(), o.signs.end());
  }
  return out;
}

// Whether S's paths, carried into T at the current time, show as they
// showed at every time (the whole transform between them, parents, groups
// and expressions included, and what else decides what a layer shows), and
// whether S can go without taking a parent away from the layers in
// `parents`. A pair unify would not merge anyway (no path) is not apart.
// `joined` holds the outlines of the run's layers joined so far, in T's
// groups; S's is added when it joins.
tApart fGetApart(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH target,
                 AEGP_LayerH source, const std::vector<AEGP_LayerH>& parents, const A_Time& time, bool spanFree,
                 std::vector<tOutline>& joined) {
  tShpUnifyDt t, s;
  fGetShpDt(suites, pluginId, target, true, t);
  fGetShpDt(suites, pluginId, source, false, s);
  if (!t.hasPaths || !s.hasPaths) return tApart::No;
  tInto into = fGetInto(suites, pluginId, target, t, s);
  if (!into.found) return tApart::NoPlace;
  if (std::find(parents.begin(), parents.end(), source) != parents.end()) return tApart::Moves;
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  // The copy keeps the outline and direction as they stand now.
  for (tSt& path : s.paths) {
    for (const char* mn : {SV_MN_PATH, SV_MN_PATH_DIRECTION}) {
      tSt shape(suites);
      fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, path.stream, mn, &shape.stream));
      if (!fGetIsAnimated(suites, pluginId, shape)) continue;
      A_Boolean expression = 0;
      fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetExpressionState(pluginId, shape.stream, &expression));
      return expression ? tApart::Expression : tApart::Moves;
    }
  }
  tCarry carry = fGetCarry(suites, pluginId, comp, source, s.group, target, into.group,
                           fGetProbe(suites, pluginId, s, time), time, spanFree);
  tPaint paint;
  if (carry == tCarry::Shows) {
    // Carried, the paths take the fills, strokes and other items of T's group.
    std::vector<A_long> at;
    for (tSt& path : s.paths) {
      at.emplace_back();
      fThrowIf(ds->AEGP_GetStreamIndexInParent(path.stream, &at.back()));
    }
    carry = fGetDrawnAlike(suites, pluginId, s.contents, at, into.contents, into.insertIdx, time, paint);
  }
  if (carry == tCarry::Shows) {
    paint.soft = paint.soft || fGetIsSoftLyr(suites, pluginId, target, time);
    const std::vector<int> place(s.contentsId.begin() + 1, s.contentsId.end());
    // A fill around the group reaches paths of other groups, not looked at here.
    if (paint.outerFill && (paint.soft || paint.evenOdd)) return tApart::Together;
    if (paint.fill || (paint.soft && paint.strokeWidth > 0.0)) {
      tOutline carried;
      carried.place = place;
      fAddOutline(suites, pluginId, s.paths, fGetCopyMtx(suites, pluginId, comp, target, into.group, source, s.group),
                  time, carried);
      if (fGetOverlapShowsOtherwise(fGetPainted(suites, pluginId, into, place, time, joined), carried, paint)) {
        return tApart::Together;
      }
      joined.push_back(std::move(carried));
    }
  }
  switch (carry) {
    case tCarry::Shows: return tApart::No;
    case tCarry::Moves: return tApart::Moves;
    case tCarry::ShowsOtherwise: return tApart::ShowsOtherwise;
    case tCarry::Expression: return tApart::Expression;
    case tCarry::Masked:
      return tApart::Masked;
    case tCarry::Matte:
      return tApart::Matte;
    case tCarry::Together:
      return tApart::Together;
  }
  return tApart::Moves;
}

}  // namespace

void fGetShpDt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, bool isTarget, tShpUnifyDt& dt) {
  dt.hasPaths = true;
  std::vector<tSt> all;
  fThrowIf(fGetPathProps(suites, pluginId, layer, all));
  if (all.empty()) {
    dt.hasPaths = false;
    return;
  }
  dt.contents = fGetParent(suites, pluginId, all.at(0));
  fThrowIf(fGetPropID(suites, pluginId, dt.contents, layer, dt.contentsId));
  dt.group = tSt(suites);
  fThrowIf(fGetPathPrtGp(suites, pluginId, all.at(0), dt.group));
  for (tSt& path : all) {
    tSt parent = fGetParent(suites, pluginId, path);
    std::vector<int> id;
    fThrowIf(fGetPropID(suites, pluginId, parent, layer, id));
    if (fGetIsSamePropID(id, dt.contentsId)) dt.paths.push_back(std::move(path));
  }
  dt.insertIdx = -1;
  if (!isTarget) return;
  A_long last = 0;
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetStreamIndexInParent(dt.paths.at(dt.paths.size() - 1).stream, &last));
  dt.insertIdx = last + 1;
}

A_Err fShpUniteAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) { return fShpUniteAc(suites, pluginId, {}); }

A_Err fShpUniteAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<AEGP_LayerH>& unwritten) {
  AEGP_CompH comp = nullptr;
  std::vector<AEGP_LayerH> shapes;
  fGetSelShpLyrs(suites, pluginId, comp, shapes);
  if (!comp || shapes.empty()) return A_Err_NONE;
  A_Time time{0, 1};
  fThrowIf(fGetTime(suites, comp, time));
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  std::vector<tLyrDt> dts;
  for (AEGP_LayerH layer : shapes) {
    A_long index = 0;
    fThrowIf(ls->AEGP_GetLayerIndex(layer, &index));
    dts.push_back(tLyrDt{layer, index});
  }
  std::stable_sort(dts.begin(), dts.end(), [](const tLyrDt& a, const tLyrDt& b) { return a.index < b.index; });

  std::vector<std::u16string> names(dts.size());
  std::vector<bool> held(dts.size(), false);
  for (std::size_t i = 0; i < dts.size(); ++i) {
    fThrowIf(fGetLyrNm(suites, pluginId, dts.at(i).layer, names.at(i)));
    held.at(i) = fGetHoldsWriteOn(suites, pluginId, dts.at(i).layer);
  }
  // A written layer is a run of its own and parts its neighbours: its
  // write-on would break with paths gathered into it or taken out of it. It
  // is left as it is, and named when it would have been joined.
  // A layer whose content would not show as before at some time, gathered into the
  // run's first layer, or that other layers hang on (deleted, it would take
  // their parent away), opens a run of its own, named: the layers below it
  // may still join it, and nothing is stacked otherwise than before.
  const std::vector<AEGP_LayerH> parents = fGetParentLyrs(suites, pluginId, comp);
  std::vector<std::vector<AEGP_LayerH>> runs;
  std::vector<bool> written;
  std::vector<AEGP_LayerH> passed;
  std::vector<std::pair<AEGP_LayerH, tApart>> apart;
  std::vector<tOutline> joined;  // of the current run
  for (std::size_t i = 0; i < dts.size(); ++i) {
    const bool asAbove = i > 0 && names.at(i) == names.at(i - 1);
    const bool asBelow = i + 1 < dts.size() && names.at(i) == names.at(i + 1);
    if (held.at(i) && (asAbove || asBelow)) passed.push_back(dts.at(i).layer);
    bool moves = false;
    if (asAbove && !held.at(i) && !held.at(i - 1)) {
      // A layer whose paths have no place in the run's first layer stays in
      // the run, neither merged nor deleted, and is named.
      const tApart why =
          fGetApart(suites, pluginId, comp, runs.back().at(0), dts.at(i).layer, parents, time,
                    fGetIsIn(unwritten, runs.back().at(0)) && fGetIsIn(unwritten, dts.at(i).layer), joined);
      moves = why != tApart::No && why != tApart::NoPlace;
      if (why != tApart::No) apart.emplace_back(dts.at(i).layer, why);
    }
    if (!asAbove || held.at(i) || held.at(i - 1) || moves) {
      joined.clear();
      runs.emplace_back();
      written.push_back(held.at(i));
    }
    runs.back().push_back(dts.at(i).layer);
  }

  std::vector<AEGP_LayerH> targets, centred;
  for (std::size_t r = runs.size(); r-- > 0;) {
    std::vector<AEGP_LayerH>& run = runs.at(r);
    AEGP_LayerH target = run.at(0);
    targets.push_back(target);
    if (written.at(r)) continue;
    centred.push_back(target);
    if (run.size() < 2) continue;
    tShpUnifyDt t;
    fGetShpDt(suites, pluginId, target, true, t);
    if (!t.hasPaths) continue;
    for (std::size_t k = run.size(); k-- > 1;) {
      tShpUnifyDt s;
      fGetShpDt(suites, pluginId, run.at(k), false, s);
      if (!s.hasPaths) continue;
      tInto into = fGetInto(suites, pluginId, target, t, s);
      if (!into.found) continue;
      fMoveShpPaths(suites, pluginId, comp, time, target, into, run.at(k), s);
    }
  }
  fCenterAps(suites, pluginId, centred, comp, time);
  fThrowIf(fSelectLyrs(suites, pluginId, comp, targets));
  if (!passed.empty()) fReportLyrs(suites, pluginId, SV_MSG_NOT_UNIFIED, passed);
  const std::pair<tApart, const char*> reasons[] = {
      {tApart::Moves, SV_MSG_MOVES_OTHERWISE}, {tApart::ShowsOtherwise, SV_MSG_SHOWS_OTHERWISE},
      {tApart::Expression, SV_MSG_EXPRESSION}, {tApart::NoPlace, SV_MSG_NO_PLACE},
      {tApart::Masked, SV_MSG_MASKED},         {tApart::Matte, SV_MSG_MATTE},
      {tApart::Together, SV_MSG_TOGETHER}};
  for (const auto& [why, lead] : reasons) {
    std::vector<AEGP_LayerH> named;
    for (const auto& one : apart) {
      if (one.second == why) named.push_back(one.first);
    }
    if (!named.empty()) fReportLyrsAt(suites, pluginId, lead, named);
  }
  return A_Err_NONE;
}

A_Err fShpUnite(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Layer_Unify",
                   static_cast<A_Err (*)(AEGP_SuiteHandler&, AEGP_PluginID)>(fShpUniteAc));
}
