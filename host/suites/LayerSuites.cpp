// "AEGP Layer Suite" 14 and 15.
#include "host/model/Edit.h"
#include "host/model/Values.h"
#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"
#include "suites/Layer.h"

namespace host {

namespace {

A_Err GetActiveLayer(AEGP_LayerH* layerPH) {
  return hostCall("AEGP_GetActiveLayer", [&]() -> A_Err {
    *out(layerPH) = toHandle<AEGP_LayerH>(activeLayer(proj()));
    return A_Err_NONE;
  });
}

A_Err GetCompNumLayers(AEGP_CompH compH, A_long* numP) {
  return hostCall("AEGP_GetCompNumLayers", idText(compH), [&]() -> A_Err {
    *out(numP) = static_cast<A_long>(comp(compH).layers.size());
    return A_Err_NONE;
  });
}

// The output is cleared first, so a failed call leaves it null. An index that names no layer of
// the composition comes back as kNoId and fails with kBadArg.
A_Err GetCompLayerByIndex(AEGP_CompH compH, A_long index, AEGP_LayerH* layerPH) {
  return hostCall("AEGP_GetCompLayerByIndex", idText(compH) + " " + std::to_string(index), [&]() -> A_Err {
    *out(layerPH) = nullptr;
    const Id l = layerAt(proj(), compId(compH), index);
    need(l != kNoId, kBadArg);
    *layerPH = toHandle<AEGP_LayerH>(l);
    return A_Err_NONE;
  });
}

A_Err GetLayerIndex(AEGP_LayerH layerH, A_long* indexP) {
  return hostCall("AEGP_GetLayerIndex", idText(layerH), [&]() -> A_Err {
    *out(indexP) = layerIndex(proj(), layerId(layerH));
    return A_Err_NONE;
  });
}

A_Err GetLayerParentComp(AEGP_LayerH layerH, AEGP_CompH* compPH) {
  return hostCall("AEGP_GetLayerParentComp", idText(layerH), [&]() -> A_Err {
    *out(compPH) = toHandle<AEGP_CompH>(layer(layerH).comp);
    return A_Err_NONE;
  });
}

// Both names come back as new UTF-16 memory handles that the plug-in must free. The source name is
// empty when the layer's source id names no item.
A_Err GetLayerName(AEGP_PluginID, AEGP_LayerH layerH, AEGP_MemHandle* layerNamePH, AEGP_MemHandle* sourceNamePH) {
  return hostCall("AEGP_GetLayerName", idText(layerH), [&]() -> A_Err {
    out(layerNamePH);
    out(sourceNamePH);
    const Layer& l = layer(layerH);
    const Item* source = findItem(readProj(), l.source);
    *layerNamePH = newMemText(l.name);
    *sourceNamePH = newMemText(source ? source->name : std::u16string());
    return A_Err_NONE;
  });
}

// The name is converted before hostCall runs. editLayer resolves the layer for writing before
// markChange, so an unknown layer records no change.
A_Err SetLayerName(AEGP_LayerH layerH, const A_UTF16Char* nameZ) {
  const std::u16string name = text16(nameZ);
  return hostCall("AEGP_SetLayerName", idText(layerH), [&]() -> A_Err {
    need(nameZ != nullptr, kBadArg);
    Layer& l = editLayer(layerH);
    if (A_Err err = markChange("AEGP_SetLayerName")) return err;
    l.name = name;
    return A_Err_NONE;
  });
}

A_Err GetLayerSourceItem(AEGP_LayerH layerH, AEGP_ItemH* itemPH) {
  return hostCall("AEGP_GetLayerSourceItem", idText(layerH), [&]() -> A_Err {
    const Layer& l = layer(layerH);
    *out(itemPH) = findItem(readProj(), l.source) ? toHandle<AEGP_ItemH>(l.source) : nullptr;
    return A_Err_NONE;
  });
}

A_Err GetLayerFlags(AEGP_LayerH layerH, AEGP_LayerFlags* flagsP) {
  return hostCall("AEGP_GetLayerFlags", idText(layerH), [&]() -> A_Err {
    *out(flagsP) = static_cast<AEGP_LayerFlags>(layer(layerH).flags);
    return A_Err_NONE;
  });
}

A_Err SetLayerFlag(AEGP_LayerH layerH, AEGP_LayerFlags flag, A_Boolean value) {
  return hostCall("AEGP_SetLayerFlag", idText(layerH) + " " + std::to_string(flag) + " " + std::to_string(value),
                  [&]() -> A_Err {
                    Layer& l = editLayer(layerH);
                    // One flag at a time; the null flag belongs to the layer's kind.
                    need(flag != 0 && (flag & (flag - 1)) == 0 && flag != AEGP_LayerFlag_NULL_LAYER, kBadArg);
                    if (A_Err err = markChange("AEGP_SetLayerFlag")) return err;
                    const auto bit = static_cast<std::uint32_t>(flag);
                    // Only the chosen bit changes; every other flag of the layer keeps its value.
                    l.flags = value ? (l.flags | bit) : (l.flags & ~bit);
                    return A_Err_NONE;
                  });
}

A_Err IsLayer3D(AEGP_LayerH layerH, A_Boolean* is3DP) {
  return hostCall("AEGP_IsLayer3D", idText(layerH), [&]() -> A_Err {
    *out(is3DP) = (layer(layerH).flags & LayerFlag::ThreeD) != 0;
    return A_Err_NONE;
  });
}

A_Err SetLayerLabel(AEGP_LayerH layerH, AEGP_LabelID label) {
  return hostCall("AEGP_SetLayerLabel", idText(layerH) + " " + std::to_string(label), [&]() -> A_Err {
    Layer& l = editLayer(layerH);
    // Labels 0 through 16 inclusive are accepted; anything else fails before markChange.
    need(label >= 0 && label <= 16, kBadArg);
    if (A_Err err = markChange("AEGP_SetLayerLabel")) return err;
    l.label = label;
    return A_Err_NONE;
  });
}

A_Err ReorderLayer(AEGP_LayerH layerH, A_long index) {
  return hostCall("AEGP_ReorderLayer", idText(layerH) + " " + std::to_string(index), [&]() -> A_Err {
    const Layer& l = layer(layerH);
    const Composition* c = findComp(readProj(), l.comp);
    // The new index must be a valid position among the composition's current layers, 0 to size −
    // 1.
    need(c && index >= 0 && static_cast<size_t>(index) < c->layers.size(), kBadArg);
    if (A_Err err = markChange("AEGP_ReorderLayer")) return err;
    need(reorderLayer(proj(), l.id, index), kRefused);
    return A_Err_NONE;
  });
}

// Turns a stored layer time into composition time when that mode is asked for; layer-time mode
// returns it unchanged.
Time inTime(const Layer& l, AEGP_LTimeMode mode, const Time& t) {
  return mode == AEGP_LTimeMode_CompTime ? toCompTime(proj(), l.id, t) : t;
}

A_Err GetLayerInPoint(AEGP_LayerH layerH, AEGP_LTimeMode mode, A_Time* inP) {
  return hostCall("AEGP_GetLayerInPoint", idText(layerH), [&]() -> A_Err {
    const Layer& l = layer(layerH);
    *out(inP) = toATime(inTime(l, mode, l.inPoint));
    return A_Err_NONE;
  });
}

A_Err GetLayerDuration(AEGP_LayerH layerH, AEGP_LTimeMode, A_Time* durP) {
  return hostCall("AEGP_GetLayerDuration", idText(layerH), [&]() -> A_Err {
    *out(durP) = toATime(layer(layerH).duration);  // a span: the same in both times
    return A_Err_NONE;
  });
}

A_Err GetLayerOffset(AEGP_LayerH layerH, A_Time* offsetP) {
  return hostCall("AEGP_GetLayerOffset", idText(layerH), [&]() -> A_Err {
    *out(offsetP) = toATime(layer(layerH).offset);
    return A_Err_NONE;
  });
}

A_Err SetLayerOffset(AEGP_LayerH layerH, const A_Time* offsetP) {
  return hostCall("AEGP_SetLayerOffset", idText(layerH), [&]() -> A_Err {
    // A null pointer or a scale of 0 is refused here with kBadArg, before fromATime could throw on
    // it.
    need(offsetP != nullptr && offsetP->scale != 0, kBadArg);
    Layer& l = editLayer(layerH);
    if (A_Err err = markChange("AEGP_SetLayerOffset")) return err;
    l.offset = fromATime(*offsetP);
    return A_Err_NONE;
  });
}

A_Err SetLayerInPointAndDuration(AEGP_LayerH layerH, AEGP_LTimeMode mode, const A_Time* inP, const A_Time* durP) {
  return hostCall("AEGP_SetLayerInPointAndDuration", idText(layerH), [&]() -> A_Err {
    need(inP != nullptr && durP != nullptr && inP->scale != 0 && durP->scale != 0, kBadArg);
    const Time duration = fromATime(*durP);
    // The duration must be strictly positive: zero or negative fails with kBadArg.
    need(Time{0, 1} < duration, kBadArg);
    Layer& l = editLayer(layerH);
    if (A_Err err = markChange("AEGP_SetLayerInPointAndDuration")) return err;
    // A composition-time in point is stored minus the layer's offset: with offset 2 s, a
    // composition in point of 5 s is stored as 3 s.
    l.inPoint = mode == AEGP_LTimeMode_CompTime ? fromATime(*inP) - l.offset : fromATime(*inP);
    l.duration = duration;
    return A_Err_NONE;
  });
}

// Null when the layer's parent id resolves to no layer.
A_Err GetLayerParent(AEGP_LayerH layerH, AEGP_LayerH* parentPH) {
  return hostCall("AEGP_GetLayerParent", idText(layerH), [&]() -> A_Err {
    const Layer& l = layer(layerH);
    *out(parentPH) = findLayer(readProj(), l.parent) ? toHandle<AEGP_LayerH>(l.parent) : nullptr;
    return A_Err_NONE;
  });
}

// Apart from resolving the handle, nothing is checked before markChange; a refusal from
// deleteLayer becomes kRefused.
A_Err DeleteLayer(AEGP_LayerH layerH) {
  return hostCall("AEGP_DeleteLayer", idText(layerH), [&]() -> A_Err {
    const Id id = layerId(layerH);
    if (A_Err err = markChange("AEGP_DeleteLayer")) return err;
    need(deleteLayer(proj(), id), kRefused);
    return A_Err_NONE;
  });
}

// The output is cleared first. The new layer's handle is written only when duplicateLayer returns
// a real id.
A_Err DuplicateLayer(AEGP_LayerH layerH, AEGP_LayerH* dupPH) {
  return hostCall("AEGP_DuplicateLayer", idText(layerH), [&]() -> A_Err {
    *out(dupPH) = nullptr;
    const Id id = layerId(layerH);
    if (A_Err err = markChange("AEGP_DuplicateLayer")) return err;
    const Id dup = duplicateLayer(proj(), id);
    need(dup != kNoId, kRefused);
    *dupPH = toHandle<AEGP_LayerH>(dup);
    return A_Err_NONE;
  });
}

A_Err GetLayerTransferMode(AEGP_LayerH layerH, AEGP_LayerTransferMode* modeP) {
  return hostCall("AEGP_GetLayerTransferMode", idText(layerH), [&]() -> A_Err {
    const TransferMode& t = layer(layerH).transferMode;
    *out(modeP) = AEGP_LayerTransferMode{t.mode, t.flags, t.trackMatte};
    return A_Err_NONE;
  });
}

// The requested mode is validated as a whole before markChange, then copied field by field into
// the layer.
A_Err SetLayerTransferMode(AEGP_LayerH layerH, const AEGP_LayerTransferMode* modeP) {
  return hostCall("AEGP_SetLayerTransferMode", idText(layerH), [&]() -> A_Err {
    need(modeP != nullptr, kBadArg);
    Layer& l = editLayer(layerH);
    need(validTransferMode(TransferMode{modeP->mode, modeP->flags, modeP->track_matte}), kBadArg);
    if (A_Err err = markChange("AEGP_SetLayerTransferMode")) return err;
    l.transferMode = TransferMode{modeP->mode, modeP->flags, modeP->track_matte};
    return A_Err_NONE;
  });
}

// Object types of the layers that are no camera; the interface names only the camera's.
constexpr AEGP_ObjectType kObjectAV = 0;  // footage, solids, nulls, compositions
constexpr AEGP_ObjectType kObjectText = 3;
constexpr AEGP_ObjectType kObjectVector = 4;  // shape layers

// Cameras get the interface's own type, text and shape layers get the constants above, and every
// other layer kind answers kObjectAV.
A_Err GetLayerObjectType(AEGP_LayerH layerH, AEGP_ObjectType* typeP) {
  return hostCall("AEGP_GetLayerObjectType", idText(layerH), [&]() -> A_Err {
    AEGP_ObjectType& type = *out(typeP);
    switch (findLayer(readProj(), layerId(layerH))->kind) {
      case LayerKind::Camera: type = AEGP_ObjectType_CAMERA; break;
      case LayerKind::Text: type = kObjectText; break;
      case LayerKind::Shape: type = kObjectVector; break;
      default: type = kObjectAV; break;
    }
    return A_Err_NONE;
  });
}

// One set of functions serves both versions 14 and 15 of the layer suite.
template <class S>
S makeSuite() {
  S s{};
  s.AEGP_GetActiveLayer = GetActiveLayer;
  s.AEGP_GetCompNumLayers = GetCompNumLayers;
  s.AEGP_GetCompLayerByIndex = GetCompLayerByIndex;
  s.AEGP_GetLayerIndex = GetLayerIndex;
  s.AEGP_GetLayerParentComp = GetLayerParentComp;
  s.AEGP_GetLayerName = GetLayerName;
  s.AEGP_SetLayerName = SetLayerName;
  s.AEGP_GetLayerSourceItem = GetLayerSourceItem;
  s.AEGP_GetLayerFlags = GetLayerFlags;
  s.AEGP_SetLayerFlag = SetLayerFlag;
  s.AEGP_IsLayer3D = IsLayer3D;
  s.AEGP_SetLayerLabel = SetLayerLabel;
  s.AEGP_ReorderLayer = ReorderLayer;
  s.AEGP_GetLayerInPoint = GetLayerInPoint;
  s.AEGP_GetLayerDuration = GetLayerDuration;
  s.AEGP_GetLayerOffset = GetLayerOffset;
  s.AEGP_SetLayerOffset = SetLayerOffset;
  s.AEGP_SetLayerInPointAndDuration = SetLayerInPointAndDuration;
  s.AEGP_GetLayerParent = GetLayerParent;
  s.AEGP_DeleteLayer = DeleteLayer;
  s.AEGP_DuplicateLayer = DuplicateLayer;
  s.AEGP_GetLayerTransferMode = GetLayerTransferMode;
  s.AEGP_SetLayerTransferMode = SetLayerTransferMode;
  s.AEGP_GetLayerObjectType = GetLayerObjectType;
  return s;
}

}  // namespace

// Both tables are statics built on the first call; every later call pushes the same two tables.
void addLayerSuites(SuiteList& out) {
  static const AEGP_LayerSuite14 s14 = makeSuite<AEGP_LayerSuite14>();
  static const AEGP_LayerSuite15 s15 = makeSuite<AEGP_LayerSuite15>();
  out.push_back(suiteEntry(s14));
  out.push_back(suiteEntry(s15));
}

}  // namespace host
