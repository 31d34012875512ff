// Layers of a composition: lists, kinds, names and texts.
#pragma once
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"
#include "kwLib/host/kwLib_AEGP1_St.h"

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
// The text of a text layer at a composition time (empty for other layers),
// whole: a zero unit inside it does not end it.
[[nodiscard]] A_Err fGetTxt(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, AEGP_LayerH& layer,
              const A_Time& time, std::u16string& text);
