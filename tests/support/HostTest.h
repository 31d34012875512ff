// A test that runs against a fresh stand-in host, with a suite handler of
// its own that is released before the host is reset.
#pragma once
#include <optional>

#include <gtest/gtest.h>

#include "AEGP_SuiteHandler.h"
#include "host/Host.h"
#include "host/suites/Registry.h"

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::resetHost();
    handler_.emplace(host::basicSuite());
  }
  void TearDown() override {
    handler_.reset();
    host::resetHost();
  }
  AEGP_SuiteHandler& suites() { return *handler_; }
  host::Host& h() { return host::theHost(); }

 private:
  std::optional<AEGP_SuiteHandler> handler_;
};
