// "AEGP Comp Suite" 25. A composition handle and its item handle carry the
// same id.
#include <optional>

#include "host/model/Edit.h"
#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"
#include "suites/Comp.h"

namespace host {

namespace {

// Chooses the collection type for a selected property: a mask atom is MASK, a direct child of the
// effect parade is EFFECT, and anything else is STREAM.
AEGP_CollectionItemType entryType(const Property& pr) {
  if (pr.matchName == "ADBE Mask Atom") return AEGP_CollectionItemType_MASK;
  const Property* parent = findProp(readProj(), pr.parent);
  if (parent && parent->matchName == "ADBE Effect Parade") return AEGP_CollectionItemType_EFFECT;
  return AEGP_CollectionItemType_STREAM;
}

A_Err GetCompFromItem(AEGP_ItemH itemH, AEGP_CompH* compPH) {
  return hostCall("AEGP_GetCompFromItem", idText(itemH), [&]() -> A_Err {
    const Id id = itemId(itemH);
    *out(compPH) = findComp(readProj(), id) ? toHandle<AEGP_CompH>(id) : nullptr;
    return A_Err_NONE;
  });
}

A_Err GetItemFromComp(AEGP_CompH compH, AEGP_ItemH* itemPH) {
  return hostCall("AEGP_GetItemFromComp", idText(compH), [&]() -> A_Err {
    *out(itemPH) = toHandle<AEGP_ItemH>(compId(compH));
    return A_Err_NONE;
  });
}

A_Err GetCompFrameDuration(AEGP_CompH compH, A_Time* frameDurP) {
  return hostCall("AEGP_GetCompFrameDuration", idText(compH), [&]() -> A_Err {
    *out(frameDurP) = toATime(comp(compH).frameDuration);
    return A_Err_NONE;
  });
}

A_Err GetCompFramerate(AEGP_CompH compH, A_FpLong* fpsP) {
  return hostCall("AEGP_GetCompFramerate", idText(compH), [&]() -> A_Err {
    // The frame rate is the reciprocal of the frame duration, so a duration of 1/30 second gives
    // 30.0. A zero or negative duration is refused before the division.
    const double frame = seconds(comp(compH).frameDuration);
    need(frame > 0, kBadArg);
    *out(fpsP) = 1.0 / frame;
    return A_Err_NONE;
  });
}

A_Err GetNewCollectionFromCompSelection(AEGP_PluginID, AEGP_CompH compH, AEGP_Collection2H* collectionPH) {
  return hostCall("AEGP_GetNewCollectionFromCompSelection", idText(compH), [&]() -> A_Err {
    *out(collectionPH) = nullptr;
    const Composition& c = comp(compH);
    std::vector<CollectionEntry> entries;
    // Entries naming a live property become stream items, and the property takes precedence over
    // the layer field. Entries whose property and layer are both gone are dropped without an
    // error.
    for (const SelectionEntry& e : c.selection) {
      CollectionEntry ce;
      if (const Property* pr = findProp(readProj(), e.property)) {
        ce.type = entryType(*pr);
        ce.layer = pr->layer;
        // The ref is created as not plug-in owned, so the collection owns it and disposeCollection
        // removes it.
        ce.streamRef = handleId(newStreamRef(pr->id, false));
      } else if (findLayer(readProj(), e.layer)) {
        ce.type = AEGP_CollectionItemType_LAYER;
        ce.layer = e.layer;
      } else {
        continue;
      }
      entries.push_back(ce);
    }
    // The collection is made only after every entry is built. It is filled by dereferencing the
    // lookup of the handle just created, which cannot miss.
    const AEGP_Collection2H coll = newCollection();
    *findCollection(coll) = std::move(entries);
    *collectionPH = coll;
    return A_Err_NONE;
  });
}

A_Err SetSelection(AEGP_CompH compH, AEGP_Collection2H collectionH) {
  return hostCall("AEGP_SetSelection", idText(compH) + " " + idText(collectionH), [&]() -> A_Err {
    const Id c = compId(compH);
    const std::vector<CollectionEntry>* entries = findCollection(collectionH);
    need(entries != nullptr, kGone);
    std::vector<SelectionEntry> sel;
    // The full selection is built before anything is set. One missing layer or dead stream ref
    // therefore fails the call with kGone and leaves the old selection in place.
    for (const CollectionEntry& ce : *entries) {
      SelectionEntry e;
      if (ce.type == AEGP_CollectionItemType_LAYER) {
        need(findLayer(readProj(), ce.layer) != nullptr, kGone);
        e.layer = ce.layer;
      } else {
        const Id p = streamProp(toHandle<AEGP_StreamRefH>(ce.streamRef));
        need(p != kNoId, kGone);
        e.property = p;
      }
      sel.push_back(e);
    }
    // Selection is view state: the undo snapshot of an open group restores it,
    // but it makes no undo entry of its own.
    need(setSelection(proj(), c, sel), kRefused);
    return A_Err_NONE;
  });
}

A_Err CreateNullInComp(const A_UTF16Char* nameZ, AEGP_CompH compH, const A_Time* durationP, AEGP_LayerH* layerPH) {
  const std::u16string name = text16(nameZ);
  return hostCall("AEGP_CreateNullInComp", idText(compH) + " " + describe(durationP), [&]() -> A_Err {
    *out(layerPH) = nullptr;
    const Id c = compId(compH);
    const std::optional<Time> duration = durationP ? std::optional<Time>(fromATime(*durationP)) : std::nullopt;
    // The name and duration are converted before markChange, so a zero-scale duration makes
    // fromATime throw before any change is marked.
    if (A_Err err = markChange("AEGP_CreateNullInComp")) return err;
    const Id l = addNullLayer(proj(), c, name);
    need(l != kNoId, kRefused);
    // A null duration keeps whatever duration addNullLayer gave the layer.
    if (duration) findLayer(proj(), l)->duration = *duration;
    *layerPH = toHandle<AEGP_LayerH>(l);
    return A_Err_NONE;
  });
}

A_Err CreateVectorLayerInComp(AEGP_CompH compH, AEGP_LayerH* layerPH) {
  return hostCall("AEGP_CreateVectorLayerInComp", idText(compH), [&]() -> A_Err {
    *out(layerPH) = nullptr;
    const Id c = compId(compH);
    int shapes = 0;
    // Counts the existing shape layers to number the new one: with two already present, the new
    // layer is named Shape Layer 3.
    for (Id l : findComp(readProj(), c)->layers) shapes += findLayer(readProj(), l)->kind == LayerKind::Shape;
    if (A_Err err = markChange("AEGP_CreateVectorLayerInComp")) return err;
    const std::string name = "Shape Layer " + std::to_string(shapes + 1);
    // The name is plain ASCII, so widening each char yields the UTF-16 name.
    const Id l = addShapeLayer(proj(), c, std::u16string(name.begin(), name.end()));
    need(l != kNoId, kRefused);
    *layerPH = toHandle<AEGP_LayerH>(l);
    return A_Err_NONE;
  });
}

A_Err CreateSolidInComp(const A_UTF16Char* nameZ, A_long width, A_long height, const AEGP_ColorVal* colorP,
                        AEGP_CompH compH, const A_Time* durationP, AEGP_LayerH* layerPH) {
  const std::u16string name = text16(nameZ);
  return hostCall("AEGP_CreateSolidInComp",
                  idText(compH) + " " + std::to_string(width) + "x" + std::to_string(height) + " " + describe(durationP),
                  [&]() -> A_Err {
                    *out(layerPH) = nullptr;
                    const AEGP_ColorVal& colour = *out(colorP);
                    const Id c = compId(compH);
                    // Colour, size and the duration's scale are all checked before markChange, so
                    // a refused call marks no change.
                    need(width > 0 && height > 0, kBadArg);
                    const std::optional<Time> duration =
                        durationP ? std::optional<Time>(fromATime(*durationP)) : std::nullopt;
                    if (A_Err err = markChange("AEGP_CreateSolidInComp")) return err;
                    // The SDK colour fields map one-to-one onto Color in alpha, red, green, blue
                    // order.
                    const Id l = addSolidLayer(proj(), c, name, Color{colour.alphaF, colour.redF, colour.greenF, colour.blueF});
                    need(l != kNoId, kRefused);
                    Layer& layer = *findLayer(proj(), l);
                    // The requested size is stored on the solid's source item, not on the layer.
                    Item& source = *findItem(proj(), layer.source);
                    source.width = width;
                    source.height = height;
                    if (duration) layer.duration = *duration;
                    *layerPH = toHandle<AEGP_LayerH>(l);
                    return A_Err_NONE;
                  });
}

}  // namespace

void addCompSuites(SuiteList& out) {
  static const AEGP_CompSuite25 s = [] {
    AEGP_CompSuite25 t{};
    t.AEGP_GetCompFromItem = GetCompFromItem;
    t.AEGP_GetItemFromComp = GetItemFromComp;
    t.AEGP_GetCompFrameDuration = GetCompFrameDuration;
    t.AEGP_GetCompFramerate = GetCompFramerate;
    t.AEGP_GetNewCollectionFromCompSelection = GetNewCollectionFromCompSelection;
    t.AEGP_SetSelection = SetSelection;
    t.AEGP_CreateNullInComp = CreateNullInComp;
    t.AEGP_CreateVectorLayerInComp = CreateVectorLayerInComp;
    t.AEGP_CreateSolidInComp = CreateSolidInComp;
    return t;
  }();
  out.push_back(suiteEntry(s));
}

}  // namespace host
