// Layer-name keys and the name edits used to renumber occurrences.
#include <gtest/gtest.h>

#include "kwLib/host/AegpFixture.h"
#include "util/fUtilNames.h"

namespace {

TEST(FrameNames, NameKey) {
  struct Case {
    std::string name;
    std::string key;
  };
  const Case cases[] = {
      {"A (12) extra", "A (12)"},
      {"A (12)", "A (12)"},
      {"A (12)x", "A (12)"},
      {"AB (1)", "AB (1)"},
      {"A(1)", "A(1)"},
      {"A (x)", "A (x)"},
      {"\xC3\xA9 (3)", "\xC3\xA9 (3)"},  // a two-byte character
      {"\n (3)", "\n (3)"},
      {"A", "A"},
      {"", ""},
      {"1 (3) b", "1 (3)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fGetNameKey(c.name), c.key) << c.name;
    EXPECT_EQ(fGetIsNameRepPrn(c.name), c.key != c.name || c.name == "A (12)") << c.name;
  }
}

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
  const Case cases[] = {{u"A (12) extra", "A (12)"}, {u"\u00E9 (3)", "\xC3\xA9 (3)"}, {u"B", "B"}};
  for (const Case& c : cases) {
    const host::Id layer = host::addShapeLayer(p(), comp, c.name);
    hook([&](AEGP_SuiteHandler& s) {
      AEGP_LayerH l = layerH(layer);
      std::string key;
      fGetNameRep(s, kId, l, key);
      EXPECT_EQ(key, c.key);
    });
  }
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
