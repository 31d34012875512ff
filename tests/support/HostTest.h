// A test that runs against a fresh stand-in host, with a suite handler of
// its own that is released before the host is reset.
#pragma once
#include <optional>

#include <gtest/gtest.h>

#include "AEGP_SuiteHandler.h"
#include "host/Host.h"
#include "host/model/Edit.h"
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
  // The next case of a table: the checks the end of a test makes, on the case
  // just run, then a fresh host (each case is checked on its own).
  void nextCase() {
    {
      SCOPED_TRACE("end-of-case checks of the case before");
      TearDown();
    }
    SetUp();
  }
  AEGP_SuiteHandler& suites() { return *handler_; }
  host::Host& h() { return host::theHost(); }

  // A 30 fps, 10 s composition in the root folder, open in the active viewer.
  static host::Id openComp(int width, int height, const std::u16string& name = u"Comp 1") {
    host::Project& p = host::theHost().project;
    const host::Id c = host::addComposition(p, p.rootFolder, name, width, height, host::Time{1, 30}, host::Time{300, 30});
    p.viewerItem = c;
    p.viewerActive = true;
    return c;
  }

 private:
  std::optional<AEGP_SuiteHandler> handler_;
};
