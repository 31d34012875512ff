// The in-house host helper library: owning stream and value records, property
// tree navigation and index paths, compositions, layers, items, time,
// selection, values, keyframes, effects and the script bridge.
//
// Helpers take the suite handler first and, almost always, the plug-in id
// second. They return the host's error code (0 = success), make no further
// host call after the first failure and release what they opened; callers
// above kwLib throw a non-zero code at once with fThrowIf. Only the tStVal
// readers throw the host code themselves (helpers that use them hand it back
// as a result, through fCodeOf). A suite the host cannot give makes the suite
// handler throw 516. The whole convention: README.md, "How the plug-in
// reports failure".
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/kwLib_AEGP1_Scope.h"
#include "suites/Collection.h"
#include "suites/Comp.h"
#include "suites/DynamicStream.h"
#include "suites/Item.h"
#include "suites/Keyframe.h"
#include "suites/Layer.h"
#include "suites/Memory.h"
#include "suites/Stream.h"
#include "suites/TextDocument.h"

// Throws a non-zero host code at once, as an A_Err; the one way a host code
// is thrown. Catch it as `catch (A_Err code)`.
inline void fThrowIf(A_Err err) {
  if (err != A_Err_NONE) throw err;
}

// Runs f and hands back the host code it threw (0 when it threw none): the
// one way back from a throwing reader to a code, for kwLib helpers that
// return codes. Standard exceptions pass through.
template <class F>
[[nodiscard]] A_Err fCodeOf(F&& f) {
  try {
    f();
    return A_Err_NONE;
  } catch (A_Err code) {
    return code;
  }
}

// ---------------------------------------------------------------- records

// Owning, move-only reference to one host stream. Empty when stream is null.
// The suite its release needs is fetched when the record is made, before a
// reference is taken, so a reference is never kept for want of a suite.
struct tSt {
  AEGP_SuiteHandler* suites = nullptr;  // not owned; null only if never given one
  AEGP_StreamRefH stream = nullptr;
  const AEGP_StreamSuite11* streamSuite = nullptr;

  tSt() = default;
  explicit tSt(AEGP_SuiteHandler& s) : suites(&s), streamSuite(s.Get<AEGP_StreamSuite11>()) {}
  tSt(tSt&& other) noexcept { fMove(std::move(other)); }
  tSt& operator=(tSt&& other) noexcept {
    if (this != &other) fMove(std::move(other));
    return *this;
  }
  tSt(const tSt&) = delete;
  tSt& operator=(const tSt&) = delete;
  ~tSt();

  // Takes over what other owns (and its handler when this has none),
  // releasing what this owned before; other ends empty.
  void fMove(tSt&& other) noexcept;
};

// One stream value. held: the value came from a get-new call and is released
// with the record.
struct tStVal {
  AEGP_SuiteHandler* suites = nullptr;
  AEGP_StreamValue2 value{};
  std::uint8_t held = 0;
  const AEGP_StreamSuite11* streamSuite = nullptr;  // fetched before a value is held

  explicit tStVal(AEGP_SuiteHandler& s) : suites(&s), streamSuite(s.Get<AEGP_StreamSuite11>()) {}
  tStVal(const tStVal&) = delete;
  tStVal& operator=(const tStVal&) = delete;
  ~tStVal();

  // The stream's value at a composition time; held afterwards. Throws the code.
  void fGetVal(AEGP_PluginID pluginId, tSt* stream, const A_Time& time, A_Boolean preExpression);
  // A layer transform stream's value at a composition time; owns nothing.
  void fGetLyrVal(AEGP_LayerH& layer, int layerStream, const A_Time& time, A_Boolean preExpression);
  // The value of keyframe keyIndex; held afterwards. Throws the code.
  void fGetKeyVal(AEGP_PluginID pluginId, tSt* stream, int keyIndex);

 private:
  void fRelease() noexcept;
};

// Memory protocol for host texts: lock, copy the zero-terminated text, unlock,
// free. The handle is released on every path (the owner was made before the
// host handed it out); on any failure the text is empty.
[[nodiscard]] A_Err fGetMemStr16(tMemH& mem, std::u16string& text);
[[nodiscard]] A_Err fGetMemStr8(tMemH& mem, std::string& text);

// Host UTF-16 text (zero-terminated) from a standard string.
std::vector<A_UTF16Char> fToHost16(const std::u16string& text);

// ---------------------------------------------------------------- property tree

[[nodiscard]] A_Err fGetStrmNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, std::u16string& name);
[[nodiscard]] A_Err fGetMatchName(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, std::string& name);
// Match name of the layer's root stream: tells the layer kind.
[[nodiscard]] A_Err fGetMatchName(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                    std::string& name);

// Index among the parent's children; -1 when it cannot be found.
[[nodiscard]] A_Err fGetPropIdx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, int& index);
// Index path: layer index, then the child index at each level down to prop.
[[nodiscard]] A_Err fGetPropID(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, AEGP_LayerH& layer,
                 std::vector<int>& path);
[[nodiscard]] A_Err fGetPropIDs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<tSt>& props,
                  AEGP_LayerH& layer, std::vector<std::vector<int>>& paths);
[[nodiscard]] A_Err fGetPropFromID(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<int>& path,
                     AEGP_CompH& comp, tSt& prop);
[[nodiscard]] A_Err fGetPropFromIDs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId,
                      const std::vector<std::vector<int>>& paths, AEGP_CompH& comp,
                      std::vector<tSt>& props);
bool fGetIsSamePropID(const std::vector<int>& a, const std::vector<int>& b);

// Searches among a group's children; the found child is moved into child,
// which is left as it was when nothing is found.
[[nodiscard]] A_Err fGetPropByName(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group,
                     const std::u16string& name, tSt& child);
[[nodiscard]] A_Err fGetPropByMn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group,
                   const std::string& matchName, tSt& child);
[[nodiscard]] A_Err fGetPropByRegex(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& group,
                      const std::u16string& pattern, tSt& child);

[[nodiscard]] A_Err fGetMskGp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, tSt& group);
[[nodiscard]] A_Err fGetFxGp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, tSt& group);
[[nodiscard]] A_Err fGetFxProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                  std::vector<tSt>& effects);

// Debug output of a property's display name.
[[nodiscard]] A_Err fCoutStrmNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop);

// ---------------------------------------------------------------- compositions and time

// The active composition, or null (code 0) when there is none. A composition
// that is active only through its selection in the project panel does not count.
[[nodiscard]] A_Err fGetActCmp(AEGP_SuiteHandler& suites, AEGP_CompH& comp);

double fToSec(const A_Time& t);
// seconds in model's scale, rounded half away from zero.
A_Time fToTm(double seconds, const A_Time& model);

[[nodiscard]] A_Err fGetTime(AEGP_SuiteHandler& suites, AEGP_CompH& comp, A_Time& time);
// The active layer, its composition and that composition's current time;
// layer (or comp) stays null when there is none, and nothing further is read.
[[nodiscard]] A_Err fGetActLyrCmpTime(AEGP_SuiteHandler& suites, AEGP_LayerH& layer, AEGP_CompH& comp, A_Time& time);
[[nodiscard]] A_Err fSetTime(AEGP_SuiteHandler& suites, AEGP_CompH& comp, A_Time& time);
[[nodiscard]] A_Err fGetCmpDur(AEGP_SuiteHandler& suites, AEGP_CompH& comp, A_Time& duration);

[[nodiscard]] A_Err fGetInPointS(AEGP_SuiteHandler& suites, AEGP_LayerH layer, A_Boolean inCompTime, double& seconds);
[[nodiscard]] A_Err fGetOutPointS(AEGP_SuiteHandler& suites, AEGP_LayerH layer, A_Boolean inCompTime, double& seconds);
[[nodiscard]] A_Err fGetStartTimeS(AEGP_SuiteHandler& suites, AEGP_LayerH layer, double& seconds);

// ---------------------------------------------------------------- layers

[[nodiscard]] A_Err fGetAllLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp,
                  std::vector<AEGP_LayerH>& layers);
// Selected layers in the host's selection order; other selected things skipped.
[[nodiscard]] A_Err fGetSelLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp,
                  std::vector<AEGP_LayerH>& layers);
[[nodiscard]] A_Err fGetSelLyrsSize(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp,
                      unsigned& count);
// Selected properties of the one active layer (nothing unless exactly one layer).
[[nodiscard]] A_Err fGetSelProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp,
                   std::vector<tSt>& props);
// Moves the layer to the bottom, then to index.
[[nodiscard]] A_Err fReOrderNewLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp,
                     AEGP_LayerH& layer, int index);
[[nodiscard]] A_Err fGetCmpWH(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, int& width,
                int& height);

[[nodiscard]] A_Err fGetIsTxtLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, bool& yes);
[[nodiscard]] A_Err fGetIsAVLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, bool& yes);
[[nodiscard]] A_Err fGetIsCmpLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, bool& yes);
[[nodiscard]] A_Err fGetIsNullLyr(AEGP_SuiteHandler& suites, AEGP_LayerH& layer, bool& yes);
// The layer's own name, else its source's name.
[[nodiscard]] A_Err fGetLyrNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                std::u16string& name);
// The text of a text layer at a composition time (empty for other layers).
[[nodiscard]] A_Err fGetTxt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
              const A_Time& time, std::u16string& text);

// ---------------------------------------------------------------- items

[[nodiscard]] A_Err fGetItemNm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_ItemH& item,
                 std::u16string& name);
// Position in the scripting model's item list minus one; -1 when not found.
[[nodiscard]] A_Err fGetItemIdx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_ItemH& item, int& index);
[[nodiscard]] A_Err fGetItemsInFolder(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_ItemH& folder,
                        std::vector<AEGP_ItemH>& items);
// Number of compositions using the layer's source item (asked of the script engine).
[[nodiscard]] A_Err fGetUsedNum(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, int& count);

// ---------------------------------------------------------------- selection

[[nodiscard]] A_Err fDeselectAll(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp);
[[nodiscard]] A_Err fSelectLyr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, AEGP_LayerH& layer);
[[nodiscard]] A_Err fSelectLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp,
                  std::vector<AEGP_LayerH>& layers);
[[nodiscard]] A_Err fSelectProps(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH comp,
                   std::vector<tSt>& props);

// ---------------------------------------------------------------- values, keyframes, effects

[[nodiscard]] A_Err fGetHasKey(AEGP_SuiteHandler& suites, tSt& prop, bool& yes);
// A keyframe at time (null: the composition's current time).
[[nodiscard]] A_Err fSetKey(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, AEGP_CompH& comp,
              const A_Time* time, AEGP_StreamValue2* value);
// The keyframe nearest to the current time (the later of two equally near);
// within: nearer than half a frame.
[[nodiscard]] A_Err fGetNearestKeyIdx(AEGP_SuiteHandler& suites, tSt& prop, AEGP_CompH& comp, int& index,
                        bool& withinHalfFrame);
// Moves a keyframe with its value and dimension-0 ease.
[[nodiscard]] A_Err fMoveKeyAtTime(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, int keyIndex,
                     const A_Time& newTime);
// As a user would: a key at the current time when animated, else the static
// value; separated dimensions through their followers.
[[nodiscard]] A_Err fSetValue(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop, AEGP_CompH& comp,
                AEGP_StreamValue2* value);
[[nodiscard]] A_Err fGetExpression(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, tSt& prop,
                     std::u16string& text);

// First effect whose display name matches pattern (whole name) and whose match
// name equals matchName; either may be null (any).
[[nodiscard]] A_Err fGetFxPropByRgxMn(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                        const std::string* pattern, const std::string* matchName, tSt& effect);
[[nodiscard]] A_Err fSetGetFx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                const std::string& matchName, tSt& effect);
[[nodiscard]] A_Err fSetFx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
             const std::string& matchName);
[[nodiscard]] A_Err fApplyFxPropVal(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, tSt& effect,
                      const std::string& matchName, tStVal& value);
[[nodiscard]] A_Err fApplyFxPropExpr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, tSt& effect,
                       const std::string& matchName, const std::u16string& expression);
// Adds a property to a group: name, parameter value and expression, eyeball
// off unless visible, moved to index when index >= 0.
[[nodiscard]] A_Err fApplyPropAndPrm(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp, tSt& group,
                       const std::string& matchName, const std::u16string* name,
                       const std::string* prmMatchName, tStVal* value, const std::u16string* expression,
                       A_Boolean visible, int index);

// ---------------------------------------------------------------- script bridge

// A text as a double-quoted script string literal that reads back as exactly
// that text: backslash, double quote, every control character and the two
// script line terminators U+2028/U+2029 are escaped.
std::string fGetScriptStrLit(const std::string& text);

[[nodiscard]] A_Err fDoScript(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& script);
[[nodiscard]] A_Err fDoScriptAndGetVal(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& script,
                         std::string& result);
[[nodiscard]] A_Err fDoScriptAndGetValErr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& script,
                            std::string& result, std::string& error);

[[nodiscard]] A_Err fSetViewerActive(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
[[nodiscard]] A_Err fIsViewerActive(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, bool& active);
[[nodiscard]] A_Err fOpenInViewer(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_ItemH& item, bool& opened);
// Pre-composes layers (0-based indices) of the active composition into a new
// composition of that name; newLayer: the new pre-composition layer, or null.
[[nodiscard]] A_Err fPreComp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<int>& layerIndices,
               const std::string& name, A_Boolean moveAllAttributes, AEGP_LayerH& newLayer);
[[nodiscard]] A_Err fSetParent(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& child,
                 AEGP_LayerH& parent);
[[nodiscard]] A_Err fGetCmdFromMenu(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& menuText,
                      int& command);
[[nodiscard]] A_Err fDoMenuCmd(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& menuText);

// ---------------------------------------------------------------- debugging and test helpers

[[nodiscard]] A_Err fTestMakeNull(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, double x, double y, double z,
                    double scaleX, double scaleY, int label);
[[nodiscard]] A_Err fTestCoutCollection(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_CompH& comp);

struct tNow {
  std::chrono::system_clock::time_point time;
  const char* label;
};
std::vector<tNow> fooooooGetNows(const char* label);
void fooooooAddNow(std::vector<tNow>& nows, const char* label);
void fooooooCoutNows(std::vector<tNow>& nows);
void fooooooCoutArea(const std::string& text);
double fGetNow();
bool fGetIsDblTap(double& last);
// direction 0: frame count to "seconds:frames"; 1: back to a frame count.
[[nodiscard]] A_Err fConvertTcFrm(AEGP_SuiteHandler& suites, AEGP_CompH comp, const std::string& in, A_Boolean direction,
                    std::string& out);
