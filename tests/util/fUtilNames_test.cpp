// Layer-name keys and the name edits used to renumber occurrences.
#include <gtest/gtest.h>

#include "kwLib/host/AegpFixture.h"
#include "util/fUtilNames.h"

namespace {

// A name is in short form only when one whole character, a blank and a bracketed number lead it.
// Then the key ends at the closing bracket; otherwise the key is the whole name. A line break or
// line separator as that character, or bytes that form no complete character, fail the form.
TEST(FrameNames, NameKey) {
  struct Case {
    std::string name;
    std::string key;
    bool shortForm;  // begins with one character, a blank and a bracketed number
  };
  const Case cases[] = {
      {"A (12) extra", "A (12)", true},
      {"A (12)", "A (12)", true},
      {"A (12)x", "A (12)", true},
      {"AB (1)", "AB (1)", false},
      {"A(1)", "A(1)", false},
      {"A (x)", "A (x)", false},
      {"\n (3)", "\n (3)", false},
      {"A", "A", false},
      {"", "", false},
      {"1 (3) b", "1 (3)", true},
      // A character is read whole, whatever its length in bytes.
      {"\xC3\xA9 (3)", "\xC3\xA9 (3)", true},  // two bytes
      {"\xC3\xA9 (3) 2", "\xC3\xA9 (3)", true},
      {"\xE3\x81\x82 (10) x", "\xE3\x81\x82 (10)", true},  // three bytes
      {"\xF0\x9F\x98\x80 (2) b", "\xF0\x9F\x98\x80 (2)", true},  // four bytes, two UTF-16 units
      {"\xC3\xA9\x61 (1)", "\xC3\xA9\x61 (1)", false},  // two characters
      {"\xA9 (3)", "\xA9 (3)", false},  // a stray continuation byte
      {"\xC3 (3)", "\xC3 (3)", false},  // a character cut short
      {"\xE2\x80\xA8 (1)", "\xE2\x80\xA8 (1)", false},  // a line separator
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fGetNameKey(c.name), c.key) << c.name;
    EXPECT_EQ(fGetIsNameRepPrn(c.name), c.shortForm) << c.name;
    // In short form the expected lead is everything before the first blank of the key, e.g. both
    // bytes in the two-byte case; otherwise fGetNameChar must give an empty string.
    const std::size_t lead = c.shortForm ? c.key.find(' ') : 0;
    EXPECT_EQ(fGetNameChar(c.name), c.name.substr(0, lead)) << c.name;
  }
}

// fGetFstNmNum gives the first run of digits anywhere in the name, even a leading one as in "1
// (3)". It gives -1 when there are no digits or when the run does not fit in an A_long.
TEST(FrameNames, FirstNumber) {
  struct Case {
    std::string name;
    A_long number;
  };
  const Case cases[] = {{"A (7)", 7}, {"1 (3)", 1}, {"ABC", -1}, {"x99999999999y", -1}, {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(fGetFstNmNum(c.name), c.number) << c.name;
}

TEST(FrameNames, NameEdits) {
  struct Case {
    std::string name;
    std::string replacement;
    std::string replaced;
    std::string withoutEndNumber;
  };
  // fRepFstNmNum puts the replacement text as it is in place of the first digit run, so "$1" is
  // not read as a pattern, and it leaves a name without digits alone. fDelEndNumStr drops only a
  // final number set off by a blank, so "A (1)2" keeps its glued 2.
  const Case cases[] = {
      {"A (1)", "4", "A (4)", "A (1)"},
      {"A (1) 2", "4", "A (4) 2", "A (1)"},
      {"A (1)2", "$1", "A ($1)2", "A (1)2"},
      {"B", "4", "B", "B"},
      {"C 12 34", "5", "C 5 34", "C 12"},
  };
  for (const Case& c : cases) {
    std::string replaced = c.name;
    fRepFstNmNum(replaced, c.replacement);
    EXPECT_EQ(replaced, c.replaced) << c.name;
    std::string trimmed = c.name;
    fDelEndNumStr(trimmed);
    EXPECT_EQ(trimmed, c.withoutEndNumber) << c.name;
  }
}

}  // namespace

namespace {

class FrameNamesOfLayers : public AegpTest {};

TEST_F(FrameNamesOfLayers, KeyOfALayersName) {
  const host::Id comp = makeComp();
  struct Case {
    std::u16string name;
    std::string key;
  };
  const Case cases[] = {{u"A (12) extra", "A (12)"},
                        {u"\u00E9 (3)", "\xC3\xA9 (3)"},
                        {u"\u00E9 (3) 2", "\xC3\xA9 (3)"},
                        {u"\U0001F600 (4) x", "\xF0\x9F\x98\x80 (4)"},
                        {u"B", "B"}};
  for (const Case& c : cases) {
    const host::Id layer = host::addShapeLayer(p(), comp, c.name);
    hook([&](AEGP_SuiteHandler& s) {
      AEGP_LayerH l = layerH(layer);
      std::string key;
      fGetNameRep(s, kId, l, key);
      EXPECT_EQ(key, c.key);
    });
  }
  // A deleted layer makes fGetNameRep throw an A_Err, and the key keeps its earlier value.
  const host::Id gone = host::addShapeLayer(p(), comp, u"C (1)");
  host::deleteLayer(p(), gone);
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_LayerH l = layerH(gone);
    std::string key = "untouched";
    EXPECT_THROW(fGetNameRep(s, kId, l, key), A_Err);
    EXPECT_EQ(key, "untouched");
  });
}

}  // namespace
