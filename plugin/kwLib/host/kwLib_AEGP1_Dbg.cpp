// Debugging and test helpers; no command uses them.
#include "kwLib/host/kwLib_AEGP1_Dbg.h"

#include <cmath>
#include <iostream>

#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "kwLib/host/kwLib_AEGP1_Comp.h"
#include "kwLib/host/kwLib_AEGP1_Mem.h"
#include "kwLib/host/kwLib_AEGP1_Prop.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "kwLib/host/kwLib_AEGP1_Val.h"
#include "suites/Collection.h"
#include "suites/Comp.h"
#include "suites/Layer.h"
#include "suites/Stream.h"

namespace {

// Opens the layer's stream into a tSt and writes one three-value value through fSetValue at the
// composition; a failed open returns before any write.
[[nodiscard]] A_Err fSetLyrStrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, AEGP_LayerH layer,
                  AEGP_LayerStream which, double x, double y, double z) {
  tSt st(suites);
  A_Err err = suites.Get<AEGP_StreamSuite10>()->AEGP_GetNewLayerStream(pluginId, layer, which, &st.stream);
  if (err) return err;
  tStVal v(suites);
  // Only the three_d member is filled; the rest of the value is as tStVal sets it up.
  v.value.val.three_d = AEGP_ThreeDVal{x, y, z};
  return fSetValue(suites, pluginId, st, comp, &v.value);
}

const char* fKindName(AEGP_CollectionItemType t) {
  switch (t) {
    case AEGP_CollectionItemType_LAYER: return "Layer";
    case AEGP_CollectionItemType_MASK: return "Mask";
    case AEGP_CollectionItemType_EFFECT: return "Effect";
    case AEGP_CollectionItemType_STREAM: return "Stream";
    case AEGP_CollectionItemType_KEYFRAME: return "Key";
    case AEGP_CollectionItemType_MASK_VERTEX: return "Vtx";
    case AEGP_CollectionItemType_STREAMREF: return "StreamRef";
    default: return "None";
  }
}

}  // namespace

A_Err fTestMakeNull(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, double x, double y, double z, double scaleX,
                    double scaleY, int label) {
  AEGP_CompH comp = nullptr;
  A_Err err = fGetActCmp(suites, comp);
  // No active composition is not a failure: the call returns 0 and makes nothing.
  if (err || !comp) return err;
  AEGP_LayerH layer = nullptr;
  // Each later step returns at its first failure, leaving the null as far as it got.
  err = suites.Get<AEGP_CompSuite25>()->AEGP_CreateNullInComp(fToHost16(u"Test").data(), comp, nullptr, &layer);
  if (err) return err;
  const AEGP_LayerSuite14* ls = suites.Get<AEGP_LayerSuite14>();
  err = ls->AEGP_SetLayerFlag(layer, AEGP_LayerFlag_LAYER_IS_3D, 1);
  if (err) return err;
  err = ls->AEGP_SetLayerLabel(layer, label);
  if (err) return err;
  err = fSetLyrStrm(suites, pluginId, comp, layer, AEGP_LayerStream_POSITION, x, y, z);
  if (err) return err;
  return fSetLyrStrm(suites, pluginId, comp, layer, AEGP_LayerStream_SCALE, scaleX, scaleY, 100.0);
}

A_Err fTestCoutCollection(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp) {
  tColl c(suites);
  // Prints each item of the composition's selection on its own line: kind, stream name, then an
  // index for streams and layers.
  A_Err err = suites.Get<AEGP_CompSuite25>()->AEGP_GetNewCollectionFromCompSelection(pluginId, comp, &c.coll);
  if (err) return err;
  const AEGP_CollectionSuite2* cs = c.fSuite();
  AEGP_Collection2H coll = c.coll;
  A_u_long n = 0;
  err = cs->AEGP_GetCollectionNumItems(coll, &n);
  // Any error, including one from the count, ends the loop and is returned.
  for (A_u_long i = 0; !err && i < n; ++i) {
    AEGP_CollectionItemV2 item{};
    err = cs->AEGP_GetCollectionItemByIndex(coll, i, &item);
    if (err) break;
    tSt st(suites);
    if (item.stream_refH) {
      err = suites.Get<AEGP_StreamSuite11>()->AEGP_DuplicateStreamRef(pluginId, item.stream_refH, &st.stream);
      if (err) break;
    }
    std::u16string name;
    err = fGetStrmNm(suites, pluginId, st, name);
    if (err) break;
    // Kind and name are printed with no space between, e.g. a stream named Opacity prints as
    // "StreamOpacity".
    std::cout << fKindName(item.type) << f16To8(name) << " ";
    if (item.type == AEGP_CollectionItemType_STREAM || item.type == AEGP_CollectionItemType_STREAMREF) {
      int idx = -1;
      // Its error is carried to the loop's next test, after the index and line break are printed.
      err = fGetPropIdx(suites, pluginId, st, idx);
      std::cout << idx;
    } else if (item.type == AEGP_CollectionItemType_LAYER) {
      A_long idx = -1;
      err = suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerIndex(item.u.layer.layerH, &idx);
      std::cout << idx;
    }
    std::cout << "\n";
  }
  return err;
}

std::vector<tNow> fooooooGetNows(const char* label) {
  // The list starts with one stamp; each later stamp ends the step before it.
  return {tNow{std::chrono::system_clock::now(), label}};
}

void fooooooAddNow(std::vector<tNow>& nows, const char* label) {
  nows.push_back(tNow{std::chrono::system_clock::now(), label});
}

void fooooooCoutNows(std::vector<tNow>& nows) {
  fooooooAddNow(nows, "end");
  for (size_t i = 1; i < nows.size(); ++i) {
    // Stamps "start" at 0 ms, "load" at 120 ms and the added "end" at 150 ms print "120 start" and
    // "30 load".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(nows[i].time - nows[i - 1].time).count();
    std::cout << ms << "\t" << (nows[i - 1].label ? nows[i - 1].label : "") << "\n";
  }
  std::cout << "\n";
}

void fooooooCoutArea(const std::string& text) {
  // The count lives for the whole process, so lines are numbered 1, 2, 3 across every caller.
  static long counter = 0;
  ++counter;
  std::cout << counter << " " << text << "\n";
}

double fGetNow() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return static_cast<double>(ms.count());
}

bool fGetIsDblTap(double& last) {
  const double now = fGetNow();
  // last is updated either way, so three taps 200 ms apart, with last starting at 0, give false,
  // true, true.
  const bool dbl = now - last < 500.0;
  last = now;
  return dbl;
}

A_Err fConvertTcFrm(AEGP_SuiteHandler& suites, AEGP_CompH comp, const std::string& in, A_Boolean direction,
                    std::string& out) {
  A_FpLong fps = 0;
  A_Err err = suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFramerate(comp, &fps);
  if (err) return err;
  // The rate is rounded to a whole number, 29.97 giving 30; a zero rate is refused.
  const int rate = static_cast<int>(std::lround(fps));
  if (rate <= 0) return A_Err_PARAMETER;
  if (direction == 0) {
    const long long frames = fStoI(in, 0);
    const long long abs = frames < 0 ? -frames : frames;
    // Frames are zero-padded to two digits: 95 frames at 30 give "3:05", and -95 give "-3:05".
    std::string ff = std::to_string(abs % rate);
    if (ff.size() < 2) ff = "0" + ff;
    out = (frames < 0 ? "-" : "") + std::to_string(abs / rate) + ":" + ff;
  } else {
    const size_t colon = in.find(':');
    if (colon == std::string::npos) {
      out = std::to_string(fStoI(in, 0));
    } else {
      const long long s = fStoI(in.substr(0, colon), 0);
      const long long f = fStoI(in.substr(colon + 1), 0);
      // The sign comes from the text, not from s, because "-0:05" reads s as 0; it then gives -5,
      // and "-3:05" gives -3 * 30 - 5 = -95.
      const bool negative = !in.empty() && in[0] == '-';
      out = std::to_string(s * rate + (negative ? -f : f));
    }
  }
  return A_Err_NONE;
}
