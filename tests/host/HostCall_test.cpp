// The frame every suite call runs in: the call log, injected faults,
// exceptions turned into codes, and the basic suite's counting.
#include <stdexcept>

#include "host/Host.h"
#include "suites/Project.h"
#include "suites/Utility.h"
#include "support/HostTest.h"

namespace {

using HostCall = HostTest;

// Only the call that returns a nonzero code is also recorded in hostErrors; A's success appears in
// the call log alone.
TEST_F(HostCall, LogsEveryCallWithItsResult) {
  host::hostCall("A", "x", [] { return A_Err_NONE; });
  host::hostCall("B", [] { return A_Err(9); });
  const auto& calls = h().calls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "A");
  EXPECT_EQ(calls[0].detail, "x");
  EXPECT_EQ(calls[1].result, 9);
  ASSERT_EQ(h().hostErrors.size(), 1u);
  EXPECT_EQ(h().hostErrors[0].call, "B");
}

TEST_F(HostCall, EscapingExceptionsBecomeCodes) {
  struct Case {
    const char* what;
    std::function<A_Err()> body;
    A_Err expected;
  };
  // An A_Err thrown from the body comes back as its own value, std::bad_alloc becomes A_Err_ALLOC,
  // and any other exception, standard or not, becomes A_Err_GENERIC.
  const Case cases[] = {
      {"integer", []() -> A_Err { throw A_Err(42); }, 42},
      {"bad_alloc", []() -> A_Err { throw std::bad_alloc(); }, A_Err_ALLOC},
      {"standard", []() -> A_Err { throw std::runtime_error("x"); }, A_Err_GENERIC},
      {"other", []() -> A_Err { throw 1.5; }, A_Err_GENERIC},
  };
  for (const Case& c : cases) EXPECT_EQ(host::hostCall("C", c.body), c.expected) << c.what;
}

TEST_F(HostCall, FaultHitsTheKthUseOnlyAndSkipsTheBody) {
  // The second use of "C" returns 77 without running the body, while the first and third run
  // normally, so ran ends at 2 rather than 3.
  host::failCall("C", 2, 77);
  int ran = 0;
  auto body = [&] { ++ran; return A_Err_NONE; };
  EXPECT_EQ(host::hostCall("C", body), A_Err_NONE);
  EXPECT_EQ(host::hostCall("C", body), 77);
  EXPECT_EQ(host::hostCall("C", body), A_Err_NONE);
  EXPECT_EQ(ran, 2);
}

TEST_F(HostCall, FaultCanNameTheDetail) {
  // The fault is narrowed to the Project suite's detail, so acquiring the Utility suite still
  // succeeds; the failed acquire surfaces as a thrown A_Err_MISSING_SUITE rather than 5, and the
  // catch rethrows so EXPECT_THROW still sees it.
  host::failCall("AcquireSuite", 1, 5, "AEGP Project Suite/9");
  EXPECT_NO_THROW(suites().Get<AEGP_UtilitySuite13>());
  EXPECT_THROW(
      {
        try {
          suites().Get<AEGP_ProjSuite9>();
        } catch (A_Err e) {
          EXPECT_EQ(e, A_Err_MISSING_SUITE);
          throw;
        }
      },
      A_Err);
}

TEST_F(HostCall, KthChangeFailsBeforeAnythingChanges) {
  // The refused second change leaves no undo entry, so only "one" and "three" are recorded.
  host::failChange(2, 33);
  EXPECT_EQ(host::markChange("one"), A_Err_NONE);
  EXPECT_EQ(host::markChange("two"), 33);
  EXPECT_EQ(host::markChange("three"), A_Err_NONE);
  EXPECT_EQ(h().undo.names(), (std::vector<std::string>{"one", "three"}));
}

TEST_F(HostCall, BasicSuiteCountsAndRefusesUnknownSuites) {
  const SPBasicSuite* basic = host::basicSuite();
  const void* table = nullptr;
  EXPECT_EQ(basic->AcquireSuite("AEGP Project Suite", 9, &table), A_Err_NONE);
  EXPECT_NE(table, nullptr);
  EXPECT_EQ(h().suitesStillHeld(), 1);
  // An unknown version or name is refused and leaves table null, and a second release is refused
  // too, so the counts stay at one acquire and one release.
  EXPECT_NE(basic->AcquireSuite("AEGP Project Suite", 99, &table), A_Err_NONE);
  EXPECT_EQ(table, nullptr);
  EXPECT_NE(basic->AcquireSuite("No Such Suite", 1, &table), A_Err_NONE);
  EXPECT_EQ(basic->ReleaseSuite("AEGP Project Suite", 9), A_Err_NONE);
  EXPECT_NE(basic->ReleaseSuite("AEGP Project Suite", 9), A_Err_NONE) << "released twice";
  EXPECT_EQ(h().suitesStillHeld(), 0);
  EXPECT_EQ(h().suiteAcquires, 1);
  EXPECT_EQ(h().suiteReleases, 1);
}

TEST_F(HostCall, SuiteHandlerReleasesEverythingItAcquired) {
  {
    // Getting the same suite twice holds it once, giving two held suites; leaving the scope
    // releases both.
    AEGP_SuiteHandler s(host::basicSuite());
    s.Get<AEGP_ProjSuite9>();
    s.Get<AEGP_ProjSuite9>();
    s.Get<AEGP_UtilitySuite7>();
    EXPECT_EQ(h().suitesStillHeld(), 2);
  }
  EXPECT_EQ(h().suitesStillHeld(), 0);
}

}  // namespace
