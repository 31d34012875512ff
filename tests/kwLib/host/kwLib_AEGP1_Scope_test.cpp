// Owners of host scopes and handles: whatever fails, nothing is left open or
// held (the fixture checks held handles after every hook).
#include <functional>
#include <stdexcept>
#include <string>

#include "kwLib/host/AegpFixture.h"
#include "kwLib/host/kwLib_AEGP1_Scope.h"

namespace {

using host::Id;

// Converts each UTF-16 code unit to one char, which suits only ASCII text such as the strings in
// these tests.
std::string ascii(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Builds a composition with a text layer reading "Hi" and a shape layer carrying a slider whose
// value has the expression "time". The readers below fetch texts from these.
class AegpScope : public AegpTest {
 protected:
  void SetUp() override {
    AegpTest::SetUp();
    comp = makeComp();
    shape = host::addShapeLayer(p(), comp, u"S");
    host::TextDocument doc;
    doc.text = u"Hi";
    text = host::addTextLayer(p(), comp, doc, u"T");
    slider = host::addProperty(p(), host::childByMatchName(p(), host::findLayer(p(), shape)->root, "ADBE Effect Parade"),
                               "ADBE Slider Control");
    host::setExpression(p(), host::childAt(p(), slider, 0), u"time");
  }
  void TearDown() override {
    // Every test must leave quiet errors ended and no undo group open.
    EXPECT_EQ(h().quietDepth, 0);
    EXPECT_TRUE(h().undo.open.empty());
    AegpTest::TearDown();
  }

  Id comp = host::kNoId, shape = host::kNoId, text = host::kNoId, slider = host::kNoId;

  // Every reader of a host text, as one call returning the host's code.
  struct TextReader {
    // Used as the trace label, so a failing reader is named.
    const char* name;
    const char* takingCall;  // the call that hands out the memory handle
    std::function<A_Err(AEGP_SuiteHandler&, std::string&)> read;
  };

  // Builds a fresh list on each call; the order matches the expected strings in TextReadersWork.
  // Both script readers run the same script and expect the same result.
  std::vector<TextReader> readers() {
    return {
        {"item name", "AEGP_GetItemName",
         [this](AEGP_SuiteHandler& s, std::string& out) {
           AEGP_ItemH item = itemH(comp);
           std::u16string name;
           const A_Err err = fGetItemNm(s, kId, item, name);
           out = ascii(name);
           return err;
         }},
        {"stream name", "AEGP_GetStreamName",
         [this](AEGP_SuiteHandler& s, std::string& out) {
           tSt fx = ref(s, slider);
           std::u16string name;
           const A_Err err = fGetStrmNm(s, kId, fx, name);
           out = ascii(name);
           return err;
         }},
        {"expression", "AEGP_GetExpression",
         [this](AEGP_SuiteHandler& s, std::string& out) {
           tSt value = ref(s, host::childAt(p(), slider, 0));
           std::u16string expr;
           const A_Err err = fGetExpression(s, kId, value, expr);
           out = ascii(expr);
           return err;
         }},
        {"source text", "AEGP_GetNewText",
         [this](AEGP_SuiteHandler& s, std::string& out) {
           AEGP_LayerH l = layerH(text);
           std::u16string str;
           const A_Err err = fGetTxt(s, kId, l, A_Time{0, 30}, str);
           out = ascii(str);
           return err;
         }},
        {"layer name", "AEGP_GetLayerName",
         [this](AEGP_SuiteHandler& s, std::string& out) {
           AEGP_LayerH l = layerH(shape);
           std::u16string name;
           const A_Err err = fGetLyrNm(s, kId, l, name);
           out = ascii(name);
           return err;
         }},
        {"script result", "AEGP_ExecuteScript",
         [](AEGP_SuiteHandler& s, std::string& out) {
           return fDoScriptAndGetVal(s, kId, "(function(){return app.findMenuCommandId(\"Clear\");})();", out);
         }},
        {"script result and error", "AEGP_ExecuteScript",
         [](AEGP_SuiteHandler& s, std::string& out) {
           std::string error;
           return fDoScriptAndGetValErr(s, kId, "(function(){return app.findMenuCommandId(\"Clear\");})();",
                                        out, error);
         }},
    };
  }
};

TEST_F(AegpScope, TextReadersWork) {
  // Listed in the same order as readers(): the composition's item name, the slider's stream name,
  // the expression, the source text, the layer name, and the two script results.
  const std::vector<std::string> expected = {"Comp 1", "Slider Control", "time", "Hi", "S", "21", "21"};
  for (std::size_t i = 0; i < readers().size(); ++i) {
    SCOPED_TRACE(readers().at(i).name);
    hook([&](AEGP_SuiteHandler& s) {
      std::string out;
      EXPECT_EQ(readers().at(i).read(s, out), A_Err_NONE);
      EXPECT_EQ(out, expected.at(i));
    });
  }
}

// A failed lock or unlock hands the code back; the handle is freed all the
// same (the hook checks).
TEST_F(AegpScope, TextReadersReleaseTheirHandlesOnEveryFailure) {
  for (const char* failing : {"AEGP_LockMemHandle", "AEGP_UnlockMemHandle"}) {
    for (const TextReader& r : readers()) {
      SCOPED_TRACE(std::string(r.name) + ", " + failing);
      // Clearing the faults first leaves only the one failure armed for this reader.
      host::theHost().faults.clear();
      host::failCall(failing, 1, 41);
      hook([&](AEGP_SuiteHandler& s) {
        std::string out = "untouched";
        // The failure's code 41 comes back, and the output is still written instead of keeping its
        // old value.
        EXPECT_EQ(r.read(s, out), 41);
        EXPECT_NE(out, "untouched");
      });
    }
  }
}

// Without the Memory suite no handle is taken at all: the owner is made,
// and fails, before the host hands one out.
TEST_F(AegpScope, MissingMemorySuiteTakesNoHandle) {
  for (const TextReader& r : readers()) {
    SCOPED_TRACE(r.name);
    host::theHost().faults.clear();
    const int before = host::countCalls(r.takingCall);
    host::failCall("AcquireSuite", 1, 1, "AEGP Memory Suite/1");
    hook([&](AEGP_SuiteHandler& s) {
      std::string out;
      try {
        r.read(s, out);
        ADD_FAILURE() << "nothing thrown";
      } catch (A_Err e) {
        EXPECT_EQ(e, A_Err_MISSING_SUITE);
      }
    });
    // The call that would hand out the handle is never made.
    EXPECT_EQ(host::countCalls(r.takingCall), before);
  }
}

// The stream records fetch their suite when made, before a reference is taken.
TEST_F(AegpScope, MissingStreamSuiteTakesNoReference) {
  host::failCall("AcquireSuite", 1, 1, "AEGP Stream Suite/11");
  hook([&](AEGP_SuiteHandler& s) {
    EXPECT_THROW(tSt st(s), A_Err);
    // Armed again, so tStVal also meets a failing acquisition.
    host::failCall("AcquireSuite", 1, 1, "AEGP Stream Suite/11");
    EXPECT_THROW(tStVal v(s), A_Err);
  });
}

TEST_F(AegpScope, MissingCollectionSuiteTakesNoCollection) {
  host::failCall("AcquireSuite", 1, 1, "AEGP Collection Suite/2");
  hook([&](AEGP_SuiteHandler& s) {
    AEGP_CompH c = compH(comp);
    std::vector<AEGP_LayerH> layers;
    EXPECT_THROW(static_cast<void>(fGetSelLyrs(s, kId, c, layers)), A_Err);
  });
  // The selection collection is never requested from the host.
  EXPECT_EQ(host::countCalls("AEGP_GetNewCollectionFromCompSelection"), 0);
}

TEST_F(AegpScope, QuietErrorsEndOnEveryPath) {
  struct Case {
    const char* what;
    A_Boolean report;
    bool throws;
    std::size_t shownAfter;  // host error dialogs after the scope
  };
  const Case cases[] = {
      {"ended by hand, reported", 1, false, 1},
      {"ended by hand, not reported", 0, false, 0},
      {"left by a throw, reported", 1, true, 1},
      {"left by a throw, not reported", 0, true, 0},
  };
  // While errors are quiet, a failing call shows no dialog. Once the scope ends, one dialog
  // appears if the report flag is 1 and none if it is 0, whether the scope was ended by hand or
  // left by a throw.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h().hostErrors.clear();
    hook([&](AEGP_SuiteHandler& s) {
      try {
        tQuietErrs quiet(s, c.report);
        ASSERT_EQ(quiet.fStart(), A_Err_NONE);
        AEGP_LayerH none = nullptr;
        A_long index = 0;
        // A call that fails while errors are quiet.
        EXPECT_NE(s.Get<AEGP_LayerSuite15>()->AEGP_GetLayerIndex(none, &index), A_Err_NONE);
        EXPECT_TRUE(h().hostErrors.empty());
        if (c.throws) throw std::runtime_error("leaves");
        EXPECT_EQ(quiet.fEnd(), A_Err_NONE);
        EXPECT_EQ(quiet.fEnd(), A_Err_NONE);  // a second end does nothing
      } catch (const std::runtime_error&) {
      }
    });
    EXPECT_EQ(h().quietDepth, 0);
    EXPECT_EQ(h().hostErrors.size(), c.shownAfter);
  }
}

// Quiet errors left on would hide every later host error: a refused end is
// tried once more, on the explicit end and on the way out alike.
TEST_F(AegpScope, QuietErrorsRetryARefusedEnd) {
  // A single refusal is retried, so fEnd returns 0 and the depth goes back to 0. The second block
  // shows the same retry when the owner is left by a throw.
  host::failCall("AEGP_EndQuietErrors", 1, 12);
  hook([&](AEGP_SuiteHandler& s) {
    tQuietErrs quiet(s);
    ASSERT_EQ(quiet.fStart(), A_Err_NONE);
    EXPECT_EQ(quiet.fEnd(), A_Err_NONE);
  });
  EXPECT_EQ(h().quietDepth, 0);

  host::failCall("AEGP_EndQuietErrors", 1, 12);
  hook([&](AEGP_SuiteHandler& s) {
    try {
      tQuietErrs quiet(s);
      ASSERT_EQ(quiet.fStart(), A_Err_NONE);
      throw std::runtime_error("leaves");
    } catch (const std::runtime_error&) {
    }
  });
  EXPECT_EQ(h().quietDepth, 0);

  // Refused twice: the retry's code is what the caller gets to report.
  host::failCall("AEGP_EndQuietErrors", 1, 12);
  host::failCall("AEGP_EndQuietErrors", 1, 13);
  hook([&](AEGP_SuiteHandler& s) {
    tQuietErrs quiet(s);
    ASSERT_EQ(quiet.fStart(), A_Err_NONE);
    // After two refusals, fEnd returns the retry's 13 and the depth stays at 1.
    EXPECT_EQ(quiet.fEnd(), 13);
  });
  EXPECT_EQ(h().quietDepth, 1);
  // Reset by hand so that TearDown's depth check does not fail on the state this case leaves on
  // purpose.
  h().quietDepth = 0;
}

TEST_F(AegpScope, UndoGroupClosesOnEveryPathAndRetriesAFailedEnd) {
  hook([&](AEGP_SuiteHandler& s) {
    try {
      tUndoGrp group(s);
      ASSERT_EQ(group.fStart("SV_Test"), A_Err_NONE);
      // A second start on the same owner returns A_Err_GENERIC; the throw then leaves the scope
      // and the owner closes the group.
      EXPECT_EQ(group.fStart("SV_Again"), A_Err_GENERIC);  // one group per owner
      throw std::runtime_error("leaves");
    } catch (const std::runtime_error&) {
    }
  });
  EXPECT_TRUE(h().undo.open.empty());

  host::failCall("AEGP_EndUndoGroup", 1, 12);
  hook([&](AEGP_SuiteHandler& s) {
    tUndoGrp group(s);
    ASSERT_EQ(group.fStart("SV_Test"), A_Err_NONE);
    EXPECT_EQ(group.fEnd(), A_Err_NONE);
    EXPECT_FALSE(group.fIsOpen());
  });
  EXPECT_TRUE(h().undo.open.empty());

  host::failCall("AEGP_EndUndoGroup", 1, 12);
  host::failCall("AEGP_EndUndoGroup", 1, 13);
  hook([&](AEGP_SuiteHandler& s) {
    tUndoGrp group(s);
    ASSERT_EQ(group.fStart("SV_Test"), A_Err_NONE);
    // After two refused ends, fEnd returns the retry's 13 and one group stays open.
    EXPECT_EQ(group.fEnd(), 13);
  });
  EXPECT_EQ(h().undo.open.size(), 1u);
  // Cleared so that TearDown's check for open groups passes.
  h().undo.open.clear();
}

}  // namespace
