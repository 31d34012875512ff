// The stand-in's own suites: Command, Register, Utility, Persistent Data and
// Project, as the plug-in calls them.
#include <cstring>

#include "host/Driver.h"
#include "suites/Command.h"
#include "suites/PersistentData.h"
#include "suites/Project.h"
#include "suites/Register.h"
#include "suites/Utility.h"
#include "support/HostTest.h"

namespace {

// Each helper acquires its suite through suites(); blob() asks for the machine-specific
// application blob, the only one the persistent-data suite hands out.
class HostAppSuites : public HostTest {
 protected:
  const AEGP_CommandSuite1* cmd() { return suites().Get<AEGP_CommandSuite1>(); }
  const AEGP_PersistentDataSuite4* pd() { return suites().Get<AEGP_PersistentDataSuite4>(); }
  const AEGP_UtilitySuite7* util() { return suites().Get<AEGP_UtilitySuite7>(); }
  AEGP_PersistentBlobH blob() {
    AEGP_PersistentBlobH b = nullptr;
    EXPECT_EQ(pd()->AEGP_GetApplicationBlob(AEGP_PersistentType_MACHINE_SPECIFIC, &b), A_Err_NONE);
    return b;
  }
};

// Ids from AEGP_GetUniqueCommand are nonzero, distinct and not host commands; an id takes one menu
// item, a null name is refused, enabling needs an item, and DoCommand fails for an id never
// issued.
TEST_F(HostAppSuites, CommandIdsAreUniqueAndMenuItemsKept) {
  AEGP_Command a = 0, b = 0;
  ASSERT_EQ(cmd()->AEGP_GetUniqueCommand(&a), A_Err_NONE);
  ASSERT_EQ(cmd()->AEGP_GetUniqueCommand(&b), A_Err_NONE);
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  EXPECT_FALSE(host::isHostCommand(a));
  ASSERT_EQ(cmd()->AEGP_InsertMenuCommand(a, "Item", AEGP_Menu_ANIMATION, AEGP_MENU_INSERT_SORTED),
            A_Err_NONE);
  EXPECT_NE(cmd()->AEGP_InsertMenuCommand(a, "Again", 1, 0), A_Err_NONE);
  EXPECT_NE(cmd()->AEGP_InsertMenuCommand(b, nullptr, 1, 0), A_Err_NONE);
  EXPECT_EQ(cmd()->AEGP_DisableCommand(a), A_Err_NONE);
  EXPECT_FALSE(h().menu.at(0).enabled);
  EXPECT_EQ(cmd()->AEGP_EnableCommand(a), A_Err_NONE);
  EXPECT_TRUE(h().menu.at(0).enabled);
  EXPECT_NE(cmd()->AEGP_EnableCommand(b), A_Err_NONE) << "no menu item";
  EXPECT_EQ(cmd()->AEGP_DoCommand(a), A_Err_NONE) << "a plug-in item with no hook is a no-op";
  EXPECT_NE(cmd()->AEGP_DoCommand(123456), A_Err_NONE) << "no such command";
}

// A command hook that records what it saw and handles one command.
std::vector<AEGP_Command> gSeen;
// The command the hook marks handled; 0 matches neither 9001 nor any issued id.
AEGP_Command gHandles = 0;
A_Err fRecordingHook(AEGP_GlobalRefcon, AEGP_CommandRefcon, AEGP_Command command,
                     AEGP_HookPriority, A_Boolean, A_Boolean* handled) {
  gSeen.push_back(command);
  if (command == gHandles) *handled = 1;
  return A_Err_NONE;
}

// AEGP_DoCommand calls the command hook first and runs the registered host action only when the
// hook leaves handled at 0; the hook sees 9001 both times.
TEST_F(HostAppSuites, DoCommandPassesThroughTheCommandHookFirst) {
  gSeen.clear();
  const AEGP_RegisterSuite6* reg = suites().Get<AEGP_RegisterSuite6>();
  ASSERT_EQ(reg->AEGP_RegisterCommandHook(host::kPluginId, AEGP_HP_AfterAE, 0, fRecordingHook,
                                          nullptr),
            A_Err_NONE);
  int ran = 0;
  host::registerHostCommand(9001, [&] { ++ran; return A_Err_NONE; });
  gHandles = 0;
  EXPECT_EQ(cmd()->AEGP_DoCommand(9001), A_Err_NONE);
  EXPECT_EQ(ran, 1);
  gHandles = 9001;
  EXPECT_EQ(cmd()->AEGP_DoCommand(9001), A_Err_NONE);
  EXPECT_EQ(ran, 1) << "handled by the hook: the host does not run it";
  EXPECT_EQ(gSeen, (std::vector<AEGP_Command>{9001, 9001}));
}

// Each register call refuses a null function.
TEST_F(HostAppSuites, HooksNeedAFunction) {
  const AEGP_RegisterSuite6* reg = suites().Get<AEGP_RegisterSuite6>();
  EXPECT_NE(reg->AEGP_RegisterCommandHook(1, AEGP_HP_AfterAE, 0, nullptr, nullptr), A_Err_NONE);
  EXPECT_NE(reg->AEGP_RegisterIdleHook(1, nullptr, nullptr), A_Err_NONE);
  EXPECT_NE(reg->AEGP_RegisterUpdateMenuHook(1, nullptr, nullptr), A_Err_NONE);
}

// ReportInfo records a dialog under the given plug-in id. Between StartQuietErrors and
// EndQuietErrors a host error is collected, then shown once if report is 1 or dropped if 0;
// outside that it is shown at once, and ending without starting fails.
TEST_F(HostAppSuites, ReportInfoAndQuietErrors) {
  EXPECT_EQ(util()->AEGP_ReportInfo(3, "hello"), A_Err_NONE);
  ASSERT_EQ(h().dialogs.size(), 1u);
  EXPECT_EQ(h().dialogs[0].plugin, 3);
  EXPECT_EQ(h().dialogs[0].text, "hello");

  for (A_Boolean report : {A_Boolean(0), A_Boolean(1)}) {
    h().hostErrors.clear();
    AEGP_ErrReportState state{};
    ASSERT_EQ(util()->AEGP_StartQuietErrors(&state), A_Err_NONE);
    EXPECT_NE(cmd()->AEGP_DoCommand(123456), A_Err_NONE);
    EXPECT_TRUE(h().hostErrors.empty()) << "collected, not shown";
    ASSERT_EQ(util()->AEGP_EndQuietErrors(report, &state), A_Err_NONE);
    EXPECT_EQ(h().hostErrors.size(), report ? 1u : 0u);
  }
  h().hostErrors.clear();
  EXPECT_NE(cmd()->AEGP_DoCommand(123456), A_Err_NONE);
  EXPECT_EQ(h().hostErrors.size(), 1u) << "shown outside quiet errors";
  AEGP_ErrReportState state{};
  EXPECT_NE(util()->AEGP_EndQuietErrors(0, &state), A_Err_NONE) << "not started";
}

// Sizes count the terminating zero: "dflt" reads back with size 5, and the ten-digit value gives
// 11 while the eight-byte buffer receives its first seven characters.
TEST_F(HostAppSuites, PersistentDataStrings) {
  const AEGP_PersistentBlobH b = blob();
  AEGP_PersistentBlobH other = nullptr;
  EXPECT_NE(pd()->AEGP_GetApplicationBlob(1, &other), A_Err_NONE) << "only the machine-specific blob";

  A_Boolean exists = 1;
  ASSERT_EQ(pd()->AEGP_DoesKeyExist(b, "S", "K", &exists), A_Err_NONE);
  EXPECT_EQ(exists, 0);
  char buffer[8];
  A_u_long size = 0;
  ASSERT_EQ(pd()->AEGP_GetString(b, "S", "K", "dflt", sizeof buffer, buffer, &size), A_Err_NONE);
  EXPECT_STREQ(buffer, "dflt");
  EXPECT_EQ(size, 5u);
  EXPECT_TRUE(h().preferences.empty()) << "reading a default creates nothing";

  ASSERT_EQ(pd()->AEGP_SetString(b, "S", "K", "0123456789"), A_Err_NONE);
  ASSERT_EQ(pd()->AEGP_DoesKeyExist(b, "S", "K", &exists), A_Err_NONE);
  EXPECT_EQ(exists, 1);
  ASSERT_EQ(pd()->AEGP_GetString(b, "S", "K", nullptr, sizeof buffer, buffer, &size), A_Err_NONE);
  EXPECT_STREQ(buffer, "0123456") << "cut to the buffer, zero-terminated";
  EXPECT_EQ(size, 11u);

  // A 256-character value is refused and the stored one kept.
  EXPECT_NE(pd()->AEGP_SetString(b, "S", "K", std::string(256, 'x').c_str()), A_Err_NONE);
  EXPECT_EQ(h().preferences["S"]["K"], "0123456789");
  EXPECT_NE(pd()->AEGP_SetString(nullptr, "S", "K", "v"), A_Err_NONE) << "no such blob";

  // The second delete fails as the key is gone; deleting the only key leaves no section behind.
  EXPECT_EQ(pd()->AEGP_DeleteEntry(b, "S", "K"), A_Err_NONE);
  EXPECT_NE(pd()->AEGP_DeleteEntry(b, "S", "K"), A_Err_NONE);
  EXPECT_TRUE(h().preferences.empty());
}

// Only project index 0 exists. Each depth written shows up as its bit count in the model and reads
// back as the same constant; 7 is refused.
TEST_F(HostAppSuites, ProjectBitDepth) {
  const AEGP_ProjSuite9* proj = suites().Get<AEGP_ProjSuite9>();
  AEGP_ProjectH p = nullptr;
  EXPECT_NE(proj->AEGP_GetProjectByIndex(1, &p), A_Err_NONE);
  ASSERT_EQ(proj->AEGP_GetProjectByIndex(0, &p), A_Err_NONE);
  struct Case {
    AEGP_ProjBitDepth depth;
    int bits;
  };
  for (const Case& c : {Case{AEGP_ProjBitDepth_16, 16}, Case{AEGP_ProjBitDepth_32, 32},
                        Case{AEGP_ProjBitDepth_8, 8}}) {
    ASSERT_EQ(proj->AEGP_SetProjectBitDepth(p, c.depth), A_Err_NONE);
    EXPECT_EQ(h().project.bitDepth, c.bits);
    AEGP_ProjBitDepth read = -1;
    ASSERT_EQ(proj->AEGP_GetProjectBitDepth(p, &read), A_Err_NONE);
    EXPECT_EQ(read, c.depth);
  }
  EXPECT_NE(proj->AEGP_SetProjectBitDepth(p, 7), A_Err_NONE);
  // failChange(1, 44) refuses the next change with 44; the depth stays at 8, the last value the
  // loop set.
  host::failChange(1, 44);
  EXPECT_EQ(proj->AEGP_SetProjectBitDepth(p, AEGP_ProjBitDepth_32), 44);
  EXPECT_EQ(h().project.bitDepth, 8) << "a refused change changes nothing";
}

}  // namespace
