#include "util/fUtilCarry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_AEGP1_Write.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Stream.h"
#include "util/fUtilAnimated.h"
#include "util/fUtilShapeKinds.h"

namespace {

constexpr int SV_MAX_CHAIN = 100;  // as the matrix chains: ancestors and groups beyond are not looked at

// What one stream gives a transform record.
enum class tField { Anchor, Position, Scale, RotX, RotY, RotZ, Orientation, Skew, SkewAxis, Opacity };

constexpr std::pair<AEGP_LayerStream, tField> SV_LYR_SLOTS[] = {
    {AEGP_LayerStream_ANCHORPOINT, tField::Anchor}, {AEGP_LayerStream_POSITION, tField::Position},
    {AEGP_LayerStream_SCALE, tField::Scale},         {AEGP_LayerStream_ROTATE_X, tField::RotX},
    {AEGP_LayerStream_ROTATE_Y, tField::RotY},       {AEGP_LayerStream_ROTATION, tField::RotZ},
    {AEGP_LayerStream_ORIENTATION, tField::Orientation}};

// Children 0 to 6 of a shape group's transform group.
constexpr tField SV_GP_SLOTS[] = {tField::Anchor, tField::Position, tField::Scale,  tField::Skew,
                                  tField::SkewAxis, tField::RotZ,    tField::Opacity};

// A value shared by both layers but unknown here (the same expression on
// both) is tried at these offsets: what is carried must not depend on it.
constexpr int SV_TRIES = 3;
constexpr double SV_TRY_ANGLE[SV_TRIES] = {0.0, 37.0, -71.0};
constexpr double SV_TRY_SKEW[SV_TRIES] = {0.0, 7.0, -11.0};
constexpr double SV_TRY_SCALE[SV_TRIES] = {1.0, 1.3, 0.6};
constexpr double SV_TRY_SHIFT[SV_TRIES][3] = {{0.0, 0.0, 0.0}, {31.0, -17.0, 5.0}, {-53.0, 23.0, -7.0}};

// What is carried lands within this distance of where it showed (pixels).
constexpr double SV_CARRY_TOL = 0.001;

// One stream of a chain member: read once when it stands still, at every
// time when keyed, and offset per try when it is an expression shared with
// the other layer.
struct tSlot {
  tField field = tField::Anchor;
  AEGP_LayerStream which = AEGP_LayerStream_ANCHORPOINT;  // a layer's stream
  tSt stream;                                              // or a group's
  bool animated = false;
  bool shared = false;
  std::vector<double> keys;  // the times of its keys, seconds in composition time
  AEGP_StreamVal2 still{};
  AEGP_StreamVal2 now{};
};

// A layer or a shape group of a chain.
struct tMember {
  AEGP_LayerH layer = nullptr;  // null for a group
  bool flatten = false;         // a 3D layer above the chain's first 2D member
  bool twoD = false;  // a 2D layer: its depth, X and Y rotation and orientation do nothing
  bool autoOrient = false;  // turned by the host along its motion, by an angle not read here
  std::vector<tSlot> slots;
};

struct tSide {
  AEGP_LayerH layer = nullptr;
  std::vector<tMember> layers;  // the layer first, then the parents not shared with the other side
  std::vector<tMember> groups;  // the group first, then the groups around it
  tSlot opacity;                // the layer's own
};

std::vector<AEGP_LayerH> fGetChain(AEGP_SuiteHandler& suites, AEGP_LayerH layer) {
  std::vector<AEGP_LayerH> chain{layer};
  for (int i = 0; i < SV_MAX_CHAIN; ++i) {
    AEGP_LayerH parent = nullptr;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerParent(chain.back(), &parent));
    if (!parent) break;
    chain.push_back(parent);
  }
  return chain;
}

std::vector<bool> fGetIs3D(AEGP_SuiteHandler& suites, const std::vector<AEGP_LayerH>& chain) {
  std::vector<bool> out;
  for (AEGP_LayerH l : chain) {
    A_Boolean b = 0;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_IsLayer3D(l, &b));
    out.push_back(b != 0);
  }
  return out;
}

// The stream itself or, separated, its dimensions: where keys and
// expressions live.
std::vector<tSt> fGetKeyHolders(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const tMember& m,
                                const tSlot& slot) {
  std::vector<tSt> out;
  if (m.layer && slot.which == AEGP_LayerStream_POSITION) return fGetPosStrms(suites, pluginId, m.layer);
  if (m.layer) {
    out.push_back(fGetLyrStrm(suites, pluginId, m.layer, slot.which));
  } else {
    tSt copy(suites);
    fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_DuplicateStreamRef(pluginId, slot.stream.stream, &copy.stream));
    out.push_back(std::move(copy));
  }
  return out;
}

bool fGetHasExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& s) {
  A_Boolean on = 0;
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_GetExpressionState(pluginId, s.stream, &on));
  return on != 0;
}

AEGP_StreamVal2 fReadSlot(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tMember& m, tSlot& slot,
                          const A_Time& time) {
  tStVal v(suites);
  if (m.layer) {
    v.fGetLyrVal(m.layer, slot.which, time, 0);
  } else {
    v.fGetVal(pluginId, &slot.stream, time, 0);
  }
  return v.value.val;
}

// Reads what each member needs at `time`.
void fReadAt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tMember>& members, const A_Time& time) {
  for (tMember& m : members) {
    for (tSlot& slot : m.slots) slot.now = slot.animated ? fReadSlot(suites, pluginId, m, slot, time) : slot.still;
  }
}

// The record of a member at the values last read, a shared value moved by
// try `t`.
tTfm fGetRecord(const tMember& m, int t) {
  tTfm r{};
  for (const tSlot& slot : m.slots) {
    AEGP_StreamVal2 v = slot.now;
    const bool moved = slot.shared && t > 0;
    const bool twoD = !m.layer;
    switch (slot.field) {
      case tField::Anchor:
      case tField::Position: {
        AEGP_ThreeDVal p = twoD ? AEGP_ThreeDVal{v.two_d.x, v.two_d.y, 0.0} : v.three_d;
        if (moved) {
          p.x += SV_TRY_SHIFT[t][0];
          p.y += SV_TRY_SHIFT[t][1];
          if (!twoD) p.z += SV_TRY_SHIFT[t][2];
        }
        (slot.field == tField::Anchor ? r.anchor : r.position) = p;
        break;
      }
      case tField::Scale: {
        AEGP_ThreeDVal s = twoD ? AEGP_ThreeDVal{v.two_d.x * 0.01, v.two_d.y * 0.01, 0.0} : fGetScRto(v.three_d);
        if (moved) {
          s.x *= SV_TRY_SCALE[t];
          s.y *= SV_TRY_SCALE[t];
          if (!twoD) s.z *= SV_TRY_SCALE[t];
        }
        r.scale = s;
        break;
      }
      case tField::RotX: r.xRotation = v.one_d + (moved ? SV_TRY_ANGLE[t] : 0.0); break;
      case tField::RotY: r.yRotation = v.one_d + (moved ? SV_TRY_ANGLE[t] : 0.0); break;
      case tField::RotZ: r.zRotation = v.one_d + (moved ? SV_TRY_ANGLE[t] : 0.0); break;
      case tField::Orientation: {
        r.orientation = v.three_d;
        if (moved) {
          r.orientation.x += SV_TRY_ANGLE[t];
          r.orientation.y += SV_TRY_ANGLE[t];
          r.orientation.z += SV_TRY_ANGLE[t];
        }
        break;
      }
      case tField::Skew: r.skew = v.one_d + (moved ? SV_TRY_SKEW[t] : 0.0); break;
      case tField::SkewAxis: r.skewAxis = v.one_d + (moved ? SV_TRY_ANGLE[t] : 0.0); break;
      case tField::Opacity: break;
    }
  }
  if (m.autoOrient && t > 0) {
    r.zRotation += SV_TRY_ANGLE[t];
    if (!m.twoD) r.orientation.x += SV_TRY_ANGLE[t], r.orientation.y += SV_TRY_ANGLE[t];
  }
  if (m.flatten) fFlattenTfm(r);
  if (m.twoD) fFlatten2DTfm(r);
  return r;
}

// From the source group's space to the target group's, as the carry builds
// it: the source's groups, its layers up, the target's layers down, the
// target's groups.
A_Matrix4 fGetCarryMtx(const tSide& from, const tSide& to, int t) {
  auto records = [t](const std::vector<tMember>& ms) {
    std::vector<tTfm> out;
    for (const tMember& m : ms) out.push_back(fGetRecord(m, t));
    return out;
  };
  std::vector<tTfm> toGroups = records(to.groups);  // self first
  fConvertToRecipro(toGroups);
  std::vector<tTfm> toLayers = records(to.layers);  // self first
  fConvertToRecipro(toLayers);
  std::vector<tTfm> fromLayers = records(from.layers);
  std::reverse(fromLayers.begin(), fromLayers.end());
  std::vector<tTfm> fromGroups = records(from.groups);
  std::reverse(fromGroups.begin(), fromGroups.end());
  A_Matrix4 m = fGetIdtMtx();
  fPreMulToGpChain(toGroups, m);
  fPreMulFromWldChain(toLayers, m);
  fPreMulToWldChain(fromLayers, m);
  fPreMulFromGpChain(fromGroups, m);
  return m;
}

// The groups' opacities multiplied, as a share.
double fGetGroupsOpacity(const tSide& side) {
  double o = 1.0;
  for (const tMember& m : side.groups) o *= m.slots.at(6).now.one_d * 0.01;
  return o;
}

tMember fGetLyrMember(AEGP_SuiteHandler& suites, AEGP_LayerH layer, bool flatten, bool twoD) {
  tMember m;
  m.layer = layer;
  m.flatten = flatten;
  m.twoD = twoD;
  AEGP_LayerFlags flags = 0;
  fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerFlags(layer, &flags));
  m.autoOrient = (flags & AEGP_LayerFlag_AUTO_ORIENT_ROTATION) != 0;
  for (const auto& one : SV_LYR_SLOTS) {
    m.slots.emplace_back();
    m.slots.back().stream = tSt(suites);
    m.slots.back().which = one.first;
    m.slots.back().field = one.second;
  }
  return m;
}

// The group and those around it, self first.
std::vector<tMember> fGetGpMembers(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  std::vector<tMember> out;
  tSt at(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_DuplicateStreamRef(pluginId, group.stream, &at.stream));
  for (int guard = 0; guard < SV_MAX_CHAIN; ++guard) {
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, at, mn));
    if (mn != SV_MN_VECTOR_GROUP) break;
    tSt transform(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, at.stream, 2, &transform.stream));
    tMember m;
    for (int i = 0; i < 7; ++i) {
      m.slots.emplace_back();
      tSlot& slot = m.slots.back();
      slot.stream = tSt(suites);
      fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, transform.stream, i, &slot.stream.stream));
      slot.field = SV_GP_SLOTS[i];
    }
    out.push_back(std::move(m));
    tSt next(suites);
    fThrowIf(fGetPathPrtGp(suites, pluginId, at, next));
    at.fMove(std::move(next));
  }
  return out;
}

// Whether an expression drives the slot; marks it animated (read at every
// time) or reads its still value, and notes the span of its keys.
bool fSetUpSlot(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tMember& m, tSlot& slot,
                std::vector<tSt>& holders, const A_Time& now) {
  const AEGP_KeyframeSuite5* ks = suites.Get<AEGP_KeyframeSuite5>();
  bool expr = false;
  for (std::size_t i = 0; i < holders.size(); ++i) {
    tSt& h = holders.at(i);
    expr = fGetHasExpr(suites, pluginId, h) || expr;
    if (holders.size() > 1 && i == 0) continue;  // a separated leader's keys are its dimensions'
    A_long n = 0;
    fThrowIf(ks->AEGP_GetStreamNumKFs(h.stream, &n));
    if (n <= 0) continue;
    for (A_long k = 0; k < n; ++k) {
      A_Time t{0, 1};
      fThrowIf(ks->AEGP_GetKeyframeTime(h.stream, k, AEGP_LTimeMode_CompTime, &t));
      slot.keys.push_back(fToSec(t));
    }
  }
  slot.animated = expr || !slot.keys.empty();
  if (!slot.animated) slot.still = fReadSlot(suites, pluginId, m, slot, now);
  return expr;
}

// Both sides' streams of one kind: false when one is driven by an
// expression the other does not share; else each is set up, and marked
// shared where both have the same expression.
bool fSetUpSlots(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tMember& ma, tSlot& a, tMember* mb, tSlot* b,
                 const A_Time& now) {
  std::vector<tSt> ha = fGetKeyHolders(suites, pluginId, ma, a);
  const bool exprA = fSetUpSlot(suites, pluginId, ma, a, ha, now);
  if (!b) return !exprA;
  std::vector<tSt> hb = fGetKeyHolders(suites, pluginId, *mb, *b);
  const bool exprB = fSetUpSlot(suites, pluginId, *mb, *b, hb, now);
  if (!exprA && !exprB) return true;
  // Shared: the same layer-free text on each dimension, over the same keys
  // or value, so that both give one value at every time.
  if (ha.size() != hb.size()) return false;
  for (std::size_t i = 0; i < ha.size(); ++i) {
    const bool ea = fGetHasExpr(suites, pluginId, ha.at(i));
    if (ea != fGetHasExpr(suites, pluginId, hb.at(i))) return false;
    if (ea) {
      std::u16string ta, tb;
      fThrowIf(fGetExpression(suites, pluginId, ha.at(i), ta));
      fThrowIf(fGetExpression(suites, pluginId, hb.at(i), tb));
      if (ta != tb || !fGetIsLayerFreeExpr(ta)) return false;
    }
    // A separated Position's leader only combines its dimensions.
    if (ha.size() > 1 && i == 0) continue;
    const bool spatial = a.field == tField::Anchor || a.field == tField::Position;
    if (fGetAlike(suites, pluginId, ha.at(i), hb.at(i), spatial && ha.size() == 1, now) != tAlike::Same) return false;
  }
  a.shared = b->shared = true;
  return true;
}

bool fGetIsSameMode(const AEGP_LayerTransferMode& a, const AEGP_LayerTransferMode& b) {
  return a.mode == b.mode && a.flags == b.flags && a.track_matte == b.track_matte;
}

A_long fGetCount(AEGP_SuiteHandler& suites, tSt& group) {
  A_long n = 0;
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNumStreamsInGroup(group.stream, &n));
  return n;
}

// Whether the layer uses a track matte, or the layer below it uses it as one.
bool fGetInMatte(AEGP_SuiteHandler& suites, AEGP_CompH comp, AEGP_LayerH layer) {
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  AEGP_LayerTransferMode mode{};
  fThrowIf(ls->AEGP_GetLayerTransferMode(layer, &mode));
  if (mode.track_matte != 0) return true;
  A_long index = 0, n = 0;
  fThrowIf(ls->AEGP_GetLayerIndex(layer, &index));
  fThrowIf(ls->AEGP_GetCompNumLayers(comp, &n));
  if (index + 1 >= n) return false;
  AEGP_LayerH below = nullptr;
  fThrowIf(ls->AEGP_GetCompLayerByIndex(comp, index + 1, &below));
  fThrowIf(ls->AEGP_GetLayerTransferMode(below, &mode));
  return mode.track_matte != 0;
}

// The switches that decide what a layer shows, each named as the user
// knows it.
constexpr std::pair<AEGP_LayerFlags, const char*> SV_SHOWING_FLAGS[] = {
    {AEGP_LayerFlag_VIDEO_ACTIVE, "their visibility switch differs"},
    {AEGP_LayerFlag_MOTION_BLUR, "their motion blur switch differs"},
    {AEGP_LayerFlag_COLLAPSE, "their collapse transformation switch differs"},
    {AEGP_LayerFlag_AUTO_ORIENT_ROTATION, "their auto-orient setting differs"},
    {AEGP_LayerFlag_ADJUSTMENT_LAYER, "their adjustment layer switch differs"},
    {AEGP_LayerFlag_LAYER_IS_3D, "their 3D switch differs"},
    {AEGP_LayerFlag_SOLO, "their solo switch differs"},
    {AEGP_LayerFlag_GUIDE_LAYER, "their guide layer switch differs"}};

// Switches, span, blending, track mattes, masks and effects: what decides
// what a layer shows besides its placing and opacity. A matte would change
// with what is joined into it or go with the layer joined away, and content
// carried into a layer with a matte would take that matte.
tCarry fGetShowsLike(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH a, AEGP_LayerH b,
                     bool spanFree, std::string& why) {
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  AEGP_LayerFlags fa = 0, fb = 0;
  fThrowIf(ls->AEGP_GetLayerFlags(a, &fa));
  fThrowIf(ls->AEGP_GetLayerFlags(b, &fb));
  for (const auto& [flag, words] : SV_SHOWING_FLAGS) {
    if ((fa & flag) != (fb & flag)) {
      why = words;
      return tCarry::ShowsOtherwise;
    }
  }
  A_Time ia{0, 1}, ib{0, 1}, da{0, 1}, db{0, 1};
  fThrowIf(ls->AEGP_GetLayerInPoint(a, AEGP_LTimeMode_CompTime, &ia));
  fThrowIf(ls->AEGP_GetLayerInPoint(b, AEGP_LTimeMode_CompTime, &ib));
  fThrowIf(ls->AEGP_GetLayerDuration(a, AEGP_LTimeMode_CompTime, &da));
  fThrowIf(ls->AEGP_GetLayerDuration(b, AEGP_LTimeMode_CompTime, &db));
  if (!spanFree && (!fGetIsSameTime(ia, ib) || !fGetIsSameTime(da, db))) {
    why = "their time span differs";
    return tCarry::ShowsOtherwise;
  }
  if (fGetInMatte(suites, comp, a) || fGetInMatte(suites, comp, b)) return tCarry::Matte;
  AEGP_LayerTransferMode ma{}, mb{};
  fThrowIf(ls->AEGP_GetLayerTransferMode(a, &ma));
  fThrowIf(ls->AEGP_GetLayerTransferMode(b, &mb));
  if (!fGetIsSameMode(ma, mb)) {
    why = "their blending mode differs";
    return tCarry::ShowsOtherwise;
  }
  for (AEGP_LayerH l : {a, b}) {
    tSt masks(suites), effects(suites);
    fThrowIf(fGetMskGp(suites, pluginId, l, masks));
    fThrowIf(fGetFxGp(suites, pluginId, l, effects));
    if (fGetCount(suites, masks) > 0 || fGetCount(suites, effects) > 0) return tCarry::Masked;
  }
  return tCarry::Shows;
}

// Where the carry is looked at between two neighbouring keys besides the
// frames next to them: each with the frame after it, spread by the golden
// ratio, so that no steady rhythm of a motion (a whole turn every so many
// frames) meets them all. Between two keys a hold stands still and a linear
// or eased key runs one smooth curve to the next: two layers that differ
// there differ at all but a few times, not at every one of these.
constexpr double SV_BETWEEN_KEYS[] = {0.618034, 0.236068, 0.854102, 0.472136, 0.090170, 0.708204};
constexpr std::int64_t SV_FEW_FRAMES = 2 + 2 * static_cast<std::int64_t>(std::size(SV_BETWEEN_KEYS));

// Frame numbers strictly between the frames m0 and m1: all when there are
// few, else the ones next to each and those at SV_BETWEEN_KEYS.
void fAddFramesBetween(std::int64_t m0, std::int64_t m1, std::vector<std::int64_t>& out) {
  const std::int64_t n = m1 - m0 - 1;
  if (n <= SV_FEW_FRAMES) {
    for (std::int64_t k = m0 + 1; k < m1; ++k) out.push_back(k);
    return;
  }
  out.push_back(m0 + 1);
  out.push_back(m1 - 1);
  for (double f : SV_BETWEEN_KEYS) {
    const std::int64_t k = m0 + 1 + static_cast<std::int64_t>(std::floor(f * static_cast<double>(n - 2)));
    out.push_back(k);
    out.push_back(k + 1);
  }
}

// The times at which the carry is checked, `now` first: frames of the
// composition while either layer shows. The first and last of them, the
// frame at or before and the one at or after each key in `keys` (seconds,
// composition time), and between neighbouring such frames from the first
// key's to the last key's a bounded number more (outside that span every
// keyed value stands still). With `shared` (an expression both layers share,
// tried at values of its own at every time) the whole span is looked at
// so. The count grows with the keys, not with the composition's length.
std::vector<A_Time> fGetCheckTimes(AEGP_SuiteHandler& suites, AEGP_CompH comp, AEGP_LayerH a, AEGP_LayerH b,
                                   const A_Time& now, const std::vector<double>& keys, bool shared) {
  std::vector<A_Time> out{now};
  A_Time frame{1, 30}, duration{0, 1};
  fThrowIf(suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFrameDuration(comp, &frame));
  fThrowIf(fGetCmpDur(suites, comp, duration));
  if (frame.value <= 0 || frame.scale == 0) return out;
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  double from = fToSec(duration), to = 0.0;
  for (AEGP_LayerH layer : {a, b}) {
    A_Time in{0, 1}, span{0, 1};
    fThrowIf(ls->AEGP_GetLayerInPoint(layer, AEGP_LTimeMode_CompTime, &in));
    fThrowIf(ls->AEGP_GetLayerDuration(layer, AEGP_LTimeMode_CompTime, &span));
    from = std::min(from, fToSec(in));
    to = std::max(to, fToSec(in) + fToSec(span));
  }
  from = std::max(0.0, from);
  to = std::min(fToSec(duration), to);
  const double step = fToSec(frame);
  const std::int64_t first = static_cast<std::int64_t>(std::ceil(from / step - 1e-9));
  std::int64_t last = first - 1;
  while (static_cast<double>(last + 1) * step < to - 1e-9) ++last;
  if (last < first) return out;
  // A bound outside the shown frames is clamped before it becomes a frame
  // number; a key on a frame is that frame, not its neighbours.
  const double lowest = static_cast<double>(first), highest = static_cast<double>(last);
  auto frameOf = [&](double seconds, bool up) {
    const double k = up ? std::ceil(seconds / step - 1e-9) : std::floor(seconds / step + 1e-9);
    return static_cast<std::int64_t>(std::clamp(k, lowest, highest));
  };
  std::vector<std::int64_t> marks{first, last};
  std::int64_t lo = last, hi = first;
  for (double key : keys) {
    marks.push_back(frameOf(key, false));
    marks.push_back(frameOf(key, true));
    lo = std::min(lo, marks.at(marks.size() - 2));
    hi = std::max(hi, marks.back());
  }
  if (shared) lo = first, hi = last;
  std::sort(marks.begin(), marks.end());
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
  std::vector<std::int64_t> frames = marks;
  for (std::size_t i = 0; i + 1 < marks.size(); ++i) {
    if (marks.at(i) >= lo && marks.at(i + 1) <= hi) fAddFramesBetween(marks.at(i), marks.at(i + 1), frames);
  }
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  for (std::int64_t k : frames) {
    const std::int64_t v = std::min<std::int64_t>(k * frame.value, std::numeric_limits<A_long>::max());
    out.push_back(A_Time{static_cast<A_long>(v), frame.scale});
  }
  return out;
}

// Streams of shape items whose keys ease as one dimension.
constexpr const char* SV_SPATIAL_ITEM_STREAMS[] = {"ADBE Vector Anchor", "ADBE Vector Position",
                                                   "ADBE Vector Rect Position", "ADBE Vector Grad Start Pt",
                                                   "ADBE Vector Grad End Pt"};


tSt fGetDup(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& s) {
  tSt copy(suites);
  fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_DuplicateStreamRef(pluginId, s.stream, &copy.stream));
  return copy;
}

tSt fGetUp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& s) {
  tSt parent(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewParentStreamRef(pluginId, s.stream, &parent.stream));
  return parent;
}

AEGP_DynStreamFlags fGetFlags(AEGP_SuiteHandler& suites, tSt& s) {
  AEGP_DynStreamFlags flags = 0;
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetDynamicStreamFlags(s.stream, &flags));
  return flags;
}

// The items of a contents group that draw the paths before them (all but
// paths and groups), and how many of them lie before each index of `at`.
void fGetDrawers(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& contents, const std::vector<A_long>& at,
                 std::vector<tSt>& items, std::vector<std::size_t>& before) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  const A_long n = fGetCount(suites, contents);
  before.assign(at.size(), 0);
  for (A_long i = 0; i < n; ++i) {
    tSt child(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, contents.stream, i, &child.stream));
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, child, mn));
    if (mn == SV_MN_VECTOR_GROUP || fGetIsShapeMn(mn)) continue;
    for (std::size_t k = 0; k < at.size(); ++k) before.at(k) += i < at.at(k) ? 1 : 0;
    items.push_back(std::move(child));
  }
}

// How the paths are carried from one group into the other, as the items
// that draw them see it.
struct tCarried {
  const A_Matrix4& m;
  bool moved = false;  // `m` is not the identity
  bool inner = false;  // the items lie in the paths' own group: `m` is their space's
};

bool fGetIsIdentity(const A_Matrix4& m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (std::fabs(m.mat[r][c] - (r == c ? 1.0 : 0.0)) > 1e-9) return false;
    }
  }
  return true;
}

constexpr const char* SV_MN_GRAD_POINTS[] = {"ADBE Vector Grad Start Pt", "ADBE Vector Grad End Pt"};

// A gradient's start or end point: the same place on screen once the paths
// are carried. A point that changes over time, or one in a group around the
// paths' own, stays alike only where nothing is moved.
tCarry fGetGradPtAlike(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& a, tSt& b, const A_Time& now,
                       const tCarried& carried) {
  if (!carried.inner || fGetHasExpr(suites, pluginId, a) || fGetHasExpr(suites, pluginId, b)) {
    return tCarry::ShowsOtherwise;
  }
  // Keyed: one place when every key of the one, carried, is the other's key,
  // timed and eased alike; between keys they then move as one.
  if (fGetIsAnimated(suites, pluginId, a) || fGetIsAnimated(suites, pluginId, b)) {
    const A_Matrix4& m = carried.m;
    const tAlike alike = fGetAlike(suites, pluginId, a, b, true, now, [&m](double* v) {
      const tPt3 landed = fGetPt3FromMtx(m, tPt3{v[0], v[1], 0.0});
      v[0] = landed.x;
      v[1] = landed.y;
    });
    return alike == tAlike::Same ? tCarry::Shows : tCarry::ShowsOtherwise;
  }
  tStVal va(suites), vb(suites);
  va.fGetVal(pluginId, &a, now, 0);
  vb.fGetVal(pluginId, &b, now, 0);
  const tPt3 landed = fGetPt3FromMtx(carried.m, tPt3{va.value.val.two_d.x, va.value.val.two_d.y, 0.0});
  return std::fabs(landed.x - vb.value.val.two_d.x) <= SV_CARRY_TOL &&
                 std::fabs(landed.y - vb.value.val.two_d.y) <= SV_CARRY_TOL
             ? tCarry::Shows
             : tCarry::ShowsOtherwise;
}

constexpr const char* SV_SWITCH = "switch";  // what differs: an item's switch

// Two streams of one place in two items, children included: Shows when they
// give the same at every time. `placed` is set when a gradient point is what
// differs; `what` names the stream that differs (its match name, or
// SV_SWITCH), empty when the two are of another kind.
tCarry fGetStrmAlike(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& a, tSt& b, const A_Time& now,
                     const tCarried& carried, bool& placed, std::string& what) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  std::string mn, mnB;
  fThrowIf(fGetMatchName(suites, pluginId, a, mn));
  fThrowIf(fGetMatchName(suites, pluginId, b, mnB));
  what.clear();
  if (mn != mnB) return tCarry::ShowsOtherwise;
  what = fGetFlags(suites, a) != fGetFlags(suites, b) ? SV_SWITCH : mn;
  if (what == SV_SWITCH) return tCarry::ShowsOtherwise;
  AEGP_StreamGroupingType ta = AEGP_StreamGroupingType_NONE, tb = AEGP_StreamGroupingType_NONE;
  fThrowIf(ds->AEGP_GetStreamGroupingType(a.stream, &ta));
  fThrowIf(ds->AEGP_GetStreamGroupingType(b.stream, &tb));
  if (ta != tb) return tCarry::ShowsOtherwise;
  if (ta == AEGP_StreamGroupingType_LEAF) {
    const bool gradPt = std::any_of(std::begin(SV_MN_GRAD_POINTS), std::end(SV_MN_GRAD_POINTS),
                                    [&](const char* s) { return mn == s; });
    if (gradPt && carried.moved) {
      const tCarry one = fGetGradPtAlike(suites, pluginId, a, b, now, carried);
      placed = placed || one != tCarry::Shows;
      return one;
    }
    const bool exprA = fGetHasExpr(suites, pluginId, a);
    const bool exprB = fGetHasExpr(suites, pluginId, b);
    const bool spatial = std::any_of(std::begin(SV_SPATIAL_ITEM_STREAMS), std::end(SV_SPATIAL_ITEM_STREAMS),
                                     [&](const char* s) { return mn == s; });
    const bool alike = fGetAlike(suites, pluginId, a, b, spatial, now) == tAlike::Same;
    if (!exprA && !exprB) {
      placed = placed || (gradPt && !alike);
      return alike ? tCarry::Shows : tCarry::ShowsOtherwise;
    }
    if (exprA != exprB || !alike) return tCarry::Expression;
    std::u16string textA, textB;
    fThrowIf(fGetExpression(suites, pluginId, a, textA));
    fThrowIf(fGetExpression(suites, pluginId, b, textB));
    return textA == textB && fGetIsLayerFreeExpr(textA) ? tCarry::Shows : tCarry::Expression;
  }
  if (ta != AEGP_StreamGroupingType_NAMED_GROUP && ta != AEGP_StreamGroupingType_INDEXED_GROUP) return tCarry::Shows;
  const A_long n = fGetCount(suites, a);
  if (n != fGetCount(suites, b)) return tCarry::ShowsOtherwise;
  tCarry out = tCarry::Shows;
  for (A_long i = 0; i < n; ++i) {
    tSt ca(suites), cb(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, a.stream, i, &ca.stream));
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, b.stream, i, &cb.stream));
    const tCarry one = fGetStrmAlike(suites, pluginId, ca, cb, now, carried, placed, what);
    if (one == tCarry::ShowsOtherwise) return one;
    if (one == tCarry::Expression) out = one;
  }
  what.clear();
  return out;
}

// A stream of an item that draws paths, as the user knows it; empty for one
// not named here.
std::string fGetStrmWords(const std::string& mn) {
  constexpr std::pair<const char*, const char*> SV_STREAMS[] = {
      {SV_SWITCH, "switch"},
      {"ADBE Vector Fill Color", "colour"},
      {"ADBE Vector Stroke Color", "colour"},
      {"ADBE Vector Fill Opacity", "opacity"},
      {"ADBE Vector Stroke Opacity", "opacity"},
      {"ADBE Vector Stroke Width", "width"},
      {"ADBE Vector Stroke Line Cap", "line cap"},
      {"ADBE Vector Stroke Line Join", "line join"},
      {"ADBE Vector Stroke Miter Limit", "miter limit"},
      {"ADBE Vector Fill Rule", "fill rule"},
      {"ADBE Vector Blend Mode", "blending mode"},
      {"ADBE Vector Composite Order", "composite order"},
      {"ADBE Vector Grad Type", "type"},
      {"ADBE Vector Taper Start Length", "taper"},
      {"ADBE Vector Taper End Length", "taper"},
      {"ADBE Vector Taper Start Width", "taper"},
      {"ADBE Vector Taper End Width", "taper"},
      {"ADBE Vector Trim Start", "start"},
      {"ADBE Vector Trim End", "end"},
      {"ADBE Vector Trim Offset", "offset"},
      {"ADBE Vector Trim Type", "way of trimming multiple shapes"},
      {"ADBE Vector Merge Type", "mode"}};
  for (const auto& [name, words] : SV_STREAMS) {
    if (mn == name) return words;
  }
  return "";
}

std::vector<std::string> fGetMatchNames(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& items,
                                        std::size_t from) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < items.size(); ++i) {
    out.emplace_back();
    fThrowIf(fGetMatchName(suites, pluginId, items.at(i), out.back()));
  }
  return out;
}

// The item that stands in one list and not the other, the first of the two
// lists where they part at `i`: the one whose removal makes the rest alike
// by kind, else a's.
tSt& fGetExtra(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& a, std::vector<tSt>& b,
               std::size_t i) {
  if (i >= a.size()) return b.at(i);
  if (i >= b.size()) return a.at(i);
  const std::vector<std::string> restA = fGetMatchNames(suites, pluginId, a, i);
  const std::vector<std::string> restB = fGetMatchNames(suites, pluginId, b, i);
  if (std::equal(restB.begin(), restB.end(), restA.begin() + 1, restA.end())) return a.at(i);
  if (std::equal(restA.begin(), restA.end(), restB.begin() + 1, restB.end())) return b.at(i);
  return a.at(i);
}

// An item that draws paths, as the user knows it.
std::string fGetItemWords(const std::string& mn) {
  constexpr std::pair<const char*, const char*> SV_ITEMS[] = {
      {"ADBE Vector Graphic - Fill", "fill"},          {"ADBE Vector Graphic - Stroke", "stroke"},
      {"ADBE Vector Graphic - G-Fill", "gradient fill"}, {"ADBE Vector Graphic - G-Stroke", "gradient stroke"},
      {"ADBE Vector Filter - Trim", "Trim Paths"},      {"ADBE Vector Filter - Merge", "Merge Paths"},
      {"ADBE Vector Filter - Repeater", "Repeater"},    {"ADBE Vector Filter - Offset", "Offset Paths"},
      {"ADBE Vector Filter - RC", "Round Corners"},     {"ADBE Vector Filter - Zigzag", "Zig Zag"},
      {"ADBE Vector Filter - Twist", "Twist"},          {"ADBE Vector Filter - Wiggler", "Wiggle Paths"}};
  for (const auto& [name, words] : SV_ITEMS) {
    if (mn == name) return words;
  }
  return "path operation";
}

// Whether a number stream stands anywhere but at `plain` (keyed or driven
// by an expression, it may).
bool fGetNumOff(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& stream, double plain, const A_Time& now) {
  if (fGetIsAnimated(suites, pluginId, stream)) return true;
  tStVal v(suites);
  v.fGetVal(pluginId, &stream, now, 0);
  return !fGetIsAlmostEqual(v.value.val.one_d, plain);
}

double fGetChildNum(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& item, const char* mn, const A_Time& now,
                    bool& animated) {
  tSt child(suites);
  fThrowIf(suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByMatchname(pluginId, item.stream, mn,
                                                                                   &child.stream));
  animated = animated || fGetIsAnimated(suites, pluginId, child);
  tStVal v(suites);
  v.fGetVal(pluginId, &child, now, 0);
  return v.value.val.one_d;
}

// Notes what one switched-on item that acts on the carried paths does with
// them: fills and strokes paint each path as it is (a plain paint paints an
// overlap as two layers did); Trim Paths trims each path alone only when it
// trims them alike; anything else may act on them together. A gradient's
// stops cannot be read: they are taken as the host makes them, opaque; its
// opacity and blending count as a plain paint's.
void fAddPaint(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& item, bool inner, const A_Time& now,
               tPaint& paint) {
  if ((fGetFlags(suites, item) & AEGP_DynStreamFlag_ACTIVE_EYEBALL) == 0) return;
  std::string mn;
  fThrowIf(fGetMatchName(suites, pluginId, item, mn));
  bool animated = false;
  auto together = [&paint](const std::string& how) {
    if (!paint.together) paint.togetherBy = how;
    paint.together = true;
  };
  if (mn == "ADBE Vector Filter - Trim") {
    if (fGetChildNum(suites, pluginId, item, "ADBE Vector Trim Type", now, animated) != 1.0 || animated) {
      together("trimmed one after another by Trim Paths");
    }
    return;
  }
  const bool fill = mn == "ADBE Vector Graphic - Fill" || mn == "ADBE Vector Graphic - G-Fill";
  const bool stroke = mn == "ADBE Vector Graphic - Stroke" || mn == "ADBE Vector Graphic - G-Stroke";
  if (!fill && !stroke) {
    if (mn == "ADBE Vector Filter - Merge") {
      together("merged as one by Merge Paths");
    } else if (mn == "ADBE Vector Filter - Repeater") {
      together("repeated as one by a Repeater");
    } else {
      together("changed as one by " + fGetItemWords(mn));
    }
    return;
  }
  const std::string words = fGetItemWords(mn);
  paint.gradient = paint.gradient || mn.find("G-") != std::string::npos;
  const bool blends = fGetChildNum(suites, pluginId, item, "ADBE Vector Blend Mode", now, animated) != 1.0;
  const bool translucent = !fGetIsAlmostEqual(
      fGetChildNum(suites, pluginId, item, fill ? "ADBE Vector Fill Opacity" : "ADBE Vector Stroke Opacity", now,
                   animated),
      100.0);
  if ((blends || translucent || animated) && !paint.soft) {
    paint.softBy = blends ? "a " + words + " that blends" : translucent ? "a translucent " + words
                                                                          : "a " + words + " whose opacity changes";
  }
  paint.soft = paint.soft || blends || translucent || animated;
  tDrawer drawer;
  drawer.stroke = stroke;
  if (stroke) {
    bool keyed = false;
    const double width = fGetChildNum(suites, pluginId, item, "ADBE Vector Stroke Width", now, keyed);
    drawer.width = keyed ? std::numeric_limits<double>::infinity() : width;
    paint.strokeWidth = std::max(paint.strokeWidth, drawer.width);
    paint.drawers.push_back(drawer);
    return;
  }
  animated = false;
  drawer.evenOdd = fGetChildNum(suites, pluginId, item, "ADBE Vector Fill Rule", now, animated) != 1.0 || animated;
  paint.evenOdd = paint.evenOdd || drawer.evenOdd;
  (inner ? paint.fill : paint.outerFill) = true;
  paint.drawers.push_back(drawer);
}

bool fGetAnyAnimated(const tSide& side) {
  for (const std::vector<tMember>* ms : {&side.layers, &side.groups}) {
    for (const tMember& m : *ms) {
      for (const tSlot& s : m.slots) {
        if (s.animated) return true;
      }
    }
  }
  return side.opacity.animated;
}

// The times of every key of both sides, seconds in composition time.
std::vector<double> fGetKeyTimes(const tSide& a, const tSide& b) {
  std::vector<double> out;
  auto add = [&out](const tSlot& slot) { out.insert(out.end(), slot.keys.begin(), slot.keys.end()); };
  for (const tSide* side : {&a, &b}) {
    for (const std::vector<tMember>* ms : {&side->layers, &side->groups}) {
      for (const tMember& m : *ms) {
        for (const tSlot& slot : m.slots) add(slot);
      }
    }
    add(side->opacity);
  }
  return out;
}

}  // namespace

tCarry fGetCarry(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH from,
                 tSt& fromGroup, AEGP_LayerH to, tSt& toGroup, const std::vector<tPt3>& probe, const A_Time& now,
                 bool spanFree, std::string& why) {
  why.clear();
  const tCarry like = fGetShowsLike(suites, pluginId, comp, from, to, spanFree, why);
  if (like != tCarry::Shows) return like;

  // A parent both hang on moves both alike, however it moves: only the
  // chains below it enter the question (with 3D layers in the chains,
  // flattening depends on the whole chain: both are then taken whole).
  const std::vector<AEGP_LayerH> chainFrom = fGetChain(suites, from);
  const std::vector<AEGP_LayerH> chainTo = fGetChain(suites, to);
  const std::vector<bool> is3DFrom = fGetIs3D(suites, chainFrom);
  const std::vector<bool> is3DTo = fGetIs3D(suites, chainTo);
  const bool any3D = std::find(is3DFrom.begin(), is3DFrom.end(), true) != is3DFrom.end() ||
                     std::find(is3DTo.begin(), is3DTo.end(), true) != is3DTo.end();
  std::size_t keepFrom = chainFrom.size(), keepTo = chainTo.size();
  if (!any3D) {
    for (std::size_t j = 0; j < chainTo.size() && keepTo == chainTo.size(); ++j) {
      const auto at = std::find(chainFrom.begin(), chainFrom.end(), chainTo.at(j));
      if (at == chainFrom.end()) continue;
      keepFrom = static_cast<std::size_t>(at - chainFrom.begin());
      keepTo = j;
    }
  }
  auto fBuild = [&](tSide& side, AEGP_LayerH layer, const std::vector<AEGP_LayerH>& chain,
                    const std::vector<bool>& is3D, std::size_t keep, tSt& group) {
    side.layer = layer;
    bool seen2D = false;
    for (std::size_t k = 0; k < chain.size(); ++k) {
      const bool flatten = is3D.at(k) && seen2D;
      seen2D = seen2D || !is3D.at(k);
      if (k < keep) side.layers.push_back(fGetLyrMember(suites, chain.at(k), flatten, !is3D.at(k)));
    }
    side.groups = fGetGpMembers(suites, pluginId, group);
    side.opacity.stream = tSt(suites);
    side.opacity.which = AEGP_LayerStream_OPACITY;
    side.opacity.field = tField::Opacity;
  };
  tSide a, b;
  fBuild(a, from, chainFrom, is3DFrom, keepFrom, fromGroup);
  fBuild(b, to, chainTo, is3DTo, keepTo, toGroup);

  // Streams of one kind at one place of both chains are compared as a pair;
  // the rest alone.
  bool readable = true;
  for (std::vector<tMember> tSide::*ms : {&tSide::layers, &tSide::groups}) {
    std::vector<tMember>& ma = a.*ms;
    std::vector<tMember>& mb = b.*ms;
    for (std::size_t i = 0; i < std::max(ma.size(), mb.size()); ++i) {
      const bool both = i < ma.size() && i < mb.size();
      for (std::size_t s = 0; s < (i < ma.size() ? ma.at(i).slots.size() : mb.at(i).slots.size()); ++s) {
        if (both) {
          readable = fSetUpSlots(suites, pluginId, ma.at(i), ma.at(i).slots.at(s), &mb.at(i), &mb.at(i).slots.at(s),
                                 now) && readable;
        } else {
          tMember& m = i < ma.size() ? ma.at(i) : mb.at(i);
          readable = fSetUpSlots(suites, pluginId, m, m.slots.at(s), nullptr, nullptr, now) && readable;
        }
      }
    }
  }
  tMember opacityA, opacityB;
  opacityA.layer = from;
  opacityB.layer = to;
  readable = fSetUpSlots(suites, pluginId, opacityA, a.opacity, &opacityB, &b.opacity, now) && readable;
  if (!readable) return tCarry::Expression;

  const bool shared = [&] {
    for (const tSide* side : {&a, &b}) {
      for (const std::vector<tMember>* ms : {&side->layers, &side->groups}) {
        for (const tMember& m : *ms) {
          for (const tSlot& s : m.slots) {
            if (s.shared) return true;
          }
        }
      }
    }
    return false;
  }();
  // Auto-orient turns a layer by an angle that is not read: what is carried
  // must not depend on it.
  const bool turned = [&] {
    for (const tSide* side : {&a, &b}) {
      for (const tMember& m : side->layers) {
        if (m.autoOrient) return true;
      }
    }
    return false;
  }();
  const std::vector<A_Time> times = fGetAnyAnimated(a) || fGetAnyAnimated(b)
                                        ? fGetCheckTimes(suites, comp, from, to, now, fGetKeyTimes(a, b), shared)
                                        : std::vector<A_Time>{now};
  std::vector<tPt3> first;
  for (const A_Time& time : times) {
    for (tSide* side : {&a, &b}) {
      fReadAt(suites, pluginId, side->layers, time);
      fReadAt(suites, pluginId, side->groups, time);
      tMember& m = side == &a ? opacityA : opacityB;
      side->opacity.now = side->opacity.animated ? fReadSlot(suites, pluginId, m, side->opacity, time)
                                                 : side->opacity.still;
    }
    if (!a.opacity.shared && !fGetIsAlmostEqual(a.opacity.now.one_d, b.opacity.now.one_d)) {
      why = "their opacity differs";
      return tCarry::ShowsOtherwise;
    }
    if (!fGetIsAlmostEqual(fGetGroupsOpacity(a), fGetGroupsOpacity(b))) {
      why = "their groups' opacity differs";
      return tCarry::ShowsOtherwise;
    }
    for (int t = 0; t < (shared || turned ? SV_TRIES : 1); ++t) {
      const A_Matrix4 m = fGetCarryMtx(a, b, t);
      std::vector<tPt3> landed;
      for (const tPt3& p : probe) landed.push_back(fGetPt3FromMtx(m, p));
      // The copy keeps x and y: the content must stay in the target's plane.
      for (const tPt3& p : landed) {
        if (std::fabs(p.z) > SV_CARRY_TOL) return tCarry::Moves;
      }
      if (first.empty()) {
        first = landed;
        continue;
      }
      for (std::size_t i = 0; i < landed.size(); ++i) {
        const tPt3& p = landed.at(i);
        const tPt3& q = first.at(i);
        if (std::fabs(p.x - q.x) > SV_CARRY_TOL || std::fabs(p.y - q.y) > SV_CARRY_TOL ||
            std::fabs(p.z - q.z) > SV_CARRY_TOL) {
          return tCarry::Moves;
        }
      }
    }
  }
  return tCarry::Shows;
}

tCarry fGetDrawnAlike(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& fromContents,
                      const std::vector<A_long>& fromAt, tSt& toContents, A_long toAt, const A_Time& now,
                      const A_Matrix4& carry, tPaint& paint, std::string& why) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt from = fGetDup(suites, pluginId, fromContents), to = fGetDup(suites, pluginId, toContents);
  std::vector<A_long> atFrom = fromAt;
  A_long atTo = toAt;
  paint = tPaint{};
  why.clear();
  tCarry out = tCarry::Shows;
  // An unreadable expression is told only when nothing plainly differs.
  auto take = [&out](tCarry one) {
    if (one == tCarry::Expression) out = one;
    return one == tCarry::ShowsOtherwise;
  };
  auto differs = [&why](const std::string& words) {
    why = words;
    return tCarry::ShowsOtherwise;
  };
  tCarried carried{carry, !fGetIsIdentity(carry), true};
  for (int guard = 0; guard < SV_MAX_CHAIN; ++guard) {
    carried.inner = guard == 0;
    std::vector<tSt> itemsFrom, itemsTo;
    std::vector<std::size_t> beforeFrom, beforeTo;
    fGetDrawers(suites, pluginId, from, atFrom, itemsFrom, beforeFrom);
    fGetDrawers(suites, pluginId, to, {atTo}, itemsTo, beforeTo);
    // The first item that differs is named; one side's extra item, when
    // all before it are alike.
    const std::size_t common = std::min(itemsFrom.size(), itemsTo.size());
    for (std::size_t i = 0; i < common; ++i) {
      bool placed = false;
      std::string what;
      if (take(fGetStrmAlike(suites, pluginId, itemsFrom.at(i), itemsTo.at(i), now, carried, placed, what))) {
        if (placed) return differs("their gradient's place on screen differs");
        // Items of two kinds: the one the other side lacks is named.
        tSt& item = what.empty() ? fGetExtra(suites, pluginId, itemsFrom, itemsTo, i) : itemsFrom.at(i);
        std::string mn;
        fThrowIf(fGetMatchName(suites, pluginId, item, mn));
        const std::string part = fGetStrmWords(what);
        return differs("their " + fGetItemWords(mn) + (part.empty() ? "" : "'s " + part) + " differs");
      }
    }
    if (itemsFrom.size() != itemsTo.size()) {
      std::string mn;
      fThrowIf(fGetMatchName(suites, pluginId, fGetExtra(suites, pluginId, itemsFrom, itemsTo, common), mn));
      return differs("their " + fGetItemWords(mn) + " differs");
    }
    for (std::size_t b : beforeFrom) {
      if (b != beforeTo.at(0)) return differs("the fills and strokes that reach their paths differ");
    }
    for (std::size_t i = beforeTo.at(0); i < itemsTo.size(); ++i)
      fAddPaint(suites, pluginId, itemsTo.at(i), guard == 0, now, paint);
    // Up to the group around: its switch and blend mode, then its place
    // among the items of the contents around it.
    tSt groupFrom = fGetUp(suites, pluginId, from), groupTo = fGetUp(suites, pluginId, to);
    std::string mnFrom, mnTo;
    fThrowIf(fGetMatchName(suites, pluginId, groupFrom, mnFrom));
    fThrowIf(fGetMatchName(suites, pluginId, groupTo, mnTo));
    const bool inFrom = mnFrom == SV_MN_VECTOR_GROUP, inTo = mnTo == SV_MN_VECTOR_GROUP;
    if (inFrom != inTo) return differs("the groups around their paths differ");
    if (!inFrom) break;
    if (fGetFlags(suites, groupFrom) != fGetFlags(suites, groupTo)) return differs("their group's switch differs");
    tSt blendFrom(suites), blendTo(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, groupFrom.stream, 0, &blendFrom.stream));
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, groupTo.stream, 0, &blendTo.stream));
    bool placed = false;
    std::string what;
    if (take(fGetStrmAlike(suites, pluginId, blendFrom, blendTo, now, carried, placed, what))) {
      return differs("their group's blending mode differs");
    }
    // What the group's paint makes of overlaps is then blended or faded as one.
    tSt transform(suites), opacity(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, groupTo.stream, 2, &transform.stream));
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, transform.stream, 6, &opacity.stream));
    const bool blends = fGetNumOff(suites, pluginId, blendTo, 1.0, now);
    const bool faded = fGetNumOff(suites, pluginId, opacity, 100.0, now);
    if ((blends || faded) && !paint.soft) paint.softBy = blends ? "their group's blending" : "their group's opacity";
    paint.soft = paint.soft || blends || faded;
    A_long indexFrom = 0;
    fThrowIf(ds->AEGP_GetStreamIndexInParent(groupFrom.stream, &indexFrom));
    fThrowIf(ds->AEGP_GetStreamIndexInParent(groupTo.stream, &atTo));
    atFrom.assign(1, indexFrom);
    from = fGetUp(suites, pluginId, groupFrom);
    to = fGetUp(suites, pluginId, groupTo);
  }
  if (paint.together) why = paint.togetherBy;
  return paint.together ? tCarry::Together : out;
}
