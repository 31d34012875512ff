// "AEGP Dynamic Stream Suite" 5: the property tree.
#include <cstring>

#include "host/model/Catalog.h"
#include "host/model/Edit.h"
#include "host/model/Values.h"
#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"
#include "suites/DynamicStream.h"

namespace host {

namespace {

A_Err GetNewStreamRefForLayer(AEGP_PluginID, AEGP_LayerH layerH, AEGP_StreamRefH* streamPH) {
  return hostCall("AEGP_GetNewStreamRefForLayer", idText(layerH), [&]() -> A_Err {
    *out(streamPH) = nullptr;
    *streamPH = newStreamRef(layer(layerH).root);
    return A_Err_NONE;
  });
}

A_Err GetStreamDepth(AEGP_StreamRefH streamH, A_long* depthP) {
  return hostCall("AEGP_GetStreamDepth", idText(streamH), [&]() -> A_Err {
    *out(depthP) = propDepth(proj(), propId(streamH));
    return A_Err_NONE;
  });
}

A_Err GetStreamGroupingType(AEGP_StreamRefH streamH, AEGP_StreamGroupingType* typeP) {
  return hostCall("AEGP_GetStreamGroupingType", idText(streamH), [&]() -> A_Err {
    out(typeP);
    switch (prop(streamH).grouping) {
      case Grouping::Leaf: *typeP = AEGP_StreamGroupingType_LEAF; break;
      case Grouping::NamedGroup: *typeP = AEGP_StreamGroupingType_NAMED_GROUP; break;
      case Grouping::IndexedGroup: *typeP = AEGP_StreamGroupingType_INDEXED_GROUP; break;
    }
    return A_Err_NONE;
  });
}

A_Err GetNumStreamsInGroup(AEGP_StreamRefH streamH, A_long* numP) {
  return hostCall("AEGP_GetNumStreamsInGroup", idText(streamH), [&]() -> A_Err {
    *out(numP) = static_cast<A_long>(prop(streamH).children.size());
    return A_Err_NONE;
  });
}

A_Err GetDynamicStreamFlags(AEGP_StreamRefH streamH, AEGP_DynStreamFlags* flagsP) {
  return hostCall("AEGP_GetDynamicStreamFlags", idText(streamH), [&]() -> A_Err {
    *out(flagsP) = prop(streamH).eyeball ? AEGP_DynStreamFlag_ACTIVE_EYEBALL : 0;
    return A_Err_NONE;
  });
}

A_Err SetDynamicStreamFlag(AEGP_StreamRefH streamH, AEGP_DynStreamFlags flag, A_Boolean undoable, A_Boolean set) {
  const std::string detail = idText(streamH) + " " + std::to_string(flag) + " " + std::to_string(set);
  return hostCall("AEGP_SetDynamicStreamFlag", detail, [&]() -> A_Err {
    const Id id = propId(streamH);
    // Only the active-eyeball flag can be set. It is checked before markChange, so a refused flag
    // marks no change.
    need(flag == AEGP_DynStreamFlag_ACTIVE_EYEBALL, kBadArg);
    // With undoable false, the eyeball changes without any markChange call.
    if (undoable) {
      if (A_Err err = markChange("AEGP_SetDynamicStreamFlag")) return err;
    }
    need(setEyeball(proj(), id, set != 0), kRefused);
    return A_Err_NONE;
  });
}

A_Err GetNewStreamRefByIndex(AEGP_PluginID, AEGP_StreamRefH parentH, A_long index, AEGP_StreamRefH* streamPH) {
  return hostCall("AEGP_GetNewStreamRefByIndex", idText(parentH) + " " + std::to_string(index), [&]() -> A_Err {
    *out(streamPH) = nullptr;
    // childAt gives kNoId for an index outside the group, which is reported as kBadArg.
    const Id child = childAt(proj(), propId(parentH), index);
    need(child != kNoId, kBadArg);
    *streamPH = newStreamRef(child);
    return A_Err_NONE;
  });
}

A_Err GetNewStreamRefByMatchname(AEGP_PluginID, AEGP_StreamRefH parentH, const A_char* matchNameZ,
                                 AEGP_StreamRefH* streamPH) {
  const std::string mn = matchNameZ ? matchNameZ : "";
  return hostCall("AEGP_GetNewStreamRefByMatchname", idText(parentH) + " " + mn, [&]() -> A_Err {
    *out(streamPH) = nullptr;
    // Looks up a direct child by match name, and no match gives kBadArg. A null match name is
    // searched for as an empty string.
    const Id child = childByMatchName(proj(), propId(parentH), mn);
    need(child != kNoId, kBadArg);
    *streamPH = newStreamRef(child);
    return A_Err_NONE;
  });
}

A_Err DeleteStream(AEGP_StreamRefH streamH) {
  return hostCall("AEGP_DeleteStream", idText(streamH), [&]() -> A_Err {
    const Id id = propId(streamH);
    const Property* parent = findProp(readProj(), prop(streamH).parent);
    // Only children of an indexed group can be deleted. Members of a named group, or a property
    // with no parent, are refused with kRefused before any change is marked.
    need(parent && parent->grouping == Grouping::IndexedGroup, kRefused);
    if (A_Err err = markChange("AEGP_DeleteStream")) return err;
    need(deleteProperty(proj(), id), kRefused);
    return A_Err_NONE;
  });
}

A_Err DuplicateStream(AEGP_PluginID, AEGP_StreamRefH streamH, A_long* newIndexP) {
  return hostCall("AEGP_DuplicateStream", idText(streamH), [&]() -> A_Err {
    const Id id = propId(streamH);
    const Property* parent = findProp(readProj(), prop(streamH).parent);
    need(parent && parent->grouping == Grouping::IndexedGroup, kRefused);
    // Duplicating follows the same indexed-group rule. The index is read with propIndex on the
    // copy, so it reflects wherever duplicateProperty placed it.
    out(newIndexP);
    if (A_Err err = markChange("AEGP_DuplicateStream")) return err;
    const Id copy = duplicateProperty(proj(), id);
    need(copy != kNoId, kRefused);
    *newIndexP = propIndex(proj(), copy);
    return A_Err_NONE;
  });
}

A_Err ReorderStream(AEGP_StreamRefH streamH, A_long newIndex) {
  return hostCall("AEGP_ReorderStream", idText(streamH) + " " + std::to_string(newIndex), [&]() -> A_Err {
    const Id id = propId(streamH);
    const Property* parent = findProp(readProj(), prop(streamH).parent);
    need(parent && parent->grouping == Grouping::IndexedGroup, kRefused);
    // The target index must name an existing slot: in a group of three children, only 0, 1 or 2
    // pass. The check runs before markChange.
    need(newIndex >= 0 && static_cast<size_t>(newIndex) < parent->children.size(), kBadArg);
    if (A_Err err = markChange("AEGP_ReorderStream")) return err;
    need(reorderProperty(proj(), id, newIndex), kRefused);
    return A_Err_NONE;
  });
}

A_Err GetStreamIndexInParent(AEGP_StreamRefH streamH, A_long* indexP) {
  return hostCall("AEGP_GetStreamIndexInParent", idText(streamH), [&]() -> A_Err {
    const int index = propIndex(proj(), propId(streamH));
    // A negative result from propIndex gives kBadArg.
    need(index >= 0, kBadArg);
    *out(indexP) = index;
    return A_Err_NONE;
  });
}

A_Err GetMatchName(AEGP_StreamRefH streamH, A_char* nameZ) {
  return hostCall("AEGP_GetMatchName", idText(streamH), [&]() -> A_Err {
    out(nameZ);
    const std::string& mn = prop(streamH).matchName;
    // Copies at most AEGP_MAX_STREAM_MATCH_NAME_SIZE - 1 bytes and always ends with a terminator.
    // The caller's buffer must therefore hold AEGP_MAX_STREAM_MATCH_NAME_SIZE chars, and longer
    // names are cut off.
    const size_t n = std::min<size_t>(mn.size(), AEGP_MAX_STREAM_MATCH_NAME_SIZE - 1);
    std::memcpy(nameZ, mn.data(), n);
    nameZ[n] = 0;
    return A_Err_NONE;
  });
}

A_Err GetNewParentStreamRef(AEGP_PluginID, AEGP_StreamRefH streamH, AEGP_StreamRefH* parentPH) {
  return hostCall("AEGP_GetNewParentStreamRef", idText(streamH), [&]() -> A_Err {
    *out(parentPH) = nullptr;
    const Id parent = prop(streamH).parent;
    // A property without a parent gives kBadArg.
    need(parent != kNoId, kBadArg);
    *parentPH = newStreamRef(parent);
    return A_Err_NONE;
  });
}

A_Err AddStream(AEGP_PluginID, AEGP_StreamRefH groupH, const A_char* matchNameZ, AEGP_StreamRefH* streamPH) {
  const std::string mn = matchNameZ ? matchNameZ : "";
  return hostCall("AEGP_AddStream", idText(groupH) + " " + mn, [&]() -> A_Err {
    *out(streamPH) = nullptr;
    const Id group = propId(groupH);
    // canAdd is asked before markChange, so a match name the group cannot take marks no change.
    // addProperty can still refuse afterwards.
    need(canAdd(proj(), group, mn), kRefused);
    if (A_Err err = markChange("AEGP_AddStream")) return err;
    const Id added = addProperty(proj(), group, mn);
    need(added != kNoId, kRefused);
    *streamPH = newStreamRef(added);
    return A_Err_NONE;
  });
}

A_Err SetStreamName(AEGP_StreamRefH streamH, const A_UTF16Char* nameZ) {
  // The name is converted before hostCall, but a null pointer is rejected only inside it, so the
  // failure is reported as kBadArg.
  const std::u16string name = text16(nameZ);
  return hostCall("AEGP_SetStreamName", idText(streamH), [&]() -> A_Err {
    need(nameZ != nullptr, kBadArg);
    const Id id = propId(streamH);
    const Property* parent = findProp(readProj(), prop(streamH).parent);
    // Renaming follows the same rule as deleting: only children of an indexed group can be
    // renamed.
    need(parent && parent->grouping == Grouping::IndexedGroup, kRefused);
    if (A_Err err = markChange("AEGP_SetStreamName")) return err;
    need(renameProperty(proj(), id, name), kRefused);
    return A_Err_NONE;
  });
}

A_Err IsSeparationLeader(AEGP_StreamRefH streamH, A_Boolean* leaderP) {
  return hostCall("AEGP_IsSeparationLeader", idText(streamH), [&]() -> A_Err {
    *out(leaderP) = !prop(streamH).followers.empty();
    return A_Err_NONE;
  });
}

A_Err AreDimensionsSeparated(AEGP_StreamRefH leaderH, A_Boolean* separatedP) {
  return hostCall("AEGP_AreDimensionsSeparated", idText(leaderH), [&]() -> A_Err {
    const Property& pr = prop(leaderH);
    // Asking a non-leader whether it is separated gives kBadArg rather than false.
    need(!pr.followers.empty(), kBadArg);
    *out(separatedP) = pr.separated;
    return A_Err_NONE;
  });
}

A_Err GetSeparationFollower(AEGP_StreamRefH leaderH, A_short dimension, AEGP_StreamRefH* followerPH) {
  return hostCall("AEGP_GetSeparationFollower", idText(leaderH) + " " + std::to_string(dimension), [&]() -> A_Err {
    *out(followerPH) = nullptr;
    // follower gives kNoId for a dimension the leader has no follower for, which is reported as
    // kBadArg.
    const Id f = follower(proj(), propId(leaderH), dimension);
    need(f != kNoId, kBadArg);
    *followerPH = newStreamRef(f);
    return A_Err_NONE;
  });
}

}  // namespace

void addDynamicStreamSuites(SuiteList& out) {
  // DuplicateStream is set last, but each function goes into its own named member, so the order
  // here does not matter.
  static const AEGP_DynamicStreamSuite5 s = [] {
    AEGP_DynamicStreamSuite5 t{};
    t.AEGP_GetNewStreamRefForLayer = GetNewStreamRefForLayer;
    t.AEGP_GetStreamDepth = GetStreamDepth;
    t.AEGP_GetStreamGroupingType = GetStreamGroupingType;
    t.AEGP_GetNumStreamsInGroup = GetNumStreamsInGroup;
    t.AEGP_GetDynamicStreamFlags = GetDynamicStreamFlags;
    t.AEGP_SetDynamicStreamFlag = SetDynamicStreamFlag;
    t.AEGP_GetNewStreamRefByIndex = GetNewStreamRefByIndex;
    t.AEGP_GetNewStreamRefByMatchname = GetNewStreamRefByMatchname;
    t.AEGP_DeleteStream = DeleteStream;
    t.AEGP_ReorderStream = ReorderStream;
    t.AEGP_GetStreamIndexInParent = GetStreamIndexInParent;
    t.AEGP_GetMatchName = GetMatchName;
    t.AEGP_GetNewParentStreamRef = GetNewParentStreamRef;
    t.AEGP_AddStream = AddStream;
    t.AEGP_SetStreamName = SetStreamName;
    t.AEGP_IsSeparationLeader = IsSeparationLeader;
    t.AEGP_AreDimensionsSeparated = AreDimensionsSeparated;
    t.AEGP_GetSeparationFollower = GetSeparationFollower;
    t.AEGP_DuplicateStream = DuplicateStream;
    return t;
  }();
  out.push_back(suiteEntry(s));
}

}  // namespace host
