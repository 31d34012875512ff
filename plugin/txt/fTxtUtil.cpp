/*
 * Three separate helpers with no shared state: stacking copies of a layer, deleting a group's
 * children chosen by a predicate, and testing whether UTF-16 units are blank.
 */
#include "txt/fTxtUtil.h"

#include "kwLib/host/kwLib_AEGP1.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"

void fTxtDupLyrs(AEGP_SuiteHandler& suites, AEGP_LayerH layer, int count, std::vector<AEGP_LayerH>& layers) {
  layers.assign(1, layer);
  std::vector<AEGP_LayerH> made;
  for (int i = 1; i < count; ++i) {
    AEGP_LayerH dup = nullptr;
    fThrowIf(suites.Get<AEGP_LayerSuite15>()->AEGP_DuplicateLayer(layer, &dup));
    made.push_back(dup);
  }
  // Each copy lands directly below the layer, so the later copy stands higher. For example, count
  // 3 makes d1 then d2, and the result is {layer, d2, d1}.
  layers.insert(layers.end(), made.rbegin(), made.rend());
}

void fTxtDeleteChildren(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group,
                        const std::function<bool(int, tSt&)>& drop) {
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long n = 0;
  fThrowIf(ds->AEGP_GetNumStreamsInGroup(group.stream, &n));
  // With n of zero the loop does not run and nothing is asked of drop.
  for (A_long j = n - 1; j >= 0; --j) {
    tSt child(suites);
    fThrowIf(ds->AEGP_GetNewStreamRefByIndex(pluginId, group.stream, j, &child.stream));
    if (drop(static_cast<int>(j), child)) fThrowIf(ds->AEGP_DeleteStream(child.stream));
  }
}

bool fTxtIsBlankUnit(char16_t unit) {
  if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0)) return true;
  // One range covers the spaces U+2000 to U+200A and the zero-width U+200B to U+200D.
  if (unit >= 0x2000 && unit <= 0x200D) return true;
  switch (unit) {
    case 0x20: case 0xA0: case 0x1680: case 0x180E: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
    case 0x2060: case 0x3000: case 0xFEFF:
      return true;
    default:
      return false;
  }
}

bool fTxtHasVisibleUnit(const std::u16string& text) {
  for (char16_t unit : text) {
    // Units are tested one by one, so any surrogate unit counts as visible.
    if (!fTxtIsBlankUnit(unit)) return true;
  }
  return false;
}
