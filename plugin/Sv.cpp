#include "Sv.h"

#include <exception>
#include <typeinfo>

#include "kwLib/host/kwLib_AEGP1.h"
#include "ex/fExAnmOut.h"
#include "ex/fExPreComp.h"
#include "ex/fExTrail.h"
#include "ex/fExTrailDel.h"
#include "ex/fExTrailRefresh.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "kwLib/geo/kwLib_Refused1.h"
#include "kwLib/geo/kwLib_String1.h"
#include "ln/fLnMake.h"
#include "ln/fLnxModify.h"
#include "ln/fLnxPin.h"
#include "ln/fLnxReverse.h"
#include "ln/fLnxSeparate.h"
#include "path/fPathConnect.h"
#include "path/fPathCut.h"
#include "path/fPathHide.h"
#include "path/fPathReap.h"
#include "path/fPathSlice.h"
#include "path/fPathMerge.h"
#include "path/fPathPatch.h"
#include "shp/fShpDivide.h"
#include "shp/fShpExtract.h"
#include "shp/fShpUnite.h"
#include "txt/fTxtMaskToPath.h"
#include "sq/fSqKeys.h"
#include "sq/fSqSeq.h"
#include "sq/fSqTip.h"
#include "suites/Command.h"
#include "suites/Register.h"
#include "suites/Utility.h"
#include "txt/fTxtRename.h"
#include "txt/fTxtSplit.h"
#include "txt/fTxtTxtToChars.h"
#include "ui/fUiRepair.h"
#include "ui/fUiReplace.h"
#include "ui/fUiSelectPaths.h"
#include "ui/fUiWriteOn.h"

namespace {

const SPBasicSuite* vBscSuiteP = nullptr;
AEGP_PluginID vPgInID = 0;
AEGP_Command vUnqCmd = 0;
std::string vButtonName;
A_Boolean vDoIdle = 0;

constexpr const char* SV_NAME_MENU_ITEM = "Scriveline";
constexpr const char* SV_NAME_COMMAND_TYPE = "CommandType";
constexpr const char* SV_NAME_NO_COMMAND = "None";
constexpr const char* SV_NAME_DEFAULT_COMMAND = "Pa_Cut";
constexpr const char* SV_MSG_REGISTER_FAILED =
    "Problems encountered while registering menu command.";

[[nodiscard]] A_Err fReportInfo(AEGP_SuiteHandler& suites, const std::string& text) noexcept {
  try {
    return suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(vPgInID, text.c_str());
  } catch (A_Err code) {
    return code;
  } catch (...) {
    return A_Err_GENERIC;
  }
}

// Runs a hook's work and shows what it throws: a host code as "AEGP Error No"
// and the code, a foreseen refusal (an option out of range, a layer the
// command cannot work on) as its plain message, any other standard exception
// as its text and type name. The host is told of a failure either way; a
// report that could not be shown changes nothing more, so its own result is
// dropped. A refusal is not a failure: the user was told why.
template <class F>
[[nodiscard]] A_Err fRunReported(AEGP_SuiteHandler& suites, F&& work) noexcept {
  try {
    return work();
  } catch (A_Err code) {
    static_cast<void>(fReportInfo(suites, "AEGP Error No" + fItoS(code)));
    return code;
  } catch (const tRefused& refused) {
    return fReportInfo(suites, refused.what());
  } catch (const std::exception& e) {
    static_cast<void>(fReportInfo(suites, "\n" + std::string(e.what()) + "\n" + typeid(e).name()));
    return A_Err_GENERIC;
  } catch (...) {
    return A_Err_GENERIC;
  }
}

[[nodiscard]] A_Err UpdateMenuHook(AEGP_GlobalRefcon, AEGP_UpdateMenuRefcon, AEGP_WindowType) {
  try {
    AEGP_SuiteHandler suites(vBscSuiteP);
    const AEGP_CommandSuite1* cmd = suites.Get<AEGP_CommandSuite1>();
    return vUnqCmd ? cmd->AEGP_EnableCommand(vUnqCmd) : cmd->AEGP_DisableCommand(vUnqCmd);
  } catch (A_Err code) {
    return code;
  } catch (...) {
    return A_Err_GENERIC;
  }
}

// Takes the panel's request over as the one pending command; it runs on the
// next idle call, outside the host's menu handling.
[[nodiscard]] A_Err CommandHook(AEGP_GlobalRefcon, AEGP_CommandRefcon, AEGP_Command command, AEGP_HookPriority,
                  A_Boolean, A_Boolean* handledPB) {
  if (command != vUnqCmd) return A_Err_NONE;
  if (handledPB) *handledPB = 1;
  try {
    AEGP_SuiteHandler suites(vBscSuiteP);
    return fRunReported(suites, [&]() -> A_Err {
      std::string name;
      A_Err err = fGetSetting(suites, SV_NAME_SETTINGS, SV_NAME_COMMAND_TYPE, name);
      if (!err) err = fSetSetting(suites, SV_NAME_SETTINGS, SV_NAME_COMMAND_TYPE, SV_NAME_NO_COMMAND);
      fThrowIf(err);
      vButtonName = name == SV_NAME_NO_COMMAND ? SV_NAME_DEFAULT_COMMAND : name;
      vDoIdle = 1;
      return A_Err_NONE;
    });
  } catch (...) {
    return A_Err_GENERIC;
  }
}

[[nodiscard]] A_Err IdleHook(AEGP_GlobalRefcon, AEGP_IdleRefcon, A_long*) {
  if (vDoIdle != 1) return A_Err_NONE;
  try {
    AEGP_SuiteHandler suites(vBscSuiteP);
    // Cleared first, so that one request runs at most once.
    vDoIdle = 0;
    return fRunReported(suites, [&] {
      fDoSVs(suites, vPgInID, vButtonName);
      return A_Err(A_Err_NONE);
    });
  } catch (...) {
    return A_Err_GENERIC;
  }
}

[[nodiscard]] A_Err fRegister(AEGP_SuiteHandler& suites) {
  A_Err err = suites.Get<AEGP_CommandSuite1>()->AEGP_GetUniqueCommand(&vUnqCmd);
  if (err || vUnqCmd == 0) return err;
  err = fMakeSetting(suites, SV_NAME_SETTINGS, SV_NAME_COMMAND_TYPE, SV_NAME_NO_COMMAND, 1);
  if (!err) {
    err = suites.Get<AEGP_CommandSuite1>()->AEGP_InsertMenuCommand(
        vUnqCmd, SV_NAME_MENU_ITEM, AEGP_Menu_ANIMATION, AEGP_MENU_INSERT_SORTED);
  }
  const AEGP_RegisterSuite6* reg = err ? nullptr : suites.Get<AEGP_RegisterSuite6>();
  if (!err) err = reg->AEGP_RegisterUpdateMenuHook(vPgInID, UpdateMenuHook, nullptr);
  if (!err) err = reg->AEGP_RegisterCommandHook(vPgInID, AEGP_HP_AfterAE, 0, CommandHook, nullptr);
  if (!err) err = reg->AEGP_RegisterIdleHook(vPgInID, IdleHook, nullptr);
  return err;
}

}  // namespace

std::vector<tSvCmd>& fSvCmds() {
  static std::vector<tSvCmd> table = {
      // {"Gl_Writeon", fUiWriteOn}, ... one row per command as it is built
      {"Gl_SelectPaths", fUiSelectPaths},
      {"Gl_Replace", fUiReplace},
      {"An_Make", fLnMake},
      {"An_Start", fLnxPutPinStt},
      {"An_Lock", fLnxPutPinLock},
      {"An_End", fLnxPutPinEnd},
      {"An_Mute", fLnxPutPinMute},
      {"An_Remove", fLnxDeletePin},
      {"Se_Sequence", fSqSeq},
      {"Se_AdjustKeys", fSqKeys},
      {"An_Restore", fLnxRestore},
      {"An_Reverse", fLnxReverse},
      {"An_SeparateOverlappingPoints", fLnxSeparate},
      {"Se_TipsOn", fSqTipOn},
      {"Se_Off", fSqTipOff},
      {"Se_FxCopy", fSqPrmCopy},
      {"Se_Paste", fSqPrmPaste},
      {"Ex_MakeTrail", fExTrail},
      {"Ex_RemoveEx", fExTrailDel},
      {"Ex_Refresh", fExTrailRefreshMotion},
      {"Ex_AnimateOut", fExAnmOut},
      {"Ex_Remove", fExAnmOutDel},
      {"Ex_AdjustDelay", fExAnmOutAdjustDelay},
      {"Ex_AdjustDuration", fExAnmOutAdjustDur},
      {"Ex_Precomp", fExPreComp},
      {"Ex_Decomp", fExDeComp},
      {"Pa_Hide", fPathHide},
      {"Pa_Reveal", fPathReveal},
      {"Pa_Cut", fPathCut},
      {"Pa_T", fPathSliceT},
      {"Pa_R", fPathSliceR},
      {"Pa_B", fPathSliceB},
      {"Pa_L", fPathSliceL},
      {"Pa_Reap", fPathReap},
      {"Pa_Merge", fPathMerge},
      {"Pa_Patch", fPathPatch},
      {"Pa_Connect", fPathConnect},
      {"La_Divide", fShpDivide},
      {"La_Unify", fShpUnite},
      {"La_Extract", fShpExtract},
      {"Te_MaskstoShapes", fTxtMaskToPath},
      {"Te_Split", fTxtSplit},
      {"Te_TexttoCharacters", fTxtTxtToChars},
      {"Te_Rename", fTxtRename},
      {"Gl_Writeon", fUiWriteOn},
      {"Gl_Repair", fUiRepair},
  };
  return table;
}

void fDoSVs(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& name) {
  for (const tSvCmd& cmd : fSvCmds()) {
    if (cmd.name != name) continue;
    fThrowIf(cmd.wrapper(suites, pluginId));
    return;
  }
}

extern "C" __attribute__((visibility("default"))) A_Err EntryPointFunc(
    const SPBasicSuite* pica_basicP, A_long, A_long, AEGP_PluginID aegp_plugin_id,
    AEGP_GlobalRefcon*) {
  vBscSuiteP = pica_basicP;
  vPgInID = aegp_plugin_id;
  vUnqCmd = 0;
  // The entry point runs once per load; in-process test hosts load it again.
  vButtonName.clear();
  vDoIdle = 0;
  try {
    AEGP_SuiteHandler suites(vBscSuiteP);
    A_Err err = A_Err_NONE;
    try {
      err = fRegister(suites);
    } catch (A_Err code) {
      err = code;
    } catch (...) {
      err = A_Err_GENERIC;
    }
    // The host is told by the code; a report that could not be shown adds nothing.
    if (err) static_cast<void>(fReportInfo(suites, SV_MSG_REGISTER_FAILED));
    return err;
  } catch (...) {
    return A_Err_GENERIC;
  }
}
