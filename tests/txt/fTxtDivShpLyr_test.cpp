// Split into parts on hand-made character layers: which outline each hole
// joins, holes without an outline, and the reading order of the parts.
#include <gtest/gtest.h>

#include "host/Handles.h"
#include "txt/TxtFixture.h"
#include "txt/fTxtDivShpLyr.h"
#include "util/fUtilOrderOfPriority.h"

namespace {

class TxtDivShpLyr : public txtest::TxtFixture {
 protected:
  // A square from (l, t) with side s: clockwise on screen, or the other way.
  static host::PathShape square(double l, double t, double s, bool clockwise) {
    std::vector<std::vector<double>> pts{{l, t}, {l + s, t}, {l + s, t + s}, {l, t + s}};
    if (!clockwise) std::reverse(pts.begin(), pts.end());
    return shapeOf(pts);
  }
  // One layer "X" holding one group with the squares (and a fill after them).
  host::Id layerOf(const std::vector<host::PathShape>& shapes) {
    const host::Id layer = host::addShapeLayer(project(), comp, u"X");
    const host::Id group = addGroup(contentsOf(layer), u"X");
    for (const host::PathShape& s : shapes) addPath(groupContents(group), s);
    host::addProperty(project(), groupContents(group), "ADBE Vector Graphic - Fill");
    return layer;
  }
  // Runs the split on the layers; the part layers' model ids, in order.
  std::vector<host::Id> divide(const std::vector<host::Id>& ls, tDirCond& cond) {
    std::vector<AEGP_LayerH> handles;
    for (host::Id l : ls) handles.push_back(layerH(l));
    AEGP_CompH c = compH();
    const A_Time t{0, 30};
    fTxtDivShpLyrs(suites(), pluginId(), c, t, cond, handles);
    std::vector<host::Id> out;
    for (AEGP_LayerH h : handles) out.push_back(static_cast<host::Id>(host::handleId(h)));
    return out;
  }
  // What a part layer's group holds: vertex counts of paths, match names of the rest.
  std::vector<std::string> kept(host::Id layer) {
    std::vector<std::string> out;
    for (host::Id c : children(groupContents(children(contentsOf(layer)).at(0)))) {
      out.push_back(prop(c).matchName == "ADBE Vector Shape - Group" ? std::to_string(pathAt(c).vertices.size())
                                                                     : prop(c).matchName);
    }
    return out;
  }
  // The part's outline box in composition space: left and top.
  std::pair<double, double> leftTop(host::Id layer) {
    const std::vector<txtest::tKey> pts = shapeOutlines(layer).at(0);
    double l = 1e18, t = 1e18;
    for (const txtest::tKey& k : pts) l = std::min(l, k.first / 1000.0), t = std::min(t, k.second / 1000.0);
    return {l, t};
  }
};

TEST_F(TxtDivShpLyr, HolesJoinTheSmallestOutlineAroundThem) {
  struct Case {
    const char* what;
    std::vector<host::PathShape> shapes;
    std::vector<std::pair<double, double>> partLeftTops;  // composition space, in part order
    std::vector<std::size_t> pathCounts;
  };
  const Case cases[] = {
      {"nested rings: two parts, each ring with its own hole",
       {square(0, 0, 100, true), square(10, 10, 80, false), square(30, 30, 40, true), square(40, 40, 20, false)},
       {{0, 0}, {30, 30}},
       {2, 2}},
      {"a hole outside every outline is a part of its own, and wide layers read left to right",
       {square(0, 0, 100, true), square(10, 10, 80, false), square(300, 50, 20, false)},
       {{0, 0}, {300, 50}},
       {2, 1}},
      {"a hole larger than the outline holding its centre is a part of its own",
       {square(40, 40, 20, true), square(0, 0, 100, false), square(200, 0, 300, true)},
       {{0, 0}, {40, 40}, {200, 0}},
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    const host::Id layer = layerOf(c.shapes);
    tDirCond cond;  // automatic, left to right, top to bottom
    const std::vector<host::Id> parts = divide({layer}, cond);
    ASSERT_EQ(parts.size(), c.partLeftTops.size());
    EXPECT_EQ(parts.at(0), layer);
    for (std::size_t k = 0; k < parts.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(nameOf(parts.at(k)), u"X");
      EXPECT_EQ(shapeOutlines(parts.at(k)).size(), c.pathCounts.at(k));
      EXPECT_EQ(leftTop(parts.at(k)), c.partLeftTops.at(k));
      EXPECT_EQ(kept(parts.at(k)).back(), "ADBE Vector Graphic - Fill") << "other children stay in every part";
    }
    EXPECT_EQ(host::theHost().handlesStillHeld(), 0);
  }
}

TEST_F(TxtDivShpLyr, ReadingOrderFollowsTheCondition) {
  struct Case {
    bool automatic, horizontal, leftToRight, topToBottom;
    std::vector<std::pair<double, double>> order;
  };
  // Three squares on a diagonal, wider than tall overall.
  const std::vector<host::PathShape> shapes{square(0, 100, 10, true), square(100, 50, 10, true),
                                            square(200, 0, 10, true)};
  const Case cases[] = {
      {true, false, true, true, {{0, 100}, {100, 50}, {200, 0}}},
      {true, false, false, true, {{200, 0}, {100, 50}, {0, 100}}},
      {false, false, true, true, {{200, 0}, {100, 50}, {0, 100}}},
      {false, false, true, false, {{0, 100}, {100, 50}, {200, 0}}},
  };
  for (const Case& c : cases) {
    nextCase();
    const host::Id layer = layerOf(shapes);
    tDirCond cond{c.automatic, c.horizontal, c.leftToRight, c.topToBottom};
    const std::vector<host::Id> parts = divide({layer}, cond);
    std::vector<std::pair<double, double>> got;
    for (host::Id p : parts) got.push_back(leftTop(p));
    EXPECT_EQ(got, c.order);
    if (c.automatic) {
      EXPECT_TRUE(cond.horizontal) << "resolved and left in the caller's condition";
    }
  }
}

TEST_F(TxtDivShpLyr, OnePathOrNoneIsLeftAlone) {
  const host::Id one = layerOf({square(5, 5, 10, true)});
  const host::Id none = layerOf({});
  const std::string before = dump();
  tDirCond cond;
  EXPECT_EQ(divide({one, none}, cond), (std::vector<host::Id>{one, none}));
  EXPECT_TRUE(sameDump(dump(), before));
}

}  // namespace
