// Mask Outline Suite 5: edits of a path value the plug-in holds. The value is
// the plug-in's copy, so nothing here is a change of the project.
#include "suites/MaskOutline.h"

#include <string>

#include "host/Host.h"
#include "host/suites/HandleTables.h"
#include "host/suites/Registry.h"

namespace host {

namespace {

// Implements Mask Outline Suite 5 on the PathShape that findPath resolves from a mask outline
// handle. Each entry point runs inside hostCall under its suite name, and calls that take an index
// pass that index as text from describeIndex. Edits change the vertex vector and open flag
// directly and never call markChange. inList bounds every index and allows one past the end only
// for insertion. addMaskOutlineSuites publishes the seven functions as one static table.
std::string describeIndex(A_long index) { return std::to_string(index); }

// Accepts 0..n-1, and also n when orEnd is set so a vertex can be appended. With 3 vertices, index
// 3 passes only for insertion, and -1 never passes.
bool inList(const PathShape& path, A_long index, bool orEnd = false) {
  const auto n = static_cast<A_long>(path.vertices.size());
  return index >= 0 && (index < n || (orEnd && index == n));
}

A_Err GetMaskOutlineNumSegments(AEGP_MaskOutlineValH mask, A_long* segmentsP) {
  return hostCall("AEGP_GetMaskOutlineNumSegments", [&]() -> A_Err {
    const PathShape* path = findPath(mask);
    if (!path || !segmentsP) return A_Err_PARAMETER;
    // An open path has one segment fewer than it has vertices: 4 vertices give 3 segments, and an
    // empty open path gives 0. A closed path joins the last vertex back to the first, so its
    // segment count equals its vertex count.
    const auto n = static_cast<A_long>(path->vertices.size());
    *segmentsP = path->open ? (n > 0 ? n - 1 : 0) : n;
    return A_Err_NONE;
  });
}

A_Err GetMaskOutlineVertexInfo(AEGP_MaskOutlineValH mask, AEGP_VertexIndex which, PF_PathVertex* vertexP) {
  return hostCall("AEGP_GetMaskOutlineVertexInfo", describeIndex(which), [&]() -> A_Err {
    const PathShape* path = findPath(mask);
    if (!path || !vertexP || !inList(*path, which)) return A_Err_PARAMETER;
    // Copies the position, then the in tangent, then the out tangent, in the same order that
    // SetMaskOutlineVertexInfo reads them back.
    const Vertex& v = path->vertices.at(static_cast<size_t>(which));
    *vertexP = PF_PathVertex{v.x, v.y, v.inX, v.inY, v.outX, v.outY};
    return A_Err_NONE;
  });
}

A_Err SetMaskOutlineVertexInfo(AEGP_MaskOutlineValH mask, AEGP_VertexIndex which, const PF_PathVertex* vertexP) {
  return hostCall("AEGP_SetMaskOutlineVertexInfo", describeIndex(which), [&]() -> A_Err {
    PathShape* path = findPath(mask);
    if (!path || !vertexP || !inList(*path, which)) return A_Err_PARAMETER;
    // Overwrites the whole vertex, tangents included. The index must already exist, so this call
    // cannot grow the path.
    path->vertices.at(static_cast<size_t>(which)) =
        Vertex{vertexP->x, vertexP->y, vertexP->tan_in_x, vertexP->tan_in_y, vertexP->tan_out_x, vertexP->tan_out_y};
    return A_Err_NONE;
  });
}

A_Err CreateVertex(AEGP_MaskOutlineValH mask, AEGP_VertexIndex position) {
  return hostCall("AEGP_CreateVertex", describeIndex(position), [&]() -> A_Err {
    PathShape* path = findPath(mask);
    if (!path || !inList(*path, position, true)) return A_Err_PARAMETER;
    // Inserts a value-initialised vertex before position and shifts the later vertices up by one;
    // position equal to the size appends. Its coordinates can then be set with
    // SetMaskOutlineVertexInfo.
    path->vertices.insert(path->vertices.begin() + position, Vertex{});
    return A_Err_NONE;
  });
}

A_Err DeleteVertex(AEGP_MaskOutlineValH mask, AEGP_VertexIndex index) {
  return hostCall("AEGP_DeleteVertex", describeIndex(index), [&]() -> A_Err {
    PathShape* path = findPath(mask);
    if (!path || !inList(*path, index)) return A_Err_PARAMETER;
    // Later vertices shift down by one, so any index the caller holds past this one now names the
    // next vertex.
    path->vertices.erase(path->vertices.begin() + index);
    return A_Err_NONE;
  });
}

A_Err IsMaskOutlineOpen(AEGP_MaskOutlineValH mask, A_Boolean* openP) {
  return hostCall("AEGP_IsMaskOutlineOpen", [&]() -> A_Err {
    const PathShape* path = findPath(mask);
    if (!path || !openP) return A_Err_PARAMETER;
    *openP = path->open ? 1 : 0;
    return A_Err_NONE;
  });
}

A_Err SetMaskOutlineOpen(AEGP_MaskOutlineValH mask, A_Boolean open) {
  return hostCall("AEGP_SetMaskOutlineOpen", open ? "open" : "closed", [&]() -> A_Err {
    PathShape* path = findPath(mask);
    if (!path) return A_Err_PARAMETER;
    // Any nonzero A_Boolean counts as open. The vertices are untouched, so only the segment count
    // reported above changes.
    path->open = open != 0;
    return A_Err_NONE;
  });
}

}  // namespace

void addMaskOutlineSuites(SuiteList& out) {
  // Static so that the table the registry points at outlives this call. Member order follows the
  // suite struct's layout.
  static const AEGP_MaskOutlineSuite5 suite5{GetMaskOutlineNumSegments, GetMaskOutlineVertexInfo,
                                             SetMaskOutlineVertexInfo,  CreateVertex,
                                             DeleteVertex,              IsMaskOutlineOpen,
                                             SetMaskOutlineOpen};
  out.push_back(suiteEntry(suite5));
}

}  // namespace host
