// The plug-in's entry point, hooks and dispatcher, driven by the stand-in
// the way the host drives them.
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <typeinfo>

#include "Sv.h"
#include "host/Driver.h"
#include "host/Loader.h"
#include "host/model/Edit.h"
#include "kwLib/host/kwLib_AEGP1_Runner.h"
#include "suites/Command.h"
#include "suites/Project.h"
#include "support/HostTest.h"

namespace {

// Preference section that holds the CommandType key; the command hook reads the name from there,
// and the tests write it straight into h().preferences.
constexpr const char* kSection = "Settings_Scriveline";
// The one dialog text expected whichever step of start-up fails, checked case by case in
// FailureAtEachStepIsReported.
constexpr const char* kRegisterFailed = "Problems encountered while registering menu command.";

// Names of the recording commands in the order they ran; SetUp and each case of
// CommandAndIdleHooks clear it, so every check sees only its own runs.
std::vector<std::string> gRan;

// Each instantiation gives its table row a function pointer of its own; N indexes names, so
// fRecord<1> records "Te_Split", the row SetUp gives it.
template <int N>
A_Err fRecord(AEGP_SuiteHandler&, AEGP_PluginID) {
  static const char* const names[] = {"Pa_Cut", "Te_Split", "La_Divide"};
  gRan.push_back(names[N]);
  return A_Err_NONE;
}

// Fails by return value, not by throwing: the idle hook shows "AEGP Error No5" and hands 5 back to
// the host.
A_Err fReturnsFive(AEGP_SuiteHandler&, AEGP_PluginID) { return 5; }

// The idle hook turns this into A_Err_GENERIC and a dialog built from what() and the typeid name,
// so the expected text depends on the compiler's type names.
A_Err fThrowsOutOfRange(AEGP_SuiteHandler&, AEGP_PluginID) {
  throw std::out_of_range("vector");
}

// Nothing of the plug-in throws anything but codes and standard exceptions;
// should something else come up, it still must not reach the host.
A_Err fThrowsOther(AEGP_SuiteHandler&, AEGP_PluginID) { throw 2.5; }

// A command that adds a layer and then fails half-way.
A_Err fAddsLayerThenThrows(AEGP_SuiteHandler& suites, AEGP_PluginID pluginId) {
  // Running through fTryCatch puts the change inside an undo group, so the thrown A_Err(5) makes
  // the runner undo the added layer before the idle hook reports the code.
  return fTryCatch(suites, pluginId, "SV_Test", [](AEGP_SuiteHandler&, AEGP_PluginID) -> A_Err {
    host::Project& p = host::theHost().project;
    // The change is marked before the layer is added; a refused mark returns its code and leaves
    // the project untouched.
    if (A_Err err = host::markChange("AddLayer")) return err;
    // Targets the last entry of p.items, so a test that runs this must first add an item that
    // takes a layer, as FailedCommandIsRolledBackBeforeTheReport does with its composition.
    host::addShapeLayer(p, p.items.rbegin()->first, u"half-way");
    throw A_Err(5);
  });
}

// A plug-in whose table holds stand-in commands that record that they ran.
class FrameSv : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    gRan.clear();
    // The real table is saved before the recording rows replace it, and TearDown puts it back so
    // later suites in the same process see the real commands.
    saved_ = fSvCmds();
    fSvCmds() = {{"Pa_Cut", fRecord<0>},
                 {"Te_Split", fRecord<1>},
                 {"La_Divide", fRecord<2>},
                 {"Fails_With_Code", fReturnsFive},
                 {"Fails_With_Exception", fThrowsOutOfRange},
                 {"Rolls_Back", fAddsLayerThenThrows},
                 {"Fails_Otherwise", fThrowsOther}};
    // Starts the plug-in from its entry point; item_ is then found by its menu name and must be
    // nonzero, since later tests invoke it directly.
    ASSERT_EQ(host::startPlugin(EntryPointFunc), A_Err_NONE);
    item_ = host::findMenuCommand("Scriveline");
    ASSERT_NE(item_, 0);
  }
  void TearDown() override {
    fSvCmds() = saved_;
    // Both counters must be zero after every test of this fixture, whatever it ran.
    EXPECT_EQ(h().hookEscapes, 0);
    EXPECT_EQ(h().hookLeaks, 0);
    HostTest::TearDown();
  }

  void setCommandType(const std::string& name) { h().preferences[kSection]["CommandType"] = name; }
  // Reads through map operator[], so a missing key would be created empty; tests read it only
  // after the hook has written "None".
  std::string commandType() { return h().preferences[kSection]["CommandType"]; }
  std::vector<std::string> dialogTexts() {
    std::vector<std::string> out;
    for (const host::Dialog& d : h().dialogs) out.push_back(d.text);
    return out;
  }

  AEGP_Command item_ = 0;
  std::vector<tSvCmd> saved_;
};

// Each invocation only queues the name from the preference and resets the preference to "None";
// the next idle call runs what is queued, and a second idle call must not run it again.
TEST_F(FrameSv, CommandAndIdleHooks) {
  struct Step {
    const char* commandType;  // nullptr: the key is missing
  };
  struct Case {
    const char* what;
    std::vector<Step> invocations;  // each followed by nothing until the one idle call
    std::vector<std::string> ran;
  };
  // Read row by row: "None" runs Pa_Cut, names must match letter case exactly, a missing, empty or
  // unknown name runs nothing, and of two invocations before one idle call only the later runs.
  const Case cases[] = {
      {"None runs the cut", {{"None"}}, {"Pa_Cut"}},
      {"a missing key queues the empty name", {{nullptr}}, {}},
      {"letter case matters", {{"pa_cut"}}, {}},
      {"an unknown name does nothing", {{"Pa_Nothing"}}, {}},
      {"the empty name does nothing", {{""}}, {}},
      {"the last of two invocations runs", {{"Te_Split"}, {"La_Divide"}}, {"La_Divide"}},
      {"a name runs as written", {{"Te_Split"}}, {"Te_Split"}},
  };
  for (const Case& c : cases) {
    gRan.clear();
    for (const Step& s : c.invocations) {
      if (s.commandType) {
        setCommandType(s.commandType);
      } else {
        // Erasing the key, rather than writing an empty value, takes the hook down its missing-key
        // path.
        h().preferences[kSection].erase("CommandType");
      }
      ASSERT_EQ(host::invokeCommand(item_), A_Err_NONE) << c.what;
      // The reset happens on every invocation, even when the name was missing or unknown.
      EXPECT_EQ(commandType(), "None") << c.what;
    }
    EXPECT_TRUE(gRan.empty()) << c.what << ": nothing runs before the idle call";
    ASSERT_EQ(host::runIdle(), A_Err_NONE) << c.what;
    EXPECT_EQ(gRan, c.ran) << c.what;
    ASSERT_EQ(host::runIdle(), A_Err_NONE) << c.what;
    EXPECT_EQ(gRan, c.ran) << c.what << ": one invocation runs at most once";
  }
  // Unknown, empty and missing names are dropped without any dialog.
  EXPECT_TRUE(h().dialogs.empty());
}

TEST_F(FrameSv, FailuresAreReportedByTheIdleHook) {
  struct Case {
    const char* command;
    A_Err returned;
    std::string text;
  };
  // A returned code reaches the host unchanged with its number in the text; a standard exception
  // becomes A_Err_GENERIC.
  const Case cases[] = {
      {"Fails_With_Code", 5, "AEGP Error No5"},
      {"Fails_With_Exception", A_Err_GENERIC,
       std::string("\nvector\n") + typeid(std::out_of_range).name()},
  };
  for (const Case& c : cases) {
    // Cleared per case so each case expects exactly one dialog, carrying the plug-in's id.
    h().dialogs.clear();
    setCommandType(c.command);
    ASSERT_EQ(host::invokeCommand(item_), A_Err_NONE);
    EXPECT_EQ(host::runIdle(), c.returned) << c.command;
    EXPECT_EQ(dialogTexts(), std::vector<std::string>{c.text}) << c.command;
    ASSERT_EQ(h().dialogs.size(), 1u);
    EXPECT_EQ(h().dialogs[0].plugin, host::kPluginId);
  }
}

TEST_F(FrameSv, NothingElseEscapesTheIdleHook) {
  // A thrown double still comes back as A_Err_GENERIC, with no dialog and no escape counted.
  EXPECT_EQ(host::runPanelCommand("Fails_Otherwise"), A_Err_GENERIC);
  EXPECT_TRUE(h().dialogs.empty());
  EXPECT_EQ(h().hookEscapes, 0);
}

TEST_F(FrameSv, FailedCommandIsRolledBackBeforeTheReport) {
  host::Project& p = h().project;
  // The composition gives fAddsLayerThenThrows somewhere to add its layer; afterwards the dump
  // matches the one before, a single dialog reports code 5, and no undo entry remains.
  host::addComposition(p, p.rootFolder, u"Comp", 100, 100, {1, 30}, {30, 30});
  const std::string before = host::dumpProject(p);
  EXPECT_EQ(host::runPanelCommand("Rolls_Back"), 5);
  EXPECT_EQ(host::dumpProject(h().project), before);
  EXPECT_EQ(dialogTexts(), std::vector<std::string>{"AEGP Error No5"});
  EXPECT_TRUE(h().undo.names().empty());
}

TEST_F(FrameSv, FailedReadOfCommandTypeQueuesNothing) {
  setCommandType("Te_Split");
  // The first invocation leaves Te_Split pending; the second fails its first AEGP_DoesKeyExist
  // with 42, so it reports that code, leaves the preference as written and does not replace what
  // is pending.
  ASSERT_EQ(host::invokeCommand(item_), A_Err_NONE);  // pending: Te_Split
  setCommandType("La_Divide");
  host::failCall("AEGP_DoesKeyExist", 1, 42);
  EXPECT_EQ(host::invokeCommand(item_), 42);
  EXPECT_EQ(dialogTexts(), std::vector<std::string>{"AEGP Error No42"});
  EXPECT_EQ(commandType(), "La_Divide") << "not reset after a failed read";
  ASSERT_EQ(host::runIdle(), A_Err_NONE);
  EXPECT_EQ(gRan, std::vector<std::string>{"Te_Split"}) << "the earlier request stays pending";
}

TEST_F(FrameSv, HostCommandsPassThroughUntouched) {
  const host::Hooks hooks = h().hooks;
  // The hook is called directly with both starting values of handled; for SV_HOST_CMD_UNDO it must
  // leave either one as it was.
  for (A_Boolean before : {A_Boolean(0), A_Boolean(1)}) {
    A_Boolean handled = before;
    EXPECT_EQ(hooks.command(hooks.globalRefcon, hooks.commandRefcon, SV_HOST_CMD_UNDO,
                            AEGP_HP_AfterAE, 0, &handled),
              A_Err_NONE);
    EXPECT_EQ(handled, before);
  }
  // And the host still performs its own Undo behind the hook.
  h().project.bitDepth = 8;
  // The change is marked while bitDepth is 8, so after setting 32 the host's undo must bring back
  // 8 even with the plug-in's command hook registered.
  ASSERT_EQ(host::markChange("change"), A_Err_NONE);
  h().project.bitDepth = 32;
  ASSERT_EQ(host::invokeCommand(SV_HOST_CMD_UNDO), A_Err_NONE);
  EXPECT_EQ(h().project.bitDepth, 8);
  EXPECT_TRUE(gRan.empty());
}

TEST_F(FrameSv, IdleWithoutRequestTouchesNothing) {
  // Calls are cleared first so that any host call the idle hook makes would show up.
  h().calls.clear();
  ASSERT_EQ(host::runIdle(), A_Err_NONE);
  EXPECT_TRUE(h().calls.empty());
}

TEST_F(FrameSv, MenuItemIsEnabled) {
  ASSERT_EQ(host::updateMenus(), A_Err_NONE);
  ASSERT_EQ(h().menu.size(), 1u);
  EXPECT_TRUE(h().menu[0].enabled);
  // The update-menu hook re-enables the item however it was left.
  h().menu[0].enabled = false;
  ASSERT_EQ(host::updateMenus(), A_Err_NONE);
  EXPECT_TRUE(h().menu[0].enabled);
}

TEST_F(FrameSv, PanelRunDrivesTheWholeRoundTrip) {
  // runPanelCommand makes the whole round trip the panel makes: write the name, invoke the item,
  // run the idle hook.
  EXPECT_EQ(host::runPanelCommand("Te_Split"), A_Err_NONE);
  EXPECT_EQ(gRan, std::vector<std::string>{"Te_Split"});
  EXPECT_EQ(commandType(), "None");
}

// ---- start-up, through the loader as the host does it

class FrameStartup : public HostTest {
 protected:
  // Nothing is started in SetUp here; each test loads the built module through the loader.
  void TearDown() override {
    EXPECT_EQ(h().hookEscapes, 0);
    EXPECT_EQ(h().hookLeaks, 0);
    HostTest::TearDown();
  }
};

TEST_F(FrameStartup, RegistersMenuItemAndHooks) {
  // Set before loading to show that start-up resets the stored name to "None".
  h().preferences[kSection]["CommandType"] = "Te_Split";
  std::string why;
  ASSERT_EQ(host::loadPlugin(SV_MODULE_PATH, &why), A_Err_NONE) << why;
  EXPECT_EQ(h().preferences[kSection]["CommandType"], "None");
  ASSERT_EQ(h().menu.size(), 1u);
  EXPECT_EQ(h().menu[0].name, "Scriveline");
  EXPECT_EQ(h().menu[0].menu, 14);
  EXPECT_EQ(h().menu[0].position, -2);
  EXPECT_NE(h().menu[0].command, 0);
  EXPECT_NE(h().hooks.updateMenu, nullptr);
  EXPECT_NE(h().hooks.command, nullptr);
  EXPECT_NE(h().hooks.idle, nullptr);
  // Priority and filter are checked as registered, and the hooks carry the plug-in id
  // host::kPluginId.
  EXPECT_EQ(h().hooks.commandPriority, AEGP_HP_AfterAE);
  EXPECT_EQ(h().hooks.commandFilter, 0);
  EXPECT_EQ(h().hooks.plugin, host::kPluginId);
  EXPECT_TRUE(h().dialogs.empty());
  // The module's own hooks answer the menu item and the idle call.
  EXPECT_EQ(host::runPanelCommand("None"), A_Err_NONE);
  EXPECT_EQ(h().preferences[kSection]["CommandType"], "None");
}

TEST_F(FrameStartup, CommandIdZeroRegistersNothing) {
  // With the next unique command id set to 0, start-up registers no item, no hooks and no
  // preference, and reports nothing.
  h().nextCommand = 0;
  ASSERT_EQ(host::loadPlugin(SV_MODULE_PATH), A_Err_NONE);
  EXPECT_TRUE(h().menu.empty());
  EXPECT_EQ(h().hooks.command, nullptr);
  EXPECT_EQ(h().hooks.idle, nullptr);
  EXPECT_EQ(h().hooks.updateMenu, nullptr);
  EXPECT_TRUE(h().preferences.empty());
  EXPECT_TRUE(h().dialogs.empty());
}

TEST_F(FrameStartup, FailureAtEachStepIsReported) {
  struct Case {
    const char* call;
    const char* detail;
    A_Err returned;
    bool menuItemStays;
  };
  // menuItemStays is true only for the Register Suite steps, because the item is already inserted
  // when they fail; for AcquireSuite the load returns A_Err_MISSING_SUITE rather than the injected
  // 77.
  const Case cases[] = {
      {"AcquireSuite", "AEGP Command Suite/1", A_Err_MISSING_SUITE, false},
      {"AEGP_GetUniqueCommand", "", 77, false},
      {"AcquireSuite", "AEGP Persistent Data Suite/4", A_Err_MISSING_SUITE, false},
      {"AEGP_GetApplicationBlob", "", 77, false},
      {"AEGP_SetString", "", 77, false},
      {"AEGP_InsertMenuCommand", "", 77, false},
      {"AcquireSuite", "AEGP Register Suite/6", A_Err_MISSING_SUITE, true},
      {"AEGP_RegisterUpdateMenuHook", "", 77, true},
      {"AEGP_RegisterCommandHook", "", 77, true},
      {"AEGP_RegisterIdleHook", "", 77, true},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.call) + " " + c.detail;
    // The host is reset for every case, so one load's menu item, hooks and injected failure cannot
    // carry over to the next.
    host::resetHost();
    host::failCall(c.call, 1, 77, c.detail);
    EXPECT_EQ(host::loadPlugin(SV_MODULE_PATH), c.returned) << what;
    ASSERT_EQ(h().dialogs.size(), 1u) << what;
    EXPECT_EQ(h().dialogs[0].text, kRegisterFailed) << what;
    EXPECT_EQ(h().dialogs[0].plugin, host::kPluginId) << what;
    EXPECT_EQ(h().menu.size(), c.menuItemStays ? 1u : 0u) << what;
    // Whatever step fails, no acquired suite may remain held.
    EXPECT_EQ(h().suitesStillHeld(), 0) << what;
  }
}

// ---- the module exports its entry point and nothing else

TEST(FrameModule, ExportsOnlyEntryPointFunc) {
  // nm lists the dynamic symbols the module defines; the path is single-quoted for the shell, and
  // nm must be on the PATH.
  const std::string command = std::string("nm -D --defined-only '") + SV_MODULE_PATH + "'";
  // pclose as deleter closes the pipe on every way out, including a failed ASSERT.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  // What the linker itself may define in any shared object.
  const std::set<std::string> linkerOwn = {"_init", "_fini", "_edata", "_end", "__bss_start"};
  std::set<std::string> defined;
  char line[4096];
  while (fgets(line, sizeof line, pipe.get())) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    // Each nm line ends with the symbol name after the last blank; a line with no blank is taken
    // whole.
    const std::size_t blank = s.rfind(' ');
    const std::string name = blank == std::string::npos ? s : s.substr(blank + 1);
    if (!name.empty() && !linkerOwn.count(name)) defined.insert(name);
  }
  EXPECT_EQ(defined, std::set<std::string>{"EntryPointFunc"});
}

}  // namespace
