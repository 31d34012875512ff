// Acquires suites by name and version on first use and releases every one it
// acquired when it goes out of scope. A suite the host cannot give makes it
// throw the integer A_Err_MISSING_SUITE (516).
//
// A suite table type S declares `static constexpr const char* kName` and
// `static constexpr A_long kVersion`; fetch it with `Get<S>()`.
#pragma once
#include <cstring>
#include <vector>

#include "SPBasic.h"

class AEGP_SuiteHandler {
 public:
  explicit AEGP_SuiteHandler(const SPBasicSuite* basic) : basic_(basic) {}
  AEGP_SuiteHandler(const AEGP_SuiteHandler&) = delete;
  AEGP_SuiteHandler& operator=(const AEGP_SuiteHandler&) = delete;
  ~AEGP_SuiteHandler() {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
      if (basic_) basic_->ReleaseSuite(it->name, it->version);
    }
  }

  template <class S>
  const S* Get() const {
    for (const Held& h : held_) {
      if (h.version == S::kVersion && std::strcmp(h.name, S::kName) == 0) {
        return static_cast<const S*>(h.table);
      }
    }
    const void* table = nullptr;
    if (!basic_ || basic_->AcquireSuite(S::kName, S::kVersion, &table) != A_Err_NONE || !table) {
      throw static_cast<A_Err>(A_Err_MISSING_SUITE);
    }
    held_.push_back(Held{S::kName, S::kVersion, table});
    return static_cast<const S*>(table);
  }

  const SPBasicSuite* Basic() const { return basic_; }

 private:
  struct Held {
    const char* name;
    A_long version;
    const void* table;
  };
  const SPBasicSuite* basic_;
  mutable std::vector<Held> held_;
};
