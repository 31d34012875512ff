// Property tree navigation and index paths.
#include "kwLib/host/kwLib_AEGP1_Prop.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <regex>

#include "kwLib/geo/kwLib_Encode1.h"
#include "kwLib/host/kwLib_AEGP1_Mem.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "suites/DynamicStream.h"
#include "suites/Layer.h"
#include "suites/Stream.h"

namespace {

// Shorthand for the dynamic stream suite used by every lookup in this file.
const AEGP_DynamicStreamSuite5* fDyn(AEGP_SuiteHandler& suites) {
  return suites.Get<AEGP_DynamicStreamSuite5>();
}

// Opens the layer's root, then its named child matchName into group.
[[nodiscard]] A_Err fGetLyrGp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                const char* matchName, tSt& group) {
  tSt root(suites);
  A_Err err = fDyn(suites)->AEGP_GetNewStreamRefForLayer(pluginId, layer, &root.stream);
  if (err) return err;
  tSt found(suites);
  err = fDyn(suites)->AEGP_GetNewStreamRefByMatchname(pluginId, root.stream, matchName, &found.stream);
  if (err) return err;
  group.fMove(std::move(found));
  return A_Err_NONE;
}

// The first child, in index order, for which test(child, err) is true.
template <class Test>
[[nodiscard]] A_Err fFindChild(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, tSt& child, Test test) {
  A_long n = 0;
  A_Err err = fDyn(suites)->AEGP_GetNumStreamsInGroup(group.stream, &n);
  if (err || n <= 0) return err;
  for (A_long i = 0; i < n; ++i) {
    tSt c(suites);
    err = fDyn(suites)->AEGP_GetNewStreamRefByIndex(pluginId, group.stream, i, &c.stream);
    if (err) return err;
    bool hit = false;
    err = test(c, hit);
    if (err) return err;
    if (hit) {
      if (&c != &child) child.fMove(std::move(c));
      return A_Err_NONE;
    }
  }
  return A_Err_NONE;
}

}  // namespace

// A null stream, or a name call that returns no handle, gives an empty name and no error.
A_Err fGetStrmNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, std::u16string& name) {
  name.clear();
  if (!prop.stream) return A_Err_NONE;
  tMemH mem(suites);
  A_Err err = suites.Get<AEGP_StreamSuite11>()->AEGP_GetStreamName(pluginId, prop.stream, 0, &mem.mem);
  if (err || !mem.mem) return err;
  return fGetMemStr16(mem, name);
}

// The buffer is zeroed and its last byte forced to zero, so the copy always ends inside it; on
// error name is empty.
A_Err fGetMatchName(AEGP_SuiteHandler& suites, AEGP_PluginID, tSt& prop, std::string& name) {
  A_char buf[AEGP_MAX_STREAM_MATCH_NAME_SIZE];
  std::memset(buf, 0, sizeof buf);
  A_Err err = fDyn(suites)->AEGP_GetMatchName(prop.stream, buf);
  buf[sizeof buf - 1] = 0;
  name.assign(err ? "" : buf);
  return err;
}

// The match name of the layer's root stream, which fIsLyrOfMn compares with layer kind names.
A_Err fGetMatchName(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, std::string& name) {
  tSt root(suites);
  A_Err err = fDyn(suites)->AEGP_GetNewStreamRefForLayer(pluginId, layer, &root.stream);
  if (err) return err;
  return fGetMatchName(suites, pluginId, root, name);
}

// index is the position among the parent's children: the host's own index in an indexed group, the
// first child with the same match name in a named group (e.g. children A, B, C and prop B give 1),
// and -1 for any other grouping.
A_Err fGetPropIdx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, int& index) {
  index = -1;
  tSt parent(suites);
  A_Err err = fDyn(suites)->AEGP_GetNewParentStreamRef(pluginId, prop.stream, &parent.stream);
  if (err) return err;
  AEGP_StreamGroupingType type = AEGP_StreamGroupingType_NONE;
  err = fDyn(suites)->AEGP_GetStreamGroupingType(parent.stream, &type);
  if (err) return err;
  if (type == AEGP_StreamGroupingType_INDEXED_GROUP) {
    A_long i = -1;
    err = fDyn(suites)->AEGP_GetStreamIndexInParent(prop.stream, &i);
    if (!err) index = i;
    return err;
  }
  if (type != AEGP_StreamGroupingType_NAMED_GROUP) return A_Err_NONE;
  // A named group's children are told apart by match name, each name once.
  std::string own;
  err = fGetMatchName(suites, pluginId, prop, own);
  if (err) return err;
  A_long n = 0;
  err = fDyn(suites)->AEGP_GetNumStreamsInGroup(parent.stream, &n);
  if (err) return err;
  for (A_long i = 0; i < n; ++i) {
    tSt c(suites);
    err = fDyn(suites)->AEGP_GetNewStreamRefByIndex(pluginId, parent.stream, i, &c.stream);
    if (err) return err;
    std::string mn;
    err = fGetMatchName(suites, pluginId, c, mn);
    if (err) return err;
    if (mn == own) {
      index = i;
      break;
    }
  }
  return A_Err_NONE;
}

// Builds an index path from the layer down to prop by collecting prop's index, then each
// ancestor's, then the layer index, and reversing; e.g. 4, 2, 0 and layer 1 become [1, 0, 2, 4].
A_Err fGetPropID(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, AEGP_LayerH& layer,
                 std::vector<int>& path) {
  A_long depth = 0;
  A_Err err = fDyn(suites)->AEGP_GetStreamDepth(prop.stream, &depth);
  if (err) return err;
  int idx = -1;
  err = fGetPropIdx(suites, pluginId, prop, idx);
  // The index is appended before the error check, so a failed call can leave a partial path
  // behind; fGetPropIDs clears it.
  path.push_back(idx);
  if (err) return err;
  std::vector<tSt> ancestors;
  // One ancestor per level below the stream depth, each opened from the one before and held until
  // the whole path is built.
  ancestors.reserve(depth > 1 ? static_cast<size_t>(depth - 1) : 0);
  for (A_long level = 1; level < depth; ++level) {
    tSt parent(suites);
    AEGP_StreamRefH from = ancestors.empty() ? prop.stream : ancestors.back().stream;
    err = fDyn(suites)->AEGP_GetNewParentStreamRef(pluginId, from, &parent.stream);
    if (err) return err;
    ancestors.push_back(std::move(parent));
  }
  for (tSt& a : ancestors) {
    err = fGetPropIdx(suites, pluginId, a, idx);
    path.push_back(idx);
    if (err) return err;
  }
  A_long layerIdx = -1;
  err = suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerIndex(layer, &layerIdx);
  if (err) return err;
  path.push_back(layerIdx);
  std::reverse(path.begin(), path.end());
  return A_Err_NONE;
}

// paths gains one entry per prop, in order; after the first failure that entry and all later ones
// are empty and no more host calls are made.
A_Err fGetPropIDs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& props,
                  AEGP_LayerH& layer, std::vector<std::vector<int>>& paths) {
  paths.reserve(paths.size() + props.size());
  A_Err first = A_Err_NONE;
  for (tSt& p : props) {
    std::vector<int> path;
    if (!first) first = fGetPropID(suites, pluginId, p, layer, path);
    if (first) path.clear();
    paths.push_back(std::move(path));
  }
  return first;
}

// Reverses fGetPropID: path[0] picks the layer and each later element opens that child index of
// the previous stream; paths shorter than two leave prop untouched.
A_Err fGetPropFromID(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<int>& path,
                     AEGP_CompH& comp, tSt& prop) {
  if (path.size() < 2) return A_Err_NONE;
  AEGP_LayerH layer = nullptr;
  A_Err err = suites.Get<AEGP_LayerSuite15>()->AEGP_GetCompLayerByIndex(comp, path.at(0), &layer);
  std::vector<tSt> opened;
  opened.reserve(path.size());
  opened.emplace_back(suites);
  if (!err) err = fDyn(suites)->AEGP_GetNewStreamRefForLayer(pluginId, layer, &opened.back().stream);
  // After a failure the loop still adds empty slots but makes no further host calls; all opened
  // streams stay owned by opened until return.
  for (size_t i = 1; i < path.size(); ++i) {
    opened.emplace_back(suites);
    if (err) continue;
    err = fDyn(suites)->AEGP_GetNewStreamRefByIndex(pluginId, opened.at(i - 1).stream, path.at(i),
                                                    &opened.back().stream);
  }
  // On failure prop receives an empty tSt rather than a partly resolved stream.
  if (err) opened.back() = tSt(suites);
  prop.fMove(std::move(opened.back()));
  return err;
}

// props gains one entry per path, in order, empty from the first failure on.
A_Err fGetPropFromIDs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId,
                      const std::vector<std::vector<int>>& paths, AEGP_CompH& comp, std::vector<tSt>& props) {
  props.reserve(props.size() + paths.size());
  A_Err first = A_Err_NONE;
  for (const std::vector<int>& path : paths) {
    tSt p(suites);
    if (!first) first = fGetPropFromID(suites, pluginId, path, comp, p);
    props.push_back(std::move(p));
  }
  return first;
}

// Paths match only when they have the same length and equal indexes at every level.
bool fGetIsSamePropID(const std::vector<int>& a, const std::vector<int>& b) { return a == b; }

// Exact comparison of display names; the first child in index order wins.
A_Err fGetPropByName(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, const std::u16string& name,
                     tSt& child) {
  return fFindChild(suites, pluginId, group, child, [&](tSt& c, bool& hit) {
    std::u16string n;
    A_Err err = fGetStrmNm(suites, pluginId, c, n);
    hit = !err && n == name;
    return err;
  });
}

// An indexed group is scanned by match name, a named group is asked directly; for any other
// grouping child is left untouched and no error is returned.
A_Err fGetPropByMn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, const std::string& matchName,
                   tSt& child) {
  AEGP_StreamGroupingType type = AEGP_StreamGroupingType_NONE;
  A_Err err = fDyn(suites)->AEGP_GetStreamGroupingType(group.stream, &type);
  if (err) return err;
  if (type == AEGP_StreamGroupingType_INDEXED_GROUP) {
    return fFindChild(suites, pluginId, group, child, [&](tSt& c, bool& hit) {
      std::string mn;
      A_Err e = fGetMatchName(suites, pluginId, c, mn);
      hit = !e && mn == matchName;
      return e;
    });
  }
  if (type == AEGP_StreamGroupingType_NAMED_GROUP) {
    tSt found(suites);
    err = fDyn(suites)->AEGP_GetNewStreamRefByMatchname(pluginId, group.stream, matchName.c_str(), &found.stream);
    if (err) return err;
    child.fMove(std::move(found));
  }
  return A_Err_NONE;
}

// Appends child and match name pairs in index order; the first error stops the walk and pairs
// already added stay.
A_Err fGetChildrenMn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group,
                     std::vector<std::pair<tSt, std::string>>& children) {
  A_long n = 0;
  A_Err err = fDyn(suites)->AEGP_GetNumStreamsInGroup(group.stream, &n);
  for (A_long i = 0; !err && i < n; ++i) {
    tSt c(suites);
    err = fDyn(suites)->AEGP_GetNewStreamRefByIndex(pluginId, group.stream, i, &c.stream);
    std::string mn;
    if (!err) err = fGetMatchName(suites, pluginId, c, mn);
    if (!err) children.emplace_back(std::move(c), std::move(mn));
  }
  return err;
}

A_Err fGetNamedChild(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, const char* matchName,
                     tSt& child) {
  tSt found(suites);
  const A_Err err = fDyn(suites)->AEGP_GetNewStreamRefByMatchname(pluginId, group.stream, matchName, &found.stream);
  if (!err) child.fMove(std::move(found));
  return err;
}

// Both pattern and names are converted to UTF-8 and matched as a whole name; a malformed pattern
// makes the std::regex constructor throw before any child is read.
A_Err fGetPropByRegex(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group, const std::u16string& pattern,
                      tSt& child) {
  const std::regex re(f16To8(pattern), std::regex::ECMAScript);
  return fFindChild(suites, pluginId, group, child, [&](tSt& c, bool& hit) {
    std::u16string n;
    A_Err err = fGetStrmNm(suites, pluginId, c, n);
    hit = !err && std::regex_match(f16To8(n), re);
    return err;
  });
}

A_Err fGetMskGp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, tSt& group) {
  return fGetLyrGp(suites, pluginId, layer, "ADBE Mask Parade", group);
}

A_Err fGetFxGp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, tSt& group) {
  return fGetLyrGp(suites, pluginId, layer, "ADBE Effect Parade", group);
}

// effects gains one entry per effect slot; after the first failure the remaining entries are
// pushed empty, so the count always equals the host's effect count.
A_Err fGetFxProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, std::vector<tSt>& effects) {
  tSt group(suites);
  A_Err err = fGetFxGp(suites, pluginId, layer, group);
  if (err) return err;
  A_long n = 0;
  err = fDyn(suites)->AEGP_GetNumStreamsInGroup(group.stream, &n);
  if (err) return err;
  effects.reserve(effects.size() + static_cast<size_t>(std::max<A_long>(n, 0)));
  for (A_long i = 0; i < n; ++i) {
    tSt fx(suites);
    if (!err) err = fDyn(suites)->AEGP_GetNewStreamRefByIndex(pluginId, group.stream, i, &fx.stream);
    effects.push_back(std::move(fx));
  }
  return err;
}

// The line is printed even on failure, then as an empty line, before the code is returned.
A_Err fCoutStrmNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop) {
  std::u16string name;
  A_Err err = fGetStrmNm(suites, pluginId, prop, name);
  std::cout << f16To8(name) << "\n";
  return err;
}
