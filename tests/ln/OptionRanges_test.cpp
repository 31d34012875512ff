// Number options out of their sensible range are refused before anything
// changes, with a message naming the option: a duration of "nan" or "-20"
// would put the 100 key before the 0 key, "1e15" frames would make a
// write-on years long, a huge delay would saturate the host's times.
#include <gtest/gtest.h>

#include <string>

#include "LnMakeFixture.h"
#include "kwLib/host/kwLib_AEGP1_Settings.h"
#include "ln/fLnMake.h"

namespace {

struct OptionRanges : lnmake::LnMakeFixture {
  // Two made glyph layers, selected.
  void makeLayers() {
    const host::Id l = addGlyph(u"l");
    const host::Id i = addGlyph(u"I");
    select({l, i});
    run("An_Make");
    ASSERT_TRUE(dialogs().empty());
  }
};

TEST_F(OptionRanges, NumbersOutOfRangeAreRefused) {
  struct Case {
    const char* command;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"An_Make", "An_EtDuration", "nan"},
      {"An_Make", "An_EtDuration", "-inf"},
      {"An_Make", "An_EtDuration", "-20"},
      {"An_Make", "An_EtDuration", "1e15"},
      {"An_Reverse", "An_EtDuration", "nan"},
      {"An_Reverse", "An_EtDuration", "-1"},
      {"Se_Sequence", "Se_EtCharacterDelay", "99999999999"},
      {"Se_Sequence", "Se_EtCharacterDelay", "-5"},
      {"Se_Sequence", "Se_EtStrokeDelay", "inf"},
      {"Se_AdjustKeys", "Se_EtKeyDuration", "1e15"},
      {"Se_AdjustKeys", "Se_EtKeyDuration", "-3"},
      // The one-click write-on checks the make's and the sequencing's options
      // before it splits anything, with the same message.
      {"Gl_Writeon", "Se_EtCharacterDelay", "2000000"},
      {"Gl_Writeon", "Se_EtStrokeDelay", "-1"},
      {"Gl_Writeon", "An_EtDuration", "nan"},
      // Whole frames are decimal digits: what is not read exactly is refused.
      {"Se_Sequence", "Se_EtCharacterDelay", "1e5"},
      {"Se_Sequence", "Se_EtStrokeDelay", "0x10"},
      {"Se_Sequence", "Se_EtCharacterDelay", "2.5"},
      {"Se_AdjustKeys", "Se_EtKeyDuration", "1e5"},
      {"Se_AdjustKeys", "Se_EtKeyDuration", "12abc"},
      {"Ex_AdjustDelay", "Ex_EtAdjustDelay", "1e308"},
      {"Ex_AdjustDelay", "Ex_EtAdjustDelay", "-108001"},
      {"Ex_AdjustDuration", "Ex_EtAdjustDuration", "9.3e18"},
      {"Ex_AdjustDuration", "Ex_EtAdjustDuration", "2147483648"},
      // Animate-out reads every option, the nested make's duration too,
      // before its first change.
      {"Ex_AnimateOut", "An_EtDuration", "-5"},
      {"Ex_AnimateOut", "An_EtDuration", "1e308"},
      {"Ex_AnimateOut", "Ex_EtAdjustDuration", "1e5"},
      // A trail whose length overflows would draw nothing at all.
      {"Ex_MakeTrail", "Ex_EtSurplusLength", "1e308"},
      {"Ex_MakeTrail", "Ex_EtSmoothnessPar", "1e308"},
      {"Ex_MakeTrail", "Ex_EtSmoothnessPar", "-1e308"},
      {"Ex_MakeTrail", "Ex_EtSurplusLength", "inf"},
      {"Ex_MakeTrail", "Ex_EtSmoothnessPar", "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.key + "=" + c.text);
    nextCase();
    if (std::string(c.command) != "An_Make") {
      makeLayers();
    } else {
      select({addGlyph(u"l")});
    }
    setOption(c.key, c.text);
    const std::string before = dump();
    const std::size_t entries = host::theHost().undo.names().size();
    const std::size_t shown = dialogs().size();
    run(c.command);
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(host::theHost().undo.names().size(), entries);
    ASSERT_EQ(dialogs().size(), shown + 1);
    // The plug-in's own message, plain: no exception type name after it.
    EXPECT_EQ(dialogs().back().rfind(std::string("The option ") + c.key + " must be a ", 0), 0u) << dialogs().back();
    EXPECT_EQ(dialogs().back().find('\n'), std::string::npos) << dialogs().back();
    TearDown();
  }
}

// In range, and texts that are no number at all (read as 0, the default),
// run as before.
TEST_F(OptionRanges, NumbersInRangeRun) {
  struct Case {
    const char* key;
    const char* text;
  };
  for (const Case& c : {Case{"An_EtDuration", "0"}, Case{"An_EtDuration", "108000"}, Case{"An_EtDuration", "abc"},
                        Case{"An_EtDuration", ""}}) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    nextCase();
    const host::Id l = addGlyph(u"l");
    select({l});
    setOption(c.key, c.text);
    run("An_Make");
    EXPECT_TRUE(dialogs().empty());
    EXPECT_NE(child(effectsOf(l), u"SV_Value"), host::kNoId);
    TearDown();
  }
}

// The trail's options in their range, negative ones too (no run-on, handles
// turned back), and a text that is no number, still make a trail.
TEST_F(OptionRanges, TrailOptionsInRangeRun) {
  struct Case {
    const char* key;
    const char* text;
  };
  for (const Case& c : {Case{"Ex_EtSurplusLength", "-5"}, Case{"Ex_EtSurplusLength", "100000"},
                        Case{"Ex_EtSmoothnessPar", "-10000"}, Case{"Ex_EtSmoothnessPar", "abc"}}) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    nextCase();
    makeLayers();
    setOption(c.key, c.text);
    run("Ex_MakeTrail");
    EXPECT_TRUE(dialogs().empty()) << dialogs().at(0);
    ASSERT_FALSE(host::theHost().undo.names().empty());
    EXPECT_EQ(host::theHost().undo.names().back(), "SV_Extra_Trail");
    TearDown();
  }
}

// Whole frames written as decimal digits, with a sign or blanks around them,
// are read; a text holding no number reads as 0.
TEST_F(OptionRanges, WholeFramesInRangeRun) {
  struct Case {
    const char* command;
    const char* key;
    const char* text;
  };
  for (const Case& c : {Case{"Se_Sequence", "Se_EtCharacterDelay", "+5"}, Case{"Se_Sequence", "Se_EtStrokeDelay", " 7 "},
                        Case{"Se_Sequence", "Se_EtCharacterDelay", "abc"}, Case{"Se_AdjustKeys", "Se_EtKeyDuration", "108000"},
                        Case{"Ex_AdjustDelay", "Ex_EtAdjustDelay", "-12"}}) {
    SCOPED_TRACE(std::string(c.command) + " " + c.key + "=" + c.text);
    nextCase();
    makeLayers();
    setOption(c.key, c.text);
    run(c.command);
    EXPECT_TRUE(dialogs().empty());
    TearDown();
  }
}

// A caller that runs the make action itself (inside its own undo group) gets
// the refusal as a failure before any layer is touched.
TEST_F(OptionRanges, TheActionRefusesToo) {
  select({addGlyph(u"l")});
  setOption("An_EtDuration", "nan");
  const std::string before = dump();
  EXPECT_THROW(static_cast<void>(fLnMakeAc(suites(), pluginId())), tOptionRefused);
  EXPECT_TRUE(sameDump(dump(), before));
}

}  // namespace
