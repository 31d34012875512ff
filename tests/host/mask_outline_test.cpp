// Mask Outline Suite 5 on path values of shape paths and masks, handed out
// and written back through the Stream Suite.
#include <gtest/gtest.h>

#include "host/model/Edit.h"
#include "host/scene/ProjectLoader.h"
#include "host/suites/HandleTables.h"
#include "support/HostTest.h"
#include "suites/MaskOutline.h"
#include "suites/Stream.h"

using namespace host;

namespace {

// Layer S holds five path groups: a closed triangle whose first vertex has tangents 1, 2, 3, 4; an
// open triangle; an empty closed path; an empty open path; and an open single point. Layer M holds
// a closed square mask. Index path {0, 1, k} reaches S's group k, and {1, 2, 0} reaches M's mask.
const char* kScene = R"({"items": [{
  "kind": "composition", "name": "Main", "selected": true,
  "layers": [
    {"kind": "shape", "name": "S", "contents": [
      {"matchName": "ADBE Vector Shape - Group", "path": {"vertices": [[0, 0, 1, 2, 3, 4], [10, 0], [0, 10]]}},
      {"matchName": "ADBE Vector Shape - Group", "path": {"open": true, "vertices": [[0, 0], [10, 0], [0, 10]]}},
      {"matchName": "ADBE Vector Shape - Group", "path": {"vertices": []}},
      {"matchName": "ADBE Vector Shape - Group", "path": {"open": true, "vertices": []}},
      {"matchName": "ADBE Vector Shape - Group", "path": {"open": true, "vertices": [[5, 5]]}}
    ]},
    {"kind": "solid", "name": "M", "masks": [
      {"matchName": "ADBE Mask Atom", "path": {"vertices": [[-8, -8], [8, -8], [8, 8], [-8, 8]]}}
    ]}
  ]
}]})";

// Records every stream ref and value it hands out and disposes of all of them in TearDown. A test
// that forgot one would still leave the host counters at zero, while a leak inside the suite would
// not.
class HostMaskOutline : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Loads the scene text straight into the project.
    h().project = projectFromText(kScene);
  }
  void TearDown() override {
    // Values are disposed of before the refs they were read from, and then both host counters must
    // be back at zero.
    for (AEGP_StreamValue2& v : values_) stream()->AEGP_DisposeStreamValue(&v);
    for (AEGP_StreamRefH r : refs_) stream()->AEGP_DisposeStream(r);
    EXPECT_EQ(heldValues(), 0);
    EXPECT_EQ(heldStreamRefs(), 0);
    HostTest::TearDown();
  }
  const AEGP_MaskOutlineSuite5* mask() { return suites().Get<AEGP_MaskOutlineSuite5>(); }
  const AEGP_StreamSuite11* stream() { return suites().Get<AEGP_StreamSuite11>(); }
  Id pathStream(std::vector<int> indexPath) {
    // Resolves the index path within the active item to a property, then takes that property's
    // path stream.
    return pathStreamOf(h().project, propFromIndexPath(h().project, activeItem(h().project), indexPath));
  }
  AEGP_StreamRefH ref(Id prop) {
    refs_.push_back(newStreamRef(prop));
    return refs_.back();
  }
  // The path value of a stream at time 0; the fixture disposes of it.
  AEGP_StreamValue2& value(AEGP_StreamRefH r) {
    values_.emplace_back();
    // Value 0 over scale 30 is time 0.
    const A_Time t{0, 30};
    EXPECT_EQ(stream()->AEGP_GetNewStreamValue(kPluginId, r, AEGP_LTimeMode_CompTime, &t, 0, &values_.back()),
              A_Err_NONE);
    return values_.back();
  }

 private:
  std::vector<AEGP_StreamRefH> refs_;
  std::vector<AEGP_StreamValue2> values_;
};

TEST_F(HostMaskOutline, SegmentsAndOpenFlag) {
  struct Case {
    int child;
    A_long segments;
    A_Boolean open;
  };
  // Segments are the vertex count for a closed path and one less for an open one, never below 0:
  // closed 3 gives 3, open 3 gives 2, empty gives 0, and an open single point gives 0.
  const Case cases[] = {{0, 3, 0}, {1, 2, 1}, {2, 0, 0}, {3, 0, 1}, {4, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    AEGP_MaskOutlineValH m = value(ref(pathStream({0, 1, c.child}))).val.mask;
    // Sentinel values that no successful call would leave behind, so a call that returns success
    // without writing is caught.
    A_long segments = -1;
    A_Boolean open = 9;
    ASSERT_EQ(mask()->AEGP_GetMaskOutlineNumSegments(m, &segments), A_Err_NONE);
    ASSERT_EQ(mask()->AEGP_IsMaskOutlineOpen(m, &open), A_Err_NONE);
    EXPECT_EQ(segments, c.segments);
    EXPECT_EQ(open, c.open);
  }
}

TEST_F(HostMaskOutline, VerticesReadInOrderAndIndicesAreChecked) {
  AEGP_MaskOutlineValH m = value(ref(pathStream({0, 1, 0}))).val.mask;
  PF_PathVertex v{};
  // The first vertex was given as [0, 0, 1, 2, 3, 4], which maps to x, y, tan_in_x, tan_in_y,
  // tan_out_x, tan_out_y.
  ASSERT_EQ(mask()->AEGP_GetMaskOutlineVertexInfo(m, 0, &v), A_Err_NONE);
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.tan_in_x, 1);
  EXPECT_EQ(v.tan_in_y, 2);
  EXPECT_EQ(v.tan_out_x, 3);
  EXPECT_EQ(v.tan_out_y, 4);
  ASSERT_EQ(mask()->AEGP_GetMaskOutlineVertexInfo(m, 2, &v), A_Err_NONE);
  EXPECT_EQ(v.y, 10);
  // The triangle's valid indices are 0 to 2, so -1 and 3 must fail for get, set and delete alike.
  for (A_long bad : {-1, 3}) {
    EXPECT_NE(mask()->AEGP_GetMaskOutlineVertexInfo(m, bad, &v), A_Err_NONE) << bad;
    EXPECT_NE(mask()->AEGP_SetMaskOutlineVertexInfo(m, bad, &v), A_Err_NONE) << bad;
    EXPECT_NE(mask()->AEGP_DeleteVertex(m, bad), A_Err_NONE) << bad;
  }
  // With three vertices, inserting at 4 or at -1 is refused.
  EXPECT_NE(mask()->AEGP_CreateVertex(m, 4), A_Err_NONE);
  EXPECT_NE(mask()->AEGP_CreateVertex(m, -1), A_Err_NONE);
  EXPECT_NE(mask()->AEGP_GetMaskOutlineVertexInfo(m, 0, nullptr), A_Err_NONE);
  EXPECT_NE(mask()->AEGP_GetMaskOutlineNumSegments(m, nullptr), A_Err_NONE);
}

TEST_F(HostMaskOutline, EditsChangeTheValueUntilWrittenBack) {
  const Id s = pathStream({0, 1, 0});
  AEGP_StreamRefH r = ref(s);
  AEGP_StreamValue2& val = value(r);
  AEGP_MaskOutlineValH m = val.val.mask;
  const std::string before = dumpProject(h().project);

  // Replace the triangle by an open two-point line, the way paths are rewritten.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(mask()->AEGP_DeleteVertex(m, 0), A_Err_NONE);
  // a sits at (1, 2) with an out tangent of (5, 0); b sits at (20, 2) with an in tangent of (-5,
  // 0).
  const PF_PathVertex a{1, 2, 0, 0, 5, 0}, b{20, 2, -5, 0, 0, 0};
  ASSERT_EQ(mask()->AEGP_CreateVertex(m, 0), A_Err_NONE);
  ASSERT_EQ(mask()->AEGP_SetMaskOutlineVertexInfo(m, 0, &b), A_Err_NONE);
  // The new vertex at 0 pushes b to index 1, giving the order a, b.
  ASSERT_EQ(mask()->AEGP_CreateVertex(m, 0), A_Err_NONE);  // inserted before
  ASSERT_EQ(mask()->AEGP_SetMaskOutlineVertexInfo(m, 0, &a), A_Err_NONE);
  ASSERT_EQ(mask()->AEGP_SetMaskOutlineOpen(m, 1), A_Err_NONE);
  A_long segments = 0;
  ASSERT_EQ(mask()->AEGP_GetMaskOutlineNumSegments(m, &segments), A_Err_NONE);
  // An open path of two points has one segment.
  EXPECT_EQ(segments, 1);
  // Edits to the handle touch neither the project nor the undo history until the value is set.
  EXPECT_EQ(dumpProject(h().project), before) << "the value is the plug-in's copy";
  EXPECT_TRUE(h().undo.names().empty());

  // Setting the stream value writes the edited outline back into the project's path property.
  ASSERT_EQ(stream()->AEGP_SetStreamValue(kPluginId, r, &val), A_Err_NONE);
  const PathShape& path = h().project.props.at(s).value.path;
  ASSERT_EQ(path.vertices.size(), 2u);
  EXPECT_EQ(path.vertices.at(0), (Vertex{1, 2, 0, 0, 5, 0}));
  EXPECT_EQ(path.vertices.at(1), (Vertex{20, 2, -5, 0, 0, 0}));
  EXPECT_TRUE(path.open);
}

TEST_F(HostMaskOutline, MasksAndGoneValues) {
  // The mask path of layer M, a closed four-point square, so it has 4 segments.
  const Id maskShape = pathStream({1, 2, 0});
  AEGP_MaskOutlineValH m = value(ref(maskShape)).val.mask;
  A_long segments = 0;
  ASSERT_EQ(mask()->AEGP_GetMaskOutlineNumSegments(m, &segments), A_Err_NONE);
  EXPECT_EQ(segments, 4);

  // A value already disposed of: every call fails, nothing crashes.
  AEGP_StreamValue2 gone{};
  const A_Time t{0, 30};
  AEGP_StreamRefH r = ref(maskShape);
  ASSERT_EQ(stream()->AEGP_GetNewStreamValue(kPluginId, r, AEGP_LTimeMode_CompTime, &t, 0, &gone), A_Err_NONE);
  // The handle is copied before disposal and then used as a stale one.
  AEGP_MaskOutlineValH stale = gone.val.mask;
  ASSERT_EQ(stream()->AEGP_DisposeStreamValue(&gone), A_Err_NONE);
  PF_PathVertex v{};
  A_Boolean open = 0;
  EXPECT_NE(mask()->AEGP_GetMaskOutlineNumSegments(stale, &segments), A_Err_NONE);
  EXPECT_NE(mask()->AEGP_GetMaskOutlineVertexInfo(stale, 0, &v), A_Err_NONE);
  EXPECT_NE(mask()->AEGP_CreateVertex(stale, 0), A_Err_NONE);
  EXPECT_NE(mask()->AEGP_IsMaskOutlineOpen(stale, &open), A_Err_NONE);
  EXPECT_NE(mask()->AEGP_SetMaskOutlineOpen(stale, 1), A_Err_NONE);
  // A null handle fails in the same way as a stale one.
  EXPECT_NE(mask()->AEGP_GetMaskOutlineNumSegments(nullptr, &segments), A_Err_NONE);
}

}  // namespace
