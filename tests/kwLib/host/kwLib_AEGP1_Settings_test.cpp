// The preferences channel: primitives and option readers against the
// stand-in's application preferences.
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "host/Handles.h"
#include "support/HostTest.h"

namespace {

// Every test reads and writes under this one preferences section.
constexpr const char* kSection = "Settings_Scriveline";

class FrameSettings : public HostTest {
 protected:
  // Writes straight into the host's preference map, so the readers are tested against stored text
  // the plug-in did not write itself.
  void put(const std::string& key, const std::string& value) {
    h().preferences[kSection][key] = value;
  }
};

TEST_F(FrameSettings, PrimitivesReadWriteAndDelete) {
  // The output starts as "stale" to show that a missing key clears it.
  std::string value = "stale";
  EXPECT_EQ(fGetSetting(suites(), kSection, "K", value), A_Err_NONE);
  EXPECT_EQ(value, "") << "a missing key reads as the empty text";

  // With the last argument 0 an existing key is kept; with 1 it is overwritten. Both return
  // A_Err_NONE either way.
  EXPECT_EQ(fMakeSetting(suites(), kSection, "K", "first", 0), A_Err_NONE);
  EXPECT_EQ(fMakeSetting(suites(), kSection, "K", "second", 0), A_Err_NONE);
  EXPECT_EQ(h().preferences[kSection]["K"], "first") << "without overwrite an existing key stays";
  EXPECT_EQ(fMakeSetting(suites(), kSection, "K", "third", 1), A_Err_NONE);
  EXPECT_EQ(fGetSetting(suites(), kSection, "K", value), A_Err_NONE);
  EXPECT_EQ(value, "third");

  EXPECT_EQ(fSetSetting(suites(), kSection, "K", "fourth"), A_Err_NONE);
  EXPECT_EQ(h().preferences[kSection]["K"], "fourth");
  // Deleting removes the key itself, so count is 0 rather than an empty value.
  EXPECT_EQ(fDelKeySetting(suites(), kSection, "K"), A_Err_NONE);
  EXPECT_EQ(h().preferences[kSection].count("K"), 0u);
}

// A 255-byte value round-trips. A 256-byte value is refused with an error, and the stored value
// stays as it was.
TEST_F(FrameSettings, LongValuesReadUpTo255Bytes) {
  const std::string v255(255, 'x');
  EXPECT_EQ(fSetSetting(suites(), kSection, "K", v255), A_Err_NONE);
  std::string value;
  EXPECT_EQ(fGetSetting(suites(), kSection, "K", value), A_Err_NONE);
  EXPECT_EQ(value, v255);
  EXPECT_NE(fSetSetting(suites(), kSection, "K", v255 + "y"), A_Err_NONE);
  EXPECT_EQ(h().preferences[kSection]["K"], v255);
}

TEST_F(FrameSettings, FailedReadsGiveTheCodeAndDefaults) {
  put("B", "true");
  put("N", "2.5");
  // A failure with code 31 in any one of these three calls makes both readers return 31 and set
  // their output to zero, whatever the stored text.
  for (const char* call : {"AEGP_GetApplicationBlob", "AEGP_DoesKeyExist", "AEGP_GetString"}) {
    host::failCall(call, 1, 31);
    A_Boolean b = 1;
    EXPECT_EQ(fGetUiCheckBool(suites(), host::kPluginId, kSection, "B", b), 31) << call;
    EXPECT_EQ(b, 0) << call;
    host::failCall(call, 1, 31);
    double d = 1;
    EXPECT_EQ(fGetUiTextNumber(suites(), host::kPluginId, kSection, "N", d), 31) << call;
    EXPECT_EQ(d, 0.0) << call;
  }
  // When the persistent data suite cannot be acquired, a fresh handler makes fGetSetting return
  // A_Err_MISSING_SUITE and still clear the output.
  host::failCall("AcquireSuite", 1, 1, "AEGP Persistent Data Suite/4");
  AEGP_SuiteHandler fresh(host::basicSuite());
  std::string value = "stale";
  EXPECT_EQ(fGetSetting(fresh, kSection, "N", value), A_Err_MISSING_SUITE);
  EXPECT_EQ(value, "");
}

TEST_F(FrameSettings, BooleanReader) {
  struct Case {
    const char* text;  // nullptr: missing key
    A_Boolean expected;
  };
  // Only the exact text "true" reads as 1. Other cases, padded spaces, "1", empty text and a
  // missing key all give 0.
  const Case cases[] = {{"true", 1},  {"True", 0}, {"TRUE", 0}, {"1", 0},
                        {"true ", 0}, {" true", 0}, {"", 0},    {nullptr, 0}};
  for (const Case& c : cases) {
    h().preferences[kSection].erase("B");
    if (c.text) put("B", c.text);
    // The output starts at 7 so each case proves the reader writes 0 rather than leaving it as it
    // was.
    A_Boolean value = 7;
    EXPECT_EQ(fGetUiCheckBool(suites(), host::kPluginId, kSection, "B", value), A_Err_NONE);
    EXPECT_EQ(value, c.expected) << (c.text ? c.text : "(missing)");
  }
}

TEST_F(FrameSettings, IntegerAndRadioReaders) {
  struct Case {
    const char* text;
    A_long expected;
  };
  // Both readers skip leading spaces, accept one sign, and stop at the first non-digit, so "12abc"
  // gives 12 and "2.9" gives 2. No digits, a sign followed by a space, and 2147483648 (one past
  // the 32-bit maximum) all give 0, while the 32-bit minimum is kept.
  const Case cases[] = {{"12abc", 12}, {"abc", 0},  {"   7", 7},          {"2.9", 2},
                        {"-3", -3},    {"2.5", 2},  {"2147483648", 0},    {"", 0},
                        {"+4", 4},     {"- 4", 0},  {"-2147483648", -2147483647 - 1}};
  for (const Case& c : cases) {
    put("I", c.text);
    A_long number = 99, radio = 99;
    EXPECT_EQ(fGetUiTextNumber(suites(), host::kPluginId, kSection, "I", number), A_Err_NONE);
    EXPECT_EQ(fGetUiTextRbIdx(suites(), host::kPluginId, kSection, "I", radio), A_Err_NONE);
    EXPECT_EQ(number, c.expected) << c.text;
    EXPECT_EQ(radio, c.expected) << c.text;
  }
}

TEST_F(FrameSettings, NumberReader) {
  struct Case {
    const char* text;
    double expected;
  };
  // An exponent is honoured ("1e2" gives 100), an overflowing one gives 0, a comma ends the number
  // ("2,5" gives 2.0), and trailing text after a number is ignored.
  const Case cases[] = {{"1e2", 100.0}, {"", 0.0},    {"2.5", 2.5}, {"  -0.25x", -0.25},
                        {"abc", 0.0},   {"1e999", 0.0}, {".5", 0.5}, {"2,5", 2.0}};
  for (const Case& c : cases) {
    put("D", c.text);
    double value = 99;
    EXPECT_EQ(fGetUiTextNumber(suites(), host::kPluginId, kSection, "D", value), A_Err_NONE);
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

TEST_F(FrameSettings, DurationReaderCountsTimecodeAtTheCompositionRate) {
  host::Project& proj = h().project;
  const host::Id at30 = openComp(100, 100);
  const host::Id at25 =
      host::addComposition(proj, proj.rootFolder, u"Comp 25", 100, 100, host::Time{1, 25}, host::Time{250, 25});
  struct Case {
    host::Id comp;
    const char* mode;  // nullptr: missing key
    const char* text;
    A_long expected;
  };
  // Only the exact mode "TC" reads minutes:frames at the composition's rate: 3:05 gives 3*30+5=95
  // at 30 and 3*25+5=80 at 25, -1:01 gives -31, and a bare 12 stays 12 frames. Any other mode, or
  // no mode, reads the text as an integer, so 3:05 gives 3.
  const Case cases[] = {{at30, "TC", "3:05", 95},   {at25, "TC", "3:05", 80},  {at30, "TC", "12", 12},
                        {at30, "TC", "-1:01", -31}, {at30, "tc", "3:05", 3},   {at30, "", "3:05", 3},
                        {at30, nullptr, "95", 95},  {at30, "TC ", "3:05", 3},  {at30, "TC", "", 0}};
  for (const Case& c : cases) {
    h().preferences[kSection].erase("Mode");
    if (c.mode) put("Mode", c.mode);
    put("Dur", c.text);
    A_long frames = 99;
    EXPECT_EQ(fGetUiTextTCDur(suites(), host::kPluginId, kSection, "Dur", "Mode", host::toHandle<AEGP_CompH>(c.comp),
                              frames),
              A_Err_NONE);
    EXPECT_EQ(frames, c.expected) << (c.mode ? c.mode : "(missing)") << " " << c.text;
  }

  put("Mode", "TC");
  put("Dur", "3:05");
  // If reading the text or the frame rate fails, the code is passed through and the frame count is
  // 0.
  for (const char* call : {"AEGP_GetString", "AEGP_GetCompFramerate"}) {
    host::failCall(call, 1, 31);
    A_long frames = 99;
    EXPECT_EQ(fGetUiTextTCDur(suites(), host::kPluginId, kSection, "Dur", "Mode", host::toHandle<AEGP_CompH>(at30),
                              frames),
              31)
        << call;
    EXPECT_EQ(frames, 0) << call;
  }
}

}  // namespace
