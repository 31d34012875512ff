// "AEGP Collection Suite" 2: ordered lists of selectable things (a
// composition's selection is read and set through one).
#pragma once
#include "AE_Types.h"

enum AEGP_CollectionItemType : A_long {
  AEGP_CollectionItemType_NONE = 0,
  AEGP_CollectionItemType_LAYER = 1,
  AEGP_CollectionItemType_MASK = 2,
  AEGP_CollectionItemType_EFFECT = 3,
  AEGP_CollectionItemType_STREAM = 4,
  AEGP_CollectionItemType_KEYFRAME = 5,
  AEGP_CollectionItemType_MASK_VERTEX = 6,
  AEGP_CollectionItemType_STREAMREF = 7,
};

struct AEGP_LayerCollectionItem {
  AEGP_LayerH layerH;
};

union AEGP_CollectionItemUnion {
  AEGP_LayerCollectionItem layer;
};

// A layer item uses u.layer; mask, effect, stream and stream-reference items
// use stream_refH, which the collection owns.
struct AEGP_CollectionItemV2 {
  AEGP_CollectionItemType type;
  AEGP_CollectionItemUnion u;
  AEGP_StreamRefH stream_refH;
};

struct AEGP_CollectionSuite2 {
  static constexpr const char* kName = "AEGP Collection Suite";
  static constexpr A_long kVersion = 2;

  // A new, empty collection; dispose of it.
  A_Err (*AEGP_NewCollection)(AEGP_PluginID plugin_id, AEGP_Collection2H* collectionPH);
  // Releases the collection and the stream references it owns.
  A_Err (*AEGP_DisposeCollection)(AEGP_Collection2H collectionH);
  A_Err (*AEGP_GetCollectionNumItems)(AEGP_Collection2H collectionH, A_u_long* numP);
  // A copy of item index; its stream reference stays owned by the collection.
  A_Err (*AEGP_GetCollectionItemByIndex)(AEGP_Collection2H collectionH, A_u_long index,
                                         AEGP_CollectionItemV2* itemP);
  // Appends a copy of the item; the collection takes over its stream reference.
  A_Err (*AEGP_CollectionPushBack)(AEGP_Collection2H collectionH,
                                   const AEGP_CollectionItemV2* itemP);
};
