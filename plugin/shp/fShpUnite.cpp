#include "shp/fShpUnite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Mem.h"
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
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "util/fUtilAnimated.h"
#include "util/fUtilCarry.h"
#include "util/fUtilCenterAps.h"
#include "util/fUtilGetSelShpLyrs.h"
#include "util/fUtilNames.h"
#include "util/fUtilShapeKinds.h"
#include "util/fUtilWriteOn.h"

namespace {

constexpr const char* SV_MSG_NOT_UNIFIED = "Not unified, left as they were (they hold a write-on): ";
constexpr const char* SV_MSG_MOVES_OTHERWISE =
    "Not unified with the layers above them, kept apart (joined, they or the layers parented to them would move): ";
// Followed by the property that differs and "): ".
constexpr const char* SV_MSG_SHOWS_OTHERWISE =
    "Not unified with the layers above them, kept apart (joined, they would show otherwise: ";
constexpr const char* SV_MSG_EXPRESSION =
    "Not unified with the layers above them, kept apart (an expression places or shows them, and its result cannot be "
    "read here): ";
constexpr const char* SV_MSG_MASKED =
    "Not unified with the layers above them, kept apart (masks and effects are not joined, and they or the layers "
    "above them hold some): ";
constexpr const char* SV_MSG_MATTE =
    "Not unified with the layers above them, kept apart (they or the layers above them use a track matte or serve as "
    "one): ";
// Followed by what would act on them together or paint them otherwise, and "): ".
constexpr const char* SV_MSG_TOGETHER =
    "Not unified with the layers above them, kept apart (joined, their paths would be drawn together with the others: ";
constexpr const char* SV_MSG_NO_PLACE =
    "Not unified with the layers above them, kept apart (their paths lie in a group the layer above does not have): ";
// Followed by the shape named and what it cannot be, and "): ".
constexpr const char* SV_MSG_SHAPE = "Not unified with the layers above them, kept apart (their ";

constexpr const char* SV_MN_RECT_SIZE = "ADBE Vector Rect Size";
constexpr const char* SV_MN_RECT_POSITION = "ADBE Vector Rect Position";

constexpr int SV_MAX_GROUP_DEPTH = 1000;  // index paths deeper are not followed

bool fGetIsIn(const std::vector<AEGP_LayerH>& layers, AEGP_LayerH layer) {
  return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

// Why a layer stays apart from the run above it: the kind, and for
// ShowsOtherwise and Together the property that differs, in plain words.
enum class tApart { No, Moves, ShowsOtherwise, Expression, NoPlace, Masked, Matte, Together, Shape };
struct tWhy {
  tApart kind = tApart::No;
  std::string words;
};

tApart fGetApartOf(tCarry carry) {
  switch (carry) {
    case tCarry::Shows: return tApart::No;
    case tCarry::Moves: return tApart::Moves;
    case tCarry::ShowsOtherwise: return tApart::ShowsOtherwise;
    case tCarry::Expression: return tApart::Expression;
    case tCarry::Masked: return tApart::Masked;
    case tCarry::Matte: return tApart::Matte;
    case tCarry::Together: return tApart::Together;
  }
  return tApart::Moves;
}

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

// Each child of a group with its match name, in order.
std::vector<std::pair<tSt, std::string>> fGetNamedChildren(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId,
                                                           tSt& group) {
  std::vector<std::pair<tSt, std::string>> out;
  fThrowIf(fGetChildrenMn(suites, pluginId, group, out));
  return out;
}

// The shapes of a contents group other than paths (rectangles and the
// like), in order.
std::vector<tSt> fGetOtherShapes(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& contents) {
  std::vector<tSt> out;
  for (auto& [child, mn] : fGetNamedChildren(suites, pluginId, contents)) {
    if (fGetIsOtherShapeMn(mn)) out.push_back(std::move(child));
  }
  return out;
}

tSt fGetChild(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& item, const char* mn) {
  tSt child(suites);
  fThrowIf(fGetNamedChild(suites, pluginId, item, mn, child));
  return child;
}

// A rectangle's corners at `time`, in the order the host draws them.
std::vector<tVio> fGetRectVios(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& rect, const A_Time& time) {
  tSt size = fGetChild(suites, pluginId, rect, SV_MN_RECT_SIZE);
  tSt position = fGetChild(suites, pluginId, rect, SV_MN_RECT_POSITION);
  tStVal sv(suites), pv(suites);
  fThrowIf(fCodeOf([&] { sv.fGetVal(pluginId, &size, time, 0); }));
  fThrowIf(fCodeOf([&] { pv.fGetVal(pluginId, &position, time, 0); }));
  const double w = sv.value.val.two_d.x / 2, h = sv.value.val.two_d.y / 2;
  const double x = pv.value.val.two_d.x, y = pv.value.val.two_d.y;
  std::vector<tVio> out(4);
  out.at(0).pt = tPt{x + w, y - h};
  out.at(1).pt = tPt{x + w, y + h};
  out.at(2).pt = tPt{x - w, y + h};
  out.at(3).pt = tPt{x - w, y - h};
  return out;
}

// The matrix only shifts: a rectangle carried through it stays one.
bool fGetIsShift(const A_Matrix4& m) {
  constexpr double SV_SHIFT_TOL = 1e-6;
  return std::fabs(m.mat[0][0] - 1.0) <= SV_SHIFT_TOL && std::fabs(m.mat[1][1] - 1.0) <= SV_SHIFT_TOL &&
         std::fabs(m.mat[0][1]) <= SV_SHIFT_TOL && std::fabs(m.mat[1][0]) <= SV_SHIFT_TOL;
}

// One stream of a carried shape, its value or every key (time, value,
// interpolation, eases), each value moved by `shift` in its first two
// dimensions.
void fCopyStrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& from, tSt& to, const A_Time& time,
               const tPt& shift) {
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  A_long keys = 0;
  fThrowIf(ks->AEGP_GetStreamNumKFs(from.stream, &keys));
  auto moved = [&shift](AEGP_StreamValue2& v) {
    v.val.four_d[0] += shift.x;
    v.val.four_d[1] += shift.y;
  };
  if (keys <= 0) {
    tStVal v(suites);
    fThrowIf(fCodeOf([&] { v.fGetVal(pluginId, &from, time, 1); }));
    moved(v.value);
    fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_SetStreamValue(pluginId, to.stream, &v.value));
    return;
  }
  A_short dims = 0;
  fThrowIf(ks->AEGP_GetStreamTemporalDimensionality(from.stream, &dims));
  for (A_long k = 0; k < keys; ++k) {
    A_Time at{0, 1};
    fThrowIf(ks->AEGP_GetKeyframeTime(from.stream, k, AEGP_LTimeMode_CompTime, &at));
    tStVal v(suites);
    fThrowIf(fCodeOf([&] { v.fGetKeyVal(pluginId, &from, static_cast<int>(k)); }));
    moved(v.value);
    AEGP_KeyframeInterpolationType in = AEGP_KeyInterp_LINEAR, out = AEGP_KeyInterp_LINEAR;
    fThrowIf(ks->AEGP_GetKeyframeInterpolation(from.stream, k, &in, &out));
    AEGP_KeyframeIndex idx = 0;
    fThrowIf(ks->AEGP_InsertKeyframe(to.stream, AEGP_LTimeMode_CompTime, &at, &idx));
    fThrowIf(ks->AEGP_SetKeyframeValue(to.stream, idx, &v.value));
    fThrowIf(ks->AEGP_SetKeyframeInterpolation(to.stream, idx, in, out));
    for (A_short d = 0; d < dims; ++d) {
      AEGP_KeyframeEase easeIn{}, easeOut{};
      fThrowIf(ks->AEGP_GetKeyframeTemporalEase(from.stream, k, d, &easeIn, &easeOut));
      fThrowIf(ks->AEGP_SetKeyframeTemporalEase(to.stream, idx, d, &easeIn, &easeOut));
    }
  }
}

// A rectangle of S made anew in T's contents at `index`, moved by `shift`:
// its name, switch, direction, size, position and roundness, keys included.
void fCarryRect(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& rect, tSt& contents, int index,
                const A_Time& time, const tPt& shift) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt copy(suites);
  fThrowIf(ds->AEGP_AddStream(pluginId, contents.stream, SV_MN_RECT, &copy.stream));
  std::u16string name;
  fThrowIf(fGetStrmNm(suites, pluginId, rect, name));
  fThrowIf(ds->AEGP_SetStreamName(copy.stream, fToHost16(name).data()));
  AEGP_DynStreamFlags flags = 0;
  fThrowIf(ds->AEGP_GetDynamicStreamFlags(rect.stream, &flags));
  fThrowIf(fSetEyeball(suites, copy, (flags & AEGP_DynStreamFlag_ACTIVE_EYEBALL) != 0));
  for (auto& [from, mn] : fGetNamedChildren(suites, pluginId, rect)) {
    tSt to = fGetChild(suites, pluginId, copy, mn.c_str());
    fCopyStrm(suites, pluginId, from, to, time, mn == SV_MN_RECT_POSITION ? shift : tPt{0.0, 0.0});
  }
  fThrowIf(ds->AEGP_ReorderStream(copy.stream, index));
}

// Why S's shapes other than paths cannot go with its paths through `m`,
// empty when they can: only a rectangle is carried, as a rectangle, and
// only where the carry does not turn, scale or skew it.
tWhy fGetShapesApart(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& shapes,
                     const A_Matrix4& m) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  for (tSt& shape : shapes) {
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, shape, mn));
    if (mn != SV_MN_RECT) {
      std::u16string name;
      fThrowIf(fGetStrmNm(suites, pluginId, shape, name));
      return {tApart::Shape, f16To8(name) + " cannot be carried"};
    }
    if (!fGetIsShift(m)) return {tApart::Shape, "Rectangle Path cannot be carried turned, scaled or skewed"};
    A_long n = 0;
    fThrowIf(ds->AEGP_GetNumStreamsInGroup(shape.stream, &n));
    for (A_long i = 0; i < n; ++i) {
      tSt one(suites);
      fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, shape.stream, i, &one.stream));
      A_Boolean expression = 0;
      fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetExpressionState(pluginId, one.stream, &expression));
      if (expression) return {tApart::Expression, ""};
    }
  }
  return {};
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
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  // The rectangles beside the paths go with them, in their order.
  std::vector<tSt> rects = fGetOtherShapes(suites, pluginId, s.contents);
  std::vector<std::pair<A_long, tSt*>> shapes;
  for (std::vector<tSt>* list : {&s.paths, &rects}) {
    for (tSt& one : *list) {
      A_long at = 0;
      fThrowIf(ds->AEGP_GetStreamIndexInParent(one.stream, &at));
      shapes.emplace_back(at, &one);
    }
  }
  std::sort(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = shapes.size(); k-- > 0;) {
    tSt& path = *shapes.at(k).second;
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, path, mn));
    if (mn != SV_MN_PATH_GROUP) {
      fCarryRect(suites, pluginId, path, t.contents, t.insertIdx, time, tPt{m.mat[3][0], m.mat[3][1]});
      continue;
    }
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
  for (std::size_t k = shapes.size(); k-- > 0;) fThrowIf(ds->AEGP_DeleteStream(shapes.at(k).second->stream));
  // Shapes in its other groups were not carried: it stays with them.
  std::vector<tSt> left;
  std::vector<std::string> kinds;
  fThrowIf(fGetShpItemsIf(suites, pluginId, source, fGetIsShapeMn, left, kinds));
  if (left.empty()) fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_DeleteLayer(source));
}

// Paths as the fills of a group see them, in that group's space: closed
// rings of points, each with the sign its direction gives its winding, and
// each with its box, so that a point far from a ring passes it by.
struct tRing {
  std::vector<tPt> pts;
  int sign = 1;
  tPt lo, hi;
};
struct tOutline {
  std::vector<int> place;  // the contents group's index path below the layer
  std::vector<tRing> rings;
  tPt lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  tPt hi{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
};

constexpr int SV_RING_STEPS = 8;  // points per Bezier segment
constexpr int SV_OVERLAP_GRID = 32;  // samples along each side of the shared box

void fAddRing(const std::vector<tVio>& vios, int sign, tOutline& out) {
  if (vios.size() < 2) return;
  tRing ring;
  ring.sign = sign;
  ring.lo = tPt{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  ring.hi = tPt{-ring.lo.x, -ring.lo.y};
  for (std::size_t i = 0; i < vios.size(); ++i) {
    const tVio& a = vios.at(i);
    const tVio& b = vios.at((i + 1) % vios.size());
    const tPt p1 = a.pt + a.tanOut, p2 = b.pt + b.tanIn;
    for (int k = 0; k < SV_RING_STEPS; ++k) {
      const double t = static_cast<double>(k) / SV_RING_STEPS, u = 1.0 - t;
      const tPt p = a.pt * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + b.pt * (t * t * t);
      ring.lo = tPt{std::min(ring.lo.x, p.x), std::min(ring.lo.y, p.y)};
      ring.hi = tPt{std::max(ring.hi.x, p.x), std::max(ring.hi.y, p.y)};
      ring.pts.push_back(p);
    }
  }
  out.lo = tPt{std::min(out.lo.x, ring.lo.x), std::min(out.lo.y, ring.lo.y)};
  out.hi = tPt{std::max(out.hi.x, ring.hi.x), std::max(out.hi.y, ring.hi.y)};
  out.rings.push_back(std::move(ring));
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

// The switched-on rectangles among `shapes` as the fills see them at
// `time`, moved by `m`; `keyed` is set when one changes over time.
void fAddRectOutline(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& shapes,
                     const A_Matrix4& m, const A_Time& time, tOutline& out, bool& keyed) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  for (tSt& rect : shapes) {
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, rect, mn));
    AEGP_DynStreamFlags flags = 0;
    fThrowIf(ds->AEGP_GetDynamicStreamFlags(rect.stream, &flags));
    if (mn != SV_MN_RECT || (flags & AEGP_DynStreamFlag_ACTIVE_EYEBALL) == 0) continue;
    for (const char* one : {SV_MN_RECT_SIZE, SV_MN_RECT_POSITION, SV_MN_PATH_DIRECTION}) {
      tSt child = fGetChild(suites, pluginId, rect, one);
      keyed = keyed || fGetIsAnimated(suites, pluginId, child);
    }
    tSt direction = fGetChild(suites, pluginId, rect, SV_MN_PATH_DIRECTION);
    tStVal d(suites);
    fThrowIf(fCodeOf([&] { d.fGetVal(pluginId, &direction, time, 0); }));
    fAddRing(fGetViosFromMtx(m, fGetRectVios(suites, pluginId, rect, time)), d.value.val.one_d == 3.0 ? -1 : 1, out);
  }
}

bool fGetMeets(const tPt& lo, const tPt& hi, const tPt& lo2, const tPt& hi2, double grow) {
  return lo.x - grow <= hi2.x && lo2.x <= hi.x + grow && lo.y - grow <= hi2.y && lo2.y <= hi.y + grow;
}

// The rings of `outlines` whose boxes meet the box lo-hi grown by `grow`:
// the others neither wind round nor come near a point in it.
std::vector<const tRing*> fGetRingsNear(const std::vector<const tOutline*>& outlines, const tPt& lo, const tPt& hi,
                                        double grow) {
  std::vector<const tRing*> out;
  for (const tOutline* o : outlines) {
    if (!fGetMeets(o->lo, o->hi, lo, hi, grow)) continue;
    for (const tRing& r : o->rings) {
      if (fGetMeets(r.lo, r.hi, lo, hi, grow)) out.push_back(&r);
    }
  }
  return out;
}

// The winding number of the rings round p; `near` when p lies within `eps`
// of an edge, where it is not told. `dist`, when given, is lowered to p's
// distance from the edges of the rings within it.
int fGetWinding(const std::vector<const tRing*>& rings, const tPt& p, double eps, bool& near, double* dist = nullptr) {
  int w = 0;
  const double reach = dist ? std::max(eps, *dist) : eps;
  for (const tRing* ring : rings) {
    if (!fGetMeets(ring->lo, ring->hi, p, p, reach)) continue;
    const std::vector<tPt>& pts = ring->pts;
    int n = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const tPt& a = pts.at(i);
      const tPt& b = pts.at((i + 1) % pts.size());
      const tPt ab = b - a, ap = p - a;
      const double len2 = ab.x * ab.x + ab.y * ab.y;
      const double t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0, 1.0) : 0.0;
      const tPt q = a + ab * t;
      const double d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
      if (d2 <= eps * eps) near = true;
      if (dist && d2 < *dist * *dist) *dist = std::sqrt(d2);
      const double cross = ab.x * ap.y - ab.y * ap.x;
      if (a.y <= p.y && b.y > p.y && cross > 0) ++n;
      if (a.y > p.y && b.y <= p.y && cross < 0) --n;
    }
    w += n * ring->sign;
  }
  return w;
}

// The paint in front at a point (an index into `drawers`), or -1: fills by
// the winding number there, strokes by the distance from the nearest edge.
// `unsure` when the point lies on a stroke's edge.
int fGetFront(const std::vector<tDrawer>& drawers, int w, double d, double eps, bool& unsure) {
  for (std::size_t i = 0; i < drawers.size(); ++i) {
    const tDrawer& one = drawers.at(i);
    if (one.stroke) {
      const double half = one.width / 2;
      if (std::fabs(d - half) <= eps) unsure = true;
      if (d < half) return static_cast<int>(i);
    } else if (one.evenOdd ? w % 2 != 0 : w != 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Where a stroke of the one meets a fill of the other, opaque fills and
// strokes stacked in one group paint otherwise than the two layers did (the
// upper over the lower): every stroke over every fill, or under. Looked at
// in the strokes' bands, on both sides of each edge near the other outline.
// An outline turning the other way over another under a non-zero fill joins
// as its hole, as a divided glyph's hole joins back: its inside is let be.
std::string fGetStackedOtherwise(const std::vector<const tRing*>& t, const std::vector<const tRing*>& s,
                                 const tOutline& carried, const tPaint& paint, double eps) {
  double widest = 0.0;
  for (const tDrawer& one : paint.drawers) widest = std::max(widest, one.stroke ? one.width : 0.0);
  if (!std::isfinite(widest)) return "their stroke, whose width changes, would be drawn with the fill where they meet";
  const double half = widest / 2;
  constexpr double SV_BAND[] = {-0.9, -0.5, 0.5, 0.9};  // offsets across the band, in half widths
  for (const std::vector<const tRing*>* rings : {&s, &t}) {
    for (const tRing* ring : *rings) {
      const std::vector<tPt>& pts = ring->pts;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const tPt& a = pts.at(i);
        const tPt& b = pts.at((i + 1) % pts.size());
        const tPt ab = b - a;
        const double len = std::hypot(ab.x, ab.y);
        if (len <= 0) continue;
        const tPt mid = a + ab * 0.5, normal{-ab.y / len, ab.x / len};
        for (double f : SV_BAND) {
          const tPt p = mid + normal * (f * half);
          if (!fGetMeets(carried.lo, carried.hi, p, p, half)) continue;
          bool near = false, unsure = false;
          double dt = half * 2 + eps, ds = dt;
          const int wt = fGetWinding(t, p, eps, near, &dt), ws = fGetWinding(s, p, eps, near, &ds);
          if (near || (wt != 0 && ws != 0 && wt + ws == 0 && !paint.evenOdd)) continue;
          int apart = fGetFront(paint.drawers, wt, dt, eps, unsure);
          if (apart < 0) apart = fGetFront(paint.drawers, ws, ds, eps, unsure);
          const int joined = fGetFront(paint.drawers, wt + ws, std::min(dt, ds), eps, unsure);
          if (unsure || apart == joined) continue;
          return joined >= 0 && paint.drawers.at(static_cast<std::size_t>(joined)).stroke
                     ? "their stroke would be drawn over the fill where they meet"
                     : "their fill would cover the stroke where they meet";
        }
      }
    }
  }
  return "";
}

// How the carried outline `s`, painted in one with the outlines `t`, shows
// otherwise than the two painted apart, in plain words; empty when it shows
// the same. Where an even-odd fill's overlap becomes a hole, a soft paint
// paints an overlap once instead of twice, or opaque strokes and fills are
// stacked otherwise. (Under a plain non-zero fill an outline turning the
// other way over another joins as its hole, as a divided glyph's hole joins
// back into the glyph.) Only rings near `s` are looked at.
std::string fGetOverlapShowsOtherwise(const std::vector<const tOutline*>& t, const tOutline& s, const tPaint& paint) {
  tPt tLo = s.lo, tHi = s.lo;
  bool any = false;
  for (const tOutline* o : t) {
    if (o->rings.empty()) continue;
    tLo = any ? tPt{std::min(tLo.x, o->lo.x), std::min(tLo.y, o->lo.y)} : o->lo;
    tHi = any ? tPt{std::max(tHi.x, o->hi.x), std::max(tHi.y, o->hi.y)} : o->hi;
    any = true;
  }
  if (!any || s.rings.empty()) return "";
  const std::string soft = paint.softBy.empty() ? "a translucent paint" : paint.softBy;
  if (paint.soft) {
    const double grow = paint.strokeWidth;
    const tPt lo{std::max(tLo.x, s.lo.x) - grow, std::max(tLo.y, s.lo.y) - grow};
    const tPt hi{std::min(tHi.x, s.hi.x) + grow, std::min(tHi.y, s.hi.y) + grow};
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return "";
    // Strokes that may cross are painted once.
    if (paint.strokeWidth > 0.0) return "their overlap would be painted once by " + soft + ", not twice";
  }
  const double eps = 1e-6 * (1.0 + std::hypot(std::max(tHi.x, s.hi.x) - std::min(tLo.x, s.lo.x),
                                             std::max(tHi.y, s.hi.y) - std::min(tLo.y, s.lo.y)));
  if ((paint.soft || paint.evenOdd) && paint.fill) {
    const tPt lo{std::max(tLo.x, s.lo.x), std::max(tLo.y, s.lo.y)};
    const tPt hi{std::min(tHi.x, s.hi.x), std::min(tHi.y, s.hi.y)};
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return "";
    const double grid = 1e-6 * (1.0 + std::hypot(hi.x - lo.x, hi.y - lo.y));
    const std::vector<const tRing*> near = fGetRingsNear(t, lo, hi, grid);
    const std::vector<const tRing*> own = fGetRingsNear({&s}, lo, hi, grid);
    for (int i = 0; i < SV_OVERLAP_GRID; ++i) {
      for (int j = 0; j < SV_OVERLAP_GRID; ++j) {
        const tPt p{lo.x + (hi.x - lo.x) * (i + 0.5) / SV_OVERLAP_GRID,
                    lo.y + (hi.y - lo.y) * (j + 0.5) / SV_OVERLAP_GRID};
        // Outside every ring near S the others wind 0 round p: neither test
        // can tell there.
        if (std::none_of(near.begin(), near.end(),
                         [&](const tRing* r) { return fGetMeets(r->lo, r->hi, p, p, grid); })) {
          continue;
        }
        bool close = false;
        const int wt = fGetWinding(near, p, grid, close), ws = fGetWinding(own, p, grid, close);
        if (close) continue;
        const bool oddT = wt % 2 != 0, oddS = ws % 2 != 0;
        if (paint.soft && (paint.evenOdd ? oddT && oddS : wt != 0 && ws != 0)) {
          return !paint.evenOdd && (wt > 0) != (ws > 0) ? "a counter would become a hole under " + soft
                                                         : "their overlap would be painted once by " + soft + ", not twice";
        }
        if (paint.evenOdd && (oddT || oddS) != ((wt + ws) % 2 != 0)) {
          return "their overlap would become a hole under the even-odd fill rule";
        }
      }
    }
  }
  if (paint.soft || paint.strokeWidth <= 0.0 || !(paint.fill || paint.outerFill)) return "";
  const double reach = std::isfinite(paint.strokeWidth) ? paint.strokeWidth : std::numeric_limits<double>::max();
  if (!fGetMeets(tLo, tHi, s.lo, s.hi, reach)) return "";
  return fGetStackedOtherwise(fGetRingsNear(t, s.lo, s.hi, reach), fGetRingsNear({&s}, s.lo, s.hi, reach), s, paint,
                              eps);
}

// The corners of the box of S's paths (vertices and handle ends) at the
// current time, in the space of their group.
std::vector<tPt3> fGetProbe(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tShpUnifyDt& s,
                            std::vector<tSt>& shapes, const A_Time& time) {
  double x0 = 0.0, y0 = 0.0, x1 = 1.0, y1 = 1.0;
  bool any = false;
  std::vector<std::vector<tVio>> all;
  for (tSt& path : s.paths) {
    all.emplace_back();
    fThrowIf(fGetVios(suites, pluginId, path, time, all.back()));
  }
  for (tSt& shape : shapes) {
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, shape, mn));
    if (mn == SV_MN_RECT) all.push_back(fGetRectVios(suites, pluginId, shape, time));
  }
  for (const std::vector<tVio>& vios : all) {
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

// What makes the layer itself blend or fade what it shows as one, in plain
// words; empty when nothing does.
std::string fGetSoftLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer, const A_Time& time) {
  AEGP_LayerTransferMode mode{};
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerTransferMode(layer, &mode));
  if (mode.mode != SV_MODE_NORMAL && mode.mode != SV_MODE_ALPHA_ADD) return "the layer's blending mode";
  if (fGetIsAnimated(suites, pluginId, layer, AEGP_LayerStream_OPACITY)) return "the layer's changing opacity";
  tStVal v(suites);
  fThrowIf(fCodeOf([&] { v.fGetLyrVal(layer, AEGP_LayerStream_OPACITY, time, 0); }));
  return fGetIsAlmostEqual(v.value.val.one_d, 100.0) ? "" : "the layer's opacity";
}

// T's own paths in the contents S's paths go into.
tOutline fGetPainted(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tInto& into, const std::vector<int>& place,
                     const A_Time& time) {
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
  std::vector<tSt> rects = fGetOtherShapes(suites, pluginId, into.contents);
  bool keyed = false;
  fAddRectOutline(suites, pluginId, rects, fGetIdtMtx(), time, out, keyed);
  return out;
}

// The copy's matrix keeps lengths: a stroke's width and a gradient's ramp
// show as they did.
bool fGetKeepsLengths(const A_Matrix4& m) {
  constexpr double SV_LENGTH_TOL = 1e-6;
  const double xx = m.mat[0][0] * m.mat[0][0] + m.mat[0][1] * m.mat[0][1];
  const double yy = m.mat[1][0] * m.mat[1][0] + m.mat[1][1] * m.mat[1][1];
  const double xy = m.mat[0][0] * m.mat[1][0] + m.mat[0][1] * m.mat[1][1];
  return std::fabs(xx - 1.0) <= SV_LENGTH_TOL && std::fabs(yy - 1.0) <= SV_LENGTH_TOL &&
         std::fabs(xy) <= SV_LENGTH_TOL;
}

// Whether S's paths, carried into T at the current time, show as they
// showed at every time (the whole transform between them, parents, groups
// and expressions included, and what else decides what a layer shows), and
// whether S can go without taking a parent away from the layers in
// `parents`. A pair unify would not merge anyway (no path) is not apart.
// `joined` holds the outlines of T's own paths and of the run's layers
// joined so far, in T's groups where their overlaps are looked at; S's is
// added when it joins there.
tWhy fGetApart(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH target,
               AEGP_LayerH source, const std::vector<AEGP_LayerH>& parents, const A_Time& time, bool spanFree,
               std::vector<tOutline>& joined) {
  tShpUnifyDt t, s;
  fGetShpDt(suites, pluginId, target, true, t);
  fGetShpDt(suites, pluginId, source, false, s);
  if (!t.hasPaths || !s.hasPaths) return {};
  tInto into = fGetInto(suites, pluginId, target, t, s);
  if (!into.found) return {tApart::NoPlace, ""};
  if (std::find(parents.begin(), parents.end(), source) != parents.end()) return {tApart::Moves, ""};
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  // The copy keeps the outline and direction as they stand now.
  for (tSt& path : s.paths) {
    for (const char* mn : {SV_MN_PATH, SV_MN_PATH_DIRECTION}) {
      tSt shape(suites);
      fThrowIf(ds->AEGP_GetNewStreamRefByMatchname(pluginId, path.stream, mn, &shape.stream));
      if (!fGetIsAnimated(suites, pluginId, shape)) continue;
      A_Boolean expression = 0;
      fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetExpressionState(pluginId, shape.stream, &expression));
      return {expression ? tApart::Expression : tApart::Moves, ""};
    }
  }
  std::vector<tSt> shapes = fGetOtherShapes(suites, pluginId, s.contents);
  std::string why;
  tCarry carry = fGetCarry(suites, pluginId, comp, source, s.group, target, into.group,
                           fGetProbe(suites, pluginId, s, shapes, time), time, spanFree, why);
  if (carry != tCarry::Shows) return {fGetApartOf(carry), why};
  // Carried, the paths take the fills, strokes and other items of T's group.
  const A_Matrix4 m = fGetCopyMtx(suites, pluginId, comp, target, into.group, source, s.group);
  tWhy shapesApart = fGetShapesApart(suites, pluginId, shapes, m);
  if (shapesApart.kind != tApart::No) return shapesApart;
  std::vector<A_long> at;
  for (std::vector<tSt>* list : {&s.paths, &shapes}) {
    for (tSt& one : *list) {
      at.emplace_back();
      fThrowIf(ds->AEGP_GetStreamIndexInParent(one.stream, &at.back()));
    }
  }
  tPaint paint;
  carry = fGetDrawnAlike(suites, pluginId, s.contents, at, into.contents, into.insertIdx, time, m, paint, why);
  if (carry != tCarry::Shows) return {fGetApartOf(carry), why};
  if (!fGetKeepsLengths(m)) {
    if (paint.strokeWidth > 0.0) return {tApart::ShowsOtherwise, "their stroke's width on screen differs"};
    if (paint.gradient) return {tApart::ShowsOtherwise, "their gradient's place on screen differs"};
  }
  const std::string softLyr = fGetSoftLyr(suites, pluginId, target, time);
  if (!paint.soft && !softLyr.empty()) paint.softBy = softLyr;
  paint.soft = paint.soft || !softLyr.empty();
  // A fill around the group reaches paths of other groups, not looked at here.
  if (paint.outerFill && (paint.soft || paint.evenOdd)) {
    return {tApart::Together, "a fill around their group would paint them with the paths of other groups"};
  }
  // Under opaque non-zero fills alone the joined paths paint what the
  // layers painted: nothing to look at.
  const bool stroked = paint.strokeWidth > 0.0 && (paint.fill || paint.outerFill);
  const bool looked = paint.soft ? paint.fill || paint.strokeWidth > 0.0 : (paint.evenOdd && paint.fill) || stroked;
  if (!looked) return {};
  const std::vector<int> place(s.contentsId.begin() + 1, s.contentsId.end());
  tOutline carried;
  carried.place = place;
  fAddOutline(suites, pluginId, s.paths, m, time, carried);
  bool keyed = false;
  fAddRectOutline(suites, pluginId, shapes, m, time, carried, keyed);
  if (keyed) {
    return {tApart::Together, "their Rectangle Path, whose size or place changes, would be painted with the others"};
  }
  // T's own paths at this place are read once per run: nothing is joined
  // before every layer of the run has been looked at.
  if (std::none_of(joined.begin(), joined.end(), [&](const tOutline& o) { return o.place == place; })) {
    joined.push_back(fGetPainted(suites, pluginId, into, place, time));
  }
  std::vector<const tOutline*> painted;
  for (const tOutline& o : joined) {
    if (o.place == place) painted.push_back(&o);
  }
  const std::string overlap = fGetOverlapShowsOtherwise(painted, carried, paint);
  if (!overlap.empty()) return {tApart::Together, overlap};
  joined.push_back(std::move(carried));
  return {};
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
  std::vector<std::pair<AEGP_LayerH, tWhy>> apart;
  std::vector<tOutline> joined;  // of the current run
  for (std::size_t i = 0; i < dts.size(); ++i) {
    const bool asAbove = i > 0 && names.at(i) == names.at(i - 1);
    const bool asBelow = i + 1 < dts.size() && names.at(i) == names.at(i + 1);
    if (held.at(i) && (asAbove || asBelow)) passed.push_back(dts.at(i).layer);
    bool moves = false;
    if (asAbove && !held.at(i) && !held.at(i - 1)) {
      // A layer whose paths have no place in the run's first layer stays in
      // the run, neither merged nor deleted, and is named.
      tWhy why = fGetApart(suites, pluginId, comp, runs.back().at(0), dts.at(i).layer, parents, time,
                           fGetIsIn(unwritten, runs.back().at(0)) && fGetIsIn(unwritten, dts.at(i).layer), joined);
      moves = why.kind != tApart::No && why.kind != tApart::NoPlace;
      if (why.kind != tApart::No) apart.emplace_back(dts.at(i).layer, std::move(why));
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
      {tApart::Together, SV_MSG_TOGETHER},     {tApart::Shape, SV_MSG_SHAPE}};
  // One message per reason and property, in the order first met.
  for (const auto& [kind, lead] : reasons) {
    std::vector<std::string> told;
    for (const auto& one : apart) {
      if (one.second.kind != kind || std::find(told.begin(), told.end(), one.second.words) != told.end()) continue;
      told.push_back(one.second.words);
      std::vector<AEGP_LayerH> named;
      for (const auto& other : apart) {
        if (other.second.kind == kind && other.second.words == one.second.words) named.push_back(other.first);
      }
      const std::string full = one.second.words.empty() ? lead : lead + one.second.words + "): ";
      fReportLyrsAt(suites, pluginId, full, named);
    }
  }
  return A_Err_NONE;
}

A_Err fShpUnite(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  return fTryCatch(suites, pluginId, "SV_Layer_Unify",
                   static_cast<A_Err (*)(AEGP_SuiteHandler&, AEGP_PluginID)>(fShpUniteAc));
}
