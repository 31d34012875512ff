// "AEGP Item Suite" 14: project items (folders, compositions, footage).
#pragma once
#include "AE_Types.h"

enum AEGP_ItemType : A_long {
  AEGP_ItemType_NONE = 0,
  AEGP_ItemType_FOLDER = 1,
  AEGP_ItemType_COMP = 2,
  AEGP_ItemType_FOOTAGE = 3,
};

struct AEGP_ItemSuite14 {
  static constexpr const char* kName = "AEGP Item Suite";
  static constexpr A_long kVersion = 14;

  // The project's first item in the item walk: the root folder.
  A_Err (*AEGP_GetFirstProjItem)(AEGP_ProjectH projectH, AEGP_ItemH* itemPH);
  // The next item of the depth-first walk (a folder's contents right after
  // it); null after the last.
  A_Err (*AEGP_GetNextProjItem)(AEGP_ProjectH projectH, AEGP_ItemH itemH, AEGP_ItemH* nextPH);
  // The composition open in the active viewer; without an active viewer, the
  // one composition selected in the project panel; else null.
  A_Err (*AEGP_GetActiveItem)(AEGP_ItemH* itemPH);
  A_Err (*AEGP_IsItemSelected)(AEGP_ItemH itemH, A_Boolean* selectedP);
  // Selects or deselects the item in the project panel.
  A_Err (*AEGP_SelectItem)(AEGP_ItemH itemH, A_Boolean select, A_Boolean deselectOthers);
  A_Err (*AEGP_GetItemType)(AEGP_ItemH itemH, AEGP_ItemType* typeP);
  // The name as a new memory handle of zero-terminated UTF-16; caller frees it.
  A_Err (*AEGP_GetItemName)(AEGP_PluginID plugin_id, AEGP_ItemH itemH, AEGP_MemHandle* utf16PH);
  // The item's id: stable while the item exists, never reused.
  A_Err (*AEGP_GetItemID)(AEGP_ItemH itemH, A_long* idP);
  A_Err (*AEGP_GetItemCurrentTime)(AEGP_ItemH itemH, A_Time* timeP);
  A_Err (*AEGP_SetItemCurrentTime)(AEGP_ItemH itemH, const A_Time* timeP);
  A_Err (*AEGP_GetItemDuration)(AEGP_ItemH itemH, A_Time* durationP);
  // Width and height in pixels.
  A_Err (*AEGP_GetItemDimensions)(AEGP_ItemH itemH, A_long* widthP, A_long* heightP);
  // The folder holding the item; null for the root folder.
  A_Err (*AEGP_GetItemParentFolder)(AEGP_ItemH itemH, AEGP_ItemH* folderPH);
  // Removes the item from the project: a folder with its contents, a
  // composition with its layers, and every layer that uses it as its source.
  // Handles to what went fail afterwards.
  A_Err (*AEGP_DeleteItem)(AEGP_ItemH itemH);
  // A new, empty folder of that name at the end of the parent folder (null:
  // the root folder).
  A_Err (*AEGP_CreateNewFolder)(const A_UTF16Char* nameZ, AEGP_ItemH parentFolderH, AEGP_ItemH* newFolderPH);
  // Moves the item into the folder, after its contents. A folder cannot go
  // into itself or below itself.
  A_Err (*AEGP_SetItemParentFolder)(AEGP_ItemH itemH, AEGP_ItemH parentFolderH);
};
