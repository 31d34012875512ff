// Layer transfer modes: read and written whole, refused when unknown,
// undoable, copied with the layer.
#include "host/Handles.h"
#include "host/Driver.h"
#include "host/Host.h"
#include "host/model/Edit.h"
#include "suites/Layer.h"
#include "suites/Utility.h"
#include "support/HostTest.h"

namespace {

// Each test gets a fresh 200 by 100 comp holding one shape layer, so state set in one test never
// reaches another.
class HostTransferMode : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    comp = openComp(200, 100, u"C");
    layer = host::addShapeLayer(h().project, comp, u"S");
  }
  const AEGP_LayerSuite15* ls() { return suites().Get<AEGP_LayerSuite15>(); }
  // The handle is rebuilt from the stored id on each call, so after the layer is deleted it still
  // names the gone layer.
  AEGP_LayerH lh() { return host::toHandle<AEGP_LayerH>(layer); }
  host::Id comp = 0, layer = 0;
};

// Defaults are read first (mode and matte 0), then all three fields, flags included, must come
// back as written, and the matte must reach the saved project.
TEST_F(HostTransferMode, SetThenGetGivesTheWholeRecord) {
  AEGP_LayerTransferMode m{};
  ASSERT_EQ(ls()->AEGP_GetLayerTransferMode(lh(), &m), A_Err_NONE);
  EXPECT_EQ(m.mode, 0);
  EXPECT_EQ(m.track_matte, 0);
  const AEGP_LayerTransferMode set{22, 1, 3};
  ASSERT_EQ(ls()->AEGP_SetLayerTransferMode(lh(), &set), A_Err_NONE);
  ASSERT_EQ(ls()->AEGP_GetLayerTransferMode(lh(), &m), A_Err_NONE);
  EXPECT_EQ(m.mode, 22);
  EXPECT_EQ(m.flags, 1);
  EXPECT_EQ(m.track_matte, 3);
  EXPECT_NE(host::dumpProject(h().project).find("\"trackMatte\": 3"), std::string::npos);
}

TEST_F(HostTransferMode, UnknownRecordsAreRefusedUnchanged) {
  const std::string before = host::dumpProject(h().project);
  // Each record differs from the accepted {22, 0, 0} in one field only: mode -1 or 64, flags 4, or
  // matte 5 or -1.
  const AEGP_LayerTransferMode bad[] = {{-1, 0, 0}, {64, 0, 0}, {22, 4, 0}, {22, 0, 5}, {22, 0, -1}};
  for (const AEGP_LayerTransferMode& m : bad) {
    EXPECT_EQ(ls()->AEGP_SetLayerTransferMode(lh(), &m), A_Err_PARAMETER);
  }
  EXPECT_EQ(ls()->AEGP_SetLayerTransferMode(lh(), nullptr), A_Err_PARAMETER);
  EXPECT_EQ(ls()->AEGP_GetLayerTransferMode(lh(), nullptr), A_Err_PARAMETER);
  // A refused call must leave the project text exactly as before and open no undo entry.
  EXPECT_EQ(host::dumpProject(h().project), before);
  EXPECT_TRUE(h().undo.names().empty());
}

TEST_F(HostTransferMode, AChangeIsUndoneAndCopiedWithTheLayer) {
  const std::string before = host::dumpProject(h().project);
  const AEGP_UtilitySuite7* util = suites().Get<AEGP_UtilitySuite7>();
  ASSERT_EQ(util->AEGP_StartUndoGroup("Mode"), A_Err_NONE);
  const AEGP_LayerTransferMode set{22, 0, 1};
  ASSERT_EQ(ls()->AEGP_SetLayerTransferMode(lh(), &set), A_Err_NONE);
  AEGP_LayerH dup = nullptr;
  // The copy is made after the set and inside the same group, so it must already carry mode 22 and
  // matte 1.
  ASSERT_EQ(ls()->AEGP_DuplicateLayer(lh(), &dup), A_Err_NONE);
  AEGP_LayerTransferMode m{};
  ASSERT_EQ(ls()->AEGP_GetLayerTransferMode(dup, &m), A_Err_NONE);
  EXPECT_EQ(m.mode, 22);
  EXPECT_EQ(m.track_matte, 1);
  ASSERT_EQ(util->AEGP_EndUndoGroup(), A_Err_NONE);
  EXPECT_EQ(h().undo.names(), std::vector<std::string>{"Mode"});
  // After the group closes, running command 16 must return the project to its text from before the
  // group, so the mode change and the duplicate are both gone.
  ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
  EXPECT_EQ(host::dumpProject(h().project), before);
}

TEST_F(HostTransferMode, AGoneLayerFailsWithoutHarm) {
  ASSERT_TRUE(host::deleteLayer(h().project, layer));
  AEGP_LayerTransferMode m{};
  // Once the layer is deleted, both calls fail with A_Err_STRUCT rather than A_Err_PARAMETER, even
  // though the record is valid.
  EXPECT_EQ(ls()->AEGP_GetLayerTransferMode(lh(), &m), A_Err_STRUCT);
  EXPECT_EQ(ls()->AEGP_SetLayerTransferMode(lh(), &m), A_Err_STRUCT);
}

}  // namespace
