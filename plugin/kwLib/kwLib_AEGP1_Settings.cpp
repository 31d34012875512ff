/*
 * Stores plug-in options as text entries in the host's machine-specific application preferences,
 * each addressed by section and key. Each primitive fetches the preferences blob, makes one or two
 * PersistentData suite calls and returns the first failing code; an A_Err thrown inside is
 * returned as the code. The option readers run fGetSetting and then convert its text, so they set
 * their out value even when the read failed, converting the empty text it leaves.
 */
#include "kwLib/kwLib_AEGP1_Settings.h"

#include "kwLib/kwLib_String1.h"
#include "suites/PersistentData.h"

namespace {

// The preferences blob is fetched anew on every call: nothing is cached.
A_Err fGetBlob(AEGP_SuiteHandler& suites, AEGP_PersistentBlobH& blob) {
  return suites.Get<AEGP_PersistentDataSuite4>()->AEGP_GetApplicationBlob(
      AEGP_PersistentType_MACHINE_SPECIFIC, &blob);
}

// Room for a 255-byte value and its zero byte.
constexpr A_u_long kReadBufferSize = 256;

}  // namespace

A_Err fMakeSetting(AEGP_SuiteHandler& suites, const std::string& section, const std::string& key,
                   const std::string& value, A_Boolean overwrite) {
  try {
    const AEGP_PersistentDataSuite4* pd = suites.Get<AEGP_PersistentDataSuite4>();
    AEGP_PersistentBlobH blob = nullptr;
    A_Err err = fGetBlob(suites, blob);
    // The existence check runs only when overwrite is 0; if the check itself fails, its code is
    // returned and nothing is written.
    if (!err && !overwrite) {
      A_Boolean exists = 0;
      err = pd->AEGP_DoesKeyExist(blob, section.c_str(), key.c_str(), &exists);
      if (!err && exists) return A_Err_NONE;
    }
    if (!err) err = pd->AEGP_SetString(blob, section.c_str(), key.c_str(), value.c_str());
    return err;
  } catch (A_Err e) {
    return e;
  }
}

A_Err fGetSetting(AEGP_SuiteHandler& suites, const std::string& section, const std::string& key,
                  std::string& value) {
  // Cleared before anything can fail, so every early return leaves it empty.
  value.clear();
  try {
    const AEGP_PersistentDataSuite4* pd = suites.Get<AEGP_PersistentDataSuite4>();
    AEGP_PersistentBlobH blob = nullptr;
    A_Err err = fGetBlob(suites, blob);
    A_Boolean exists = 0;
    if (!err) err = pd->AEGP_DoesKeyExist(blob, section.c_str(), key.c_str(), &exists);
    // A missing key is not an error: err is still A_Err_NONE here, so the caller gets success with
    // an empty value.
    if (err || !exists) return err;
    char buffer[kReadBufferSize] = {};
    A_u_long size = 0;
    // The nullptr is the default text handed to the host, and the buffer size tells it the 256
    // bytes it may fill.
    err = pd->AEGP_GetString(blob, section.c_str(), key.c_str(), nullptr, kReadBufferSize, buffer,
                             &size);
    if (!err) {
      // Forcing the last byte to zero keeps the copy into value inside the buffer, so at most 255
      // characters come back.
      buffer[kReadBufferSize - 1] = '\0';
      value = buffer;
    }
    return err;
  } catch (A_Err e) {
    return e;
  }
}

A_Err fSetSetting(AEGP_SuiteHandler& suites, const std::string& section, const std::string& key,
                  const std::string& value) {
  try {
    AEGP_PersistentBlobH blob = nullptr;
    A_Err err = fGetBlob(suites, blob);
    if (!err) {
      err = suites.Get<AEGP_PersistentDataSuite4>()->AEGP_SetString(blob, section.c_str(),
                                                                     key.c_str(), value.c_str());
    }
    return err;
  } catch (A_Err e) {
    return e;
  }
}

A_Err fDelKeySetting(AEGP_SuiteHandler& suites, const std::string& section,
                     const std::string& key) {
  try {
    AEGP_PersistentBlobH blob = nullptr;
    A_Err err = fGetBlob(suites, blob);
    if (!err) {
      err = suites.Get<AEGP_PersistentDataSuite4>()->AEGP_DeleteEntry(blob, section.c_str(),
                                                                      key.c_str());
    }
    return err;
  } catch (A_Err e) {
    return e;
  }
}

A_Err fGetUiCheckBool(AEGP_SuiteHandler& suites, AEGP_PluginID, const std::string& section,
                      const std::string& key, A_Boolean& value) {
  std::string text;
  A_Err err = fGetSetting(suites, section, key, text);
  // The comparison is exact, so "True", "1" and an empty text all give 0.
  value = text == "true";
  return err;
}

A_Err fGetUiTextNumber(AEGP_SuiteHandler& suites, AEGP_PluginID, const std::string& section,
                       const std::string& key, double& value) {
  std::string text;
  A_Err err = fGetSetting(suites, section, key, text);
  // This also runs on the empty text left by a failed read, which gives the 0.0 fallback.
  value = fStoD(text, 0.0);
  return err;
}

A_Err fGetUiTextNumber(AEGP_SuiteHandler& suites, AEGP_PluginID, const std::string& section,
                       const std::string& key, A_long& value) {
  std::string text;
  A_Err err = fGetSetting(suites, section, key, text);
  value = fStoI(text, 0);
  return err;
}

A_Err fGetUiTextRbIdx(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId, const std::string& section,
                      const std::string& key, A_long& value) {
  return fGetUiTextNumber(suites, pluginId, section, key, value);
}
