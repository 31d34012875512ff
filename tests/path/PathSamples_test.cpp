// The cut samples through scriveline-host: each scene's command runs without
// a message, and the picture drawn one colour per path shows the pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "Sv.h"
#include "support/RunHost.h"

namespace {

int RunHost(const std::string& args, std::string& output) {
  const HostRun r = runHost(args);
  output += r.output;
  return r.exitCode;
}

std::size_t Count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(PathSamples, EachCutShowsItsPieces) {
  struct Case {
    const char* scene;
    const char* command;
    std::size_t pieces;  // paths in the picture afterwards
  };
  const Case cases[] = {{"cut-divide", "Pa_Cut", 2}, {"cut-keyhole", "Pa_Cut", 1}, {"cut-traverse", "Pa_Cut", 2},
                        {"cut-x", "Pa_Cut", 2},      {"slice", "Pa_B", 3},         {"reap", "Pa_Reap", 2}};
  const std::vector<tSvCmd>& table = fSvCmds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The module's dispatcher is the one linked here.
    if (std::none_of(table.begin(), table.end(), [&](const tSvCmd& r) { return r.name == c.command; })) continue;
    const std::string svg = tempPath(std::string("sample_") + c.scene + ".svg");
    std::string output;
    const int code = RunHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + SV_SAMPLES_DIR + "/" +
                                 c.scene + ".json' --svg '" + svg + "' --svg-pieces",
                             output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find(std::string("command ") + c.command + ": done"), std::string::npos) << output;
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(Count(text.str(), "<path "), c.pieces) << text.str();
    // Every piece in a colour of its own.
    EXPECT_EQ(Count(text.str(), "fill-opacity=\"0.45\""), c.pieces);
  }
}

// The word sample: four glyph layers cut automatically, as the README shows it.
// H gives its two stems and the bar, k two pieces,
// i keeps its stem and dot, e stays whole; each piece has its own colour.
TEST(PathSamples, AWordCutIntoStrokes) {
  const std::vector<tSvCmd>& table = fSvCmds();
  if (std::none_of(table.begin(), table.end(), [](const tSvCmd& r) { return r.name == "Pa_Cut"; })) return;
  const std::string svg = tempPath("sample_word-cut.svg");
  std::string output;
  const int code = RunHost(std::string("--plugin '") + SV_MODULE_PATH + "' --scene '" + SV_SAMPLES_DIR +
                               "/word-cut.json' --svg '" + svg + "' --svg-pieces",
                           output);
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("command Pa_Cut: done"), std::string::npos) << output;
  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  const std::string picture = text.str();

  // Paths per layer, in the picture's (bottom-up) layer order.
  const std::pair<const char*, std::size_t> layers[] = {{"e", 1}, {"k", 2}, {"i", 2}, {"H", 3}};
  std::size_t at = 0;
  std::vector<std::string> colours;
  for (const auto& [name, pieces] : layers) {
    SCOPED_TRACE(name);
    const std::size_t start = picture.find(std::string("data-layer=\"") + name + "\"", at);
    ASSERT_NE(start, std::string::npos) << picture;
    const std::size_t end = picture.find("</g>", start);
    ASSERT_NE(end, std::string::npos);
    const std::string group = picture.substr(start, end - start);
    EXPECT_EQ(Count(group, "<path "), pieces) << group;
    EXPECT_EQ(Count(group, "fill-opacity=\"0.45\""), pieces) << group;
    for (std::size_t s = group.find(" stroke=\""); s != std::string::npos; s = group.find(" stroke=\"", s + 1)) {
      colours.push_back(group.substr(s + 9, 7));
    }
    at = end;
  }
  ASSERT_EQ(colours.size(), 8u);
  std::sort(colours.begin(), colours.end());
  EXPECT_EQ(std::unique(colours.begin(), colours.end()), colours.end()) << "two pieces share a colour";
}

}  // namespace
