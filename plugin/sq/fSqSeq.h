// Sequencing: staggers the selected animated layers in time, character after
// character (layers that share a name key, neighbours in layer order) and
// stroke after stroke within a character.
#pragma once
#include "AEGP_SuiteHandler.h"
#include "AE_Types.h"

// "Se_Sequence": runs fSqSeqAc in the undo group "SV_Sequence_Layers".
[[nodiscard]] A_Err fSqSeq(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Reads the two delays; one out of range throws tOptionRefused.
void fCheckSqSeqOptions(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// Options "Se_EtCharacterDelay" and "Se_EtStrokeDelay", whole frames from 0;
// one out of range is thrown as tOptionRefused before anything moves. Moves
// layers by their start time only.
void fSqSeqAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
// The one-click write-on's sequencing: the same times. A layer animated
// beside its write-on (fGetIsAnimatedBesideWriteOn) keeps its start time:
// its write-on (its SV_Value keys) and in-point move instead, so that its
// motion, its content's keys and its out-point stay where they were; should
// it end before its write-on begins, it is moved whole after all. Every
// other layer is moved whole, as fSqSeqAc moves it.
void fSqSeqDrawingAc(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId);
