// Paths between the host and vertex lists: counts, reading at a time or at a
// keyframe, the open flag, conversion between host vertices and tVio or
// tVioEx, replacing a path's vertices, new path groups. Each returns the first
// host error (0 = success) without throwing; a missing suite still throws 516.
// Reading lists append and never clear. A path with a point that is not a
// finite number is refused: fGetMvs, fGetKeyMvs (and the readers built on
// them) and every writer throw tRefused(SV_MSG_NOT_FINITE) instead.
#pragma once
#include <vector>

#include "AE_Types.h"
#include "AEGP_SuiteHandler.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "kwLib/host/kwLib_Path1_Props.h"

constexpr const char* SV_MSG_NOT_FINITE = "The path has a point that is not a finite number.";

// Vertex count of a path value: its segments, plus one when it is open and
// not empty.
[[nodiscard]] A_Err fGetMvNumFromMsk(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_MaskOutlineValH mask, int& count);
[[nodiscard]] A_Err fGetMvsFromMsk(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_MaskOutlineValH mask,
                     std::vector<PF_PathVertex>& vertices);
[[nodiscard]] A_Err fGetMvs(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, const A_Time& time,
              std::vector<PF_PathVertex>& vertices);
[[nodiscard]] A_Err fGetMvss(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<tSt>& owners, const A_Time& time,
               std::vector<std::vector<PF_PathVertex>>& vertexLists);
[[nodiscard]] A_Err fGetMvNum(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, const A_Time& time, int& count);
[[nodiscard]] A_Err fGetKeyMvs(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, int keyIndex,
                 std::vector<PF_PathVertex>& vertices);
// Keyframes of the owner's path (0: not keyed).
[[nodiscard]] A_Err fGetPathKeyNum(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, int& count);
// Replaces the vertices of keyframe keyIndex of the owner's path; its open flag stays.
[[nodiscard]] A_Err fSetKeyMvs(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, int keyIndex,
                 const std::vector<PF_PathVertex>& vertices);
// Replaces the vertices of the owner's path (a path group or a mask), keyed
// at the time when the path is keyed; its open flag stays.
[[nodiscard]] A_Err fSetMvs(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, AEGP_CompH comp, const A_Time& time,
              const std::vector<PF_PathVertex>& vertices);
[[nodiscard]] A_Err fGetIsOpenPath(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, const A_Time& time, bool& isOpen);

[[nodiscard]] A_Err fGetVios(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, const A_Time& time, std::vector<tVio>& vios);
[[nodiscard]] A_Err fGetVioss(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<tSt>& owners, const A_Time& time,
                std::vector<std::vector<tVio>>& vioss);

// Replaces the vertices of a path group, keyed at the current time when the path
// is keyed; open flag, direction and name only when given.
[[nodiscard]] A_Err fSetPathVal(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& pathGroup, AEGP_CompH comp, const A_Time& time,
                  const std::vector<tVio>& vios, const bool* isOpen, const int* direction, const std::u16string* name);
// A new named path group in `contents`, moved to `index` when it is 0 or more.
[[nodiscard]] A_Err fApplyNewPathToCtt(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& contents, AEGP_CompH comp, const A_Time& time,
                         const std::vector<tVio>& vios, bool isOpen, const std::u16string& name, int index);
// Replaces the given path groups of one contents group, in tree order, by new
// closed path groups at the place of the first, and selects the new ones.
[[nodiscard]] A_Err fMakeDeleteMoveSelectPathProps(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<tSt*>& paths,
                                     const std::vector<std::vector<tVio>>& newPaths, AEGP_CompH comp,
                                     const A_Time& time);

// The orientation of the largest outline among the path group and its sibling path groups.
[[nodiscard]] A_Err fGetIsCcwMain(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt* path, const A_Time& time, bool& isCcw);
// The same from outlines already read, in their index order: the first of the
// largest wins; with none, isCcw is left as it was.
void fGetIsCcwMainOf(const std::vector<std::vector<tVio>>& vioss, bool& isCcw);

// Extended ring vertices straight from the host.
[[nodiscard]] A_Err fGetVioExs(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, const A_Time& time, std::vector<tVioEx>& out);
[[nodiscard]] A_Err fGetVioExss(AEGP_SuiteHandler& suites, AEGP_PluginID id, std::vector<tSt>& owners, const A_Time& time,
                  std::vector<std::vector<tVioEx>>& out);
// Always an open path, always moved to the first place.
[[nodiscard]] A_Err fApplyNewPathToCtt(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& contents, AEGP_CompH comp, const A_Time& time,
                         const std::vector<tVioEx>& vios, const std::u16string& name);
