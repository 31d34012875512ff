#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/model/Edit.h"
#include "host/model/Values.h"
#include "host/scene/ProjectLoader.h"

using namespace host;

namespace {

std::string readSample(const std::string& name) {
  std::ifstream in(std::string(SV_SAMPLES_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(HostScene, SampleLoadsWithTextAndShape) {
  const Project p = projectFromText(readSample("text-and-shape.json"));
  const Id comp = activeItem(p);
  ASSERT_NE(findComp(p, comp), nullptr);
  const Id text = layerAt(p, comp, 0), shape = layerAt(p, comp, 1);
  EXPECT_EQ(findLayer(p, text)->kind, LayerKind::Text);
  EXPECT_EQ(findLayer(p, shape)->kind, LayerKind::Shape);
  EXPECT_EQ(layerName(p, shape), u"Box");
  const Id selected = findComp(p, comp)->selection.at(1).property;
  EXPECT_EQ(findProp(p, selected)->matchName, "ADBE Vector Shape - Group");
  EXPECT_EQ(findComp(p, comp)->selection.at(1).vertices, (std::set<int>{0, 2}));
}

TEST(HostScene, DumpLoadDumpIsStable) {
  const Project p = projectFromText(readSample("text-and-shape.json"));
  for (bool ids : {true, false}) {
    const std::string first = dumpProject(p, DumpOptions{ids});
    EXPECT_EQ(dumpProject(projectFromText(first), DumpOptions{ids}), first) << (ids ? "with ids" : "without ids");
  }
}
