// The Source Text character template, evaluated by the stand-in itself: the
// text-to-characters command reads one character of a text, in its style,
// through it.
#include <string>

#include "host/Handles.h"
#include "host/model/Edit.h"
#include "host/model/Expressions.h"
#include "host/model/Values.h"
#include "host/suites/HandleTables.h"
#include "suites/Memory.h"
#include "suites/Stream.h"
#include "suites/TextDocument.h"
#include "support/HostTest.h"

namespace {

// The fixed tail of the character template: the whole expression must be exactly the prefix "vNum
// =", a digit string and this tail, spaces and newlines included.
const std::u16string kTail =
    u";\n        vVal = value[vNum];\n        vStyl = text.sourceText.getStyleAt(vNum,time);\n"
    u"        vStyl.setText(vVal);\n    ";

// "Ab c" with a different size on each of its four units (10, 20, 30, 40), so the size on the
// result shows which unit was picked.
host::TextDocument styledText() {
  host::TextDocument doc;
  doc.text = u"Ab c";
  for (double size : {10.0, 20.0, 30.0, 40.0}) doc.styles.push_back(host::CharStyle{"", size, host::Color{}});
  return doc;
}

TEST(CharacterTemplate, OneUnitWithItsStyleOrNothing) {
  struct Case {
    std::u16string expression;
    bool evaluates;
    std::u16string text;
    double size;
  };
  // The evaluated cases pick unit 0 "A" at 10, unit 3 "c" at 40 and unit 2, the space, at 30.
  // Index 4, a space after "=", a minus sign, a missing number, a shortened tail, a number too
  // large and a bare "value" give no result.
  const Case cases[] = {
      {u"vNum =0" + kTail, true, u"A", 10},
      {u"vNum =3" + kTail, true, u"c", 40},
      {u"vNum =2" + kTail, true, u" ", 30},
      {u"vNum =4" + kTail, false, u"", 0},     // past the end: an expression error
      {u"vNum = 1" + kTail, false, u"", 0},    // another text is another expression
      {u"vNum =-1" + kTail, false, u"", 0},
      {u"vNum =" + kTail, false, u"", 0},
      {u"vNum =1" + kTail.substr(0, kTail.size() - 4), false, u"", 0},
      {u"vNum =99999999999999999999999" + kTail, false, u"", 0},
      {u"value", false, u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expression.begin(), c.expression.begin() + 12));
    const std::optional<host::TextDocument> got = host::evalCharacterTemplate(c.expression, styledText());
    // A result has exactly one style: the picked unit's style, with the text set to that unit.
    ASSERT_EQ(got.has_value(), c.evaluates);
    if (!got) continue;
    EXPECT_EQ(got->text, c.text);
    ASSERT_EQ(got->styles.size(), 1u);
    EXPECT_EQ(got->styles.at(0).size, c.size);
  }
}

// Fixture with a text layer holding styledText(); doc is the Source Text property under the
// layer's text group.
class SourceTextExpression : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    const host::Id comp = openComp(200, 100);
    layer = host::addTextLayer(h().project, comp, styledText(), u"T");
    const host::Layer& l = *host::findLayer(h().project, layer);
    doc = host::childByMatchName(h().project, host::childByMatchName(h().project, l.root, "ADBE Text Properties"),
                                 "ADBE Text Document");
  }
  // The text of the value read through the Stream Suite, and the read's log line.
  std::u16string read(A_Boolean preExpression, std::string& logLine) {
    // The stream reference and the value are both disposed before returning, so a test can require
    // that no handles are left held.
    AEGP_StreamRefH ref = host::newStreamRef(doc);
    const A_Time t{0, 30};
    AEGP_StreamValue2 v{};
    EXPECT_EQ(suites().Get<AEGP_StreamSuite11>()->AEGP_GetNewStreamValue(host::kPluginId, ref,
                                                                         AEGP_LTimeMode_CompTime, &t, preExpression,
                                                                         &v),
              A_Err_NONE);
    // The log line is taken right after the read, while the read is still the last call recorded.
    logLine = h().calls.back().detail;
    const std::u16string text = host::findText(v.val.text_documentH)->text;
    EXPECT_EQ(suites().Get<AEGP_StreamSuite11>()->AEGP_DisposeStreamValue(&v), A_Err_NONE);
    EXPECT_EQ(suites().Get<AEGP_StreamSuite11>()->AEGP_DisposeStream(ref), A_Err_NONE);
    return text;
  }
  host::Id layer = host::kNoId, doc = host::kNoId;
};

// Reading after expressions with vNum =1 gives "b" and logs the expression as evaluated. Reading
// the value before expressions gives the whole stored text and the log does not mention
// expressions.
TEST_F(SourceTextExpression, ReadsAfterExpressionsEvaluateTheTemplate) {
  ASSERT_TRUE(host::setExpression(h().project, doc, u"vNum =1" + kTail));
  std::string line;
  EXPECT_EQ(read(0, line), u"b");
  EXPECT_NE(line.find(" expression-evaluated"), std::string::npos) << line;
  EXPECT_EQ(read(1, line), u"Ab c");
  EXPECT_EQ(line.find("expression"), std::string::npos) << line;

  // Index 7 is past the four units, so the template does not evaluate: the read falls back to the
  // stored "Ab c" and the log says so.
  ASSERT_TRUE(host::setExpression(h().project, doc, u"vNum =7" + kTail));
  EXPECT_EQ(read(0, line), u"Ab c");
  EXPECT_NE(line.find(" expression-not-evaluated"), std::string::npos) << line;
  EXPECT_EQ(h().handlesStillHeld(), 0);
}

}  // namespace
