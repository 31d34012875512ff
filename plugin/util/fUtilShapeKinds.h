// What kind of shape item a match name names: the items that outline
// something (paths, rectangles and the like), which fills and strokes draw.
#pragma once
#include <string>

constexpr const char* SV_MN_SHAPE_PREFIX = "ADBE Vector Shape - ";  // paths, rectangles and other shapes
constexpr const char* SV_MN_RECT = "ADBE Vector Shape - Rect";

inline bool fGetIsShapeMn(const std::string& mn) { return mn.rfind(SV_MN_SHAPE_PREFIX, 0) == 0; }
