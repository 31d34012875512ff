// What kind of shape item a match name names: the items that outline
// something (paths, rectangles and the like), which fills and strokes draw.
#pragma once
#include <string>

#include "kwLib/host/kwLib_Path1_Props.h"

constexpr const char* SV_MN_SHAPE_PREFIX = "ADBE Vector Shape - ";  // paths, rectangles and other shapes
constexpr const char* SV_MN_RECT = "ADBE Vector Shape - Rect";

inline bool fGetIsShapeMn(const std::string& mn) { return mn.rfind(SV_MN_SHAPE_PREFIX, 0) == 0; }

// A shape beside the paths: a rectangle or the like, not a path.
inline bool fGetIsOtherShapeMn(const std::string& mn) { return fGetIsShapeMn(mn) && mn != SV_MN_PATH_GROUP; }
