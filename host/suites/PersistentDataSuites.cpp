// Persistent Data Suite 4: the application preferences. The stand-in keeps
// one blob, the machine-specific one, in memory for the run.
#include "suites/PersistentData.h"

#include <cstring>

#include "host/Handles.h"
#include "host/Host.h"
#include "host/suites/Registry.h"

namespace host {

// Implements Persistent Data Suite 4 as string preferences in theHost().preferences, a map from
// sections to key/value maps. Only the machine-specific blob exists: GetApplicationBlob hands out
// a handle with this id, and validBlob makes every other call reject any other handle. where()
// builds the section/key text that each call logs. SetString writes values and creates sections as
// needed, and DeleteEntry removes a key and drops its section once the section is empty.
constexpr std::uint64_t kMachineBlobId = 1;

static bool validBlob(AEGP_PersistentBlobH blobH) { return handleId(blobH) == kMachineBlobId; }

// Null parts log as empty, so section "Main" with a null key gives "Main/".
static std::string where(const A_char* section, const A_char* key) {
  return std::string(section ? section : "") + "/" + (key ? key : "");
}

static A_Err GetApplicationBlob(AEGP_PersistentType blob_type, AEGP_PersistentBlobH* blobPH) {
  return hostCall("AEGP_GetApplicationBlob", [&]() -> A_Err {
    // Any other blob type is refused with A_Err_PARAMETER.
    if (!blobPH || blob_type != AEGP_PersistentType_MACHINE_SPECIFIC) return A_Err_PARAMETER;
    *blobPH = toHandle<AEGP_PersistentBlobH>(kMachineBlobId);
    return A_Err_NONE;
  });
}

static A_Err DoesKeyExist(AEGP_PersistentBlobH blobH, const A_char* section_keyZ,
                          const A_char* value_keyZ, A_Boolean* existsPB) {
  return hostCall("AEGP_DoesKeyExist", where(section_keyZ, value_keyZ), [&]() -> A_Err {
    if (!validBlob(blobH) || !section_keyZ || !value_keyZ || !existsPB) return A_Err_PARAMETER;
    const Preferences& prefs = theHost().preferences;
    auto section = prefs.find(section_keyZ);
    *existsPB = section != prefs.end() && section->second.count(value_keyZ) > 0;
    return A_Err_NONE;
  });
}

static A_Err GetString(AEGP_PersistentBlobH blobH, const A_char* section_keyZ,
                       const A_char* value_keyZ, const A_char* defaultZ0, A_u_long buf_sizeLu,
                       A_char* valueZ, A_u_long* actual_buf_sizeLu0) {
  return hostCall("AEGP_GetString", where(section_keyZ, value_keyZ), [&]() -> A_Err {
    if (!validBlob(blobH) || !section_keyZ || !value_keyZ) return A_Err_PARAMETER;
    // A zero buf_sizeLu is a pure size query and may pass a null valueZ.
    if (buf_sizeLu > 0 && !valueZ) return A_Err_PARAMETER;
    const Preferences& prefs = theHost().preferences;
    // A stored value wins over defaultZ0, and a null default reads as empty.
    std::string value = defaultZ0 ? defaultZ0 : "";
    auto section = prefs.find(section_keyZ);
    if (section != prefs.end()) {
      auto entry = section->second.find(value_keyZ);
      if (entry != section->second.end()) value = entry->second;
    }
    if (buf_sizeLu > 0) {
      // Copies at most buf_sizeLu - 1 characters and always writes a terminator, truncating
      // without an error. A 10-character value in an 8-byte buffer yields its first 7 characters
      // and A_Err_NONE.
      const std::size_t n = std::min<std::size_t>(value.size(), buf_sizeLu - 1);
      std::memcpy(valueZ, value.data(), n);
      valueZ[n] = '\0';
    }
    // Reports the full length plus the terminator regardless of how much was copied, so the caller
    // can retry with a large enough buffer. The 10-character value reports 11.
    if (actual_buf_sizeLu0) *actual_buf_sizeLu0 = static_cast<A_u_long>(value.size() + 1);
    return A_Err_NONE;
  });
}

static A_Err SetString(AEGP_PersistentBlobH blobH, const A_char* section_keyZ,
                       const A_char* value_keyZ, const A_char* valueZ) {
  return hostCall("AEGP_SetString", where(section_keyZ, value_keyZ), [&]() -> A_Err {
    if (!validBlob(blobH) || !section_keyZ || !value_keyZ || !valueZ) return A_Err_PARAMETER;
    // A value longer than kMaxPrefValue is refused before anything is stored.
    if (std::strlen(valueZ) > kMaxPrefValue) return A_Err_PARAMETER;
    theHost().preferences[section_keyZ][value_keyZ] = valueZ;
    return A_Err_NONE;
  });
}

static A_Err DeleteEntry(AEGP_PersistentBlobH blobH, const A_char* section_keyZ,
                         const A_char* value_keyZ) {
  return hostCall("AEGP_DeleteEntry", where(section_keyZ, value_keyZ), [&]() -> A_Err {
    if (!validBlob(blobH) || !section_keyZ || !value_keyZ) return A_Err_PARAMETER;
    Preferences& prefs = theHost().preferences;
    auto section = prefs.find(section_keyZ);
    // Deleting a key that is not present is an error, not a no-op.
    if (section == prefs.end() || section->second.erase(value_keyZ) == 0) return A_Err_PARAMETER;
    if (section->second.empty()) prefs.erase(section);
    return A_Err_NONE;
  });
}

void addPersistentDataSuites(SuiteList& out) {
  static const AEGP_PersistentDataSuite4 suite4{GetApplicationBlob, DoesKeyExist, GetString,
                                                SetString, DeleteEntry};
  out.push_back(suiteEntry(suite4));
}

}  // namespace host
