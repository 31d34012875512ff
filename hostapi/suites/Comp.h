// "AEGP Comp Suite" 25: compositions, their selection and new layers.
#pragma once
#include "AE_Types.h"
#include "suites/Stream.h"

struct AEGP_CompSuite25 {
  static constexpr const char* kName = "AEGP Comp Suite";
  static constexpr A_long kVersion = 25;

  // The composition of a composition item; null for other items.
  A_Err (*AEGP_GetCompFromItem)(AEGP_ItemH itemH, AEGP_CompH* compPH);
  A_Err (*AEGP_GetItemFromComp)(AEGP_CompH compH, AEGP_ItemH* itemPH);
  A_Err (*AEGP_GetCompFrameDuration)(AEGP_CompH compH, A_Time* frameDurP);
  // Frames per second.
  A_Err (*AEGP_GetCompFramerate)(AEGP_CompH compH, A_FpLong* fpsP);
  // A new collection of the selection, in the order it was set: layers, then
  // selected properties as stream items whose references the collection owns.
  // Dispose of it (Collection Suite).
  A_Err (*AEGP_GetNewCollectionFromCompSelection)(AEGP_PluginID plugin_id, AEGP_CompH compH,
                                                  AEGP_Collection2H* collectionPH);
  // Replaces the whole selection (vertex selection included) by the
  // collection's items; the caller keeps and disposes of the collection.
  A_Err (*AEGP_SetSelection)(AEGP_CompH compH, AEGP_Collection2H collectionH);
  // A new null layer at the top; durationP null means the composition's duration.
  A_Err (*AEGP_CreateNullInComp)(const A_UTF16Char* nameZ, AEGP_CompH compH,
                                 const A_Time* durationP, AEGP_LayerH* layerPH);
  // A new, empty shape layer at the top, named by the host.
  A_Err (*AEGP_CreateVectorLayerInComp)(AEGP_CompH compH, AEGP_LayerH* layerPH);
  // A new solid layer at the top over durationP (null: the composition's
  // duration), whose source is a new solid item of that name, size and colour
  // in the root folder; the layer shows the item's name.
  A_Err (*AEGP_CreateSolidInComp)(const A_UTF16Char* nameZ, A_long width, A_long height,
                                  const AEGP_ColorVal* colorP, AEGP_CompH compH, const A_Time* durationP,
                                  AEGP_LayerH* layerPH);
};
