// Sequencing tests run the plug-in as the panel does: options and
// "CommandType" in the preferences, the menu item, then an idle call.
// Scenes are shape layers carrying an "SV_Value" slider keyed 0 to 100.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Sv.h"
#include "host/Driver.h"
#include "host/Host.h"
#include "host/model/Edit.h"
#include "host/model/Project.h"
#include "host/scene/Scene.h"

namespace sqtest {

using Json = nlohmann::json;

constexpr std::int64_t kFps = 25;

// One layer: its name, start time and SV_Value key times (frames, layer time).
struct tLyr {
  std::string name;
  std::int64_t offset = 0;
  std::vector<std::int64_t> keys{0, 25};
  std::string kind = "shape";
  std::string effect = "SV_Value";
  std::string glyph = "";  // set: the outline of this text instead of a slider, for the make command
};

inline Json fLyrJson(const tLyr& l) {
  Json keys = Json::array();
  double value = 0.0;
  for (std::int64_t k : l.keys) {
    keys.push_back({{"time", {k, kFps}}, {"value", value}});
    value = value == 0.0 ? 100.0 : value + 10.0;
  }
  Json slider = keys.empty() ? Json{{"value", 0}} : Json{{"keys", keys}};
  Json j = {{"kind", l.kind}, {"name", l.name}, {"offset", {l.offset, kFps}}};
  if (l.kind == "text") j["text"] = "A";
  if (!l.glyph.empty()) {
    j["glyphsOf"] = {{"text", l.glyph}, {"size", 150}};
    return j;
  }
  j["effects"] = Json::array({{{"matchName", "ADBE Slider Control"},
                               {"name", l.effect},
                               {"ADBE Slider Control-0001", slider}}});
  return j;
}

class SqTest : public ::testing::Test {
 protected:
  void SetUp() override { host::resetHost(); }
  void TearDown() override { host::resetHost(); }
  host::Host& h() { return host::theHost(); }

  // Loads the layers (index 0 on top) into a 25 fps composition open in the
  // viewer, selects `selected` and starts the plug-in.
  void Load(const std::vector<tLyr>& layers, const std::vector<int>& selected) {
    host::resetHost();
    Json ls = Json::array();
    for (const tLyr& l : layers) ls.push_back(fLyrJson(l));
    Json sel = Json::array();
    for (int i : selected) sel.push_back({{"layer", i}});
    const Json scene = {{"viewerItem", 1},
                        {"items", Json::array({{{"kind", "composition"},
                                                {"name", "Seq"},
                                                {"width", 800},
                                                {"height", 400},
                                                {"frameRate", kFps},
                                                {"duration", {500, kFps}},
                                                {"layers", ls},
                                                {"selection", sel}}})}};
    host::applyScene(scene, h());
    ASSERT_EQ(host::startPlugin(EntryPointFunc), A_Err_NONE);
    comp_ = h().project.viewerItem;
  }

  void Set(const std::string& key, const std::string& value) { h().preferences["Settings_Scriveline"][key] = value; }

  // Runs a command as the panel does; returns what the idle call returned.
  A_Err Run(const std::string& command) {
    Set("CommandType", command);
    const AEGP_Command item = host::findMenuCommand("Scriveline");
    EXPECT_NE(item, 0);
    EXPECT_EQ(host::updateMenus(), A_Err_NONE);
    EXPECT_EQ(host::invokeCommand(item), A_Err_NONE);
    const A_Err err = host::runIdle();
    EXPECT_EQ(h().hookLeaks, 0);
    EXPECT_EQ(h().hookEscapes, 0);
    EXPECT_TRUE(h().undo.open.empty());
    EXPECT_EQ(h().quietDepth, 0);
    return err;
  }

  A_Err Undo() { return host::invokeCommand(16); }
  std::string Dump() { return host::dumpProject(h().project); }

  // The whole dump but the given layers (indices from the top): what a
  // command allowed to change only those layers must leave exactly as it was.
  std::string DumpBut(std::vector<int> indices) {
    Json project = Json::parse(Dump());
    Json& layers = project.at("items").at(0).at("layers");
    std::sort(indices.rbegin(), indices.rend());
    for (int i : indices) layers.erase(static_cast<std::size_t>(i));
    return project.dump(1);
  }

  host::Id LayerAt(int index) { return host::layerAt(h().project, comp_, index); }

  // The layer's first-effect slider key times, in composition frames.
  std::vector<double> KeyFrames(int index) {
    const host::Project& p = h().project;
    const host::Layer& l = *host::findLayer(p, LayerAt(index));
    const host::Id fx = host::childByMatchName(p, l.root, "ADBE Effect Parade");
    const host::Id effect = p.props.at(fx).children.at(0);
    const host::Id slider = host::childByMatchName(p, effect, "ADBE Slider Control-0001");
    std::vector<double> frames;
    for (const host::Keyframe& k : p.props.at(slider).keys) {
      // Thousandths of a frame: enough to see a rounding fault, not the sums' last bits.
      frames.push_back(std::round((host::seconds(l.offset) + host::seconds(k.time)) * kFps * 1000.0) / 1000.0);
    }
    return frames;
  }
  double FirstKey(int index) { return KeyFrames(index).at(0); }
  double Offset(int index) { return host::seconds(host::findLayer(h().project, LayerAt(index))->offset) * kFps; }

  // A run that changes the project adds exactly one entry named `undoName`;
  // Undo brings back the exact project and history.
  void ExpectOneUndoEntry(const std::vector<std::pair<std::string, std::string>>& options, const std::string& command,
                          const std::string& undoName) {
    const std::string before = Dump();
    const auto history = h().undo.names();
    for (const auto& [key, value] : options) Set(key, value);
    ASSERT_EQ(Run(command), A_Err_NONE);
    ASSERT_NE(Dump(), before);
    auto expected = history;
    expected.push_back(undoName);
    EXPECT_EQ(h().undo.names(), expected);
    ASSERT_EQ(Undo(), A_Err_NONE);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(h().undo.names(), history);
  }

  // A failure at each of the `changes` changes of a run leaves no trace and
  // is reported; the run really makes that many (one more fails nothing).
  template <class LoadScene>
  void ExpectNoTraceAtEveryChange(LoadScene load, const std::vector<std::pair<std::string, std::string>>& options,
                                  const std::string& command, int changes) {
    for (int k = 1; k <= changes + 1; ++k) {
      load();
      const std::string before = Dump();
      const auto history = h().undo.names();
      for (const auto& [key, value] : options) Set(key, value);
      host::failChange(k, 77);
      Run(command);
      if (k > changes) {
        EXPECT_NE(Dump(), before) << command << ": a run without failure changes the project";
        EXPECT_TRUE(h().dialogs.empty());
        continue;
      }
      EXPECT_EQ(Dump(), before) << command << ", change " << k;
      EXPECT_EQ(h().undo.names(), history) << command << ", change " << k;
      EXPECT_TRUE(h().undo.open.empty());
      ASSERT_EQ(h().dialogs.size(), 1u) << command << ", change " << k;
      EXPECT_EQ(h().dialogs.at(0).text, "AEGP Error No77");
    }
  }

  host::Id comp_ = host::kNoId;
};

}  // namespace sqtest
