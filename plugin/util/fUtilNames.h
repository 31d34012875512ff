// Layer-name keys: all stroke layers of one character occurrence share the
// beginning of their names ("A (3)"), which is their key.
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// The key of a UTF-8 layer name: its leading character (one whole character,
// of any length, other than a line break), blank and bracketed number when it
// begins so, else the whole name.
std::string fGetNameKey(const std::string& name);
// The leading character of a name that has a short key ("c (N)..."); empty
// when it has none.
std::string fGetNameChar(const std::string& name);
// The key of the layer's name; a failing name read is thrown.
void fGetNameRep(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
                 std::string& key);
// The layer's name in UTF-8, for a message; a failing read is thrown.
std::string fGetLyrNm8(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH layer);
// The layers' names separated by commas, each followed by the layer's place
// in the stack when `place` ("l (layer 3)"); a failing read is thrown.
std::string fJoinLyrNms(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, std::vector<AEGP_LayerH>& layers,
                        bool place = false);
// Shows one message: `lead` followed by the layers' names, separated by
// commas. A failing name read or report is thrown.
void fReportLyrs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& lead,
                 std::vector<AEGP_LayerH>& layers);
// A layer's name followed by its place in the stack as the host numbers it
// (1 at the top): "l (layer 3)".
std::string fGetLyrNmAt(const std::string& name, int place);
// The same, each name followed by the layer's place in the stack as the
// host numbers it ("l (layer 3)"), so that layers of one name can be told
// apart.
void fReportLyrsAt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& lead,
                   std::vector<AEGP_LayerH>& layers);
// True when the name begins with one character, a blank and a bracketed number.
bool fGetIsNameRepPrn(const std::string& name);
// The first run of digits as a number; -1 when there is none or it is too large.
A_long fGetFstNmNum(const std::string& name);
// Replaces the first run of digits by `replacement`, taken literally.
void fRepFstNmNum(std::string& name, const std::string& replacement);
// Removes a white-space character and digits at the very end of the name.
void fDelEndNumStr(std::string& name);
