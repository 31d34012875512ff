// How many host calls the commands make on small scenes: a call the plug-in
// repeats without anything changing in between costs the user time in the
// real host and gains nothing. The dumps the commands leave are pinned by the
// golden files and the commands' own tests; these pin the calls.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/Host.h"
#include "ln/LnMakeFixture.h"

namespace {

struct HostCalls : lnmake::LnMakeFixture {
  // Made glyph layers, selected.
  std::vector<host::Id> makeLayers(const std::u16string& glyphs) {
    std::vector<host::Id> layers;
    for (char16_t c : glyphs) layers.push_back(addGlyph(std::u16string(1, c)));
    select(layers);
    return layers;
  }
  // Runs the command and counts its uses of the named call (whose detail
  // holds `detail`, when given).
  std::size_t runCounting(const std::string& command, const std::string& call, const std::string& detail = "") {
    const std::size_t from = host::theHost().calls.size();
    run(command);
    std::size_t n = 0;
    const std::vector<host::CallRecord>& calls = host::theHost().calls;
    for (std::size_t i = from; i < calls.size(); ++i) {
      n += calls.at(i).name == call && calls.at(i).detail.find(detail) != std::string::npos;
    }
    return n;
  }
};

// The sequence looks up each layer's SV_Value slider: on made layers it is the
// first effect, so the names of the four sliders below it are never read.
TEST_F(HostCalls, SequenceReadsOneEffectNamePerMadeLayer) {
  const std::vector<host::Id> layers = makeLayers(u"lSCJU");
  run("An_Make");
  ASSERT_TRUE(dialogs().empty());
  select(layers);
  setOption("Se_EtCharacterDelay", "3");
  setOption("Se_EtStrokeDelay", "1");
  EXPECT_EQ(runCounting("Se_Sequence", "AEGP_GetStreamName"), layers.size());
  EXPECT_TRUE(dialogs().empty());
}

}  // namespace
