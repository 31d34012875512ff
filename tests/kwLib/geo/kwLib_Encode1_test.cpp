// UTF-8 and UTF-16 conversions, including malformed input.
#include <gtest/gtest.h>

#include "kwLib/geo/kwLib_Encode1.h"

namespace {

// Each case pairs UTF-8 bytes with the UTF-16 units f8To16 should return. A malformed or cut
// sequence ends the output after the last whole character and adds no replacement unit, so
// "ab\xE2\x82" gives u"ab".
TEST(FrameEncode, Utf8ToUtf16) {
  struct Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"ascii", "abc", u"abc"},
      {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
      {"four bytes at the top", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"emoji", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"stray continuation byte stops", "a\x80" "b", u"a"},
      {"cut three-byte sequence", "ab\xE2\x82", u"ab"},
      {"cut two-byte sequence", "a\xC3", u"a"},
      {"embedded zero stops", std::string("a\0b", 3), u"a"},
      {"empty", "", u""},
  };
  // The loop shares one test, so streaming c.what is what names the failing row.
  for (const Case& c : cases) EXPECT_EQ(f8To16(c.utf8), c.utf16) << c.what;
}

// In the other direction, a surrogate that does not form a valid pair ends the output where it
// stands. For example, "a" then 0xD800 then "b" gives "a", because the high surrogate is not
// followed by a low one.
TEST(FrameEncode, Utf16ToUtf8) {
  struct Case {
    const char* what;
    std::u16string utf16;
    std::string utf8;
  };
  const Case cases[] = {
      {"ascii", u"abc", "abc"},
      {"top code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"lone high surrogate at the end", std::u16string(u"ab") + char16_t(0xD800), "ab"},
      {"high surrogate before a non-low unit",
       std::u16string(u"a") + char16_t(0xD800) + u"b", "a"},
      {"lone low surrogate cuts there", std::u16string(u"a") + char16_t(0xDC00) + u"b", "a"},
      {"embedded zero stops", std::u16string(u"a\0b", 3), "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(f16To8(c.utf16), c.utf8) << c.what;
}

// f8ToInts and f16ToInts append a closing 0, even for empty input. fIntsTo8 and fIntsTo16 skip
// values above 0x10FFFF and surrogate values and carry on, but they stop at a 0.
TEST(FrameEncode, RoundTripsAndCodePointLists) {
  EXPECT_EQ(f8To16(f16To8(u"x\U0001F600y")), u"x\U0001F600y");
  EXPECT_EQ(f8ToInts("\xF4\x8F\xBF\xBF"), (std::vector<std::int32_t>{0x10FFFF, 0}));
  EXPECT_EQ(f8ToInts(""), std::vector<std::int32_t>{0});
  EXPECT_EQ(f16ToInts(u""), std::vector<std::int32_t>{0});
  EXPECT_EQ(fIntsTo8({0x10FFFF}), "\xF4\x8F\xBF\xBF");
  const std::vector<std::int32_t> unencodable = {0x41, 0x110000, 0xD800, 0x42};
  EXPECT_EQ(fIntsTo8(unencodable), "AB") << "no malformed UTF-8 for a surrogate value";
  EXPECT_EQ(fIntsTo16(unencodable), u"AB");
  EXPECT_EQ(fIntsTo8({0x41, 0x110000}), "A");
  EXPECT_EQ(fIntsTo16({0x41, 0, 0x42}), u"A") << "stops at the first 0";
}

}  // namespace
