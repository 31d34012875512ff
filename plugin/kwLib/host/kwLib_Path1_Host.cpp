/*
 * Moves path vertices between the host's path values and plain vertex lists. Reading takes a value
 * of the owner's path stream, at a time after expressions or at a key, and lists its vertices,
 * refusing any that is not finite. Writing reads the same value to get its outline, refits the
 * outline vertex by vertex and writes the value back. On top of this sit per-owner bulk reads,
 * conversion to vertex records, new path groups built in a shape's contents, paths replaced in
 * place and the winding of a contents' largest path.
 */
#include "kwLib/host/kwLib_Path1_Host.h"

#include <algorithm>
#include <cmath>

#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/geo/kwLib_Matrix1.h"
#include "kwLib/geo/kwLib_Refused1.h"
#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Mem.h"
#include "kwLib/host/kwLib_AEGP1_Prop.h"
#include "kwLib/host/kwLib_AEGP1_Sel.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "kwLib/host/kwLib_AEGP1_Val.h"
#include "suites/DynamicStream.h"
#include "suites/Keyframe.h"
#include "suites/MaskOutline.h"
#include "suites/Stream.h"

namespace {

// A point that is not a finite number cannot be drawn; cut, animated or
// written, it would spread into new paths and expressions, so such a path
// is refused whole, read or written, before anything is built from it.
void fThrowIfNotFinite(const std::vector<PF_PathVertex>& mvs) {
  for (const PF_PathVertex& v : mvs) {
    // Each of the six numbers of a vertex is checked; the first non-finite one throws instead of
    // returning a code.
    for (double d : {v.x, v.y, v.tan_in_x, v.tan_in_y, v.tan_out_x, v.tan_out_y}) {
      if (!std::isfinite(d)) throw tRefused(SV_MSG_NOT_FINITE);
    }
  }
}

// The owner's path value at the time, after expressions; held by `val`.
[[nodiscard]] A_Err fGetPathVal(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, const A_Time& time, tStVal& val) {
  tSt path(suites);
  A_Err err = fGetPathPrm(suites, id, owner, path);
  if (err) return err;
  return fCodeOf([&] { val.fGetVal(id, &path, time, 0); });
}

// Replaces every vertex of a path value by `mvs`. The vertices the value
// holds already are rewritten where they are: only those missing are made
// and only those left over deleted, a vertex being no more than its info.
[[nodiscard]] A_Err fFillMask(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_MaskOutlineValH mask,
                const std::vector<PF_PathVertex>& mvs, bool clearFirst) {
  // Checked before any host call, so a refused list leaves the value unchanged.
  fThrowIfNotFinite(mvs);
  auto* mo = suites.Get<AEGP_MaskOutlineSuite5>();
  A_Err err = A_Err_NONE;
  std::size_t held = 0;
  // Without clearFirst the value is taken to hold no vertices: held stays 0 and every vertex is
  // created.
  if (clearFirst) {
    int count = 0;
    if ((err = fGetMvNumFromMsk(suites, id, mask, count))) return err;
    held = static_cast<std::size_t>(std::max(count, 0));
    // Last first: a host that keeps the vertices in a list moves none of them.
    for (std::size_t i = held; i > mvs.size(); --i) {
      // Example: 5 held and 3 wanted deletes index 4, then 3; 2 held and 4 wanted deletes none,
      // rewrites 0 and 1, and creates and sets 2 and 3. A negative count counts as 0.
      if ((err = mo->AEGP_DeleteVertex(mask, static_cast<A_long>(i - 1)))) return err;
    }
  }
  for (size_t i = 0; i < mvs.size(); ++i) {
    const auto k = static_cast<A_long>(i);
    if (i >= held && (err = mo->AEGP_CreateVertex(mask, k))) return err;
    if ((err = mo->AEGP_SetMaskOutlineVertexInfo(mask, k, &mvs.at(i)))) return err;
  }
  return err;
}

[[nodiscard]] A_Err fApplyNewMvsToCtt(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& contents, AEGP_CompH comp, const A_Time& time,
                        const std::vector<PF_PathVertex>& mvs, bool isOpen, const std::u16string& name, int index) {
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt group(suites);
  // The new group is added at the end of contents; index below moves it, and -1 leaves it there.
  A_Err err = dyn->AEGP_AddStream(id, contents.stream, SV_MN_PATH_GROUP, &group.stream);
  if (err) return err;
  tSt path(suites);
  if ((err = dyn->AEGP_GetNewStreamRefByMatchname(id, group.stream, SV_MN_PATH, &path.stream))) return err;
  tStVal val(suites);
  // The value read from the new path supplies an outline handle to fill; fFillMask is told it
  // holds none, so each vertex is created.
  if ((err = fCodeOf([&] { val.fGetVal(id, &path, time, 0); }))) return err;
  if ((err = fFillMask(suites, id, val.value.val.mask, mvs, false))) return err;
  if ((err = suites.Get<AEGP_MaskOutlineSuite5>()->AEGP_SetMaskOutlineOpen(val.value.val.mask, isOpen))) return err;
  // The value is written before naming and reordering, and each step returns on its first error.
  if ((err = fSetValue(suites, id, path, comp, &val.value))) return err;
  if ((err = dyn->AEGP_SetStreamName(group.stream, fToHost16(name).data()))) return err;
  if (index >= 0) err = dyn->AEGP_ReorderStream(group.stream, index);
  return err;
}

// One list per owner, in order; after the first error no host call is made
// but an empty list is still appended, so that list k belongs to owner k.
template <class L, class F>
[[nodiscard]] A_Err fReadPerOwner(std::vector<tSt>& owners, std::vector<L>& lists, F read) {
  A_Err err = A_Err_NONE;
  for (tSt& owner : owners) {
    lists.emplace_back();
    // Example: with three owners and the second failing, lists gains three entries, the third of
    // them empty, and the second's error is returned.
    if (!err) err = read(owner, lists.back());
  }
  return err;
}

}  // namespace

A_Err fGetMvNumFromMsk(AEGP_SuiteHandler& suites, AEGP_PluginID, AEGP_MaskOutlineValH mask, int& count) {
  // count stays 0 on any error.
  count = 0;
  auto* mo = suites.Get<AEGP_MaskOutlineSuite5>();
  A_long segments = 0;
  A_Err err = mo->AEGP_GetMaskOutlineNumSegments(mask, &segments);
  if (err) return err;
  A_Boolean open = 0;
  if ((err = mo->AEGP_IsMaskOutlineOpen(mask, &open))) return err;
  if (open && segments == 0) {
    // An empty open outline and one of a single vertex both have no segment;
    // closed, they count apart. Only the held value is closed, and reopened.
    if ((err = mo->AEGP_SetMaskOutlineOpen(mask, 0))) return err;
    err = mo->AEGP_GetMaskOutlineNumSegments(mask, &segments);
    // Reopened whatever the count read returned; a count error is reported ahead of a reopen
    // error.
    const A_Err reopen = mo->AEGP_SetMaskOutlineOpen(mask, 1);
    if (err) return err;
    if (reopen) return reopen;
    count = segments;
    return A_Err_NONE;
  }
  // An open outline of 3 vertices has 2 segments and gives 3; a closed one of 3 has 3 segments and
  // gives 3.
  count = segments + (open ? 1 : 0);
  return A_Err_NONE;
}

A_Err fGetMvsFromMsk(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_MaskOutlineValH mask,
                     std::vector<PF_PathVertex>& vertices) {
  int count = 0;
  A_Err err = fGetMvNumFromMsk(suites, id, mask, count);
  auto* mo = suites.Get<AEGP_MaskOutlineSuite5>();
  // Appends to vertices without clearing them; on an error, those read so far stay.
  for (int i = 0; !err && i < count; ++i) {
    PF_PathVertex v{};
    if (!(err = mo->AEGP_GetMaskOutlineVertexInfo(mask, i, &v))) vertices.push_back(v);
  }
  return err;
}

A_Err fGetMvs(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, const A_Time& time,
              std::vector<PF_PathVertex>& vertices) {
  tStVal val(suites);
  A_Err err = fGetPathVal(suites, id, owner, time, val);
  if (err) return err;
  if ((err = fGetMvsFromMsk(suites, id, val.value.val.mask, vertices))) return err;
  // Checked after the read, so a non-finite path throws before it reaches the caller.
  fThrowIfNotFinite(vertices);
  return A_Err_NONE;
}

A_Err fGetMvss(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<tSt>& owners, const A_Time& time,
               std::vector<std::vector<PF_PathVertex>>& vertexLists) {
  return fReadPerOwner(owners, vertexLists, [&](tSt& owner, std::vector<PF_PathVertex>& list) {
    return fGetMvs(suites, id, owner, time, list);
  });
}

A_Err fGetMvNum(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, const A_Time& time, int& count) {
  count = 0;
  tStVal val(suites);
  A_Err err = fGetPathVal(suites, id, owner, time, val);
  if (err) return err;
  return fGetMvNumFromMsk(suites, id, val.value.val.mask, count);
}

A_Err fGetKeyMvs(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, int keyIndex,
                 std::vector<PF_PathVertex>& vertices) {
  tSt path(suites);
  A_Err err = fGetPathPrm(suites, id, owner, path);
  if (err) return err;
  tStVal val(suites);
  // The key's own value, not the value at a time.
  if ((err = fCodeOf([&] { val.fGetKeyVal(id, &path, keyIndex); }))) return err;
  if ((err = fGetMvsFromMsk(suites, id, val.value.val.mask, vertices))) return err;
  fThrowIfNotFinite(vertices);
  return A_Err_NONE;
}

A_Err fGetPathKeyNum(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, int& count) {
  tSt path(suites);
  A_Err err = fGetPathPrm(suites, id, owner, path);
  if (err) return err;
  A_long n = 0;
  err = suites.Get<AEGP_KeyframeSuite5>()->AEGP_GetStreamNumKFs(path.stream, &n);
  // count is written only on success; unlike the other counters, it is not reset first.
  if (!err) count = static_cast<int>(n);
  return err;
}

A_Err fSetKeyMvs(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, int keyIndex,
                 const std::vector<PF_PathVertex>& vertices) {
  auto* ks = suites.Get<AEGP_KeyframeSuite5>();
  tSt path(suites);
  A_Err err = fGetPathPrm(suites, id, owner, path);
  if (err) return err;
  tStVal val(suites);
  // The key's value supplies the outline to refit, and it goes back to the same key.
  if ((err = fCodeOf([&] { val.fGetKeyVal(id, &path, keyIndex); }))) return err;
  if ((err = fFillMask(suites, id, val.value.val.mask, vertices, true))) return err;
  return ks->AEGP_SetKeyframeValue(path.stream, keyIndex, &val.value);
}

A_Err fSetMvs(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, AEGP_CompH comp, const A_Time& time,
              const std::vector<PF_PathVertex>& vertices) {
  tSt path(suites);
  A_Err err = fGetPathPrm(suites, id, owner, path);
  if (err) return err;
  tStVal val(suites);
  // Read at the time to get the current outline, refitted in place and written through fSetValue.
  if ((err = fCodeOf([&] { val.fGetVal(id, &path, time, 0); }))) return err;
  if ((err = fFillMask(suites, id, val.value.val.mask, vertices, true))) return err;
  return fSetValue(suites, id, path, comp, &val.value);
}

A_Err fGetIsOpenPath(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, const A_Time& time, bool& isOpen) {
  tStVal val(suites);
  A_Err err = fGetPathVal(suites, id, owner, time, val);
  if (err) return err;
  A_Boolean open = 0;
  err = suites.Get<AEGP_MaskOutlineSuite5>()->AEGP_IsMaskOutlineOpen(val.value.val.mask, &open);
  if (!err) isOpen = open != 0;
  return err;
}

A_Err fGetVios(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, const A_Time& time, std::vector<tVio>& vios) {
  std::vector<PF_PathVertex> mvs;
  A_Err err = fGetMvs(suites, id, owner, time, mvs);
  if (err) return err;
  fGetViosFromMvs(mvs, vios);
  return A_Err_NONE;
}

A_Err fGetVioss(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<tSt>& owners, const A_Time& time,
                std::vector<std::vector<tVio>>& vioss) {
  return fReadPerOwner(owners, vioss, [&](tSt& owner, std::vector<tVio>& list) {
    return fGetVios(suites, id, owner, time, list);
  });
}

A_Err fSetPathVal(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& pathGroup, AEGP_CompH comp, const A_Time& time,
                  const std::vector<tVio>& vios, const bool* isOpen, const int* direction, const std::u16string* name) {
  const std::vector<PF_PathVertex> mvs = fViosToMvs(vios);
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt path(suites);
  // Child 1 of the path group is taken as its path, and child 0 below as its direction.
  A_Err err = dyn->AEGP_GetNewStreamRefByIndex(id, pathGroup.stream, 1, &path.stream);
  if (err) return err;
  {
    tStVal val(suites);
    if ((err = fCodeOf([&] { val.fGetVal(id, &path, time, 0); }))) return err;
    if ((err = fFillMask(suites, id, val.value.val.mask, mvs, true))) return err;
    // Each optional pointer left null leaves its part as it is.
    if (isOpen && (err = suites.Get<AEGP_MaskOutlineSuite5>()->AEGP_SetMaskOutlineOpen(val.value.val.mask, *isOpen)))
      return err;
    if ((err = fSetValue(suites, id, path, comp, &val.value))) return err;
  }
  if (direction) {
    tSt dir(suites);
    if ((err = dyn->AEGP_GetNewStreamRefByIndex(id, pathGroup.stream, 0, &dir.stream))) return err;
    tStVal val(suites);
    // A new value names the stream it goes to; a direction of 2 is written as 2.0.
    val.value.streamH = dir.stream;
    val.value.val.one_d = static_cast<double>(*direction);
    if ((err = fSetValue(suites, id, dir, comp, &val.value))) return err;
  }
  if (name) err = dyn->AEGP_SetStreamName(pathGroup.stream, fToHost16(*name).data());
  return err;
}

A_Err fApplyNewPathToCtt(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& contents, AEGP_CompH comp, const A_Time& time,
                         const std::vector<tVio>& vios, bool isOpen, const std::u16string& name, int index) {
  return fApplyNewMvsToCtt(suites, id, contents, comp, time, fViosToMvs(vios), isOpen, name, index);
}

A_Err fMakeDeleteMoveSelectPathProps(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<tSt*>& paths,
                                     const std::vector<std::vector<tVio>>& newPaths, AEGP_CompH comp,
                                     const A_Time& time) {
  // paths must not be empty, because at(0) throws std::out_of_range. The first path's name and
  // place serve every new path.
  tSt& first = *paths.at(0);
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  std::u16string name;
  A_Err err = fGetStrmNm(suites, id, first, name);
  if (err) return err;
  A_long oldIdx = 0;
  if ((err = dyn->AEGP_GetStreamIndexInParent(first.stream, &oldIdx))) return err;
  tSt contents(suites);
  if ((err = dyn->AEGP_GetNewParentStreamRef(id, first.stream, &contents.stream))) return err;
  // New groups are added at the end of contents, all named as the first path.
  for (const std::vector<tVio>& vios : newPaths) {
    if ((err = fApplyNewPathToCtt(suites, id, contents, comp, time, vios, false, name, -1))) return err;
  }
  for (size_t i = paths.size(); i-- > 0;) {
    if ((err = dyn->AEGP_DeleteStream(paths.at(i)->stream))) return err;
  }
  A_long count = 0;
  // count is read once; reordering leaves it unchanged.
  if ((err = dyn->AEGP_GetNumStreamsInGroup(contents.stream, &count))) return err;
  // Moving the last child to oldIdx once per new path puts them there in their first order: with
  // N1, N2, N3 at the end, N3 moves, then N2 before it, then N1, giving N1, N2, N3 from oldIdx.
  for (size_t j = 0; j < newPaths.size(); ++j) {
    tSt last(suites);
    if ((err = dyn->AEGP_GetNewStreamRefByIndex(id, contents.stream, count - 1, &last.stream))) return err;
    if ((err = dyn->AEGP_ReorderStream(last.stream, oldIdx))) return err;
  }
  std::vector<tSt> made;
  // The new groups are fetched again at their new places, oldIdx upwards, and selected together.
  for (size_t j = 0; j < newPaths.size(); ++j) {
    tSt child(suites);
    if ((err = dyn->AEGP_GetNewStreamRefByIndex(id, contents.stream, oldIdx + static_cast<A_long>(j),
                                                &child.stream)))
      return err;
    made.push_back(std::move(child));
  }
  return fSelectProps(suites, id, comp, made);
}

A_Err fGetIsCcwMain(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt* path, const A_Time& time, bool& isCcw) {
  tSt contents(suites);
  // The siblings are every path group of the contents that holds path.
  A_Err err = suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewParentStreamRef(id, path->stream, &contents.stream);
  if (err) return err;
  std::vector<tSt> siblings;
  if ((err = fGetPropsFromGpCttByMn(suites, id, &contents, SV_MN_PATH_GROUP, siblings))) return err;
  std::vector<std::vector<tVio>> vioss;
  err = fGetVioss(suites, id, siblings, time, vioss);
  // Decided from whatever lists were read, even after an error, which is still returned.
  fGetIsCcwMainOf(vioss, isCcw);
  return err;
}

void fGetIsCcwMainOf(const std::vector<std::vector<tVio>>& vioss, bool& isCcw) {
  // Any area beats -1, so the first list sets isCcw, and with no lists isCcw is left as it was.
  // Ties keep the earlier path: areas 10 (ccw), 40 (cw), 40 (ccw) give cw.
  double best = -1.0;
  for (const std::vector<tVio>& vios : vioss) {
    double area = 0.0;
    bool ccw = true;
    fGetAreaAndIsCcw(fGetVtxs(vios), area, ccw);
    if (area > best) {
      best = area;
      isCcw = ccw;
    }
  }
}

A_Err fGetVioExs(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, const A_Time& time, std::vector<tVioEx>& out) {
  std::vector<PF_PathVertex> mvs;
  A_Err err = fGetMvs(suites, id, owner, time, mvs);
  if (err) return err;
  fGetVioExsFromMvs(mvs, out);
  return A_Err_NONE;
}

A_Err fGetVioExss(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<tSt>& owners, const A_Time& time,
                  std::vector<std::vector<tVioEx>>& out) {
  return fReadPerOwner(owners, out, [&](tSt& owner, std::vector<tVioEx>& list) {
    return fGetVioExs(suites, id, owner, time, list);
  });
}

A_Err fApplyNewPathToCtt(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& contents, AEGP_CompH comp, const A_Time& time,
                         const std::vector<tVioEx>& vios, const std::u16string& name) {
  // Always open, and placed first in contents at index 0.
  return fApplyNewMvsToCtt(suites, id, contents, comp, time, fViosToMvs(vios), true, name, 0);
}
