// "AEGP Item Suite" 14: project items and the item walk.
#include <algorithm>

#include "host/model/Edit.h"
#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"
#include "suites/Item.h"

namespace host {

namespace {

// Maps the model's item kinds onto the three item types the suite knows; every kind other than
// folder and composition answers as footage.
AEGP_ItemType itemType(ItemKind k) {
  switch (k) {
    case ItemKind::Folder: return AEGP_ItemType_FOLDER;
    case ItemKind::Composition: return AEGP_ItemType_COMP;
    default: return AEGP_ItemType_FOOTAGE;
  }
}

// Resolves an item handle to its composition for writing; a handle naming a folder, footage or no
// item at all fails the call with kBadArg.
Composition& compItem(AEGP_ItemH itemH) {
  Composition* c = findComp(proj(), itemId(itemH));
  need(c != nullptr, kBadArg);
  return *c;
}
// The read-only twin of compItem, going through readProj() for the getters, with the same kBadArg
// failure for anything that is not a composition.
const Composition& readCompItem(AEGP_ItemH itemH) {
  const Composition* c = findComp(readProj(), itemId(itemH));
  need(c != nullptr, kBadArg);
  return *c;
}

// The project handle is ignored: there is one project. The walk is rebuilt from the model, and an
// empty walk hands back null.
A_Err GetFirstProjItem(AEGP_ProjectH, AEGP_ItemH* itemPH) {
  return hostCall("AEGP_GetFirstProjItem", [&]() -> A_Err {
    const std::vector<Id> walk = itemWalk(proj());
    *out(itemPH) = walk.empty() ? nullptr : toHandle<AEGP_ItemH>(walk.front());
    return A_Err_NONE;
  });
}

// The walk is rebuilt and searched on each call, so stepping through n items costs work in
// proportion to n for every step. The output is cleared first, so it is still null if the call
// fails.
A_Err GetNextProjItem(AEGP_ProjectH, AEGP_ItemH itemH, AEGP_ItemH* nextPH) {
  return hostCall("AEGP_GetNextProjItem", idText(itemH), [&]() -> A_Err {
    *out(nextPH) = nullptr;
    const Id id = itemId(itemH);
    const std::vector<Id> walk = itemWalk(proj());
    auto it = std::find(walk.begin(), walk.end(), id);
    // An item that is no longer in the walk, such as a deleted one, fails with kGone instead of
    // restarting from the first item.
    need(it != walk.end(), kGone);
    // Stepping past the last item leaves the output null, which is how the plug-in learns the walk
    // has ended.
    if (++it != walk.end()) *nextPH = toHandle<AEGP_ItemH>(*it);
    return A_Err_NONE;
  });
}

A_Err GetActiveItem(AEGP_ItemH* itemPH) {
  return hostCall("AEGP_GetActiveItem", [&]() -> A_Err {
    *out(itemPH) = toHandle<AEGP_ItemH>(activeItem(proj()));
    return A_Err_NONE;
  });
}

A_Err IsItemSelected(AEGP_ItemH itemH, A_Boolean* selectedP) {
  return hostCall("AEGP_IsItemSelected", idText(itemH), [&]() -> A_Err {
    *out(selectedP) = item(itemH).selected;
    return A_Err_NONE;
  });
}

// Project panel selection is view state: not recorded for undo.
A_Err SelectItem(AEGP_ItemH itemH, A_Boolean select, A_Boolean deselectOthers) {
  // Selection changes skip markChange, so they never fail for want of an undo step and leave no
  // entry behind.
  return hostCall("AEGP_SelectItem", idText(itemH) + " " + std::to_string(select) + " " + std::to_string(deselectOthers),
                  [&]() -> A_Err {
                    const Id id = itemId(itemH);
                    // The item itself is left out of the clearing pass, so select=0 with
                    // deselectOthers set leaves no item selected at all.
                    if (deselectOthers) {
                      std::vector<Id> others;
                      for (const auto& [other, it] : proj().items) {
                        if (other != id && it.selected) others.push_back(other);
                      }
                      for (Id other : others) proj().items.at(other).selected = false;
                    }
                    // Any nonzero A_Boolean selects. Written after the clearing pass, so this
                    // item's flag is the last word.
                    findItem(proj(), id)->selected = select != 0;
                    return A_Err_NONE;
                  });
}

A_Err GetItemType(AEGP_ItemH itemH, AEGP_ItemType* typeP) {
  return hostCall("AEGP_GetItemType", idText(itemH), [&]() -> A_Err {
    *out(typeP) = itemType(item(itemH).kind);
    return A_Err_NONE;
  });
}

// The name comes back as a new UTF-16 memory handle that the plug-in must free; until then it
// counts in heldMemory().
A_Err GetItemName(AEGP_PluginID, AEGP_ItemH itemH, AEGP_MemHandle* utf16PH) {
  return hostCall("AEGP_GetItemName", idText(itemH), [&]() -> A_Err {
    *out(utf16PH) = nullptr;
    *utf16PH = newMemText(item(itemH).name);
    return A_Err_NONE;
  });
}

// The model id itself, narrowed to A_long: the same number that the item handle carries.
A_Err GetItemID(AEGP_ItemH itemH, A_long* idP) {
  return hostCall("AEGP_GetItemID", idText(itemH), [&]() -> A_Err {
    *out(idP) = static_cast<A_long>(itemId(itemH));
    return A_Err_NONE;
  });
}

// Only compositions have a current time; any other item fails with kBadArg inside readCompItem.
A_Err GetItemCurrentTime(AEGP_ItemH itemH, A_Time* timeP) {
  return hostCall("AEGP_GetItemCurrentTime", idText(itemH), [&]() -> A_Err {
    *out(timeP) = toATime(readCompItem(itemH).currentTime);
    return A_Err_NONE;
  });
}

// The current time is view state: not recorded for undo.
A_Err SetItemCurrentTime(AEGP_ItemH itemH, const A_Time* timeP) {
  return hostCall("AEGP_SetItemCurrentTime", idText(itemH) + " " + describe(timeP), [&]() -> A_Err {
    // A time of scale 0 makes fromATime throw, so the call fails and the composition keeps its old
    // current time.
    compItem(itemH).currentTime = fromATime(*out(timeP));
    return A_Err_NONE;
  });
}

A_Err GetItemDuration(AEGP_ItemH itemH, A_Time* durationP) {
  return hostCall("AEGP_GetItemDuration", idText(itemH), [&]() -> A_Err {
    *out(durationP) = toATime(readCompItem(itemH).duration);
    return A_Err_NONE;
  });
}

// Compositions report their composition size and footage reports its own. Folders have no size and
// fail before either output is written.
A_Err GetItemDimensions(AEGP_ItemH itemH, A_long* widthP, A_long* heightP) {
  return hostCall("AEGP_GetItemDimensions", idText(itemH), [&]() -> A_Err {
    out(widthP);
    out(heightP);
    const Item& it = item(itemH);
    need(it.kind != ItemKind::Folder, kBadArg);
    *widthP = it.kind == ItemKind::Composition ? it.comp.width : it.width;
    *heightP = it.kind == ItemKind::Composition ? it.comp.height : it.height;
    return A_Err_NONE;
  });
}

// Null when the item's parent id resolves to no item in the project.
A_Err GetItemParentFolder(AEGP_ItemH itemH, AEGP_ItemH* folderPH) {
  return hostCall("AEGP_GetItemParentFolder", idText(itemH), [&]() -> A_Err {
    const Item& it = item(itemH);
    *out(folderPH) = findItem(readProj(), it.parentFolder) ? toHandle<AEGP_ItemH>(it.parentFolder) : nullptr;
    return A_Err_NONE;
  });
}

// The root folder is refused before markChange, so a rejected call leaves no change recorded; a
// refusal from deleteItem itself becomes kRefused.
A_Err DeleteItem(AEGP_ItemH itemH) {
  return hostCall("AEGP_DeleteItem", idText(itemH), [&]() -> A_Err {
    const Id id = itemId(itemH);
    need(id != proj().rootFolder, kBadArg);
    if (A_Err err = markChange("AEGP_DeleteItem")) return err;
    need(deleteItem(proj(), id), kRefused);
    return A_Err_NONE;
  });
}

// A null parent handle means the root folder. The parent has to be a folder, and this is checked
// before markChange, so a bad parent records nothing.
A_Err CreateNewFolder(const A_UTF16Char* nameZ, AEGP_ItemH parentFolderH, AEGP_ItemH* newFolderPH) {
  const std::u16string name = text16(nameZ);
  return hostCall("AEGP_CreateNewFolder", idText(parentFolderH), [&]() -> A_Err {
    *out(newFolderPH) = nullptr;
    const Id parent = parentFolderH ? itemId(parentFolderH) : proj().rootFolder;
    need(findItem(readProj(), parent)->kind == ItemKind::Folder, kBadArg);
    if (A_Err err = markChange("AEGP_CreateNewFolder")) return err;
    const Id folder = addFolder(proj(), parent, name);
    need(folder != kNoId, kRefused);
    *newFolderPH = toHandle<AEGP_ItemH>(folder);
    return A_Err_NONE;
  });
}

// Unlike CreateNewFolder, the target folder handle is not optional here. Moving the root folder,
// or moving into something that is not a folder, fails with kBadArg before any change is recorded.
A_Err SetItemParentFolder(AEGP_ItemH itemH, AEGP_ItemH parentFolderH) {
  return hostCall("AEGP_SetItemParentFolder", idText(itemH) + " " + idText(parentFolderH), [&]() -> A_Err {
    const Id id = itemId(itemH);
    const Id folder = itemId(parentFolderH);
    need(findItem(readProj(), folder)->kind == ItemKind::Folder && id != proj().rootFolder, kBadArg);
    if (A_Err err = markChange("AEGP_SetItemParentFolder")) return err;
    need(setItemParentFolder(proj(), id, folder), kRefused);
    return A_Err_NONE;
  });
}

}  // namespace

// The table is a function-local static: it is filled on the first call, and every later call
// pushes that same table.
void addItemSuites(SuiteList& out) {
  static const AEGP_ItemSuite14 s = [] {
    AEGP_ItemSuite14 t{};
    t.AEGP_GetFirstProjItem = GetFirstProjItem;
    t.AEGP_GetNextProjItem = GetNextProjItem;
    t.AEGP_GetActiveItem = GetActiveItem;
    t.AEGP_IsItemSelected = IsItemSelected;
    t.AEGP_SelectItem = SelectItem;
    t.AEGP_GetItemType = GetItemType;
    t.AEGP_GetItemName = GetItemName;
    t.AEGP_GetItemID = GetItemID;
    t.AEGP_GetItemCurrentTime = GetItemCurrentTime;
    t.AEGP_SetItemCurrentTime = SetItemCurrentTime;
    t.AEGP_GetItemDuration = GetItemDuration;
    t.AEGP_GetItemDimensions = GetItemDimensions;
    t.AEGP_GetItemParentFolder = GetItemParentFolder;
    t.AEGP_DeleteItem = DeleteItem;
    t.AEGP_CreateNewFolder = CreateNewFolder;
    t.AEGP_SetItemParentFolder = SetItemParentFolder;
    return t;
  }();
  out.push_back(suiteEntry(s));
}

}  // namespace host
