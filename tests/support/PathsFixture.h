// A small stand-in project for the shape-layer path tests: one active
// composition, shape layers built in the model, and the plug-in's view of
// them through a suite handler on the stand-in's basic suite.
#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "host/Host.h"
#include "host/model/Edit.h"
#include "host/model/Project.h"
#include "host/model/Values.h"
#include "host/suites/Registry.h"
#include "host/text/Glyphs.h"
#include "kwLib/host/kwLib_AEGP1.h"
#include "kwLib/geo/kwLib_Path1.h"
#include "suites/Layer.h"

namespace svtest {

struct PathsFixture : ::testing::Test {
  host::Id comp = host::kNoId;

  void SetUp() override {
    handler_.reset();
    host::resetHost();
    host::Project& p = project();
    comp = host::addComposition(p, p.rootFolder, u"Comp", 1000, 1000, host::Time{1, 30}, host::Time{300, 30});
    p.viewerItem = comp;
    p.viewerActive = true;
  }

  static host::Project& project() { return host::theHost().project; }
  static std::string dump() { return host::dumpProject(project()); }

  // The whole dump of one layer (its settings and every property), to show
  // a layer left exactly as it was while others changed.
  static std::string layerDump(host::Id layer) {
    const nlohmann::json project = nlohmann::json::parse(dump());
    std::string found;
    const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& items) {
      for (const nlohmann::json& it : items) {
        if (it.contains("items")) walk(it.at("items"));
        if (!it.contains("layers")) continue;
        for (const nlohmann::json& l : it.at("layers")) {
          if (l.at("id") == layer) found = l.dump(1);
        }
      }
    };
    walk(project.at("items"));
    return found;
  }

  // Two project dumps, reported by the first line where they part.
  static ::testing::AssertionResult sameDump(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    size_t at = 0, line = 1;
    while (at < got.size() && at < want.size() && got[at] == want[at]) {
      if (got[at] == '\n') ++line;
      ++at;
    }
    const size_t from = got.rfind('\n', at) == std::string::npos ? 0 : got.rfind('\n', at) + 1;
    return ::testing::AssertionFailure() << "dumps part at line " << line << ": got \""
                                         << got.substr(from, 120) << "\" want \"" << want.substr(from, 120) << "\"";
  }

  // ---- building in the model

  host::Id contentsOf(host::Id layer) const { return host::childAt(project(), host::findLayer(project(), layer)->root, 1); }
  static host::Id groupContents(host::Id group) { return host::childAt(project(), group, 1); }
  static host::Id groupTransform(host::Id group) { return host::childAt(project(), group, 2); }
  static host::Id pathStream(host::Id pathGroup) {
    return host::childByMatchName(project(), pathGroup, "ADBE Vector Shape");
  }

  static host::Id addGroup(host::Id contents, const std::u16string& name = u"") {
    const host::Id g = host::addProperty(project(), contents, "ADBE Vector Group");
    if (!name.empty()) host::renameProperty(project(), g, name);
    return g;
  }

  static host::PathShape shapeOf(const std::vector<std::vector<double>>& pts, bool open = false) {
    host::PathShape s;
    for (const auto& q : pts) {
      host::Vertex v;
      v.x = q.at(0);
      v.y = q.at(1);
      if (q.size() >= 6) {
        v.inX = q.at(2), v.inY = q.at(3), v.outX = q.at(4), v.outY = q.at(5);
      }
      s.vertices.push_back(v);
    }
    s.open = open;
    return s;
  }

  static host::Id addPath(host::Id contents, const host::PathShape& shape, const std::u16string& name = u"") {
    const host::Id pg = host::addProperty(project(), contents, "ADBE Vector Shape - Group");
    if (!name.empty()) host::renameProperty(project(), pg, name);
    host::Value v;
    v.path = shape;
    host::setValue(project(), pathStream(pg), v);
    return pg;
  }

  static host::PathShape pathAt(host::Id pathGroup) {
    return host::valueAt(project(), pathStream(pathGroup), host::Time{0, 30})->path;
  }

  static void setNum(host::Id prop, double a, double b = 0, double c = 0) {
    host::Value v;
    v.num = {{a, b, c}};
    ASSERT_TRUE(host::setValue(project(), prop, v));
  }

  host::Id lyrTfm(host::Id layer, const std::string& matchName) const {
    const host::Id tfm = host::childByMatchName(project(), host::findLayer(project(), layer)->root,
                                                "ADBE Transform Group");
    return host::childByMatchName(project(), tfm, matchName);
  }

  // A shape layer holding one group per character of `text`, each with the
  // character's outlines, as Create Shapes from Text lays them out.
  host::Id addGlyphLayer(const std::u16string& text, const std::u16string& name = u"Glyphs") {
    return addGlyphLayerOf(text, name, "", 100, false);
  }
  // The same in another DejaVu face (a file name, "" the default) and size,
  // each character's group ending with a fill when `fill` is set.
  host::Id addGlyphLayerOf(const std::u16string& text, const std::u16string& name, const std::string& font,
                           double sizePx, bool fill) {
    const host::Id layer = host::addShapeLayer(project(), comp, name);
    for (const host::GlyphChar& ch : host::glyphOutlines(text, font, sizePx)) {
      if (ch.outlines.empty()) continue;
      const host::Id g = addGroup(contentsOf(layer), ch.ch);
      for (const host::GlyphOutline& o : ch.outlines) {
        host::PathShape s;
        for (const host::GlyphVertex& gv : o.vertices) {
          host::Vertex v;
          v.x = gv.x, v.y = gv.y, v.inX = gv.inX, v.inY = gv.inY, v.outX = gv.outX, v.outY = gv.outY;
          s.vertices.push_back(v);
        }
        addPath(groupContents(g), s);
      }
      if (fill) host::addProperty(project(), groupContents(g), "ADBE Vector Graphic - Fill");
    }
    return layer;
  }

  // ---- the plug-in's view

  AEGP_SuiteHandler& suites() {
    if (!handler_) handler_ = std::make_unique<AEGP_SuiteHandler>(host::basicSuite());
    return *handler_;
  }
  static AEGP_PluginID pluginId() { return host::kPluginId; }

  AEGP_CompH compH() {
    AEGP_CompH c = nullptr;
    EXPECT_EQ(fGetActCmp(suites(), c), A_Err_NONE);
    return c;
  }
  AEGP_LayerH layerH(host::Id layer) {
    AEGP_CompH c = compH();
    AEGP_LayerH l = nullptr;
    EXPECT_EQ(suites().Get<AEGP_LayerSuite15>()->AEGP_GetCompLayerByIndex(c, host::layerIndex(project(), layer), &l),
              A_Err_NONE);
    return l;
  }
  // The plug-in's stream of a model property, found through its index path.
  tSt streamOf(host::Id prop) {
    tSt st(suites());
    AEGP_CompH c = compH();
    EXPECT_EQ(fGetPropFromID(suites(), pluginId(), host::indexPath(project(), prop), c, st), A_Err_NONE);
    return st;
  }
  A_Time nowTime() {
    A_Time t{0, 1};
    AEGP_CompH c = compH();
    EXPECT_EQ(fGetTime(suites(), c, t), A_Err_NONE);
    return t;
  }

  // Every stream, value, memory handle and collection the plug-in was given
  // has been given back; no undo group and no quiet-error mode is left open.
  void TearDown() override {
    handler_.reset();
    EXPECT_EQ(host::theHost().handlesStillHeld(), 0);
    EXPECT_TRUE(host::theHost().undo.open.empty());
    EXPECT_EQ(host::theHost().quietDepth, 0);
  }

  // The next case of a table: the checks the end of a test makes, on the case
  // just run, then a fresh project (each case is checked on its own).
  void nextCase() {
    {
      SCOPED_TRACE("end-of-case checks of the case before");
      TearDown();
    }
    SetUp();
  }

 private:
  std::unique_ptr<AEGP_SuiteHandler> handler_;
};

// The same project with one empty shape layer in the composition.
struct ShapeLayerFixture : PathsFixture {
  host::Id layer = host::kNoId;
  host::Id contents = host::kNoId;

  void SetUp() override {
    PathsFixture::SetUp();
    layer = host::addShapeLayer(project(), comp, u"Shape");
    contents = contentsOf(layer);
  }
};

// A point the matrices gave, against the point wanted, each coordinate within tol.
inline void ExpectNearPt3(const tPt3& got, const tPt3& want, double tol = 0.0001) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace svtest
