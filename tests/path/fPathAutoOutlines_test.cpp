// Outline classification of the automatic cut: fills and holes of real glyphs,
// each hole with its fill, and the rewrite of a layer's path groups in that order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/GlyphFixture.h"
#include "kwLib/geo/kwLib_Math1.h"
#include "kwLib/host/kwLib_Path1_Host.h"
#include "kwLib/host/kwLib_Path1_Props.h"
#include "path/fPathAutoOutlines.h"
#include "support/PathsFixture.h"

namespace {

using Outlines = std::vector<std::vector<tVio>>;

// The orientation of the largest outline, as the driver reads it.
bool ccwOfLargest(const Outlines& os) {
  double best = -1.0;
  bool ccw = false;
  for (const auto& o : os) {
    double a = 0.0;
    bool c = false;
    fGetAreaAndIsCcw(fGetVtxs(o), a, c);
    if (a > best) best = a, ccw = c;
  }
  return ccw;
}

Outlines glyphOutlines(const std::u16string& text) {
  Outlines all;
  for (const auto& ch : geo_fixture::Glyphs(text)) all.insert(all.end(), ch.begin(), ch.end());
  return all;
}


// Groups as lists of outline positions.
std::vector<std::vector<int>> groupIdxs(const std::vector<std::vector<tPdv>>& groups) {
  std::vector<std::vector<int>> out;
  for (const auto& g : groups) {
    out.emplace_back();
    for (const tPdv& p : g) out.back().push_back(p.vios);
  }
  return out;
}

Outlines square(double l, double t, double r, double b, bool clockwise) {
  std::vector<tVio> v{{{l, t}, {}, {}, 0}, {{r, t}, {}, {}, 1}, {{r, b}, {}, {}, 2}, {{l, b}, {}, {}, 3}};
  if (!clockwise) fRevVios(v);
  return {v};
}

struct PathAutoOutlines : svtest::PathsFixture {
  std::vector<tPathDt> classify(const Outlines& os) {
    std::vector<tPathDt> dts;
    fGetPathDts(suites(), pluginId(), os, A_Time{0, 1}, ccwOfLargest(os), nullptr, dts);
    return dts;
  }
};

}  // namespace

// The stand-in's glyphs list a character's fills first, then its holes; the
// groups follow the fills, each hole behind the fill that encloses it.
TEST_F(PathAutoOutlines, GlyphsGroupEachHoleWithItsFill) {
  struct Case {
    std::u16string text;
    std::vector<int> isFill;
    std::vector<std::vector<int>> groups;
  };
  const std::vector<Case> cases{
      {u"O", {1, 0}, {{0, 1}}},
      {u"A", {1, 0}, {{0, 1}}},
      {u"B", {1, 0, 0}, {{0, 1, 2}}},
      {u"8", {1, 0, 0}, {{0, 1, 2}}},
      // Bottom-right ring, slash, top-left ring, then the rings' holes: the
      // slash is smaller than the rings but holds neither hole's centre.
      {u"%", {1, 1, 1, 0, 0}, {{0, 3}, {1}, {2, 4}}},
      {u"e", {1, 0}, {{0, 1}}},
      {u"i", {1, 1}, {{0}, {1}}},
      {u"io", {1, 1, 1, 0}, {{0}, {1}, {2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(reversed ? "every outline reversed" : "as the font has them");
      Outlines os = glyphOutlines(c.text);
      if (reversed) {
        for (auto& o : os) fRevVios(o);
      }
      const std::vector<tPathDt> dts = classify(os);
      ASSERT_EQ(dts.size(), c.isFill.size());
      for (std::size_t i = 0; i < dts.size(); ++i) {
        EXPECT_EQ(dts[i].isFill, c.isFill[i]) << "outline " << i;
        EXPECT_GT(dts[i].area, 0.0);
        EXPECT_GT(dts[i].size, 0.0);
      }
      const auto groups = fGetFHPdvss(fGetPdvs(os.size(), false), dts);
      EXPECT_EQ(groupIdxs(groups), c.groups);
      for (const auto& g : groups) {
        for (const tPdv& p : g) EXPECT_EQ(p.isValid, 1);
      }
    }
  }
}

TEST_F(PathAutoOutlines, RecordsHoldAreaSizeAndTheirFill) {
  Outlines os = square(0, 0, 10, 4, true);
  os.push_back(square(2, 1, 4, 3, false).at(0));
  const std::vector<tPathDt> dts = classify(os);
  ASSERT_EQ(dts.size(), 2u);
  EXPECT_EQ(dts[0].isCcw, 0);
  EXPECT_DOUBLE_EQ(dts[0].area, 40.0);
  EXPECT_DOUBLE_EQ(dts[0].size, 10.0);
  EXPECT_EQ(dts[0].fillIdx, 0);
  EXPECT_EQ(dts[1].isCcw, 1);
  EXPECT_DOUBLE_EQ(dts[1].area, 4.0);
  EXPECT_DOUBLE_EQ(dts[1].size, 2.0);
  EXPECT_EQ(dts[1].fillIdx, 0);
  // Without path groups the host fields keep their defaults.
  for (const tPathDt& d : dts) {
    EXPECT_EQ(d.isOpen, 1);
    EXPECT_EQ(d.direction, 1);
    EXPECT_TRUE(d.name.empty());
  }
}

// Hand-made nestings: the smallest larger fill holding a hole's box centre wins;
// an outline of the fills' orientation inside another fill is a fill of its own;
// holes in no fill are invalid and gather in one group at the end.
TEST_F(PathAutoOutlines, NestingAndStrayHoles) {
  struct Case {
    const char* name;
    std::vector<Outlines> parts;
    std::vector<std::vector<int>> groups;
    std::vector<int> validOfGroup;
  };
  // A crescent-shaped hole: its box centre lies in its own bay, outside the fill.
  const Outlines crescent{{{{0, 0}, {}, {}, 0}, {{10, 0}, {}, {}, 1}, {{10, 10}, {}, {}, 2}, {{0, 10}, {}, {}, 3},
                           {{0, 8}, {}, {}, 4}, {{8, 8}, {}, {}, 5}, {{8, 2}, {}, {}, 6}, {{0, 2}, {}, {}, 7}}};
  Outlines crescentHole = crescent;
  fRevVios(crescentHole[0]);
  const std::vector<Case> cases{
      {"ring in a hole in a fill",
       {square(0, 0, 100, 100, true), square(10, 10, 90, 90, false), square(40, 40, 60, 60, true)},
       {{0, 1}, {2}},
       {1, 1}},
      {"fill inside a fill", {square(0, 0, 100, 100, true), square(10, 10, 20, 20, true)}, {{0}, {1}}, {1, 1}},
      {"hole beside the fill",
       {square(0, 0, 100, 100, true), square(200, 0, 210, 10, false), square(300, 0, 310, 10, false)},
       {{0}, {1, 2}},
       {1, 0}},
      {"crescent hole alone beside a fill", {square(100, 0, 200, 200, true), crescentHole}, {{0}, {1}}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outlines os;
    for (const Outlines& p : c.parts) os.insert(os.end(), p.begin(), p.end());
    const std::vector<tPathDt> dts = classify(os);
    const auto groups = fGetFHPdvss(fGetPdvs(os.size(), false), dts);
    EXPECT_EQ(groupIdxs(groups), c.groups);
    ASSERT_EQ(groups.size(), c.validOfGroup.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
      for (const tPdv& p : groups[g]) EXPECT_EQ(p.isValid, c.validOfGroup[g]) << "group " << g;
    }
  }
}

namespace {

host::PathShape toShape(const std::vector<tVio>& vios, bool open = false) {
  host::PathShape s;
  for (const tVio& v : vios) {
    host::Vertex h;
    h.x = v.pt.x, h.y = v.pt.y, h.inX = v.tanIn.x, h.inY = v.tanIn.y, h.outX = v.tanOut.x, h.outY = v.tanOut.y;
    s.vertices.push_back(h);
  }
  s.open = open;
  return s;
}

// One shape group holding the outlines as path groups, in the given order.
struct PathAutoReorder : PathAutoOutlines {
  host::Id layer = host::kNoId;
  std::vector<host::Id> pathGroups;

  void build(const Outlines& os, const std::vector<std::u16string>& names) {
    layer = host::addShapeLayer(project(), comp, u"Glyph");
    const host::Id g = addGroup(contentsOf(layer), u"G");
    for (std::size_t i = 0; i < os.size(); ++i) pathGroups.push_back(addPath(groupContents(g), toShape(os[i]), names.at(i)));
  }

  // The classification and rewrite as the driver runs them.
  // arm: called once the vertices are read, before the classification reads the rest.
  std::vector<std::vector<tPdv>> reorder(const std::vector<uint8_t>* asRead = nullptr,
                                         const std::function<void()>& arm = nullptr) {
    std::vector<tSt> paths;
    for (host::Id pg : pathGroups) paths.push_back(streamOf(pg));
    const A_Time t = nowTime();
    std::vector<std::vector<tVio>> vioss;
    EXPECT_EQ(fGetVioss(suites(), pluginId(), paths, t, vioss), A_Err_NONE);
    bool ccwMain = false;
    EXPECT_EQ(fGetIsCcwMain(suites(), pluginId(), &paths.at(0), t, ccwMain), A_Err_NONE);
    AEGP_CompH c = compH();
    if (arm) arm();
    std::vector<tPathDt> dts;
    fGetPathDts(suites(), pluginId(), vioss, t, ccwMain, &paths, dts);
    auto groups = fGetFHPdvss(fGetPdvs(vioss.size(), true), dts);
    fReorderTL(suites(), pluginId(), groups, paths, vioss, dts, asRead, c, t);
    return groups;
  }
};

}  // namespace

// The layer's path groups end up standing as each fill followed by its holes,
// then the stray holes, in the places the path groups held among themselves:
// the path groups move, each with its outline, name, open flag, direction and
// keys; the fill between them stays where it stands and nothing else changes.
TEST_F(PathAutoReorder, PathGroupsMovedFillThenHoles) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<int> order;  // the glyph's outlines as the layer holds them
    std::vector<int> want;   // for each place, the layer position whose path group stands there after
  };
  const std::vector<Case> cases{
      {"B holes around the fill", u"B", {1, 0, 2}, {1, 0, 2}},
      {"B as the font has it", u"B", {0, 1, 2}, {0, 1, 2}},
      // i's stem, i's dot, o's fill, o's hole: held here as o's hole, o's fill, stem, dot.
      {"io hole first", u"io", {3, 2, 0, 1}, {1, 0, 2, 3}},
      // Rings BR, slash, TL, holes BR, TL: held as hole TL, hole BR, ring BR, slash, ring TL.
      {"% holes first", u"%", {4, 3, 0, 1, 2}, {2, 1, 3, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pathGroups.clear();
    const Outlines glyph = glyphOutlines(c.text);
    Outlines os;
    std::vector<std::u16string> names;
    for (int k : c.order) {
      os.push_back(glyph.at(static_cast<std::size_t>(k)));
      names.push_back(u"P" + std::u16string(1, static_cast<char16_t>(u'0' + k)));
    }
    build(os, names);
    const host::Id contents = host::findProp(project(), pathGroups.at(0))->parent;
    const host::Id fill = host::addProperty(project(), contents, "ADBE Vector Graphic - Fill");
    ASSERT_TRUE(host::reorderProperty(project(), fill, 1));
    // The first path is open and runs the other way, the second is keyed:
    // all of it travels with the path group.
    setNum(host::childAt(project(), pathGroups.at(0), 0), 3);
    host::PathShape open = pathAt(pathGroups.at(0));
    open.open = true;
    host::Value ov;
    ov.path = open;
    ASSERT_TRUE(host::setValue(project(), pathStream(pathGroups.at(0)), ov));
    ASSERT_GE(host::insertKey(project(), pathStream(pathGroups.at(1)), host::Time{0, 30}), 0);
    ASSERT_GE(host::insertKey(project(), pathStream(pathGroups.at(1)), host::Time{30, 30}), 0);

    host::Project want = project();
    std::vector<host::Id> children;
    for (int k : c.want) children.push_back(pathGroups.at(static_cast<std::size_t>(k)));
    children.insert(children.begin() + 1, fill);
    host::findProp(want, contents)->children = children;
    const auto groups = reorder();
    EXPECT_TRUE(sameDump(dump(), host::dumpProject(want)));
    // Every tPdv names the path group it now lives in.
    int k = 0;
    for (const auto& g : groups) {
      for (const tPdv& p : g) EXPECT_EQ(p.st, k++);
    }
    TearDown();
    nextCase();
  }
}

// An outline that stays in its place and that the merge left as it was is not
// written again: a keyed path keeps exactly its keys.
TEST_F(PathAutoReorder, OutlineInPlaceAndAsReadIsNotWritten) {
  const Outlines glyph = glyphOutlines(u"o");
  build(glyph, {u"Outer", u"Inner"});
  const host::Id outer = pathStream(pathGroups.at(0));
  ASSERT_GE(host::insertKey(project(), outer, host::Time{0, 30}), 0);
  ASSERT_GE(host::insertKey(project(), outer, host::Time{30, 30}), 0);
  // Between the keys, where a write would add a third.
  project().items.at(comp).comp.currentTime = host::Time{10, 30};
  const std::string before = dump();
  const std::vector<uint8_t> asRead{1, 1};
  reorder(&asRead);
  EXPECT_TRUE(sameDump(dump(), before));
  EXPECT_EQ(host::keyCount(project(), outer), 2);
}

// A host failure while reading, moving or writing is thrown as its code.
TEST_F(PathAutoReorder, HostFailuresAreThrown) {
  struct Case {
    const char* call;  // empty: the first change of any kind
    A_Err code;
  };
  const std::vector<Case> cases{{"AEGP_IsMaskOutlineOpen", 7},
                                {"AEGP_GetStreamName", 8},
                                {"AEGP_GetStreamIndexInParent", 9},
                                {"AEGP_ReorderStream", 10},
                                {"AEGP_GetStreamNumKFs", 12},
                                {"AEGP_SetMaskOutlineVertexInfo", 13},
                                {"", 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    pathGroups.clear();
    const Outlines glyph = glyphOutlines(u"B");
    build({glyph.at(1), glyph.at(0), glyph.at(2)}, {u"H1", u"F", u"H2"});
    // As if the merge had changed every outline: each is written after the move.
    const std::vector<uint8_t> merged(3, 0);
    A_Err thrown = 0;
    try {
      reorder(&merged, [&] {
        if (*c.call) {
          host::failCall(c.call, 1, c.code);
        } else {
          host::failChange(1, c.code);
        }
      });
    } catch (A_Err e) {
      thrown = e;
    }
    EXPECT_EQ(thrown, c.code);
    TearDown();
    nextCase();
  }
}
