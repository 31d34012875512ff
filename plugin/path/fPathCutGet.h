// The cut geometries on vertex lists in memory: divide one closed outline at
// two vertices, join two outlines into one keyhole outline, the traverse cut
// of a ring and the X cut of two crossing strokes. Inputs are closed
// outlines; results are closed outlines whose vertices are copies (idx as
// read; callers renumber with fRefreshViosIdxs). smooth: cut edges get smooth
// handles (fSmoothOne / fSmoothTwo) instead of straight ones. ccw: the
// orientation of the main (filled) outline, as fGetAreaAndIsCcw gives it.
// Writing results into the project is the callers' business.
#pragma once
#include <cstdint>
#include <vector>

#include "kwLib/geo/kwLib_Path1.h"

using tVioss = std::vector<std::vector<tVio>>;

// outlines[0] divided at a = indices[0][0] and b = indices[0][1]: result :=
// {a .. b, b .. a}, each closed by a cut edge. Missing entries:
// std::out_of_range.
void fPathCutGetOne(const tVioss& outlines, const std::vector<std::vector<int>>& indices, std::uint8_t smooth,
                    tVioss& result);
// outlines[0] read round from a = indices[0][0], then outlines[1] round from
// b = indices[1][0]: result := {one outline a .. a, b .. b}, the cut edge
// walked once each way. Missing entries: std::out_of_range.
void fPathCutGetTwo(const tVioss& outlines, const std::vector<std::vector<int>>& indices, std::uint8_t smooth,
                    tVioss& result);

// Two vertices selected on a fill and one on a hole inside it: result :=
// {large piece (the fill's arc on the hole's side, once round the hole),
// small piece (the other arc closed by two straight edges through the hole
// vertex)}. Any other selection, orientation or placement leaves result
// untouched. `selected`: per outline, copies of its selected vertices. Fewer
// than two outlines for a qualifying selection: std::out_of_range.
void fPathCutGetTraverse(const tVioss& outlines, const tVioss& selected, std::uint8_t smooth, std::uint8_t ccw,
                         tVioss& result);

// Four selected vertices (the corners of the crossing area, over one or more
// outlines, each in ascending index order per outline) become a quadrilateral;
// the outlines are rebuilt so that each stroke runs straight through it.
// Appends the new outlines; no simple quadrilateral order: untouched. Fewer
// than four selected vertices: std::out_of_range.
void fPathCutGetX(const tVioss& outlines, const tVioss& selected, std::uint8_t smooth, std::uint8_t ccw,
                  tVioss& result);
// The open runs of one outline between consecutive selected vertices (both
// ends included), the last wrapping past the list's end to the first; one
// selected vertex gives the whole ring round to it. None: std::out_of_range.
void fGetOpenVioss(const std::vector<tVio>& outline, const std::vector<tVio>& selected, tVioss& pieces);
// Extends each piece across one side of the quadrilateral and chains the
// pieces into closed outlines, each piece used once; appends them to result.
void vGetCnctVioss(tVioss pieces, std::vector<tVio> quad, std::uint8_t smooth, tVioss& result);
