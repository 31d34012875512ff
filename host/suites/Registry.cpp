/*
 * Builds the suite registry once and serves it through an SPBasicSuite. allSuites collects every
 * family's tables, and findSuite matches both name and version exactly. AcquireSuite and
 * ReleaseSuite count holds per name/version key in theHost().suitesHeld, so each release must pair
 * with an earlier acquire.
 */
#include "host/suites/Registry.h"

#include <cstring>

#include "host/Host.h"

namespace host {

static const SuiteList& allSuites() {
  // A function-local static, so it is built on first use with initialisation the language makes
  // thread-safe. When two entries share a name and version, listing order decides which one
  // findSuite returns.
  static const SuiteList suites = [] {
    SuiteList out;
    addCommandSuites(out);
    addRegisterSuites(out);
    addUtilitySuites(out);
    addPersistentDataSuites(out);
    addProjectSuites(out);
    addStreamSuites(out);
    addDynamicStreamSuites(out);
    addLayerSuites(out);
    addCompSuites(out);
    addItemSuites(out);
    addKeyframeSuites(out);
    addCollectionSuites(out);
    addMemorySuites(out);
    addTextDocumentSuites(out);
    addAdvAppSuites(out);
    addMaskOutlineSuites(out);
    addEffectSuites(out);
    return out;
  }();
  return suites;
}

const void* findSuite(const char* name, A_long version) {
  if (!name) return nullptr;
  for (const SuiteEntry& s : allSuites()) {
    if (s.version == version && std::strcmp(s.name, name) == 0) return s.table;
  }
  return nullptr;
}

static std::string suiteKey(const char* name, A_long version) {
  return std::string(name ? name : "") + "/" + std::to_string(version);
}

static A_Err AcquireSuite(const char* name, A_long version, const void** suite) {
  const std::string key = suiteKey(name, version);
  // Cleared before hostCall, so the caller sees null even when the call fails.
  if (suite) *suite = nullptr;
  return hostCall("AcquireSuite", key, [&]() -> A_Err {
    if (!suite) return A_Err_PARAMETER;
    const void* table = findSuite(name, version);
    if (!table) return A_Err_MISSING_SUITE;
    Host& h = theHost();
    ++h.suiteAcquires;
    ++h.suitesHeld[key];
    *suite = table;
    return A_Err_NONE;
  });
}

static A_Err ReleaseSuite(const char* name, A_long version) {
  const std::string key = suiteKey(name, version);
  return hostCall("ReleaseSuite", key, [&]() -> A_Err {
    Host& h = theHost();
    auto it = h.suitesHeld.find(key);
    // Releasing more times than acquired fails with A_Err_PARAMETER. A key is erased when its
    // count reaches zero, so suitesHeld lists only suites still held.
    if (it == h.suitesHeld.end() || it->second <= 0) return A_Err_PARAMETER;
    if (--it->second == 0) h.suitesHeld.erase(it);
    ++h.suiteReleases;
    return A_Err_NONE;
  });
}

const SPBasicSuite* basicSuite() {
  static const SPBasicSuite basic{AcquireSuite, ReleaseSuite};
  return &basic;
}

}  // namespace host
