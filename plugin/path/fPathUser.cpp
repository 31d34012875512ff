/*
 * Sorts a shape layer's path groups into the user's and the write-on's own. fGetIsSVPath reads the
 * group's own name, then climbs parent streams and checks each vector group's name until the
 * layer's contents. fGetUserPathProps runs that test on every path of the layer with one shared
 * tPathOwner.
 */
#include "path/fPathUser.h"

#include <string>

#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "suites/DynamicStream.h"
#include "util/fUtilSvNames.h"
#include "util/fUtilWriteOn.h"

namespace {

bool fGetIsSVName(const std::u16string& name) {
  // Needs at least one character after the prefix: "SV_Bone" passes, a bare "SV_" does not.
  return name.size() > 3 && name.compare(0, 3, u"SV_") == 0;
}

bool fGetOwnerHoldsWriteOn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tPathOwner& owner) {
  // Asks the host only while writeOn is still -1, then caches 0 or 1 in the owner.
  if (owner.writeOn < 0) owner.writeOn = fGetHoldsWriteOn(suites, pluginId, owner.layer) ? 1 : 0;
  return owner.writeOn == 1;
}

}  // namespace

bool fGetIsSVPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& pathGroup, tPathOwner& owner) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  std::u16string name;
  fThrowIf(fGetStrmNm(suites, pluginId, pathGroup, name));
  if (name == SV_NAME_OGL) {
    // Without write-on content an SV_Original is not taken at once, but an enclosing "SV_" group
    // still claims it below.
    if (fGetOwnerHoldsWriteOn(suites, pluginId, owner)) return true;
  } else if (fGetIsSVName(name)) {
    return true;
  }
  tSt at(suites);
  fThrowIf(ds->AEGP_GetNewParentStreamRef(pluginId, pathGroup.stream, &at.stream));
  // Up through the enclosing groups; the layer's contents stand at depth 1.
  for (;;) {
    A_long depth = 0;
    fThrowIf(ds->AEGP_GetStreamDepth(at.stream, &depth));
    // Depth 1 is the contents, so the climb stops there without a match.
    if (depth <= 1) return false;
    std::string mn;
    fThrowIf(fGetMatchName(suites, pluginId, at, mn));
    if (mn == SV_MN_VECTOR_GROUP) {
      fThrowIf(fGetStrmNm(suites, pluginId, at, name));
      if (fGetIsSVName(name)) return true;
    }
    tSt parent(suites);
    fThrowIf(ds->AEGP_GetNewParentStreamRef(pluginId, at.stream, &parent.stream));
    at = std::move(parent);
  }
}

void fGetUserPathProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer,
                       std::vector<tSt>& paths) {
  std::vector<tSt> all;
  fThrowIf(fGetPathProps(suites, pluginId, layer, all));
  tPathOwner owner{layer};
  for (tSt& p : all) {
    // One owner for the whole layer, so the write-on question reaches the host at most once per
    // call.
    if (!fGetIsSVPath(suites, pluginId, p, owner)) paths.push_back(std::move(p));
  }
}
