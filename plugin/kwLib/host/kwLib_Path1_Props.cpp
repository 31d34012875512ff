/*
 * Finds properties below a shape layer's contents by walking the host's stream tree, and also
 * makes shape layers and groups, copies path values and reads a layer's source rectangle. Each
 * public search goes through fSearchShpLyr, which gives nothing for layers other than shape layers
 * and otherwise starts at child 1 of the layer's root stream. Two walkers do the work:
 * fGetPropsRec tests every grouping stream with a tPropTest and descends into every group, while
 * fGetShpItemsRec reads only match names and descends only into shape groups. Found stream records
 * are moved into the caller's lists, and the walks keep the raw handle so they can recurse after
 * the move.
 */
#include "kwLib/host/kwLib_Path1_Props.h"

#include <algorithm>
#include <functional>
#include <regex>

#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/geo/kwLib_Regex1.h"
#include "kwLib/geo/kwLib_Sort1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "kwLib/host/kwLib_AEGP1_Comp.h"
#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Mem.h"
#include "kwLib/host/kwLib_AEGP1_Prop.h"
#include "kwLib/host/kwLib_AEGP1_Script.h"
#include "kwLib/host/kwLib_AEGP1_Sel.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Stream.h"

namespace {

using tPropTest = std::function<A_Err(tSt& child, bool& take)>;

// Visits the children of `group` in index order; a child that passes is listed
// before its own descendants. The group is passed by handle, not by record, so
// that a list that grows under the walk cannot leave it dangling.
[[nodiscard]] A_Err fGetPropsRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_StreamRefH group, const tPropTest& test,
                   std::vector<tSt>& props) {
  // Each level asks the host for its own child count; an error from any call or from the test ends
  // this level, and the entries appended before it stay in the list.
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long n = 0;
  A_Err err = dyn->AEGP_GetNumStreamsInGroup(group, &n);
  for (A_long i = 0; !err && i < n; ++i) {
    tSt child(suites);
    if ((err = dyn->AEGP_GetNewStreamRefByIndex(id, group, i, &child.stream))) break;
    AEGP_StreamGroupingType type = AEGP_StreamGroupingType_NONE;
    if ((err = dyn->AEGP_GetStreamGroupingType(child.stream, &type))) break;
    // Leaf streams (grouping type NONE) are neither tested nor listed, so the searches built on
    // this walk only ever find groups.
    if (type == AEGP_StreamGroupingType_NONE) continue;
    bool take = false;
    // Only an error from the test stops the walk; a child that fails the test is still descended
    // into when it is a group.
    if ((err = test(child, take))) break;
    const bool isGroup = type == AEGP_StreamGroupingType_NAMED_GROUP || type == AEGP_StreamGroupingType_INDEXED_GROUP;
    // The handle and the group flag are read before the move, so the recursion below does not
    // depend on what `child` holds once it has been moved into the list.
    const AEGP_StreamRefH handle = child.stream;
    if (take) props.push_back(std::move(child));
    // An error from the recursion is kept in err, and the loop condition then stops this level
    // too.
    if (isGroup) err = fGetPropsRec(suites, id, handle, test, props);
  }
  return err;
}

// Walks the items of a contents group and, depth first, those of the groups
// in it, an item listed before what its group holds. Contents hold nothing
// but shape items, so an item's match name is all that is asked of it: the
// parameters and transforms under the items are never visited.
[[nodiscard]] A_Err fGetShpItemsRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_StreamRefH contents,
                      const std::function<bool(const std::string&)>& take, std::vector<tSt>& items,
                      std::vector<std::string>* names = nullptr) {
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long n = 0;
  A_Err err = dyn->AEGP_GetNumStreamsInGroup(contents, &n);
  for (A_long i = 0; !err && i < n; ++i) {
    tSt child(suites);
    if ((err = dyn->AEGP_GetNewStreamRefByIndex(id, contents, i, &child.stream))) break;
    std::string mn;
    // The match name is read for every item, leaves included, so `take` sees every item of each
    // contents group.
    if ((err = fGetMatchName(suites, id, child, mn))) break;
    const AEGP_StreamRefH handle = child.stream;
    if (take(mn)) {
      items.push_back(std::move(child));
      if (names) names->push_back(mn);
    }
    // Only shape groups are entered; a match on any other item ends at that item.
    if (mn != SV_MN_VECTOR_GROUP) continue;
    tSt inner(suites);
    // Child index 1 of a shape group is taken as its contents group, and the walk continues there.
    if ((err = dyn->AEGP_GetNewStreamRefByIndex(id, handle, 1, &inner.stream))) break;
    err = fGetShpItemsRec(suites, id, inner.stream, take, items, names);
  }
  return err;
}

// Runs a search from the contents of a shape layer; other layers give nothing.
[[nodiscard]] A_Err fSearchShpLyr(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer,
                    const std::function<A_Err(tSt& top)>& walk) {
  bool isShape = false;
  A_Err err = fGetIsShpLyr(suites, id, layer, isShape);
  // For a non-shape layer this returns the error from reading the match name, which is zero when
  // the read worked, and `walk` is never run.
  if (err || !isShape) return err;
  tSt top(suites);
  if ((err = fGetRootProp(suites, id, layer, top))) return err;
  return walk(top);
}

// A test on a visited property's display name.
tPropTest fDisplayNameTest(AEGP_SuiteHandler& suites, AEGP_PluginID id,
                           std::function<bool(const std::u16string&)> fits) {
  // The test keeps `suites` by reference, so it must not be used after the suite handler is gone;
  // `fits` is moved into the lambda.
  return [&suites, id, fits = std::move(fits)](tSt& child, bool& take) {
    std::u16string name;
    const A_Err err = fGetStrmNm(suites, id, child, name);
    // A failed name read sets take to false and returns the error, which stops fGetPropsRec.
    take = !err && fits(name);
    return err;
  };
}

}  // namespace

A_Err fGetIsShpLyr(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, bool& isShape) {
  std::string mn;
  A_Err err = fGetMatchName(suites, id, layer, mn);
  // isShape is set even when the read failed; the caller must check the returned error before
  // trusting it.
  isShape = mn == SV_MN_VECTOR_LAYER;
  return err;
}

A_Err fGetRootProp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, tSt& top) {
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt root(suites);
  A_Err err = dyn->AEGP_GetNewStreamRefForLayer(id, layer, &root.stream);
  if (err) return err;
  tSt found(suites);
  // Child 1 of the layer's root stream is used as the top of every shape search.
  if ((err = dyn->AEGP_GetNewStreamRefByIndex(id, root.stream, 1, &found.stream))) return err;
  // `top` is replaced only on success; on any error it keeps what it held before.
  top.fMove(std::move(found));
  return A_Err_NONE;
}

A_Err fGetPathProps(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, std::vector<tSt>& paths) {
  return fSearchShpLyr(suites, id, layer, [&](tSt& top) { return fGetPathPropsRec(suites, id, top, paths); });
}

A_Err fGetShpItemsByMn(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, const std::string& matchName,
                       std::vector<tSt>& items) {
  return fSearchShpLyr(suites, id, layer, [&](tSt& top) {
    return fGetShpItemsRec(
        suites, id, top.stream, [&](const std::string& mn) { return mn == matchName; }, items);
  });
}

A_Err fGetShpItemsIf(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer,
                     const std::function<bool(const std::string&)>& take, std::vector<tSt>& items,
                     std::vector<std::string>& names) {
  return fSearchShpLyr(suites, id, layer,
                       [&](tSt& top) { return fGetShpItemsRec(suites, id, top.stream, take, items, &names); });
}

A_Err fGetPropsByRegex(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, const std::u16string& pattern,
                       std::vector<tSt>& props) {
  return fSearchShpLyr(suites, id, layer,
                       [&](tSt& top) { return fGetPropsByRegexRec(suites, id, top, pattern, props); });
}

A_Err fGetPropsByName(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, const std::u16string& name,
                      std::vector<tSt>& props) {
  return fSearchShpLyr(suites, id, layer, [&](tSt& top) { return fGetPropsByNameRec(suites, id, top, name, props); });
}

A_Err fGetPropsByMn(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, const std::string& matchName,
                    std::vector<tSt>& props) {
  return fSearchShpLyr(suites, id, layer,
                       [&](tSt& top) { return fGetPropsByMnRec(suites, id, top, matchName, props); });
}

A_Err fGetPropsByType(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, int groupingType,
                      std::vector<tSt>& props) {
  return fSearchShpLyr(suites, id, layer,
                       [&](tSt& top) { return fGetPropsByTypeRec(suites, id, top, groupingType, props); });
}

A_Err fGetPathPropsRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group, std::vector<tSt>& paths) {
  // A path group is recognised only by its match name, and the walk enters shape groups through
  // their contents.
  return fGetShpItemsRec(
      suites, id, group.stream, [](const std::string& mn) { return mn == SV_MN_PATH_GROUP; }, paths);
}

A_Err fGetPropsByRegexRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group, const std::u16string& pattern,
                          std::vector<tSt>& props) {
  // The pattern is compiled once per call, before the walk. regex_match must match the whole
  // display name: a pattern "Path" does not take "Path 1", but "Path.*" does.
  const std::regex re = fRegex(f16To8(pattern));
  return fGetPropsRec(suites, id, group.stream,
                      fDisplayNameTest(suites, id,
                                       [&](const std::u16string& name) { return std::regex_match(f16To8(name), re); }),
                      props);
}

A_Err fGetPropsByNameRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group, const std::u16string& name,
                         std::vector<tSt>& props) {
  // Plain UTF-16 equality, so the match is exact and case-sensitive.
  return fGetPropsRec(suites, id, group.stream,
                      fDisplayNameTest(suites, id, [&](const std::u16string& own) { return own == name; }), props);
}

A_Err fGetPropsByMnRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group, const std::string& matchName,
                       std::vector<tSt>& props) {
  return fGetPropsRec(
      suites, id, group.stream,
      [&](tSt& child, bool& take) {
        std::string mn;
        A_Err err = fGetMatchName(suites, id, child, mn);
        take = !err && mn == matchName;
        return err;
      },
      props);
}

A_Err fGetPropsByTypeRec(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& group, int groupingType,
                         std::vector<tSt>& props) {
  return fGetPropsRec(
      suites, id, group.stream,
      [&](tSt& child, bool& take) {
        AEGP_StreamGroupingType type = AEGP_StreamGroupingType_NONE;
        A_Err err = suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetStreamGroupingType(child.stream, &type);
        // groupingType is compared as the integer value of AEGP_StreamGroupingType.
        take = !err && static_cast<int>(type) == groupingType;
        return err;
      },
      props);
}

A_Err fGetPropsFromGpCttByMn(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt* group, const std::string& matchName,
                             std::vector<tSt>& props) {
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  A_long n = 0;
  // `group` is dereferenced without a check, so it must not be null. Only direct children are
  // visited; leaf streams are skipped before their match name is read.
  A_Err err = dyn->AEGP_GetNumStreamsInGroup(group->stream, &n);
  for (A_long i = 0; !err && i < n; ++i) {
    tSt child(suites);
    if ((err = dyn->AEGP_GetNewStreamRefByIndex(id, group->stream, i, &child.stream))) break;
    AEGP_StreamGroupingType type = AEGP_StreamGroupingType_NONE;
    if ((err = dyn->AEGP_GetStreamGroupingType(child.stream, &type))) break;
    if (type == AEGP_StreamGroupingType_NONE) continue;
    std::string mn;
    if ((err = fGetMatchName(suites, id, child, mn))) break;
    if (mn == matchName) props.push_back(std::move(child));
  }
  return err;
}

A_Err fSelectPathProps(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, AEGP_LayerH layer) {
  std::vector<tSt> paths;
  // For a layer that is not a shape layer, `paths` stays empty and is still passed on for
  // selection.
  A_Err err = fGetPathProps(suites, id, layer, paths);
  if (err) return err;
  return fSelectProps(suites, id, comp, paths);
}

A_Err fSortPathSts(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, std::vector<tSt>& paths,
                   bool& sameParent) {
  // With zero or one path no index path is read at all, and sameParent is true.
  if (paths.size() < 2) {
    sameParent = true;
    return A_Err_NONE;
  }
  struct tSortPathDt {
    size_t path;  // index into the caller's list
    std::vector<int> indexPath;
  };
  std::vector<tSortPathDt> dts;
  dts.reserve(paths.size());
  A_Err err = A_Err_NONE;
  for (size_t i = 0; i < paths.size(); ++i) {
    tSortPathDt dt{i, {}};
    // After the first error, later entries keep empty index paths; the sort still runs and the
    // first error is returned.
    if (!err) err = fGetPropID(suites, id, paths.at(i), layer, dt.indexPath);
    dts.push_back(std::move(dt));
  }
  // Equal over their common length means equivalent; distinct path groups never are.
  fSortSafe(dts, [](const tSortPathDt& a, const tSortPathDt& b) {
    const size_t n = std::min(a.indexPath.size(), b.indexPath.size());
    for (size_t k = 0; k < n; ++k) {
      if (a.indexPath.at(k) != b.indexPath.at(k)) return a.indexPath.at(k) < b.indexPath.at(k);
    }
    return false;
  });
  for (tSortPathDt& dt : dts) {
    // Dropping the last index leaves the path of the enclosing group. In the example above, both
    // entries become {0,2}, so they share a parent.
    if (!dt.indexPath.empty()) dt.indexPath.pop_back();
  }
  sameParent = true;
  for (const tSortPathDt& dt : dts) {
    // Each entry is compared with the first one, so any difference clears sameParent.
    if (dt.indexPath != dts.front().indexPath) sameParent = false;
  }
  std::vector<tSt> sorted;
  sorted.reserve(paths.size());
  // The caller's records are moved over in sorted order, and the caller's list is then replaced as
  // a whole.
  for (const tSortPathDt& dt : dts) sorted.push_back(std::move(paths.at(dt.path)));
  paths = std::move(sorted);
  return err;
}

A_Err fGetPathPrm(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& owner, tSt& pathStream) {
  std::string mn;
  A_Err err = fGetMatchName(suites, id, owner, mn);
  if (err) return err;
  // A mask atom gives its "ADBE Mask Shape" child; any other owner is treated as a path group and
  // asked for "ADBE Vector Shape".
  const char* childMn = mn == SV_MN_MASK_ATOM ? SV_MN_MASK_SHAPE : SV_MN_PATH;
  tSt found(suites);
  err = suites.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefByMatchname(id, owner.stream, childMn,
                                                                                &found.stream);
  // pathStream is replaced only when the lookup succeeds.
  if (!err) pathStream.fMove(std::move(found));
  return err;
}

A_Err fGetPathPrtGp(AEGP_SuiteHandler& suites, AEGP_PluginID id, tSt& path, tSt& group) {
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt contents(suites);
  // There are two parent steps, from the path group to its contents group and from there to the
  // enclosing shape group.
  A_Err err = dyn->AEGP_GetNewParentStreamRef(id, path.stream, &contents.stream);
  if (err) return err;
  tSt found(suites);
  if ((err = dyn->AEGP_GetNewParentStreamRef(id, contents.stream, &found.stream))) return err;
  group.fMove(std::move(found));
  return A_Err_NONE;
}

A_Err fAddShpLyr(AEGP_SuiteHandler& suites, AEGP_PluginID, AEGP_LayerH& layer) {
  layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Err err = fGetActCmp(suites, comp);
  // Without an active composition this returns fGetActCmp's result, and `layer` stays null.
  if (err || !comp) return err;
  return suites.Get<AEGP_CompSuite25>()->AEGP_CreateVectorLayerInComp(comp, &layer);
}

A_Err fGetMakeShpLyr(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, const std::u16string& name,
                     AEGP_LayerH& layer, tSt& contents) {
  A_Err err = suites.Get<AEGP_CompSuite25>()->AEGP_CreateVectorLayerInComp(comp, &layer);
  if (err) return err;
  // If naming fails, the layer has already been created and `layer` holds it; only `contents` is
  // left unset.
  if ((err = suites.Get<AEGP_LayerSuite15>()->AEGP_SetLayerName(layer, fToHost16(name).data()))) return err;
  return fGetRootProp(suites, id, layer, contents);
}

A_Err fGetMakeShpLyrAndGp(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_CompH comp, const std::u16string& layerName,
                          const std::u16string& groupName, AEGP_LayerH& layer, tSt& contents, tSt& group,
                          tSt& groupContents) {
  A_Err err = fGetMakeShpLyr(suites, id, comp, layerName, layer, contents);
  if (err) return err;
  auto* dyn = suites.Get<AEGP_DynamicStreamSuite5>();
  tSt gp(suites);
  if ((err = dyn->AEGP_AddStream(id, contents.stream, SV_MN_VECTOR_GROUP, &gp.stream))) return err;
  // The group is moved into `group` before it is named, so the caller holds it even if naming
  // fails.
  group.fMove(std::move(gp));
  if ((err = dyn->AEGP_SetStreamName(group.stream, fToHost16(groupName).data()))) return err;
  tSt ctt(suites);
  // The group's own contents group is found by match name, ready for new path groups.
  if ((err = dyn->AEGP_GetNewStreamRefByMatchname(id, group.stream, SV_MN_VECTORS_GROUP, &ctt.stream))) return err;
  groupContents.fMove(std::move(ctt));
  return A_Err_NONE;
}

A_Err fCopyPath(AEGP_SuiteHandler& suites, AEGP_PluginID id, const A_Time& time, tSt& from, tSt& to) {
  tSt fromPath(suites);
  tSt toPath(suites);
  A_Err err = fGetPathPrm(suites, id, from, fromPath);
  if (!err) err = fGetPathPrm(suites, id, to, toPath);
  if (err) return err;
  // fCodeOf turns anything thrown inside into a returned code; fThrowIf turns a failed set into
  // such a throw.
  return fCodeOf([&] {
    tStVal val(suites);
    val.fGetVal(id, &fromPath, time, 0);
    fThrowIf(suites.Get<AEGP_StreamSuite11>()->AEGP_SetStreamValue(id, toPath.stream, &val.value));
  });
}

A_Err fGetSourceRect(AEGP_SuiteHandler& suites, AEGP_PluginID id, AEGP_LayerH layer, const A_Time& time,
                     bool includeExtents, tRect& rect) {
  // The rectangle is zeroed first, so it stays all zero on every early return.
  rect = tRect{0, 0, 0, 0};
  A_long index = 0;
  A_Err err = suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerIndex(layer, &index);
  if (err) return err;
  // Host time is a rational value over a scale; for example, value 48 with scale 24 gives 2
  // seconds for the script.
  const double seconds = static_cast<double>(time.value) / static_cast<double>(time.scale);
  // AEGP layer indices start at 0 and the script's layer() starts at 1, so index 3 is addressed as
  // layer(4).
  const std::string script = std::string("\n\t\t(function(){\n\t\t\tvar vAi = app.project.activeItem;\n\tvar vRct = vAi.layer(") +
                             fItoS(index + 1) + ").sourceRectAtTime(" + fDtoS(seconds) + ", " +
                             (includeExtents ? "true" : "false") +
                             ");\n\t\t\treturn [ vRct.left, vRct.top, vRct.width, vRct.height ];\n\t\t})();\n\t";
  std::string result;
  // A failed script is the host's failure, reported with its code; its
  // stand-in answer is no rectangle to read.
  err = fDoScriptAndGetVal(suites, id, script, result);
  if (err) return err;
  // The script's array comes back as "left,top,width,height"; with fewer than four parts, at()
  // throws std::out_of_range.
  const std::vector<std::string> parts = fSplit(result, ',');
  const double l = fStoD(parts.at(0), 0.0);
  const double t = fStoD(parts.at(1), 0.0);
  const double w = fStoD(parts.at(2), 0.0);
  const double h = fStoD(parts.at(3), 0.0);
  // Width and height become right and bottom edges: -50, -20, 100, 40 gives {-50, -20, 50, 20}.
  rect = tRect{l, t, l + w, t + h};
  return A_Err_NONE;
}
