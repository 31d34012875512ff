// The suites the stand-in offers, found by name and version, and the basic
// suite through which the plug-in acquires them.
#pragma once
#include <string>
#include <vector>

#include "AE_Types.h"
#include "SPBasic.h"

namespace host {

struct SuiteEntry {
  const char* name;
  A_long version;
  const void* table;
};
using SuiteList = std::vector<SuiteEntry>;

template <class S>
SuiteEntry suiteEntry(const S& table) {
  return SuiteEntry{S::kName, S::kVersion, &table};
}

// One function per suite family (host/suites/<Family>.cpp) adds its tables.
void addCommandSuites(SuiteList& out);
void addRegisterSuites(SuiteList& out);
void addUtilitySuites(SuiteList& out);
void addPersistentDataSuites(SuiteList& out);
void addProjectSuites(SuiteList& out);
void addStreamSuites(SuiteList& out);
void addDynamicStreamSuites(SuiteList& out);
void addLayerSuites(SuiteList& out);
void addCompSuites(SuiteList& out);
void addItemSuites(SuiteList& out);
void addKeyframeSuites(SuiteList& out);
void addCollectionSuites(SuiteList& out);
void addMemorySuites(SuiteList& out);
void addTextDocumentSuites(SuiteList& out);
void addAdvAppSuites(SuiteList& out);
void addMaskOutlineSuites(SuiteList& out);
void addEffectSuites(SuiteList& out);

// Null when the stand-in offers no such suite.
const void* findSuite(const char* name, A_long version);
const SPBasicSuite* basicSuite();

}  // namespace host
