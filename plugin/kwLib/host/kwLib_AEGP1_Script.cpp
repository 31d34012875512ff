// The script bridge: what the suites do not offer is done by a short script
// run in the host's script engine. Scripts number layers and items from 1.
#include "kwLib/host/kwLib_AEGP1_Script.h"

#include <string>

#include "kwLib/geo/kwLib_String1.h"
#include "kwLib/host/kwLib_AEGP1_Comp.h"
#include "kwLib/host/kwLib_AEGP1_Item.h"
#include "kwLib/host/kwLib_AEGP1_Mem.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"
#include "suites/Command.h"
#include "suites/Layer.h"
#include "suites/Utility.h"

namespace {

// Run through fDoScript, which asks for no result: when the host has an active viewer it is made
// active again, and when there is none the script does nothing.
const char* const kSetViewerActive =
    "\n\t\t(function(){\n\t\t\tvar vActVwr = app.activeViewer;\n\t\t\tif (vActVwr != null) { vActVwr.setActive(); }"
    "\n\t\t})();\n\t";

// Gives 1 only when there is an active viewer, it is a composition viewer and it is active; each
// other case returns 0, and fIsViewerActive compares the result with "1".
const char* const kIsViewerActive =
    "\n\t\t(function(){\n\t\t\tvar vVwr = app.activeViewer;\n\t\t\tif( vVwr === null ){ return 0;}"
    "\n\t\t\tif (vVwr.type !== ViewerType.VIEWER_COMPOSITION){ return 0;}\n\t\t\tif( !vVwr.active ){ return 0;}"
    "\n\t\t\treturn 1;\n\t\t})();\n\t";

// The stack numbers of the layers that hold the composition's chosen path
// groups, one per chosen path group: what no suite call tells.
const char* const kChosenPathLayers =
    "\n\t\t(function(){\n\t\t\tvar vCmp = app.project.activeItem;"
    "\n\t\t\tif (!(vCmp instanceof CompItem)) { return \"\"; }"
    "\n\t\t\tvar vPrs = vCmp.selectedProperties;\n\t\t\tvar vNums = [];"
    "\n\t\t\tfor (var i = 0; i < vPrs.length; i++) {"
    "\n\t\t\t\tif (vPrs[i].matchName !== \"ADBE Vector Shape - Group\") { continue; }"
    "\n\t\t\t\tvNums.push(vPrs[i].propertyGroup(vPrs[i].propertyDepth).index);"
    "\n\t\t\t}\n\t\t\treturn vNums.join(\",\");\n\t\t})();\n\t";

const AEGP_UtilitySuite13* fUtil(AEGP_SuiteHandler& suites) { return suites.Get<AEGP_UtilitySuite13>(); }

// Hex digits indexed by a 4-bit value.
const char* fHex = "0123456789ABCDEF";

void fAppendU(std::string& out, unsigned code) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += fHex[(code >> shift) & 0xF];
}

}  // namespace

// Walks the UTF-8 text byte by byte and keeps any multi-byte sequence it does not escape, so the
// literal stays UTF-8; for example, the text a"b followed by a newline becomes "a\"b\n" with its
// quotes.
std::string fGetScriptStrLit(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      fAppendU(out, c);
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      fAppendU(out, static_cast<unsigned char>(text[i + 1]));  // C1 controls U+0080..U+009F
      // A C2 lead byte followed by 0x80..0x9F encodes a code point equal to that second byte;
      // skipping it here and in the loop's ++i consumes the pair.
      ++i;
    } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      // U+2028 and U+2029 end a line inside a script string literal.
      fAppendU(out, static_cast<unsigned char>(text[i + 2]) == 0xA8 ? 0x2028 : 0x2029);
      // The bytes E2 80 A8 or A9 are consumed together: two skipped here, one by the loop.
      i += 2;
    } else {
      // Every other byte, including any other UTF-8 sequence, is copied as is.
      out += static_cast<char>(c);
    }
  }
  out += "\"";
  return out;
}

// No result or error handle is asked for, so any value the script gives is dropped; only the
// host's code comes back.
A_Err fDoScript(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& script) {
  return fUtil(suites)->AEGP_ExecuteScript(pluginId, script.c_str(), 0, nullptr, nullptr);
}

namespace {

// A handle's text, or `fallback` when there is none or it cannot be read;
// the handle is released either way.
[[nodiscard]] A_Err fReadOr(tMemH& mem, const char* fallback, std::string& text) {
  // The host handed out no handle: this counts as success and the text is the fallback.
  if (!mem.mem) {
    text = fallback;
    return A_Err_NONE;
  }
  const A_Err err = fGetMemStr8(mem, text);
  if (err) text = fallback;
  return err;
}

}  // namespace

// Same as fDoScriptAndGetValErr, with the error text dropped.
A_Err fDoScriptAndGetVal(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& script,
                         std::string& result) {
  std::string error;
  return fDoScriptAndGetValErr(suites, pluginId, script, result, error);
}

A_Err fDoScriptAndGetValErr(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& script,
                            std::string& result, std::string& error) {
  // Owners first: a failing script may still hand out its error text.
  tMemH res(suites), errH(suites);
  // Both handles are filled as the owners' out-parameters, so their destructors free them on every
  // return below.
  const A_Err err = fUtil(suites)->AEGP_ExecuteScript(pluginId, script.c_str(), 0, &res.mem, &errH.mem);
  // Both handles are read even after a failed run, so that the error text the host gave is kept.
  const A_Err resErr = fReadOr(res, "0", result);
  const A_Err errErr = fReadOr(errH, "0", error);
  // A failed run overrides whatever was read with "0".
  if (err) result = "0";
  // The run's own code comes first, then the result read's, then the error read's.
  return err ? err : resErr ? resErr : errErr;
}

// When scripting is unavailable this returns 0 and nothing is run.
A_Err fSetViewerActive(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  A_Boolean available = 0;
  A_Err err = fUtil(suites)->AEGP_IsScriptingAvailable(&available);
  if (err || !available) return err;
  return fDoScript(suites, pluginId, kSetViewerActive);
}

// active stays false when scripting is unavailable or the run fails, because the result then reads
// "0".
A_Err fIsViewerActive(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, bool& active) {
  active = false;
  A_Boolean available = 0;
  A_Err err = fUtil(suites)->AEGP_IsScriptingAvailable(&available);
  if (err || !available) return err;
  std::string result = "0";
  err = fDoScriptAndGetVal(suites, pluginId, kIsViewerActive, result);
  active = result == "1";
  return err;
}

A_Err fOpenInViewer(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_ItemH& item, bool& opened) {
  int index = -1;
  A_Err err = fGetItemIdx(suites, pluginId, item, index);
  // fGetItemIdx counts from 0 and scripts count from 1, hence index + 1 below; an item it cannot
  // place returns before any script runs.
  if (err || index < 0) return err;
  // The script returns the viewer it opened, so that "nothing opened" reads
  // as "null" instead of the "undefined" every script without a value gives.
  const std::string script =
      "(function(){return app.project.item(" + std::to_string(index + 1) + ").openInViewer();})();";
  std::string result = "null";
  err = fDoScriptAndGetVal(suites, pluginId, script, result);
  opened = result != "null";
  return err;
}

A_Err fPreComp(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::vector<int>& layerIndices,
               const std::string& name, A_Boolean moveAllAttributes, AEGP_LayerH& newLayer) {
  // Cleared first, so each early return leaves it null.
  newLayer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Err err = fGetActCmp(suites, comp);
  if (err || !comp) return err;
  // An empty list has nothing to pre-compose: success, with no layer.
  if (layerIndices.empty()) return A_Err_NONE;
  // Indices {0,2}, name A and moveAllAttributes set give the arguments [1,3],"A",true.
  std::string args = "[";
  for (size_t i = 0; i < layerIndices.size(); ++i) {
    if (i) args += ",";
    args += std::to_string(layerIndices[i] + 1);
  }
  // The name goes through fGetScriptStrLit, so quotes or line breaks in it cannot end the literal.
  args += "]," + fGetScriptStrLit(name) + "," + (moveAllAttributes ? "true" : "false");
  const std::string script =
      "\n\t\t(function(){\n\t\t\tvar vAi = app.project.activeItem;\n\t\t\tvar vCmp = vAi.layers.precompose(" + args +
      ");\n\t\t\tif (vCmp == null) { return \"Not Found\"; }\n\t\t\treturn \"\" + vCmp.id;\n\t\t})();\n\t";
  std::string result = "Not Found";
  err = fDoScriptAndGetVal(suites, pluginId, script, result);
  // "Not Found": nothing was pre-composed, so whatever layer is active now is
  // not a new pre-composition.
  if (err || result == "Not Found") return err;
  // The new layer is read back as the composition's active layer.
  return suites.Get<AEGP_LayerSuite14>()->AEGP_GetActiveLayer(&newLayer);
}

A_Err fGetChosenPathLyrNums(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<int>& numbers,
                            bool& known) {
  // known starts false: only a fully parsed answer sets it.
  known = false;
  A_Boolean available = 0;
  A_Err err = fUtil(suites)->AEGP_IsScriptingAvailable(&available);
  if (err || !available) return err;
  std::string result;
  err = fDoScriptAndGetVal(suites, pluginId, kChosenPathLayers, result);
  if (err) return err;
  std::vector<int> read;
  // Splits the comma-separated answer: "3,1,3" gives 3, 1 and 3. An empty answer (no chosen
  // groups, or no active composition) leaves the loop unrun: known becomes true and nothing is
  // appended.
  for (std::size_t at = 0; at < result.size();) {
    std::size_t end = result.find(',', at);
    if (end == std::string::npos) end = result.size();
    const A_long n = fStoI(result.substr(at, end - at), -1);
    // A part that is not a number reads as -1 through fStoI's fallback; numbers is untouched,
    // since read is appended only after the whole answer parses.
    if (n < 1) return A_Err_NONE;  // not an answer this script gives: nothing is known
    read.push_back(static_cast<int>(n));
    // Steps past the comma; after the last part, at moves beyond the end and the loop stops.
    at = end + 1;
  }
  numbers.insert(numbers.end(), read.begin(), read.end());
  known = true;
  return A_Err_NONE;
}

// Counts the compositions whose usedIn list holds the layer's source item; the item is found by
// its 0-based index and sent to the script as index + 1.
A_Err fGetUsedNum(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer, int& count) {
  count = 0;
  AEGP_ItemH source = nullptr;
  A_Err err = suites.Get<AEGP_LayerSuite15>()->AEGP_GetLayerSourceItem(layer, &source);
  if (err) return err;
  int index = -1;
  err = fGetItemIdx(suites, pluginId, source, index);
  if (err || index < 0) return err;
  const std::string script = "\n\t\t(function(){\n\t\t\tvar vUseCmps = app.project.item(" + std::to_string(index + 1) +
                             ").usedIn;\n\t\t\treturn vUseCmps.length;\n\t\t})();\n\t";
  std::string result = "0";
  err = fDoScriptAndGetVal(suites, pluginId, script, result);
  // An empty answer leaves count at 0; text that is not a number also reads as 0.
  if (!result.empty()) count = fStoI(result, 0);
  return err;
}

A_Err fSetParent(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& child, AEGP_LayerH& parent) {
  const AEGP_LayerSuite15* ls = suites.Get<AEGP_LayerSuite15>();
  A_long c = 0, p = 0;
  A_Err err = ls->AEGP_GetLayerIndex(child, &c);
  if (err) return err;
  err = ls->AEGP_GetLayerIndex(parent, &p);
  if (err) return err;
  // Layers are addressed by 1-based number in the active composition, so both layers must belong
  // to it.
  return fDoScript(suites, pluginId,
                   "app.project.activeItem.layer(" + std::to_string(c + 1) + ").parent = app.project.activeItem.layer(" +
                       std::to_string(p + 1) + ");");
}

A_Err fGetCmdFromMenu(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& menuText, int& command) {
  command = 0;
  std::string result = "0";
  A_Err err = fDoScriptAndGetVal(suites, pluginId,
                                 "(function(){return app.findMenuCommandId(" + fGetScriptStrLit(menuText) + ");})();",
                                 result);
  // A menu text with no command, or a failed run, gives 0 here (the result is "0", or a text fStoI
  // reads as 0).
  command = fStoI(result, 0);
  return err;
}

A_Err fDoMenuCmd(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& menuText) {
  int command = 0;
  A_Err err = fGetCmdFromMenu(suites, pluginId, menuText, command);
  // Command 0 means none was found: nothing is run, and the script's code is returned.
  if (err || command == 0) return err;
  return suites.Get<AEGP_CommandSuite1>()->AEGP_DoCommand(command);
}
