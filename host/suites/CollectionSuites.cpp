// "AEGP Collection Suite" 2.
#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"
#include "suites/Collection.h"

namespace host {

namespace {

// Shared lookup: an unknown or disposed collection handle fails the surrounding call with kBadArg
// instead of returning a reference.
std::vector<CollectionEntry>& coll(AEGP_Collection2H h) {
  std::vector<CollectionEntry>* c = findCollection(h);
  need(c != nullptr, kBadArg);
  return *c;
}

A_Err NewCollection(AEGP_PluginID, AEGP_Collection2H* collectionPH) {
  return hostCall("AEGP_NewCollection", [&]() -> A_Err {
    *out(collectionPH) = newCollection();
    return A_Err_NONE;
  });
}

// Disposing also drops the stream refs its entries own. A second dispose of the same handle finds
// nothing and gives kBadArg.
A_Err DisposeCollection(AEGP_Collection2H collectionH) {
  return hostCall("AEGP_DisposeCollection", idText(collectionH),
                  [&]() -> A_Err { return disposeCollection(collectionH) ? A_Err_NONE : kBadArg; });
}

A_Err GetCollectionNumItems(AEGP_Collection2H collectionH, A_u_long* numP) {
  return hostCall("AEGP_GetCollectionNumItems", idText(collectionH), [&]() -> A_Err {
    *out(numP) = static_cast<A_u_long>(coll(collectionH).size());
    return A_Err_NONE;
  });
}

A_Err GetCollectionItemByIndex(AEGP_Collection2H collectionH, A_u_long index, AEGP_CollectionItemV2* itemP) {
  return hostCall("AEGP_GetCollectionItemByIndex", idText(collectionH) + " " + std::to_string(index), [&]() -> A_Err {
    out(itemP);
    const std::vector<CollectionEntry>& c = coll(collectionH);
    need(index < c.size(), kBadArg);
    const CollectionEntry& e = c.at(index);
    *itemP = AEGP_CollectionItemV2{};
    itemP->type = e.type;
    if (e.type == AEGP_CollectionItemType_LAYER) itemP->u.layer.layerH = toHandle<AEGP_LayerH>(e.layer);
    itemP->stream_refH = e.streamRef ? toHandle<AEGP_StreamRefH>(e.streamRef) : nullptr;
    return A_Err_NONE;
  });
}

A_Err CollectionPushBack(AEGP_Collection2H collectionH, const AEGP_CollectionItemV2* itemP) {
  return hostCall("AEGP_CollectionPushBack", idText(collectionH), [&]() -> A_Err {
    out(itemP);
    std::vector<CollectionEntry>& c = coll(collectionH);
    CollectionEntry e;
    e.type = itemP->type;
    // Layer items keep only the layer id. Every other accepted type must bring a stream ref.
    if (e.type == AEGP_CollectionItemType_LAYER) {
      e.layer = static_cast<Id>(handleId(itemP->u.layer.layerH));
    } else {
      // Ownership moves only when the ref is known and still plug-in owned. Pushing the same ref
      // twice therefore fails the second time with kBadArg and adds nothing. After a push, the
      // plug-in can no longer dispose that ref itself.
      need(e.type == AEGP_CollectionItemType_MASK || e.type == AEGP_CollectionItemType_EFFECT ||
               e.type == AEGP_CollectionItemType_STREAM || e.type == AEGP_CollectionItemType_STREAMREF,
           kBadArg);
      // The collection takes over the plug-in's reference.
      need(setStreamRefOwner(itemP->stream_refH, false), kBadArg);
      e.streamRef = handleId(itemP->stream_refH);
    }
    c.push_back(e);
    return A_Err_NONE;
  });
}

}  // namespace

void addCollectionSuites(SuiteList& out) {
  // Built once. Suite members not set here stay null through value-initialisation.
  static const AEGP_CollectionSuite2 s = [] {
    AEGP_CollectionSuite2 t{};
    t.AEGP_NewCollection = NewCollection;
    t.AEGP_DisposeCollection = DisposeCollection;
    t.AEGP_GetCollectionNumItems = GetCollectionNumItems;
    t.AEGP_GetCollectionItemByIndex = GetCollectionItemByIndex;
    t.AEGP_CollectionPushBack = CollectionPushBack;
    return t;
  }();
  out.push_back(suiteEntry(s));
}

}  // namespace host
