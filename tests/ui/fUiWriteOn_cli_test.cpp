// The one-click write-on sample through scriveline-host: a text in, one
// keyed write-on layer per stroke out, in one undo entry.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunHost.h"

namespace {

using Json = nlohmann::json;

// The layers of the scene's one composition in the dump.
const Json& compLayers(const Json& project) {
  for (const Json& item : project.at("items")) {
    if (item.at("kind") == "composition") return item.at("layers");
  }
  throw std::runtime_error("no composition");
}

// Every node of a layer's property tree with that name.
void collect(const Json& node, const std::string& name, std::vector<const Json*>& out) {
  if (node.is_object()) {
    if (node.contains("name") && node.at("name") == name) out.push_back(&node);
    for (const auto& [k, v] : node.items()) collect(v, name, out);
  } else if (node.is_array()) {
    for (const Json& v : node) collect(v, name, out);
  }
}

// Runs the write-on sample through scriveline-host with `extra` arguments;
// its printed outcome and exit status, and the project dump it wrote.
void fRunSample(const std::string& name, const std::string& extra, std::string& output, int& status, Json& dump) {
  const std::string out = tempPath(name);
  const HostRun r = runHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + SV_SAMPLES_DIR +
                            "/writeon.json' --out '" + out + "' " + extra);
  output += r.output;
  ASSERT_GE(r.exitCode, 0) << output;
  status = r.exitCode;
  std::ifstream in(out);
  ASSERT_TRUE(in) << out;
  dump = Json::parse(in);
}

TEST(WriteOnCli, TheSampleBecomesKeyedStrokeLayers) {
  std::string output;
  int status = 0;
  Json dump;
  fRunSample("sv_writeon.json", "", output, status, dump);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("command Gl_Writeon: done"), std::string::npos) << output;

  EXPECT_EQ(dump.at("undo"), Json::array({"SV_WriteOn"}));
  EXPECT_TRUE(dump.at("dialogs").empty());
  const Json& layers = compLayers(dump.at("project"));
  ASSERT_GT(layers.size(), 8u) << "more strokes than the text's seven visible characters";
  EXPECT_EQ(layers.back().at("kind"), "text");
  for (std::size_t i = 0; i + 1 < layers.size(); ++i) {
    const Json& l = layers.at(i);
    SCOPED_TRACE(l.at("name").get<std::string>());
    EXPECT_EQ(l.at("kind"), "shape");
    std::vector<const Json*> sliders, originals;
    collect(l, "SV_Value", sliders);
    collect(l, "SV_Original", originals);
    ASSERT_EQ(sliders.size(), 1u);
    EXPECT_EQ(originals.size(), 1u);
    const Json& keys = sliders.at(0)->at("children").at(0).at("keys");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.at(0).at("value"), 0.0);
    EXPECT_EQ(keys.at(1).at("value"), 100.0);
    EXPECT_EQ(keys.at(1).at("time").at(0).get<long>() - keys.at(0).at("time").at(0).get<long>(), 15);
    // Sequenced top down: no layer starts before the one above it.
    if (i > 0) {
      const Json& above = layers.at(i - 1).at("offset");
      EXPECT_GE(l.at("offset").at(0).get<long>() * above.at(1).get<long>(),
                above.at(0).get<long>() * l.at("offset").at(1).get<long>());
    }
  }
}

// A second run, as a double click makes it, finds the strokes written and
// selected: it leaves them as they are and leaves no entry.
TEST(WriteOnCli, ASecondRunChangesNothing) {
  std::string once, twice;
  int status = 0;
  Json first, second;
  fRunSample("sv_writeon_once.json", "", once, status, first);
  fRunSample("sv_writeon_twice.json", "--run Gl_Writeon", twice, status, second);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_EQ(status, 0) << twice;
  // The sample's own run, then (after the sample's own steps) the second.
  const std::size_t done = twice.find("command Gl_Writeon: done\n");
  ASSERT_NE(done, std::string::npos) << twice;
  EXPECT_NE(twice.find("command Gl_Writeon: nothing changed", done), std::string::npos) << twice;
  EXPECT_EQ(second.at("undo"), Json::array({"SV_WriteOn"}));
  EXPECT_EQ(second.at("project"), first.at("project"));
}

}  // namespace
