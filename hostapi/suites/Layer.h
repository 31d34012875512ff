// "AEGP Layer Suite": the layers of a composition (index 0 = top layer).
// Versions 14 and 15 offer the same calls.
#pragma once
#include "AE_Types.h"
#include "suites/Stream.h"

typedef A_long AEGP_LayerFlags;
enum : AEGP_LayerFlags {
  AEGP_LayerFlag_NONE = 0,
  AEGP_LayerFlag_VIDEO_ACTIVE = 0x01,
  AEGP_LayerFlag_MOTION_BLUR = 0x08,
  AEGP_LayerFlag_COLLAPSE = 0x80,  // collapse transformations
  AEGP_LayerFlag_AUTO_ORIENT_ROTATION = 0x100,
  AEGP_LayerFlag_ADJUSTMENT_LAYER = 0x200,
  AEGP_LayerFlag_LAYER_IS_3D = 0x800,
  AEGP_LayerFlag_SOLO = 0x4000,
  AEGP_LayerFlag_NULL_LAYER = 0x10000,
  AEGP_LayerFlag_GUIDE_LAYER = 0x40000,  // not rendered
};

typedef A_long AEGP_LabelID;

// What kind of object a layer is; the plug-in asks only whether it is a camera.
typedef A_long AEGP_ObjectType;
enum : AEGP_ObjectType {
  AEGP_ObjectType_CAMERA = 2,
};

// How a layer is composited onto those below it: the blending mode, its
// flags, and whether (and how) the layer directly above serves as its matte.
typedef A_long PF_TransferMode;
typedef A_long PF_ModeFlags;
typedef A_long AEGP_TrackMatte;  // 0 none, 1 alpha, 2 inverted alpha, 3 luma, 4 inverted luma
struct AEGP_LayerTransferMode {
  PF_TransferMode mode;
  PF_ModeFlags flags;
  AEGP_TrackMatte track_matte;
};

template <A_long V>
struct AEGP_LayerSuiteT {
  static constexpr const char* kName = "AEGP Layer Suite";
  static constexpr A_long kVersion = V;

  // The active layer: set only when exactly one layer of the active
  // composition is selected (a selected property selects its layer); else null.
  A_Err (*AEGP_GetActiveLayer)(AEGP_LayerH* layerPH);
  A_Err (*AEGP_GetCompNumLayers)(AEGP_CompH compH, A_long* numP);
  // An index outside the layers is an error.
  A_Err (*AEGP_GetCompLayerByIndex)(AEGP_CompH compH, A_long index, AEGP_LayerH* layerPH);
  A_Err (*AEGP_GetLayerIndex)(AEGP_LayerH layerH, A_long* indexP);
  A_Err (*AEGP_GetLayerParentComp)(AEGP_LayerH layerH, AEGP_CompH* compPH);
  // Two new memory handles of zero-terminated UTF-16: the layer's own name
  // (empty when it never got one) and its source item's name (empty without
  // a source). The caller frees both.
  A_Err (*AEGP_GetLayerName)(AEGP_PluginID plugin_id, AEGP_LayerH layerH,
                             AEGP_MemHandle* layerNamePH, AEGP_MemHandle* sourceNamePH);
  A_Err (*AEGP_SetLayerName)(AEGP_LayerH layerH, const A_UTF16Char* nameZ);
  // The source item, or null for layers without one (shape, text).
  A_Err (*AEGP_GetLayerSourceItem)(AEGP_LayerH layerH, AEGP_ItemH* itemPH);
  A_Err (*AEGP_GetLayerFlags)(AEGP_LayerH layerH, AEGP_LayerFlags* flagsP);
  // Sets or clears one flag.
  A_Err (*AEGP_SetLayerFlag)(AEGP_LayerH layerH, AEGP_LayerFlags flag, A_Boolean value);
  A_Err (*AEGP_IsLayer3D)(AEGP_LayerH layerH, A_Boolean* is3DP);
  A_Err (*AEGP_SetLayerLabel)(AEGP_LayerH layerH, AEGP_LabelID label);
  // Moves the layer so that its index becomes index.
  A_Err (*AEGP_ReorderLayer)(AEGP_LayerH layerH, A_long index);
  A_Err (*AEGP_GetLayerInPoint)(AEGP_LayerH layerH, AEGP_LTimeMode timeMode, A_Time* inP);
  A_Err (*AEGP_GetLayerDuration)(AEGP_LayerH layerH, AEGP_LTimeMode timeMode, A_Time* durP);
  // Start time: where the layer's time 0 lies in composition time.
  A_Err (*AEGP_GetLayerOffset)(AEGP_LayerH layerH, A_Time* offsetP);
  // Moves the whole layer in time, its keyframes with it (they are kept in layer time).
  A_Err (*AEGP_SetLayerOffset)(AEGP_LayerH layerH, const A_Time* offsetP);
  // Trims the layer to begin at inP (in the given time) and last durP (above 0); its start
  // time and keyframes stay where they are.
  A_Err (*AEGP_SetLayerInPointAndDuration)(AEGP_LayerH layerH, AEGP_LTimeMode timeMode, const A_Time* inP,
                                           const A_Time* durP);
  // The parent layer, or null.
  A_Err (*AEGP_GetLayerParent)(AEGP_LayerH layerH, AEGP_LayerH* parentPH);
  // Deletes the layer; its handle then names nothing. Layers it parented lose their parent.
  A_Err (*AEGP_DeleteLayer)(AEGP_LayerH layerH);
  // A copy of everything the layer holds, placed directly below it (index + 1).
  A_Err (*AEGP_DuplicateLayer)(AEGP_LayerH layerH, AEGP_LayerH* dupPH);
  A_Err (*AEGP_GetLayerTransferMode)(AEGP_LayerH layerH, AEGP_LayerTransferMode* modeP);
  // Sets all three fields at once; a record the host does not know (a
  // negative mode, unknown flags or track matte) is refused unchanged.
  A_Err (*AEGP_SetLayerTransferMode)(AEGP_LayerH layerH, const AEGP_LayerTransferMode* modeP);
  // AEGP_ObjectType_CAMERA for a camera layer.
  A_Err (*AEGP_GetLayerObjectType)(AEGP_LayerH layerH, AEGP_ObjectType* typeP);
};

using AEGP_LayerSuite14 = AEGP_LayerSuiteT<14>;
using AEGP_LayerSuite15 = AEGP_LayerSuiteT<15>;
