// Sequencing: staggers the selected animated layers in time, character after
// character (layers that share a name key, neighbours in layer order) and
// stroke after stroke within a character.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// "Se_Sequence": runs fSqSeqAc in the undo group "SV_Sequence_Layers".
[[nodiscard]] A_Err fSqSeq(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Options "Se_EtCharacterDelay" and "Se_EtStrokeDelay", in frames; a negative
// one does nothing. Moves layers by their start time only.
void fSqSeqAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
