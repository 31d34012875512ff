// Tests of the host helper library run inside the stand-in. Each piece of
// plug-in code runs as a hook would: with a fresh suite handler that is
// released when it returns; after every such hook the fixture checks that no
// stream reference, stream value, memory handle or collection is still held.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "AEGP_SuiteHandler.h"
#include "host/Handles.h"
#include "host/Host.h"
#include "host/model/Edit.h"
#include "host/model/Project.h"
#include "host/model/Values.h"
#include "host/suites/HandleTables.h"
#include "host/suites/Registry.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "support/HostTest.h"

class AegpTest : public HostTest {
 protected:
  static constexpr AEGP_PluginID kId = host::kPluginId;

  void TearDown() override {
    expectNothingHeld("end of test");
    HostTest::TearDown();
  }

  template <class F>
  void hook(F&& body) {
    {
      AEGP_SuiteHandler suites(host::basicSuite());
      body(suites);
    }
    expectNothingHeld("after hook");
  }

  void expectNothingHeld(const char* when) {
    EXPECT_EQ(host::heldStreamRefs(), 0) << "stream refs " << when;
    EXPECT_EQ(host::heldValues(), 0) << "stream values " << when;
    EXPECT_EQ(host::heldMemory(), 0) << "memory handles " << when;
    EXPECT_EQ(host::heldCollections(), 0) << "collections " << when;
    EXPECT_EQ(host::theHost().handlesStillHeld(), 0) << when;
  }

  host::Project& p() { return host::theHost().project; }

  host::Id makeComp(const std::u16string& name = u"Comp 1") { return openComp(1920, 1080, name); }

  static AEGP_CompH compH(host::Id c) { return host::toHandle<AEGP_CompH>(c); }
  static AEGP_LayerH layerH(host::Id l) { return host::toHandle<AEGP_LayerH>(l); }
  static AEGP_ItemH itemH(host::Id i) { return host::toHandle<AEGP_ItemH>(i); }

  // A record naming a model property, as a helper would have handed it out.
  static tSt ref(AEGP_SuiteHandler& s, host::Id prop) {
    tSt st(s);
    st.stream = host::newStreamRef(prop);
    return st;
  }
  // The property a plug-in record names.
  static host::Id propOf(const tSt& st) { return host::streamProp(st.stream); }

  host::Id contents(host::Id layer) {
    return host::childByMatchName(p(), host::findLayer(p(), layer)->root, "ADBE Root Vectors Group");
  }
  host::Id child(host::Id group, const char* matchName) { return host::childByMatchName(p(), group, matchName); }

  void select(host::Id comp, std::vector<host::SelectionEntry> entries) {
    ASSERT_TRUE(host::setSelection(p(), comp, entries));
  }
  static host::SelectionEntry layerEntry(host::Id l) {
    host::SelectionEntry e;
    e.layer = l;
    return e;
  }
  static host::SelectionEntry propEntry(host::Id prop) {
    host::SelectionEntry e;
    e.property = prop;
    return e;
  }
};
