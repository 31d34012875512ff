// Write-on layers made from real glyphs, placed apart in the composition, for
// the extra effects; and the model read back in composition space.
#pragma once
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "host/model/Shapes.h"
#include "ln/LnMakeFixture.h"

namespace extest {

struct ExFixture : lnmake::LnMakeFixture {
  std::vector<host::Id> glyphs;  // top to bottom after make

  // Glyph layers (the first given ends on top) at the given positions, made
  // into write-ons and selected.
  void MakeGlyphs(const std::vector<std::u16string>& chars, const std::vector<std::pair<double, double>>& at) {
    glyphs.clear();
    for (std::size_t i = chars.size(); i-- > 0;) {
      const host::Id l = addGlyph(chars.at(i));
      setNum(lyrTfm(l, "ADBE Position"), at.at(i).first, at.at(i).second);
      glyphs.insert(glyphs.begin(), l);
    }
    select(glyphs);
    run("An_Make");
    ASSERT_TRUE(dialogs().empty());
    ASSERT_EQ(host::theHost().undo.names().back(), "SV_Animation_Make");
    select(glyphs);
  }

  static host::Id layerAtIdx(host::Id c, int index) { return host::layerAt(project(), c, index); }
  static const host::Layer& lyr(host::Id l) { return *host::findLayer(project(), l); }
  static std::string nameOf(host::Id l) { return ascii(lyr(l).name); }

  static host::Id rootContents(host::Id l) { return host::childAt(project(), lyr(l).root, 1); }
  host::Id svSlider(host::Id l) const {
    return host::childByMatchName(project(), child(effectsOf(l), u"SV_Value"), "ADBE Slider Control-0001");
  }
  std::string svExpr(host::Id l) const { return ascii(prop(svSlider(l)).expression); }

  // The layer's SV_Bone in composition space.
  static host::PathShape worldBone(host::Id l) {
    const host::Id gp = child(rootContents(l), u"SV_BoneGp");
    host::PathShape s = pathAt(child(groupContents(gp), u"SV_Bone"));
    return toComp(l, s);
  }
  static host::PathShape toComp(host::Id l, host::PathShape s) {
    const host::Affine m = host::layerToComp(project(), l, host::Time{0, 30});
    for (host::Vertex& v : s.vertices) v = host::apply(m, v);
    return s;
  }

  // Length of an open path, measured finely and on its own.
  static double lengthOf(const host::PathShape& s) {
    double len = 0;
    for (std::size_t i = 0; i + 1 < s.vertices.size(); ++i) {
      const host::Vertex& a = s.vertices.at(i);
      const host::Vertex& b = s.vertices.at(i + 1);
      double px = a.x, py = a.y;
      for (int k = 1; k <= 2000; ++k) {
        const double t = k / 2000.0, u = 1 - t;
        const double x = u * u * u * a.x + 3 * u * u * t * (a.x + a.outX) + 3 * u * t * t * (b.x + b.inX) + t * t * t * b.x;
        const double y = u * u * u * a.y + 3 * u * u * t * (a.y + a.outY) + 3 * u * t * t * (b.y + b.inY) + t * t * t * b.y;
        len += std::hypot(x - px, y - py);
        px = x, py = y;
      }
    }
    return len;
  }

  // The start and end percentages of a trail expression; the rest of the
  // text must be the fixed body naming `tracker`.
  struct tStretch {
    double start = -1, end = -1;
  };
  static tStretch stretchOf(const std::string& expr, const std::string& trackerLiteral = "\"SV_Trail_Tracker\"") {
    static const std::regex head(R"(^var vSttPar = (-?\d+\.\d{6});var vEndPar = (-?\d+\.\d{6});(.*)$)");
    std::smatch m;
    if (!std::regex_match(expr, m, head)) {
      ADD_FAILURE() << "not a trail expression: " << expr;
      return {};
    }
    EXPECT_EQ(m[3].str(), "var vLyr = thisComp.layer(" + trackerLiteral +
                              ");        var vSld = vLyr.effect(\"SV_Value\")(\"ADBE Slider Control-0001\");"
                              "        if(vSld.numKeys === 0){100};        var vVal = vSld.valueAtTime(time);"
                              "        if(vVal <= vSttPar){0;}        else if(vEndPar <= vVal){100;}"
                              "        else{linear(vVal,vSttPar,vEndPar,0,100)};    ");
    return {std::stod(m[1].str()), std::stod(m[2].str())};
  }

  // A run that changes the project leaves one entry of that name, and Undo
  // gives back the project exactly.
  void ExpectOneEntryAndExactUndo(const std::string& command, const std::string& undoName) {
    const std::string before = dump();
    const auto history = host::theHost().undo.names();
    run(command);
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    ASSERT_NE(dump(), before);
    auto expected = history;
    expected.push_back(undoName);
    EXPECT_EQ(host::theHost().undo.names(), expected);
    ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
    EXPECT_TRUE(sameDump(dump(), before));
  }

  // With nothing to do the project and its history stay as they are.
  void ExpectNothingDone(const std::string& command) {
    const std::string before = dump();
    const auto history = host::theHost().undo.names();
    run(command);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(sameDump(dump(), before));
    EXPECT_EQ(host::theHost().undo.names(), history);
  }

  // A failure at each change of a run leaves the project as it was, the
  // failure shown once and no group open; `prepare` rebuilds the scene.
  template <class Prepare>
  void ExpectNoTraceAtEveryChange(Prepare prepare, const std::string& command) {
    for (int k = 1;; ++k) {
      prepare();
      const std::string before = dump();
      const auto history = host::theHost().undo.names();
      host::theHost().dialogs.clear();
      host::failChange(k, 77);
      run(command);
      if (dialogs().empty()) {
        EXPECT_GT(k, 1) << command << " changed nothing";
        EXPECT_NE(dump(), before);
        host::theHost().faults.clear();
        return;
      }
      EXPECT_TRUE(sameDump(dump(), before)) << command << ", change " << k;
      EXPECT_EQ(host::theHost().undo.names(), history) << command << ", change " << k;
      EXPECT_TRUE(host::theHost().undo.open.empty());
      EXPECT_EQ(host::theHost().quietDepth, 0);
      EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No77"}) << command << ", change " << k;
    }
  }
};

}  // namespace extest
