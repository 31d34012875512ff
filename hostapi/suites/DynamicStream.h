// "AEGP Dynamic Stream Suite" 5: the property tree of a layer. Every node is a
// stream: the layer's root (depth 0), named groups, indexed groups, leaves.
// References handed out are new and must be disposed (Stream Suite).
#pragma once
#include "AE_Types.h"

enum AEGP_StreamGroupingType : A_long {
  AEGP_StreamGroupingType_NONE = -1,
  AEGP_StreamGroupingType_LEAF = 0,
  AEGP_StreamGroupingType_NAMED_GROUP = 1,    // children by match name, each once
  AEGP_StreamGroupingType_INDEXED_GROUP = 2,  // a list of like children
};

typedef A_long AEGP_DynStreamFlags;
enum : AEGP_DynStreamFlags {
  AEGP_DynStreamFlag_ACTIVE_EYEBALL = 0x01,
};

// Room for a match name, terminating zero included.
enum { AEGP_MAX_STREAM_MATCH_NAME_SIZE = 40 };

struct AEGP_DynamicStreamSuite5 {
  static constexpr const char* kName = "AEGP Dynamic Stream Suite";
  static constexpr A_long kVersion = 5;

  // The layer's root stream.
  A_Err (*AEGP_GetNewStreamRefForLayer)(AEGP_PluginID plugin_id, AEGP_LayerH layerH,
                                        AEGP_StreamRefH* streamPH);
  // Depth below the layer's root (the root is 0).
  A_Err (*AEGP_GetStreamDepth)(AEGP_StreamRefH streamH, A_long* depthP);
  A_Err (*AEGP_GetStreamGroupingType)(AEGP_StreamRefH streamH, AEGP_StreamGroupingType* typeP);
  // Number of children; 0 for a leaf.
  A_Err (*AEGP_GetNumStreamsInGroup)(AEGP_StreamRefH streamH, A_long* numP);
  // The node's flags (AEGP_DynStreamFlag_ACTIVE_EYEBALL when its eyeball is on).
  A_Err (*AEGP_GetDynamicStreamFlags)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags* flagsP);
  // Switches one flag of a node; undoable records it in the undo history.
  A_Err (*AEGP_SetDynamicStreamFlag)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags flag,
                                     A_Boolean undoable, A_Boolean set);
  // Child number index (0-based, named and indexed groups alike); an index
  // outside the children is an error.
  A_Err (*AEGP_GetNewStreamRefByIndex)(AEGP_PluginID plugin_id, AEGP_StreamRefH parentH,
                                       A_long index, AEGP_StreamRefH* streamPH);
  // The first child with that match name; an error when there is none.
  A_Err (*AEGP_GetNewStreamRefByMatchname)(AEGP_PluginID plugin_id, AEGP_StreamRefH parentH,
                                           const A_char* matchNameZ, AEGP_StreamRefH* streamPH);
  // Deletes the property from its indexed group; the reference then names
  // nothing (calls taking it fail; it is still disposed).
  A_Err (*AEGP_DeleteStream)(AEGP_StreamRefH streamH);
  // Moves the property to position newIndex among its siblings.
  A_Err (*AEGP_ReorderStream)(AEGP_StreamRefH streamH, A_long newIndex);
  // Position among the siblings in the parent group.
  A_Err (*AEGP_GetStreamIndexInParent)(AEGP_StreamRefH streamH, A_long* indexP);
  // Copies the match name, zero-terminated, into a buffer of
  // AEGP_MAX_STREAM_MATCH_NAME_SIZE bytes.
  A_Err (*AEGP_GetMatchName)(AEGP_StreamRefH streamH, A_char* nameZ);
  // The parent group; an error for a layer's root.
  A_Err (*AEGP_GetNewParentStreamRef)(AEGP_PluginID plugin_id, AEGP_StreamRefH streamH,
                                      AEGP_StreamRefH* parentPH);
  // Adds a new property of that match name at the end of an indexed group.
  A_Err (*AEGP_AddStream)(AEGP_PluginID plugin_id, AEGP_StreamRefH groupH,
                          const A_char* matchNameZ, AEGP_StreamRefH* streamPH);
  // Renames a property of an indexed group (its display name).
  A_Err (*AEGP_SetStreamName)(AEGP_StreamRefH streamH, const A_UTF16Char* nameZ);
  // Whether the stream can be split into one follower per dimension.
  A_Err (*AEGP_IsSeparationLeader)(AEGP_StreamRefH streamH, A_Boolean* leaderP);
  // Whether a leader's dimensions are currently split.
  A_Err (*AEGP_AreDimensionsSeparated)(AEGP_StreamRefH leaderH, A_Boolean* separatedP);
  // The one-dimensional follower stream of a dimension (0 x, 1 y, 2 z).
  A_Err (*AEGP_GetSeparationFollower)(AEGP_StreamRefH leaderH, A_short dimension,
                                      AEGP_StreamRefH* followerPH);
  // Duplicates a property of an indexed group with its whole subtree (values,
  // keys, expressions, names, eyeballs); the copy stands right after it, at
  // the index returned.
  A_Err (*AEGP_DuplicateStream)(AEGP_PluginID plugin_id, AEGP_StreamRefH streamH, A_long* new_indexPL);
};
