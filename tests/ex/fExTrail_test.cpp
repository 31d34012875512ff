// Trails through the stand-in: the four trail layers over made glyph layers,
// the motion-only timing, and what a failure, an Undo or nothing to do leaves.
#include "ex/ExFixture.h"

namespace extest {
namespace {

// Expected tracker position expression: the slider over 100 gives a 0 to 1 fraction for
// pointOnPath, and toComp puts the point in comp space; the spacing must match exactly since it is
// compared with EXPECT_EQ.
const std::string kPosExpr =
    "var vLyrNm = \"SV_Trail\";var vSld = thisLayer.effect(\"SV_Value\")(\"ADBE Slider Control-0001\") / 100;"
    "        var vLyr =  thisComp.layer(vLyrNm);        var vPath = vLyr.content(vLyrNm).content(vLyrNm).path;"
    "        var vPt = vPath.pointOnPath(vSld);        vLyr.toComp(vPt);    ";
// Expected rotation expression: the path's tangent at the same fraction, turned into degrees with
// atan2.
const std::string kRotExpr =
    "var vLyrNm = \"SV_Trail\";var vSld = thisLayer.effect(\"SV_Value\")(\"ADBE Slider Control-0001\") / 100;"
    "        var vLyr =  thisComp.layer(vLyrNm);        var vPath = vLyr.content(vLyrNm).content(vLyrNm).path;"
    "        var vTan = vPath.tangentOnPath(vSld);        radiansToDegrees(Math.atan2(vTan[1],vTan[0]));    ";
// Opening shared by the trim layer's expressions: it reads the tracker's SV_Value slider into
// vSld.
const std::string kTrackerSlider =
    "var vLyr = thisComp.layer(\"SV_Trail_Tracker\");var vSld = vLyr.effect(\"SV_Value\")(\"ADBE Slider Control-0001\");";

class ExTrail : public ExFixture {
 protected:
  // "C", "S" and "l" side by side, C on top.
  void MakeCSl() { MakeGlyphs({u"C", u"S", u"l"}, {{100, 400}, {300, 420}, {500, 380}}); }

  // Transform property of a layer by match name.
  host::Id transformOf(host::Id l, const std::string& mn) const { return lyrTfm(l, mn); }
  // A key's comp time in seconds (layer offset plus key time) times 30, the unit the run-length
  // checks compare in.
  double keyFrame(host::Id slider, int k) const {
    const host::Layer& l = lyr(prop(slider).layer);
    return (host::seconds(l.offset) + host::seconds(prop(slider).keys.at(k).time)) * 30.0;
  }
  // In point in comp time: layer offset plus the layer's own in point, in seconds.
  double inPoint(host::Id l) const { return host::seconds(lyr(l).offset) + host::seconds(lyr(l).inPoint); }
};

TEST_F(ExTrail, FourTrailLayersAboveTheFirstAnimatedLayer) {
  MakeCSl();
  // Smoothness 0 keeps the bridges straight, so the guide holds only bone vertices.
  setOption("Ex_EtSmoothnessPar", "0");
  run("Ex_MakeTrail");
  ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);

  // The four trail layers, top down, with the kind each must have.
  const std::vector<std::pair<std::string, host::LayerKind>> top = {
      {"SV_Trail_Trim", host::LayerKind::Shape},
      {"SV_Trail_Particle", host::LayerKind::Solid},
      {"SV_Trail_Tracker", host::LayerKind::Null},
      {"SV_Trail", host::LayerKind::Shape},
  };
  for (int i = 0; i < 4; ++i) {
    const host::Id l = layerAtIdx(comp, i);
    EXPECT_EQ(lyr(l).kind, top.at(i).second) << i;
    const std::u16string shown = lyr(l).name.empty() ? host::findItem(project(), lyr(l).source)->name : lyr(l).name;
    EXPECT_EQ(ascii(shown), top.at(i).first) << i;
  }
  // The first glyph lies directly below the four trail layers.
  EXPECT_EQ(layerAtIdx(comp, 4), glyphs.at(0));

  // The tracker: label 1, follows the guide, runs 0 to 100 over a frame per 50 pixels.
  const host::Id tracker = layerAtIdx(comp, 2);
  EXPECT_EQ(lyr(tracker).label, 1);
  EXPECT_EQ(ascii(prop(transformOf(tracker, "ADBE Position")).expression), kPosExpr);
  EXPECT_EQ(ascii(prop(transformOf(tracker, "ADBE Rotate Z")).expression), kRotExpr);
  // The tracker's run slider must have just two keys, 0 then 100.
  const host::Id run = svSlider(tracker);
  ASSERT_EQ(prop(run).keys.size(), 2u);
  EXPECT_EQ(prop(run).keys.at(0).value.num.at(0), 0);
  EXPECT_EQ(prop(run).keys.at(1).value.num.at(0), 100);

  // The guide passes through every bone in layer order, bridged straight.
  const host::Id trail = layerAtIdx(comp, 3);
  const host::Id guideGroup = child(rootContents(trail), u"SV_Trail");
  // The guide, converted into comp space like the bones.
  const host::PathShape guide = toComp(trail, pathAt(child(groupContents(guideGroup), u"SV_Trail")));
  EXPECT_TRUE(guide.open);
  std::vector<host::PathShape> bones;
  std::size_t v = 0;
  double total = 0;
  // Bone vertices must follow one another on the guide in layer order, each within 1e-6.
  for (host::Id g : glyphs) {
    bones.push_back(worldBone(g));
    for (const host::Vertex& b : bones.back().vertices) {
      ASSERT_LT(v, guide.vertices.size());
      EXPECT_NEAR(guide.vertices.at(v).x, b.x, 1e-6);
      EXPECT_NEAR(guide.vertices.at(v).y, b.y, 1e-6);
      ++v;
    }
    total += lengthOf(bones.back());
  }
  // The guide has no vertices beyond the bones'.
  EXPECT_EQ(v, guide.vertices.size());
  std::vector<double> gaps;
  // Each gap is the straight distance from one bone's end to the next bone's start and is added to
  // the total.
  for (std::size_t i = 1; i < bones.size(); ++i) {
    const host::Vertex& a = bones.at(i - 1).vertices.back();
    const host::Vertex& b = bones.at(i).vertices.front();
    gaps.push_back(std::hypot(b.x - a.x, b.y - a.y));
    total += gaps.back();
  }
  // One frame per 50 pixels, rounded down: a total of 1234 pixels gives a run of 24 frames.
  EXPECT_NEAR(keyFrame(run, 1) - keyFrame(run, 0), std::floor(total * 0.02), 1e-9);

  // Each layer draws while the tracker passes its own stretch.
  double at = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const tStretch s = stretchOf(svExpr(glyphs.at(i)));
    EXPECT_NEAR(s.start, at / total * 100, 0.01) << i;
    at += lengthOf(bones.at(i));
    EXPECT_NEAR(s.end, at / total * 100, 0.01) << i;
    if (i < gaps.size()) at += gaps.at(i);
  }
  // The outer ends must be exactly 0 and 100, not only near them.
  EXPECT_EQ(stretchOf(svExpr(glyphs.front())).start, 0.0);
  EXPECT_EQ(stretchOf(svExpr(glyphs.back())).end, 100.0);

  // Every layer now begins where the first animated layer begins.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(inPoint(layerAtIdx(comp, i)), inPoint(glyphs.at(0)), 1e-9);
  for (host::Id g : glyphs) EXPECT_NEAR(inPoint(g), inPoint(glyphs.at(0)), 1e-9);
}

TEST_F(ExTrail, ParticleAndTrimLayersFollowTheTracker) {
  MakeCSl();
  run("Ex_MakeTrail");
  ASSERT_TRUE(dialogs().empty());

  const host::Id particle = layerAtIdx(comp, 1);
  // The particle layer's source is a 1000 by 1000 white solid.
  const host::Item& solid = *host::findItem(project(), lyr(particle).source);
  EXPECT_EQ(solid.width, 1000);
  EXPECT_EQ(solid.height, 1000);
  EXPECT_TRUE((solid.color == host::Color{1, 1, 1, 1}));
  const host::Id fx = child(effectsOf(particle), u"CC Particle World");
  ASSERT_NE(fx, host::kNoId);
  // Reads a CC Particle World parameter by its match name.
  auto param = [&](const char* mn) { return prop(host::childByMatchName(project(), fx, mn)); };
  const std::pair<const char*, double> values[] = {
      {"CC Particle World-0010", 0.01}, {"CC Particle World-0011", 0.01}, {"CC Particle World-0012", 0.01},
      {"CC Particle World-0016", 0},    {"CC Particle World-0017", 12},   {"CC Particle World-0018", 0},
      {"CC Particle World-0023", 18},   {"CC Particle World-0024", 0.07}, {"CC Particle World-0025", 0},
      {"CC Particle World-0027", 100}};
  for (const auto& [mn, value] : values) EXPECT_EQ(param(mn).value.num.at(0), value) << mn;
  // The parameter keeps its value only while the tracker's slider lies strictly between 0 and 100,
  // and is 0 otherwise.
  EXPECT_EQ(ascii(param("CC Particle World-0004").expression),
            "var vSld = thisComp.layer(\"SV_Trail_Tracker\").effect(\"SV_Value\")(\"ADBE Slider Control-0001\");"
            "if( 0 < vSld && vSld < 100){ value; }else{ 0; }");
  // The tracker's x offset from the comp centre, divided by the comp width.
  EXPECT_EQ(ascii(param("CC Particle World-0007").expression),
            "(thisComp.layer(\"SV_Trail_Tracker\").position[0] - thisComp.width / 2) / thisComp.width;");
  // The y offset is also divided by the width, not the height.
  EXPECT_EQ(ascii(param("CC Particle World-0008").expression),
            "(thisComp.layer(\"SV_Trail_Tracker\").position[1] - thisComp.height / 2) / thisComp.width;");

  const host::Id trim = layerAtIdx(comp, 0);
  // Three slider effects in this order; the values below are checked by position in the same
  // order.
  EXPECT_EQ(names(effectsOf(trim)),
            (std::vector<std::u16string>{u"SV_Trail_Trim_Delay", u"SV_Trail_Trim_Width", u"SV_Trail_Trim_Decay"}));
  const double sliders[] = {12, 10, 90};
  for (int i = 0; i < 3; ++i) {
    const host::Id s = host::childAt(project(), effectsOf(trim), i);
    EXPECT_EQ(prop(host::childByMatchName(project(), s, "ADBE Slider Control-0001")).value.num.at(0), sliders[i]);
  }
  const host::Id group = child(rootContents(trim), u"SV_Trail_Trim");
  const std::vector<host::Id> items = children(groupContents(group));
  // The trim group holds a path, a trim and a stroke, in that order.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(prop(items.at(0)).matchName, "ADBE Vector Shape - Group");
  EXPECT_EQ(prop(items.at(1)).matchName, "ADBE Vector Filter - Trim");
  EXPECT_EQ(prop(items.at(2)).matchName, "ADBE Vector Graphic - Stroke");
  auto sub = [&](host::Id owner, const char* mn) { return prop(host::childByMatchName(project(), owner, mn)); };
  // The trim path follows the guide through an expression instead of a copy of it.
  EXPECT_EQ(ascii(sub(items.at(0), "ADBE Vector Shape").expression),
            "thisComp.layer(\"SV_Trail\").content(\"SV_Trail\").content(\"SV_Trail\").path;");
  // Trim start lags the tracker slider by Delay frames; trim end follows the slider directly.
  EXPECT_EQ(ascii(sub(items.at(1), "ADBE Vector Trim Start").expression),
            kTrackerSlider + "var vDly = effect(\"SV_Trail_Trim_Delay\")(\"ADBE Slider Control-0001\");"
                             "vSld.valueAtTime(time - thisComp.frameDuration * vDly);");
  EXPECT_EQ(ascii(sub(items.at(1), "ADBE Vector Trim End").expression), kTrackerSlider + "vSld;");
  // Full width until the slider reaches Decay, then linear down to 0 at 100, and 0 beyond: with
  // Width 10 and Decay 90, a slider at 95 gives 5.
  EXPECT_EQ(ascii(sub(items.at(2), "ADBE Vector Stroke Width").expression),
            kTrackerSlider +
                "var vWdt = effect(\"SV_Trail_Trim_Width\")(\"ADBE Slider Control-0001\");"
                "var vDcyStt = effect(\"SV_Trail_Trim_Decay\")(\"ADBE Slider Control-0001\");"
                "if(vSld < vDcyStt){ vWdt; }            else if(100 < vSld){ 0; }"
                "            else{ linear(vSld, vDcyStt, 100, vWdt, 0);}        ");
  EXPECT_EQ(sub(items.at(2), "ADBE Vector Stroke Line Cap").value.num.at(0), 2);
  const host::Id taper = host::childByMatchName(project(), items.at(2), "ADBE Vector Stroke Taper");
  EXPECT_EQ(sub(taper, "ADBE Vector Taper Start Length").value.num.at(0), 100);
}

TEST_F(ExTrail, SmoothBridgesAndRunOnsShapeTheGuide) {
  MakeCSl();
  // Smoothness 50 gives the bridges handles, and a surplus of 40 adds a run-on at each end.
  setOption("Ex_EtSmoothnessPar", "50");
  setOption("Ex_EtSurplusLength", "40");
  run("Ex_MakeTrail");
  ASSERT_TRUE(dialogs().empty());
  const host::Id trail = layerAtIdx(comp, 3);
  const host::PathShape guide =
      toComp(trail, pathAt(child(groupContents(child(rootContents(trail), u"SV_Trail")), u"SV_Trail")));
  std::size_t n = 0;
  for (host::Id g : glyphs) n += worldBone(g).vertices.size();
  // The two extra vertices are the run-ons, one before the first bone and one after the last.
  ASSERT_EQ(guide.vertices.size(), n + 2);

  // The run-ons lie 40 pixels beyond each end, with zero handles.
  const host::Vertex& first = guide.vertices.front();
  const host::Vertex& second = guide.vertices.at(1);
  EXPECT_NEAR(std::hypot(first.x - second.x, first.y - second.y), 40, 1e-6);
  EXPECT_EQ(first.inX, 0);
  EXPECT_EQ(first.outY, 0);
  const host::Vertex& last = guide.vertices.back();
  // With the leading run-on at 0 the bone vertices are 1 to n, so vertex n is the last bone
  // vertex.
  const host::Vertex& before = guide.vertices.at(n);
  EXPECT_NEAR(std::hypot(last.x - before.x, last.y - before.y), 40, 1e-6);

  // Each bridge's handles are half the gap long.
  std::size_t end = 1;
  for (std::size_t i = 0; i + 1 < glyphs.size(); ++i) {
    end += worldBone(glyphs.at(i)).vertices.size();
    const host::Vertex& a = guide.vertices.at(end - 1);
    const host::Vertex& b = guide.vertices.at(end);
    const double gap = std::hypot(b.x - a.x, b.y - a.y);
    EXPECT_NEAR(std::hypot(a.outX, a.outY), gap / 2, 1e-6) << i;
    EXPECT_NEAR(std::hypot(b.inX, b.inY), gap / 2, 1e-6) << i;
  }

  // The tracker spends the run-ons outside every stretch.
  EXPECT_GT(stretchOf(svExpr(glyphs.front())).start, 0.0);
  EXPECT_LT(stretchOf(svExpr(glyphs.back())).end, 100.0);
}

TEST_F(ExTrail, MotionOnlySharesTheRunByBoneLength) {
  MakeCSl();
  // The dump taken before the option and the run, for the comparison after command 16.
  const std::string before = dump();
  setOption("Ex_MotionOnly", "true");
  const std::size_t layersBefore = host::findComp(project(), comp)->layers.size();
  run("Ex_MakeTrail");
  ASSERT_TRUE(dialogs().empty());
  // Only one layer is added: a null named SV_Trail_Tracker at the top, with no position
  // expression.
  ASSERT_EQ(host::findComp(project(), comp)->layers.size(), layersBefore + 1);
  const host::Id tracker = layerAtIdx(comp, 0);
  EXPECT_EQ(lyr(tracker).kind, host::LayerKind::Null);
  EXPECT_EQ(ascii(lyr(tracker).name), "SV_Trail_Tracker");
  EXPECT_TRUE(prop(transformOf(tracker, "ADBE Position")).expression.empty());

  // The total counts only the bones' lengths, since these stretches touch.
  double total = 0;
  for (host::Id g : glyphs) total += lengthOf(worldBone(g));
  double at = 0;
  std::string lastEnd;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const std::string expr = svExpr(glyphs.at(i));
    const tStretch s = stretchOf(expr);
    EXPECT_NEAR(s.start, at / total * 100, 0.01);
    at += lengthOf(worldBone(glyphs.at(i)));
    EXPECT_NEAR(s.end, at / total * 100, 0.01);
    // Stretches touch: each starts with the very text the one before ended with.
    const std::string start = expr.substr(14, expr.find(';') - 14);
    if (i > 0) {
      EXPECT_EQ(start, lastEnd);
    }
    // The end value's text follows the 14-character "var vEndPar = ".
    const std::size_t e = expr.find("var vEndPar = ") + 14;
    lastEnd = expr.substr(e, expr.find(';', e) - e);
  }
  const host::Id runSlider = svSlider(tracker);
  EXPECT_NEAR(keyFrame(runSlider, 1) - keyFrame(runSlider, 0), std::floor(total * 0.02), 1e-9);
  // After host command 16, the project must match the dump taken before the run.
  ASSERT_EQ(host::invokeCommand(16), A_Err_NONE);
  EXPECT_TRUE(sameDump(dump(), before));
}

// A trail under 50 pixels gives its tracker a run of no frames; its 100 key
// would replace its 0 key and stand the tracker at the trail's end at every
// time. It runs over a frame instead, both for the trail and motion only.
TEST_F(ExTrail, AShortTrailsTrackerRunsOverAFrame) {
  for (const char* motionOnly : {"false", "true"}) {
    SCOPED_TRACE(motionOnly);
    nextCase();
    // Two glyphs two pixels apart make a trail under 50 pixels.
    MakeGlyphs({u"l", u"I"}, {{100, 100}, {102, 100}});
    for (host::Id g : glyphs) setNum(transformOf(g, "ADBE Scale"), 4, 4, 100);
    setOption("Ex_MotionOnly", motionOnly);
    run("Ex_MakeTrail");
    ASSERT_TRUE(dialogs().empty()) << dialogs().at(0);
    host::Id tracker = host::kNoId;
    // The tracker is found as a Null layer; the last Null in the stack is kept.
    for (host::Id l : host::findComp(project(), comp)->layers) {
      if (lyr(l).kind == host::LayerKind::Null) tracker = l;
    }
    ASSERT_NE(tracker, host::kNoId);
    const host::Id run = svSlider(tracker);
    ASSERT_EQ(prop(run).keys.size(), 2u);
    EXPECT_EQ(prop(run).keys.at(0).value.num.at(0), 0);
    EXPECT_EQ(prop(run).keys.at(1).value.num.at(0), 100);
    // The two keys must be exactly one frame apart.
    EXPECT_EQ(keyFrame(run, 1) - keyFrame(run, 0), 1);
  }
}

TEST_F(ExTrail, OneEntryAndExactUndo) {
  for (const char* motionOnly : {"false", "true"}) {
    nextCase();
    MakeCSl();
    setOption("Ex_MotionOnly", motionOnly);
    // In both modes, one undo entry named SV_Extra_Trail that undoes exactly.
    ExpectOneEntryAndExactUndo("Ex_MakeTrail", "SV_Extra_Trail");
  }
}

TEST_F(ExTrail, NothingToDo) {
  struct Case {
    const char* what;
    const char* motionOnly;
    // -1 selects the added unanimated "o" layer instead of a glyph.
    std::vector<int> selected;  // glyph indices
  };
  const Case cases[] = {
      {"no layer selected", "false", {}},
      {"one animated layer, full trail", "false", {1}},
      {"a layer that is not animated", "true", {-1}},
  };
  for (const Case& c : cases) {
    nextCase();
    MakeCSl();
    const host::Id plain = addGlyph(u"o");
    std::vector<host::Id> sel;
    for (int i : c.selected) sel.push_back(i < 0 ? plain : glyphs.at(static_cast<std::size_t>(i)));
    select(sel);
    setOption("Ex_MotionOnly", c.motionOnly);
    // Placed after the setup, so the trace labels only failures from ExpectNothingDone.
    SCOPED_TRACE(c.what);
    ExpectNothingDone("Ex_MakeTrail");
  }
}

TEST_F(ExTrail, AFailureAtAnyChangeLeavesNoTrace) {
  for (const char* motionOnly : {"false", "true"}) {
    // Each mode gets its own pass; the setup rebuilds with nextCase so it can start afresh for
    // each change tested.
    ExpectNoTraceAtEveryChange(
        [&] {
          nextCase();
          MakeCSl();
          setOption("Ex_MotionOnly", motionOnly);
        },
        "Ex_MakeTrail");
  }
}

TEST_F(ExTrail, AFailedReadLeavesNoTrace) {
  const std::pair<const char*, int> calls[] = {
      {"AEGP_GetNewStreamRefByMatchname", 3}, {"AEGP_GetItemDuration", 1}, {"AEGP_GetLayerInPoint", 3}};
  for (const auto& [call, nth] : calls) {
    nextCase();
    MakeCSl();
    const std::string before = dump();
    // Cleared so that only the dialogs of this run are compared.
    host::theHost().dialogs.clear();
    // The third argument shows up as the error number in the one dialog expected below.
    host::failCall(call, nth, 5);
    run("Ex_MakeTrail");
    // A failed read must leave the project as it was and show exactly one error dialog.
    EXPECT_TRUE(sameDump(dump(), before)) << call;
    EXPECT_EQ(dialogs(), std::vector<std::string>{"AEGP Error No5"}) << call;
  }
}

}  // namespace
}  // namespace extest
