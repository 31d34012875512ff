// String helpers: number text both ways, split and join, and the flattening
// of expression templates. Number text must not follow the process locale.
#include <clocale>
#include <limits>
#include <locale>
#include <random>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "kwLib/geo/kwLib_Regex1.h"
#include "kwLib/geo/kwLib_String1.h"

namespace {

TEST(FrameString, StoI) {
  struct Case {
    const char* text;
    A_long expected;
  };
  // fStoI skips leading white space and one sign, then reads digits until the first non-digit. It
  // returns the fallback with no digits, with a doubled sign, or with a value outside 32 bits, as
  // for 2147483648.
  const Case cases[] = {{"12abc", 12}, {"abc", -1},        {"   7", 7},     {"2.9", 2},
                        {"-3", -3},    {"2147483647", 2147483647},       {"2147483648", -1},
                        {"-2147483649", -1}, {"99999999999999999999", -1}, {"", -1},
                        {"\t\n+8", 8}, {"-", -1},          {"--1", -1}};
  for (const Case& c : cases) EXPECT_EQ(fStoI(c.text, -1), c.expected) << c.text;
}

TEST(FrameString, StoD) {
  struct Case {
    const char* text;
    double expected;
  };
  // fStoD reads the longest numeric prefix, so "1e" gives 1 and hex "0x10" gives 16. A comma ends
  // the number. An overflow such as 1e999 returns the fallback.
  const Case cases[] = {{"1e2", 100.0},  {"", -1.0},     {"2.5", 2.5},  {" -0.5e1z", -5.0},
                        {"1e", 1.0},     {"1e999", -1.0}, {"abc", -1.0}, {"5.", 5.0},
                        {".25", 0.25},   {"+3", 3.0},     {"0x10", 16.0}, {"0x", 0.0},
                        {"2,5", 2.0},    {"+-1", -1.0}};
  for (const Case& c : cases) EXPECT_EQ(fStoD(c.text, -1.0), c.expected) << c.text;
  EXPECT_EQ(fStoD("inf", 0.0), std::numeric_limits<double>::infinity());
}

// Whole numbers for counts of frames: decimal digits only, nothing read in part.
TEST(FrameString, StoWhole) {
  struct Case {
    const char* text;
    tWholeText read;
    long long value;
  };
  // none means no digits were found; other means digits followed by anything but white space, or a
  // value past the long long range. value is 0 unless the text was whole, even though the test
  // presets it to −1.
  const Case cases[] = {{"12", tWholeText::whole, 12},      {" -7\t", tWholeText::whole, -7},
                        {"+0", tWholeText::whole, 0},       {"999999999999999999", tWholeText::whole, 999999999999999999},
                        {"", tWholeText::none, 0},          {"abc", tWholeText::none, 0},
                        {"-", tWholeText::none, 0},         {"1e5", tWholeText::other, 0},
                        {"0x10", tWholeText::other, 0},     {"2.5", tWholeText::other, 0},
                        {"12abc", tWholeText::other, 0},    {"1 2", tWholeText::other, 0},
                        {"inf", tWholeText::other, 0},      {"1e999", tWholeText::other, 0},
                        {"9999999999999999999", tWholeText::other, 0}, {"--1", tWholeText::none, 0}};
  for (const Case& c : cases) {
    long long value = -1;
    EXPECT_EQ(fStoWhole(c.text, value), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(FrameString, SplitAndJoin) {
  // Empty fields are kept, and empty input yields one empty field rather than none.
  EXPECT_EQ(fSplit("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(fSplit("", ','), std::vector<std::string>{""});
  EXPECT_EQ(fSplit("a,", ','), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(fJoin(std::vector<A_long>{1, -2, 30}, ","), "1,-2,30");
  EXPECT_EQ(fJoin(std::vector<A_long>{}, ","), "");
  // Doubles always print fixed with six decimals, so tiny values round to ±0.000000 and 1e20
  // prints in full.
  EXPECT_EQ(fJoin(std::vector<double>{1, 0.5}, ","), "1.000000,0.500000");
  EXPECT_EQ(fJoin(std::vector<double>{-1e-9, 1e-9, 1234567.0000004, -2.5}, ";"),
            "-0.000000;0.000000;1234567.000000;-2.500000");
  EXPECT_EQ(fJoin(std::vector<std::string>{"a", "b"}, ", "), "a, b");
  EXPECT_EQ(fDtoS(1e20), "100000000000000000000.000000");
}

TEST(FrameString, DeleteExprComment) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"comment and indented second line", "a = 1; // set a\n    b = 2;", "a = 1;     b = 2;"},
      {"leading white space of the whole text only", "\n\t  x;\n  y;", "x;  y;"},
      {"empty comment is kept and runs on", "a //\nb", "a //b"},
      {"CR LF, CR and tabs", "a\r\nb\rc\td", "abcd"},
      {"comment up to CR only", "a // c\rb", "a b"},
      {"slashes inside a string are a comment too", "s = \"http://x\";\nt", "s = \"http:t"},
      {"nothing to do", "plain", "plain"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    fDeleteExprComment(text);
    EXPECT_EQ(text, c.expected) << c.what;
  }
}

// Random texts of the characters that matter, against the three regular
// expressions the expressions were once flattened with.
TEST(FrameString, DeleteExprCommentAsTheRegularExpressions) {
  const std::regex steps[] = {fRegex("//.+"), fRegex("^\\s+"), fRegex("\r\n|\n|\r|\t")};
  // The alphabet includes \v, which the leading-white-space step removes but the later step does
  // not.
  const std::string alphabet = "/ \t\n\r\vab;";
  std::mt19937 rng(7);
  for (int n = 0; n < 5000; ++n) {
    std::string text;
    const std::size_t len = rng() % 24;
    for (std::size_t i = 0; i < len; ++i) text += alphabet[rng() % alphabet.size()];
    std::string expected = text;
    // The three replacements apply in order: comment, then leading white space of the whole text,
    // then line breaks and tabs.
    for (const std::regex& step : steps) expected = std::regex_replace(expected, step, "");
    std::string got = text;
    fDeleteExprComment(got);
    ASSERT_EQ(got, expected) << "text of " << len << " characters, case " << n;
  }
}

TEST(FrameString, UnusedLibraryHelpers) {
  EXPECT_EQ(fGetBsNStr("a\r\nb\rc\nd"), "a\nb\nc\nd");
  EXPECT_TRUE(fGetIsForwardMatch(std::string("abc"), "ab"));
  EXPECT_TRUE(fGetIsForwardMatch(std::string("abc"), ""));
  EXPECT_FALSE(fGetIsForwardMatch(std::string("ab"), "abc"));
  EXPECT_TRUE(fGetIsForwardMatch(std::u16string(u"abc"), u"ab"));
  EXPECT_TRUE(fGetIsPartMatch(std::string("abc"), "bc"));
  EXPECT_FALSE(fGetIsPartMatch(std::u16string(u"abc"), u"cb"));
  std::string s = "abcdef";
  // Erasing takes position and count and does nothing when the range runs past the end, as with
  // (3, 2) and (1, 9) on "adef".
  fEraseAbsl(s, 1, 3);
  EXPECT_EQ(s, "adef");
  fEraseAbsl(s, 3, 2);
  fEraseAbsl(s, 1, 9);
  EXPECT_EQ(s, "adef");
  std::u16string w = u"abc";
  fEraseAbsl(w, 0, 3);
  EXPECT_EQ(w, u"");
  // vRFind returns the index just past the last match, 4 + 2 = 6 here, and the length for an empty
  // needle.
  EXPECT_EQ(vRFind(std::string("abcabc"), "bc"), 6u);
  EXPECT_EQ(vRFind(std::string("abc"), "x"), std::string::npos);
  EXPECT_EQ(vRFind(std::string("abc"), ""), 3u);
  EXPECT_EQ(vRFind(std::u16string(u"abab"), u"a"), 3u);
}

// Switches the process to a decimal-comma locale for one test, both the C
// library's and the C++ global one.
class FrameStringLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name is copied into a string before any other setlocale call, because a later call may
    // overwrite the returned text.
    savedC_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name)) {
        cName_ = name;
        break;
      }
    }
    // The locale owns the new facet. global returns the previous C++ locale, so TearDown can
    // restore it.
    savedCpp_ = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  }
  void TearDown() override {
    std::setlocale(LC_ALL, savedC_.c_str());
    std::locale::global(savedCpp_);
  }

  struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, so a locale-following formatter would print 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
  };

  std::string savedC_;
  std::locale savedCpp_;
  std::string cName_;  // empty when the machine has no such locale
};

TEST_F(FrameStringLocale, NumberTextIgnoresTheProcessLocale) {
  std::ostringstream probe;
  probe << 2.5;
  // Confirms the C++ locale switch took effect before testing that the helpers ignore it.
  ASSERT_EQ(probe.str(), "2,5") << "the C++ global locale is not in effect";
  if (!cName_.empty()) {
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',') << cName_;
  }
  EXPECT_EQ(fStoD("2.5", 0.0), 2.5);
  // The comma still ends the number, just as in the default locale.
  EXPECT_EQ(fStoD("2,5", 0.0), 2.0);
  EXPECT_EQ(fStoI("1.234", 0), 1);
  EXPECT_EQ(fJoin(std::vector<double>{0.5, 1234.5}, ","), "0.500000,1234.500000");
  EXPECT_EQ(fJoin(std::vector<A_long>{1234567}, ","), "1234567");
  EXPECT_EQ(fItoS(-1234567), "-1234567");
  std::string expr = "x = 1.5; // comment\n  y";
  fDeleteExprComment(expr);
  EXPECT_EQ(expr, "x = 1.5;   y");
  if (cName_.empty()) {
    // The C++-locale checks above have already run by the time the test is skipped.
    GTEST_SKIP() << "no decimal-comma C locale on this machine: only the C++ locale was switched";
  }
}

}  // namespace
