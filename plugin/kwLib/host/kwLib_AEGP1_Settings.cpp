/*
 * Stores the plug-in's options as text keys in the host's machine-specific application preferences
 * and checks their values against set ranges. Each primitive goes through fWithBlob, which fetches
 * the persistent-data suite and blob on every call and turns any throw into an error code. The
 * typed readers build on fGetSetting through fReadOption, so their out value is set even when the
 * read fails. The range-checked readers rethrow host codes with fThrowIf and throw tOptionRefused
 * for bad values, which fGetIsOptionOk catches and reports to the user.
 */
#include "kwLib/host/kwLib_AEGP1_Settings.h"

#include <cmath>

#include "kwLib/geo/kwLib_String1.h"
#include "kwLib/host/kwLib_AEGP1_Dbg.h"
#include "kwLib/host/kwLib_AEGP1_Err.h"
#include "suites/PersistentData.h"
#include "suites/Utility.h"

namespace {

// Room for a 255-byte value and its zero byte.
constexpr A_u_long kReadBufferSize = 256;

// Runs `use` on the preferences blob, which is fetched anew on every call:
// nothing is cached. Never throws: a missing suite gives its code.
template <class F>
[[nodiscard]] A_Err fWithBlob(AEGP_SuiteHandler& suites, F&& use) noexcept {
  try {
    const AEGP_PersistentDataSuite4* pd = suites.Get<AEGP_PersistentDataSuite4>();
    AEGP_PersistentBlobH blob = nullptr;
    A_Err err = pd->AEGP_GetApplicationBlob(AEGP_PersistentType_MACHINE_SPECIFIC, &blob);
    // When fetching the blob fails, use is not run and that code is returned.
    return err ? err : use(pd, blob);
  } catch (A_Err code) {
    return code;
  } catch (...) {
    // Any other exception, such as a failed allocation while building strings inside use, is
    // reported as an allocation error.
    return A_Err_ALLOC;
  }
}

// Reads the key's text and turns it into the out value, also when the read failed.
template <class T, class F>
[[nodiscard]] A_Err fReadOption(AEGP_SuiteHandler& suites, const std::string& section, const std::string& key,
                  T& value, F&& convert) {
  std::string text;
  const A_Err err = fGetSetting(suites, section, key, text);
  // convert runs even when err is set; fGetSetting cleared text first, so a failed read converts
  // cleared text rather than stale text.
  value = convert(text);
  return err;
}

}  // namespace

A_Err fMakeSetting(AEGP_SuiteHandler& suites, const std::string& section, const std::string& key,
                   const std::string& value, A_Boolean overwrite) {
  return fWithBlob(suites, [&](const AEGP_PersistentDataSuite4* pd, AEGP_PersistentBlobH blob) {
    if (!overwrite) {
      A_Boolean exists = 0;
      A_Err err = pd->AEGP_DoesKeyExist(blob, section.c_str(), key.c_str(), &exists);
      // An existing key and a failed existence check both end here without writing; for an
      // existing key err is 0, so leaving the key unchanged counts as success.
      if (err || exists) return err;
    }
    return pd->AEGP_SetString(blob, section.c_str(), key.c_str(), value.c_str());
  });
}

A_Err fGetSetting(AEGP_SuiteHandler& suites, const std::string& section, const std::string& key,
                  std::string& value) {
  value.clear();
  return fWithBlob(suites, [&](const AEGP_PersistentDataSuite4* pd, AEGP_PersistentBlobH blob) {
    A_Boolean exists = 0;
    A_Err err = pd->AEGP_DoesKeyExist(blob, section.c_str(), key.c_str(), &exists);
    // A missing key is not an error: 0 is returned and value stays cleared.
    if (err || !exists) return err;
    char buffer[kReadBufferSize] = {};
    A_u_long size = 0;
    err = pd->AEGP_GetString(blob, section.c_str(), key.c_str(), nullptr, kReadBufferSize, buffer,
                             &size);
    if (!err) {
      // The last byte is forced to zero, so the copy into value always stops inside the buffer
      // even if the host filled all of it.
      buffer[kReadBufferSize - 1] = '\0';
      value = buffer;
    }
    return err;
  });
}

A_Err fSetSetting(AEGP_SuiteHandler& suites, const std::string& section, const std::string& key,
                  const std::string& value) {
  return fWithBlob(suites, [&](const AEGP_PersistentDataSuite4* pd, AEGP_PersistentBlobH blob) {
    return pd->AEGP_SetString(blob, section.c_str(), key.c_str(), value.c_str());
  });
}

A_Err fDelKeySetting(AEGP_SuiteHandler& suites, const std::string& section,
                     const std::string& key) {
  return fWithBlob(suites, [&](const AEGP_PersistentDataSuite4* pd, AEGP_PersistentBlobH blob) {
    return pd->AEGP_DeleteEntry(blob, section.c_str(), key.c_str());
  });
}

A_Err fGetUiCheckBool(AEGP_SuiteHandler& suites, AEGP_PluginID, const std::string& section,
                      const std::string& key, A_Boolean& value) {
  // Any other text, including "True" or "1", reads as false.
  return fReadOption(suites, section, key, value,
                     [](const std::string& t) -> A_Boolean { return t == "true"; });
}

A_Err fGetUiTextNumber(AEGP_SuiteHandler& suites, AEGP_PluginID, const std::string& section,
                       const std::string& key, double& value) {
  return fReadOption(suites, section, key, value,
                     [](const std::string& t) { return fStoD(t, 0.0); });
}

A_Err fGetUiTextNumber(AEGP_SuiteHandler& suites, AEGP_PluginID, const std::string& section,
                       const std::string& key, A_long& value) {
  // fStoI's fallback 0 is what a missing key or text that does not convert leaves in value.
  return fReadOption(suites, section, key, value, [](const std::string& t) { return fStoI(t, 0); });
}

A_Err fGetUiTextRbIdx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& section,
                      const std::string& key, A_long& value) {
  // A radio index is stored as plain integer text, so it is read exactly like an A_long number.
  return fGetUiTextNumber(suites, pluginId, section, key, value);
}

A_Err fGetUiTextTCDur(AEGP_SuiteHandler& suites, AEGP_PluginID, const std::string& section, const std::string& key,
                      const std::string& modeKey, AEGP_CompH comp, A_long& frames) {
  // frames is set first so that every error return leaves a defined count of 0.
  frames = 0;
  std::string text, mode;
  A_Err err = fGetSetting(suites, section, key, text);
  if (!err) err = fGetSetting(suites, section, modeKey, mode);
  // Any mode other than exactly "TC", including a missing modeKey, treats the text as a plain
  // frame count.
  if (!err && mode == "TC") {
    std::string counted;
    // The timecode text is turned into frame-count text, which then goes through the same fStoI as
    // the plain case.
    err = fConvertTcFrm(suites, comp, text, 1, counted);
    text = counted;
  }
  if (!err) frames = fStoI(text, 0);
  return err;
}

std::string fBadNumberMsg(const std::string& key, double lo, double hi, bool whole) {
  // The bounds are rounded for display: a frames option gives "from 0 to 108000", and llround
  // turns a lo of 0.5 into 1.
  return "The option " + key + " must be a " + (whole ? "whole " : "") + "number from " + fItoS(std::llround(lo)) +
         " to " + fItoS(std::llround(hi)) + "; nothing was changed.";
}

double fGetNumberOption(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& key, double lo,
                        double hi) {
  double value = 0.0;
  // A host error is thrown here, before the range check, so it never becomes a refusal message.
  fThrowIf(fGetUiTextNumber(suites, pluginId, SV_NAME_SETTINGS, key, value));
  // isfinite is checked first because NaN fails both comparisons and would otherwise pass the
  // range test.
  if (!std::isfinite(value) || value < lo || value > hi) throw tOptionRefused(fBadNumberMsg(key, lo, hi));
  return value;
}

double fGetFramesOption(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& key) {
  return fGetNumberOption(suites, pluginId, key, 0.0, SV_MAX_OPTION_FRAMES);
}

A_long fGetWholeFramesOption(AEGP_SuiteHandler& suites, AEGP_PluginID, const std::string& key, A_long lo) {
  std::string text;
  fThrowIf(fGetSetting(suites, SV_NAME_SETTINGS, key, text));
  long long value = 0;
  const tWholeText read = fStoWhole(text, value);
  // Only tWholeText::other is refused outright; the other kinds go on to the range test. For
  // example, lo 1 with text "0" is refused as out of range.
  if (read == tWholeText::other || value < lo || value > static_cast<long long>(SV_MAX_OPTION_FRAMES)) {
    throw tOptionRefused(fBadNumberMsg(key, lo, SV_MAX_OPTION_FRAMES, true));
  }
  // The cast cannot overflow because value already lies within [lo, 108000].
  return static_cast<A_long>(value);
}

bool fGetIsOptionOk(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId,
                    const std::function<void(AEGP_SuiteHandler&, AEGP_PluginID)>& read) {
  try {
    // Only tOptionRefused is caught here, so host codes thrown by the readers inside read pass
    // through to the caller.
    read(suites, pluginId);
    return true;
  } catch (const tOptionRefused& refused) {
    // If the report itself fails, that code is thrown, so the caller sees a host error rather than
    // false.
    fThrowIf(suites.Get<AEGP_UtilitySuite7>()->AEGP_ReportInfo(pluginId, refused.what()));
    return false;
  }
}
