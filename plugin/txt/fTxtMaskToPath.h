// Masks to shapes: the masks of the active layer (glyph contours, say) become
// filled shape layers, one per outer contour with the contours inside it as
// holes, standing where the masks were.
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/geo/kwLib_Pt1.h"
#include "util/fUtilOrderOfPriority.h"

// One hole: its mask's place in the list of all masks, box and name.
struct tHollDt {
  std::size_t vios = 0;
  tRect rect;
  std::u16string name;
};
// One mask: its place in the list of all masks, name, control points, their
// box, the box's centre, the area, and the holes found inside it.
struct tDt {
  std::size_t vios = 0;
  std::u16string name;
  std::vector<tPt> pts;
  tRect rect;
  tPt center;
  double area = 0.0;
  bool isHole = false;
  std::vector<tHollDt> holes;
};

// The outer contours in reading order (automatic reads along x), each with
// its holes in reading order; holes whose winding equals their contour's are
// reversed in `vioss`.
std::vector<tDt> fGetMaskOutlines(std::vector<std::vector<tVio>>& vioss, const std::vector<std::u16string>& names,
                                  tDirCond cond);

// Host errors are thrown.
void fTxtMaskToPathAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Command wrapper of "Te_MaskstoShapes" (undo group "SV_Text_MaskToPath").
[[nodiscard]] A_Err fTxtMaskToPath(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
