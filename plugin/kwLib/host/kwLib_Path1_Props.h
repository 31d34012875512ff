// Finding the properties of shape layers: path groups, properties by name,
// match name, pattern or grouping type, the path stream of a path group or
// mask; making shape layers and groups; copying path values; the source
// rectangle. Each returns the first host error (0 = success) without throwing
// (a missing suite still throws 516); found properties are moved into the
// caller's lists.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "AE_Types.h"
#include "AEGP_SuiteHandler.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "kwLib/geo/kwLib_Pt1.h"

constexpr const char* SV_MN_VECTOR_LAYER = "ADBE Vector Layer";
constexpr const char* SV_MN_VECTOR_GROUP = "ADBE Vector Group";
constexpr const char* SV_MN_VECTORS_GROUP = "ADBE Vectors Group";
constexpr const char* SV_MN_PATH_GROUP = "ADBE Vector Shape - Group";
constexpr const char* SV_MN_PATH = "ADBE Vector Shape";
constexpr const char* SV_MN_PATH_DIRECTION = "ADBE Vector Shape Direction";
constexpr const char* SV_MN_MASK_ATOM = "ADBE Mask Atom";
constexpr const char* SV_MN_MASK_SHAPE = "ADBE Mask Shape";

[[nodiscard]] A_Err fGetIsShpLyr(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, bool& isShape);
// Child 1 of the layer's root stream: a shape layer's contents.
[[nodiscard]] A_Err fGetRootProp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, tSt& top);

// Searches below a shape layer's contents, appended in tree (pre-)order; any
// other kind of layer leaves the list as it was.
[[nodiscard]] A_Err fGetPathProps(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, std::vector<tSt>& paths);
// The shape items (path groups, groups, fills, filters...) with that match
// name: what fGetPropsByMn finds for such a name, asking only the items.
[[nodiscard]] A_Err fGetShpItemsByMn(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer,
                                     const std::string& matchName, std::vector<tSt>& items);
// The shape items whose match name `take` accepts, with their match names.
[[nodiscard]] A_Err fGetShpItemsIf(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer,
                                   const std::function<bool(const std::string&)>& take, std::vector<tSt>& items,
                                   std::vector<std::string>& names);
[[nodiscard]] A_Err fGetPropsByRegex(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, const std::u16string& pattern,
                       std::vector<tSt>& props);
[[nodiscard]] A_Err fGetPropsByName(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, const std::u16string& name,
                      std::vector<tSt>& props);
[[nodiscard]] A_Err fGetPropsByMn(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, const std::string& matchName,
                    std::vector<tSt>& props);
[[nodiscard]] A_Err fGetPropsByType(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, int groupingType,
                      std::vector<tSt>& props);
// The recursive halves of the five searches: the properties below `group`
// (which is not itself tested), appended in tree order. A group may be an
// entry of the list being filled. fGetPathPropsRec steps only into the
// contents of shape groups, so its `group` is a contents group (a layer's or
// a shape group's "ADBE Vectors Group"), not the shape group itself.
[[nodiscard]] A_Err fGetPathPropsRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group, std::vector<tSt>& paths);
[[nodiscard]] A_Err fGetPropsByRegexRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group,
                                        const std::u16string& pattern, std::vector<tSt>& props);
[[nodiscard]] A_Err fGetPropsByNameRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group,
                                       const std::u16string& name, std::vector<tSt>& props);
[[nodiscard]] A_Err fGetPropsByMnRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group,
                                     const std::string& matchName, std::vector<tSt>& props);
[[nodiscard]] A_Err fGetPropsByTypeRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group, int groupingType,
                                       std::vector<tSt>& props);

// The direct children of `group` with that match name, in index order.
[[nodiscard]] A_Err fGetPropsFromGpCttByMn(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt* group, const std::string& matchName,
                             std::vector<tSt>& props);
// All path groups of the layer become the composition's whole selection.
[[nodiscard]] A_Err fSelectPathProps(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer);
// Tree order, and whether all lie in one contents group.
[[nodiscard]] A_Err fSortPathSts(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, std::vector<tSt>& paths,
                   bool& sameParent);

// The path stream of a path group ("ADBE Vector Shape") or of a mask ("ADBE Mask Shape").
[[nodiscard]] A_Err fGetPathPrm(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, tSt& pathStream);
// The shape group enclosing a path group.
[[nodiscard]] A_Err fGetPathPrtGp(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& path, tSt& group);

// A new shape layer in the active composition; `layer` stays null without one.
[[nodiscard]] A_Err fAddShpLyr(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH& layer);
[[nodiscard]] A_Err fGetMakeShpLyr(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, const std::u16string& name,
                     AEGP_LayerH& layer, tSt& contents);
[[nodiscard]] A_Err fGetMakeShpLyrAndGp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, const std::u16string& layerName,
                          const std::u16string& groupName, AEGP_LayerH& layer, tSt& contents, tSt& group,
                          tSt& groupContents);

// The path value of one owner (path group or mask) at the time set on the other.
[[nodiscard]] A_Err fCopyPath(AEGP_SuiteHandler& suites, AEGP_PluginID id, const A_Time& time, tSt& from, tSt& to);
// The layer's source rectangle at the time, from the host's script engine.
[[nodiscard]] A_Err fGetSourceRect(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, const A_Time& time,
                     bool includeExtents, tRect& rect);
