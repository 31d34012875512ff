// The application's folders, as the stand-in tells its own.
#include "kwLib/host/kwLib_String1_Host.h"

#include "kwLib/host/AegpFixture.h"

namespace {

using AegpAppPath = AegpTest;

// Kinds 1 to 4 append a fixed subfolder to the application folder, while 0, 5 and -1 all return
// the folder itself.
TEST_F(AegpAppPath, FolderKinds) {
  h().appFolder = "/opt/Host App/";
  struct Case {
    int kind;
    const char* path;
  };
  for (const Case& k : {Case{1, "/opt/Host App/Scripts/"}, Case{2, "/opt/Host App/Scripts/ScriptUI Panels/"},
                        Case{3, "/opt/Host App/Plug-ins/"}, Case{4, "/opt/Host App/Dictionaries/"},
                        Case{0, "/opt/Host App/"}, Case{5, "/opt/Host App/"}, Case{-1, "/opt/Host App/"}}) {
    hook([&](AEGP_SuiteHandler& s) { EXPECT_EQ(fGetAppPath(s, kId, k.kind), k.path) << k.kind; });
  }
  // Text beyond ASCII comes back as UTF-8.
  h().appFolder = "/opt/H\xC3\xB6st \xE2\x9C\x93";
  // The folder is set without a trailing slash, yet the result still carries exactly one slash
  // before Plug-ins.
  hook([&](AEGP_SuiteHandler& s) { EXPECT_EQ(fGetAppPath(s, kId, 3), "/opt/H\xC3\xB6st \xE2\x9C\x93/Plug-ins/"); });
}

TEST_F(AegpAppPath, DefaultIsTheProgramsFolderAndFailureIsEmpty) {
  hook([&](AEGP_SuiteHandler& s) {
    const std::string folder = fGetAppPath(s, kId, 0);
    EXPECT_EQ(folder, host::programFolder());
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
  });
  // Each of the two calls fails at its first use with 31, and either failure yields an empty
  // string.
  for (const char* call : {"AEGP_GetPluginPaths", "AEGP_LockMemHandle"}) {
    host::failCall(call, 1, 31);
    hook([&](AEGP_SuiteHandler& s) { EXPECT_EQ(fGetAppPath(s, kId, 1), "") << call; });
  }
}

}  // namespace
