// Compositions, layers, items, time and selection.
#include "kwLib/host/kwLib_AEGP1_Lyr.h"
#include "kwLib/host/kwLib_AEGP1_Comp.h"
#include "kwLib/host/kwLib_AEGP1_Item.h"
#include "kwLib/host/kwLib_AEGP1_Sel.h"

#include <cmath>
#include <limits>
#include <utility>

#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "kwLib/host/kwLib_AEGP1_Mem.h"
#include "kwLib/host/kwLib_AEGP1_Prop.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "kwLib/host/kwLib_AEGP1_St.h"
#include "suites/Collection.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Item.h"
#include "suites/Layer.h"
#include "suites/Project.h"
#include "suites/Stream.h"
#include "suites/TextDocument.h"

namespace {

// Upper bound on steps in the project item walks below, so a walk that never reports a null next
// item still ends; fGetItemIdx then leaves index at -1 and fGetItemsInFolder keeps what it found.
constexpr int kMaxItemWalk = 100000;

// Visits the items of the composition's selection in order.
template <class Visit>
[[nodiscard]] A_Err fForSelItems(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, Visit visit) {
  // The selection collection is held by tColl for the whole walk, so it is released on every
  // return path, including a failed visit.
  tColl c(suites);
  A_Err err = suites.Get<AEGP_CompSuite25>()->AEGP_GetNewCollectionFromCompSelection(pluginId, comp, &c.coll);
  if (err) return err;
  const AEGP_CollectionSuite2* cs = c.fSuite();
  A_u_long n = 0;
  err = cs->AEGP_GetCollectionNumItems(c.coll, &n);
  if (err) return err;
  // A non-zero code from the host or from visit stops the walk at once; items already visited keep
  // whatever the visitor did with them.
  for (A_u_long i = 0; i < n; ++i) {
    AEGP_CollectionItemV2 item{};
    err = cs->AEGP_GetCollectionItemByIndex(c.coll, i, &item);
    if (err) return err;
    err = visit(item);
    if (err) return err;
  }
  return A_Err_NONE;
}

// Replaces the composition's selection with exactly the given items, in order; an empty vector
// clears it, which is how fDeselectAll works.
[[nodiscard]] A_Err fSetSel(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
              const std::vector<AEGP_CollectionItemV2>& items) {
  tColl c(suites);
  const AEGP_CollectionSuite2* cs = c.fSuite();
  A_Err err = cs->AEGP_NewCollection(pluginId, &c.coll);
  if (err) return err;
  for (const AEGP_CollectionItemV2& item : items) {
    err = cs->AEGP_CollectionPushBack(c.coll, &item);
    if (err) return err;
  }
  return suites.Get<AEGP_CompSuite25>()->AEGP_SetSelection(comp, c.coll);
}

// Wraps a layer handle as a layer-type collection item; every other field stays zeroed.
AEGP_CollectionItemV2 fLyrItem(AEGP_LayerH layer) {
  AEGP_CollectionItemV2 item{};
  item.type = AEGP_CollectionItemType_LAYER;
  item.u.layer.layerH = layer;
  return item;
}

// yes is false whenever the match name could not be read, so a failed call never reports a match.
[[nodiscard]] A_Err fIsLyrOfMn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, const char* mn,
                 bool& yes) {
  std::string name;
  A_Err err = fGetMatchName(suites, pluginId, layer, name);
  yes = !err && name == mn;
  return err;
}

// Always asks for the project at index 0; proj stays null when the host returns an error without
// setting it.
[[nodiscard]] A_Err fGetProj(AEGP_SuiteHandler& suites, AEGP_ProjectH& proj) {
  proj = nullptr;
  return suites.Get<AEGP_ProjSuite9>()->AEGP_GetProjectByIndex(0, &proj);
}

}  // namespace

// comp stays null, with no error, when there is no active item, when it is not a composition, or
// when it is active only through its project panel selection.
A_Err fGetActCmp(AEGP_SuiteHandler& suites, AEGP_CompH& comp) {
  comp = nullptr;
  const AEGP_ItemSuite14* is = suites.Get<AEGP_ItemSuite14>();
  AEGP_ItemH item = nullptr;
  A_Err err = is->AEGP_GetActiveItem(&item);
  if (err || !item) return err;
  AEGP_ItemType type = AEGP_ItemType_NONE;
  err = is->AEGP_GetItemType(item, &type);
  if (err || type != AEGP_ItemType_COMP) return err;
  A_Boolean selected = 0;
  err = is->AEGP_IsItemSelected(item, &selected);
  if (err) return err;
  // Only a selected item needs the deselect test; an unselected active composition is taken as is.
  if (selected) {
    // Deselect and ask again: a composition active only through its project
    // panel selection is no active composition.
    err = is->AEGP_SelectItem(item, 0, 0);
    if (err) return err;
    AEGP_ItemH again = nullptr;
    err = is->AEGP_GetActiveItem(&again);
    if (err) return err;
    // The selection is restored before the result of the second query is used, so a caller sees
    // the panel as it was whenever these calls succeed.
    err = is->AEGP_SelectItem(item, 1, 0);
    if (err || !again) return err;
  }
  return suites.Get<AEGP_CompSuite25>()->AEGP_GetCompFromItem(item, &comp);
}

// Turns a rational host time into seconds, e.g. {value 48, scale 24} gives 2.0; a zero scale
// divides by zero in floating point.
double fToSec(const A_Time& t) { return static_cast<double>(t.value) / static_cast<double>(t.scale); }

// Keeps the model's scale and sets only the value, e.g. 1.5 s with scale 24 gives 36; values
// beyond the A_long range are clamped to its ends.
A_Time fToTm(double seconds, const A_Time& model) {
  const double v = std::round(seconds * static_cast<double>(model.scale));  // half away from zero
  A_Time t = model;
  // Written as negated comparisons so that a NaN product also fails the first test and ends up as
  // the A_long minimum.
  if (!(v >= std::numeric_limits<A_long>::min())) t.value = std::numeric_limits<A_long>::min();
  else if (!(v <= std::numeric_limits<A_long>::max())) t.value = std::numeric_limits<A_long>::max();
  else t.value = static_cast<A_long>(v);
  return t;
}

namespace {
// Resolves the composition to its item and hands both the item suite and the item to f; a null
// item returns without calling f, leaving f's outputs untouched.
template <class F>
[[nodiscard]] A_Err fWithCmpItem(AEGP_SuiteHandler& suites, AEGP_CompH& comp, F f) {
  AEGP_ItemH item = nullptr;
  A_Err err = suites.Get<AEGP_CompSuite25>()->AEGP_GetItemFromComp(comp, &item);
  if (err || !item) return err;
  return f(suites.Get<AEGP_ItemSuite14>(), item);
}
}  // namespace

A_Err fGetTime(AEGP_SuiteHandler& suites, AEGP_CompH& comp, A_Time& time) {
  return fWithCmpItem(suites, comp, [&](const AEGP_ItemSuite14* is, AEGP_ItemH item) {
    return is->AEGP_GetItemCurrentTime(item, &time);
  });
}

A_Err fSetTime(AEGP_SuiteHandler& suites, AEGP_CompH& comp, A_Time& time) {
  return fWithCmpItem(suites, comp, [&](const AEGP_ItemSuite14* is, AEGP_ItemH item) {
    return is->AEGP_SetItemCurrentTime(item, &time);
  });
}

A_Err fGetCmpDur(AEGP_SuiteHandler& suites, AEGP_CompH& comp, A_Time& duration) {
  return fWithCmpItem(suites, comp, [&](const AEGP_ItemSuite14* is, AEGP_ItemH item) {
    return is->AEGP_GetItemDuration(item, &duration);
  });
}

// inCompTime selects composition time or layer time; seconds is written only on success.
A_Err fGetInPointS(AEGP_SuiteHandler& suites, AEGP_LayerH layer, A_Boolean inCompTime, double& seconds) {
  A_Time t{0, 1};
  A_Err err = suites.Get<AEGP_LayerSuite14>()->AEGP_GetLayerInPoint(
      layer, inCompTime ? AEGP_LTimeMode_CompTime : AEGP_LTimeMode_LayerTime, &t);
  if (!err) seconds = fToSec(t);
  return err;
}

// The out point is built in seconds as in point plus duration, e.g. in 2.0 s and duration 3.0 s
// give 5.0, so the two times need not share a scale.
A_Err fGetOutPointS(AEGP_SuiteHandler& suites, AEGP_LayerH layer, A_Boolean inCompTime, double& seconds) {
  const AEGP_LTimeMode mode = inCompTime ? AEGP_LTimeMode_CompTime : AEGP_LTimeMode_LayerTime;
  A_Time in{0, 1}, dur{0, 1};
  A_Err err = suites.Get<AEGP_LayerSuite14>()->AEGP_GetLayerInPoint(layer, mode, &in);
  if (err) return err;
  err = suites.Get<AEGP_LayerSuite14>()->AEGP_GetLayerDuration(layer, mode, &dur);
  if (!err) seconds = fToSec(in) + fToSec(dur);
  return err;
}

A_Err fGetStartTimeS(AEGP_SuiteHandler& suites, AEGP_LayerH layer, double& seconds) {
  A_Time t{0, 1};
  A_Err err = suites.Get<AEGP_LayerSuite14>()->AEGP_GetLayerOffset(layer, &t);
  if (!err) seconds = fToSec(t);
  return err;
}

// Appends without clearing, in the host's index order from 0; a composition with no layers adds
// nothing and returns no error.
A_Err fGetAllLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID, AEGP_CompH& comp, std::vector<AEGP_LayerH>& layers) {
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  A_long n = 0;
  A_Err err = ls->AEGP_GetCompNumLayers(comp, &n);
  if (err || n <= 0) return err;
  for (A_long i = 0; i < n; ++i) {
    AEGP_LayerH layer = nullptr;
    err = ls->AEGP_GetCompLayerByIndex(comp, i, &layer);
    if (err) return err;
    layers.push_back(layer);
  }
  return A_Err_NONE;
}

A_Err fGetSelLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp,
                  std::vector<AEGP_LayerH>& layers) {
  // Appends to layers without clearing them; masks, effects and streams in the selection are
  // ignored.
  return fForSelItems(suites, pluginId, comp, [&](const AEGP_CollectionItemV2& item) {
    if (item.type == AEGP_CollectionItemType_LAYER) layers.push_back(item.u.layer.layerH);
    return A_Err(A_Err_NONE);
  });
}

A_Err fGetSelLyrsSize(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, unsigned& count) {
  // count is reset first, unlike fGetSelLyrs, which appends to whatever layers already holds.
  count = 0;
  return fForSelItems(suites, pluginId, comp, [&](const AEGP_CollectionItemV2& item) {
    if (item.type == AEGP_CollectionItemType_LAYER) ++count;
    return A_Err(A_Err_NONE);
  });
}

// Both handles are cleared first, so a caller sees null layer and comp, and no error, when nothing
// is active or the layer has no parent composition.
A_Err fGetActLyrCmpTime(AEGP_SuiteHandler& suites, AEGP_LayerH& layer, AEGP_CompH& comp, A_Time& time) {
  layer = nullptr;
  comp = nullptr;
  const AEGP_LayerSuite14* ls = suites.Get<AEGP_LayerSuite14>();
  A_Err err = ls->AEGP_GetActiveLayer(&layer);
  if (err || !layer) return err;
  if ((err = ls->AEGP_GetLayerParentComp(layer, &comp)) || !comp) return err;
  return fGetTime(suites, comp, time);
}

A_Err fGetSelProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, std::vector<tSt>& props) {
  AEGP_LayerH active = nullptr;
  // Without an active layer the selection is not read and props is left as it was.
  A_Err err = suites.Get<AEGP_LayerSuite14>()->AEGP_GetActiveLayer(&active);
  if (err || !active) return err;
  return fForSelItems(suites, pluginId, comp, [&](const AEGP_CollectionItemV2& item) -> A_Err {
    switch (item.type) {
      case AEGP_CollectionItemType_MASK:
      case AEGP_CollectionItemType_EFFECT:
      case AEGP_CollectionItemType_STREAM:
      // Each selected property is duplicated, so every tSt in props holds its own reference,
      // independent of the collection that is released when the walk ends.
      case AEGP_CollectionItemType_STREAMREF: {
        tSt dup(suites);
        A_Err e = suites.Get<AEGP_StreamSuite11>()->AEGP_DuplicateStreamRef(pluginId, item.stream_refH, &dup.stream);
        if (e) return e;
        props.push_back(std::move(dup));
        return A_Err_NONE;
      }
      default:
        return A_Err_NONE;
    }
  });
}

// The layer is first sent to position n - 1, the bottom, and only then to index, so the final move
// always starts from the same place.
A_Err fReOrderNewLyr(AEGP_SuiteHandler& suites, AEGP_PluginID, AEGP_CompH& comp, AEGP_LayerH& layer, int index) {
  const AEGP_LayerSuite14* ls = suites.Get<AEGP_LayerSuite14>();
  A_long n = 0;
  A_Err err = ls->AEGP_GetCompNumLayers(comp, &n);
  if (err) return err;
  err = ls->AEGP_ReorderLayer(layer, n - 1);
  if (err) return err;
  return ls->AEGP_ReorderLayer(layer, index);
}

// width and height are written only when both dimensions were read.
A_Err fGetCmpWH(AEGP_SuiteHandler& suites, AEGP_PluginID, AEGP_CompH& comp, int& width, int& height) {
  AEGP_ItemH item = nullptr;
  A_Err err = suites.Get<AEGP_CompSuite25>()->AEGP_GetItemFromComp(comp, &item);
  if (err) return err;
  A_long w = 0, h = 0;
  err = suites.Get<AEGP_ItemSuite14>()->AEGP_GetItemDimensions(item, &w, &h);
  if (!err) {
    width = w;
    height = h;
  }
  return err;
}

A_Err fGetIsTxtLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, bool& yes) {
  return fIsLyrOfMn(suites, pluginId, layer, "ADBE Text Layer", yes);
}

A_Err fGetIsAVLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, bool& yes) {
  return fIsLyrOfMn(suites, pluginId, layer, "ADBE AV Layer", yes);
}

// A composition layer here is an AV layer whose source item is a composition; yes stays false for
// layers without a source item.
A_Err fGetIsCmpLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, bool& yes) {
  yes = false;
  bool av = false;
  A_Err err = fGetIsAVLyr(suites, pluginId, layer, av);
  if (err || !av) return err;
  AEGP_ItemH source = nullptr;
  err = suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerSourceItem(layer, &source);
  if (err || !source) return err;
  AEGP_ItemType type = AEGP_ItemType_NONE;
  err = suites.Get<AEGP_ItemSuite14>()->AEGP_GetItemType(source, &type);
  yes = !err && type == AEGP_ItemType_COMP;
  return err;
}

// Reads the null-layer bit from the layer flags; yes is false when the flags could not be read.
A_Err fGetIsNullLyr(AEGP_SuiteHandler& suites, AEGP_LayerH& layer, bool& yes) {
  AEGP_LayerFlags flags = 0;
  A_Err err = suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerFlags(layer, &flags);
  yes = !err && (flags & AEGP_LayerFlag_NULL_LAYER) != 0;
  return err;
}

A_Err fGetLyrNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, std::u16string& name) {
  name.clear();
  // Both host handles are owned before the host fills them, so they are released even when the
  // name call or a lock fails.
  tMemH own(suites), src(suites);
  A_Err err = suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerName(pluginId, layer, &own.mem, &src.mem);
  if (err) return err;
  void* ownP = nullptr;
  void* srcP = nullptr;
  err = own.fLock(ownP);
  if (!err) err = src.fLock(srcP);
  if (!err) {
    const A_UTF16Char* p = static_cast<const A_UTF16Char*>(ownP);
    // An empty own name, or one that could not be locked, falls back to the source name; the copy
    // stops at the first zero unit.
    if (!p || !*p) p = static_cast<const A_UTF16Char*>(srcP);
    for (; p && *p; ++p) name.push_back(static_cast<char16_t>(*p));
  }
  // Both handles are released whatever happened above; the first failure counts.
  const A_Err ownErr = own.fRelease();
  const A_Err srcErr = src.fRelease();
  if (err) name.clear();
  return err ? err : ownErr ? ownErr : srcErr;
}

A_Err fGetTxt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, const A_Time& time,
              std::u16string& text) {
  text.clear();
  // A null layer is not an error: the text is just empty.
  if (!layer) return A_Err_NONE;
  bool isText = false;
  A_Err err = fGetIsTxtLyr(suites, pluginId, layer, isText);
  if (err || !isText) return err;
  const AEGP_DynamicStreamSuite5* ds = suites.Get<AEGP_DynamicStreamSuite5>();
  // The text document is reached in three steps, layer root, then the text properties group, then
  // the document stream; each reference is held by its own tSt.
  tSt root(suites), props(suites), doc(suites);
  err = ds->AEGP_GetNewStreamRefForLayer(pluginId, layer, &root.stream);
  if (err) return err;
  err = ds->AEGP_GetNewStreamRefByMatchname(pluginId, root.stream, "ADBE Text Properties", &props.stream);
  if (err) return err;
  err = ds->AEGP_GetNewStreamRefByMatchname(pluginId, props.stream, "ADBE Text Document", &doc.stream);
  if (err) return err;
  tStVal val(suites);
  // fGetVal reports failure by throwing an A_Err; fCodeOf turns that back into a returned code so
  // this function keeps the code-returning style.
  err = fCodeOf([&] { val.fGetVal(pluginId, &doc, time, 0); });
  if (err) return err;
  tMemH mem(suites);
  err = suites.Get<AEGP_TextDocumentSuite1>()->AEGP_GetNewText(pluginId, val.value.val.text_documentH, &mem.mem);
  if (err) return err;
  return fGetMemTxt16(mem, text);
}

// A null item gives an empty name and no error.
A_Err fGetItemNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_ItemH& item, std::u16string& name) {
  name.clear();
  if (!item) return A_Err_NONE;
  tMemH mem(suites);
  A_Err err = suites.Get<AEGP_ItemSuite14>()->AEGP_GetItemName(pluginId, item, &mem.mem);
  if (err) return err;
  return fGetMemStr16(mem, name);
}

// index starts at -1 and stays there unless the item is found within kMaxItemWalk steps of the
// project walk.
A_Err fGetItemIdx(AEGP_SuiteHandler& suites, AEGP_PluginID, AEGP_ItemH& item, int& index) {
  index = -1;
  AEGP_ProjectH proj = nullptr;
  A_Err err = fGetProj(suites, proj);
  if (err || !proj) return err;
  const AEGP_ItemSuite14* is = suites.Get<AEGP_ItemSuite14>();
  A_long wanted = 0;
  err = is->AEGP_GetItemID(item, &wanted);
  if (err) return err;
  AEGP_ItemH cur = nullptr;
  err = is->AEGP_GetFirstProjItem(proj, &cur);
  if (err || !cur) return err;
  A_long id = 0;
  err = is->AEGP_GetItemID(cur, &id);
  if (err) return err;
  if (id == wanted) {
    index = 0;
    return A_Err_NONE;
  }
  // The walk's first item (the root folder) has no number in the scripting
  // model: the second item is position 0, the third 1, and so on.
  for (int pos = 0; pos < kMaxItemWalk; ++pos) {
    AEGP_ItemH next = nullptr;
    err = is->AEGP_GetNextProjItem(proj, cur, &next);
    if (err || !next) return err;
    err = is->AEGP_GetItemID(next, &id);
    if (err) return err;
    if (id == wanted) {
      index = pos;
      return A_Err_NONE;
    }
    cur = next;
  }
  return A_Err_NONE;
}

// Collects only the folder's direct children, walking forward from the folder in project order and
// appending to items.
A_Err fGetItemsInFolder(AEGP_SuiteHandler& suites, AEGP_PluginID, AEGP_ItemH& folder, std::vector<AEGP_ItemH>& items) {
  AEGP_ProjectH proj = nullptr;
  A_Err err = fGetProj(suites, proj);
  if (err || !proj) return err;
  const AEGP_ItemSuite14* is = suites.Get<AEGP_ItemSuite14>();
  AEGP_ItemH parent = nullptr;
  err = is->AEGP_GetItemParentFolder(folder, &parent);
  if (err) return err;
  // The root folder has no parent; no item has "no parent" but the root.
  A_long parentId = -1;
  if (parent) {
    err = is->AEGP_GetItemID(parent, &parentId);
    if (err) return err;
  }
  A_long folderId = 0;
  err = is->AEGP_GetItemID(folder, &folderId);
  if (err) return err;
  items.reserve(items.size() + 20);
  AEGP_ItemH cur = folder;
  for (int step = 0; step < kMaxItemWalk; ++step) {
    AEGP_ItemH next = nullptr;
    err = is->AEGP_GetNextProjItem(proj, cur, &next);
    if (err || !next) return err;
    AEGP_ItemH nextParent = nullptr;
    err = is->AEGP_GetItemParentFolder(next, &nextParent);
    if (err) return err;
    A_long id = -1;
    if (nextParent) {
      err = is->AEGP_GetItemID(nextParent, &id);
      if (err) return err;
    }
    // Reaching an item that shares the folder's parent ends the walk; for the root folder parentId
    // is -1, no later item matches it, and the walk runs to the end of the project.
    if (id == parentId) break;
    // Deeper items, whose parent is a subfolder, are passed over but still walked through.
    if (id == folderId) items.push_back(next);
    cur = next;
  }
  return A_Err_NONE;
}

A_Err fDeselectAll(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp) {
  return fSetSel(suites, pluginId, comp, {});
}

// The new selection holds only this layer, so anything selected before is dropped.
A_Err fSelectLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, AEGP_LayerH& layer) {
  return fSetSel(suites, pluginId, comp, {fLyrItem(layer)});
}

A_Err fSelectLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp,
                  std::vector<AEGP_LayerH>& layers) {
  std::vector<AEGP_CollectionItemV2> items;
  items.reserve(layers.size());
  for (AEGP_LayerH l : layers) items.push_back(fLyrItem(l));
  return fSetSel(suites, pluginId, comp, items);
}

// Builds a fresh collection of stream references and makes it the composition's whole selection;
// the caller's props keep their own references.
A_Err fSelectProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp, std::vector<tSt>& props) {
  tColl c(suites);
  const AEGP_CollectionSuite2* cs = c.fSuite();
  const AEGP_StreamSuite11* ss = suites.Get<AEGP_StreamSuite11>();
  A_Err err = cs->AEGP_NewCollection(pluginId, &c.coll);
  if (err) return err;
  for (tSt& p : props) {
    // Owned until the collection has taken it, also when the push throws.
    tSt dup(suites);
    err = ss->AEGP_DuplicateStreamRef(pluginId, p.stream, &dup.stream);
    if (err) return err;
    AEGP_CollectionItemV2 item{};
    item.type = AEGP_CollectionItemType_STREAMREF;
    item.stream_refH = dup.stream;
    err = cs->AEGP_CollectionPushBack(c.coll, &item);
    if (err) return err;
    // Cleared so the tSt no longer releases the reference the collection now holds.
    dup.stream = nullptr;  // the collection's now
  }
  return suites.Get<AEGP_CompSuite25>()->AEGP_SetSelection(comp, c.coll);
}
