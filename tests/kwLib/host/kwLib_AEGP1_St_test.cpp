// Owning stream and value records.
#include <vector>

#include "kwLib/host/AegpFixture.h"

namespace {

class AegpSt : public AegpTest {
 protected:
  // Each test gets one composition with one shape layer; root() and the stream tests use that
  // layer.
  void SetUp() override {
    AegpTest::SetUp();
    comp_ = makeComp();
    layer_ = host::addShapeLayer(p(), comp_);
  }
  // A record holding the layer's root stream.
  tSt root(AEGP_SuiteHandler& s) {
    tSt st(s);
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
    // returns a record.
    EXPECT_EQ(s.Get<AEGP_DynamicStreamSuite5>()->AEGP_GetNewStreamRefForLayer(kId, layerH(layer_), &st.stream), 0);
    return st;
  }
  host::Id comp_ = host::kNoId, layer_ = host::kNoId;
};

// A record built with a handler but never filled, and one built with no handler, release nothing
// when they go out of scope.
TEST_F(AegpSt, EmptyRecordsReleaseNothing) {
  hook([&](AEGP_SuiteHandler& s) {
    { tSt empty(s); }
    { tStVal fresh(s); }
    { tSt never; }
  });
  EXPECT_EQ(host::countCalls("AEGP_DisposeStream"), 0);
  EXPECT_EQ(host::countCalls("AEGP_DisposeStreamValue"), 0);
}

// fMove disposes the stream the target held, takes the source's handle and leaves the source
// empty. Moving from an empty record still disposes what the target held, so the count reaches 2.
TEST_F(AegpSt, MoveTakesOverAndReleasesWhatTheTargetHeld) {
  hook([&](AEGP_SuiteHandler& s) {
    tSt a = root(s);
    tSt b = root(s);
    const AEGP_StreamRefH bRef = b.stream;
    a.fMove(std::move(b));
    EXPECT_EQ(host::countCalls("AEGP_DisposeStream"), 1);
    EXPECT_EQ(a.stream, bRef);
    EXPECT_EQ(b.stream, nullptr);

    tSt empty(s);
    a.fMove(std::move(empty));  // from an empty record: the target ends empty too
    EXPECT_EQ(a.stream, nullptr);
    EXPECT_EQ(host::countCalls("AEGP_DisposeStream"), 2);
  });
}

// A target without a handler adopts the source's handler. The moved-from temporary releases
// nothing, so the one dispose comes from the target at the end of the hook.
TEST_F(AegpSt, MoveIntoARecordWithoutHandlerTakesTheSourcesHandler) {
  hook([&](AEGP_SuiteHandler& s) {
    tSt target;
    target.fMove(root(s));
    EXPECT_EQ(target.suites, &s);
    EXPECT_NE(target.stream, nullptr);
  });
  EXPECT_EQ(host::countCalls("AEGP_DisposeStream"), 1);
}

TEST_F(AegpSt, GrowingVectorNeitherReleasesNorDuplicates) {
  hook([&](AEGP_SuiteHandler& s) {
    std::vector<tSt> v;
    // Forty push_backs force reallocations. Moving records must neither dispose nor copy handles,
    // so 40 stay held until the vector is destroyed at the end of the hook.
    for (int i = 0; i < 40; ++i) v.push_back(root(s));
    EXPECT_EQ(host::countCalls("AEGP_DisposeStream"), 0);
    EXPECT_EQ(host::heldStreamRefs(), 40);
  });
  EXPECT_EQ(host::countCalls("AEGP_DisposeStream"), 40);
}

TEST_F(AegpSt, ReadersFillAndReleaseByKind) {
  hook([&](AEGP_SuiteHandler& s) {
    const A_Time t{0, 30};
    tSt opacity(s);
    ASSERT_EQ(s.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(kId, layerH(layer_), AEGP_LayerStream_OPACITY,
                                                                  &opacity.stream),
              0);
    {
      tStVal v(s);
      // fGetVal marks the value held, so it is disposed when v leaves this block.
      v.fGetVal(kId, &opacity, t, 0);
      EXPECT_EQ(v.held, 1);
      EXPECT_DOUBLE_EQ(v.value.val.one_d, 100.0);
    }
    EXPECT_EQ(host::countCalls("AEGP_DisposeStreamValue"), 1);
    {
      AEGP_LayerH l = layerH(layer_);
      tStVal v(s);
      // fGetLyrVal leaves held at 0, so no value is disposed and the count stays at 1.
      v.fGetLyrVal(l, AEGP_LayerStream_SCALE, t, 0);
      EXPECT_EQ(v.held, 0);
      EXPECT_DOUBLE_EQ(v.value.val.three_d.y, 100.0);
    }
    EXPECT_EQ(host::countCalls("AEGP_DisposeStreamValue"), 1);
  });
}

TEST_F(AegpSt, FailingReaderThrowsTheCodeAndLeavesNothingToRelease) {
  hook([&](AEGP_SuiteHandler& s) {
    tSt opacity(s);
    ASSERT_EQ(s.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(kId, layerH(layer_), AEGP_LayerStream_OPACITY,
                                                                  &opacity.stream),
              0);
    // The stream value call fails with 77. fGetVal throws that code as an int and leaves nothing
    // held.
    host::failCall("AEGP_GetNewStreamValue", 1, 77);
    tStVal v(s);
    try {
      v.fGetVal(kId, &opacity, A_Time{0, 30}, 0);
      ADD_FAILURE() << "no throw";
    } catch (int code) {
      EXPECT_EQ(code, 77);
    }
    EXPECT_EQ(v.held, 0);
    // After the layer is deleted, reading a keyframe value through the old stream throws and holds
    // nothing, so no value is disposed in this test.
    ASSERT_TRUE(host::deleteLayer(p(), layer_));  // the record now names a deleted property
    tStVal gone(s);
    EXPECT_THROW(gone.fGetKeyVal(kId, &opacity, 0), int);
    EXPECT_EQ(gone.held, 0);
  });
  EXPECT_EQ(host::countCalls("AEGP_DisposeStreamValue"), 0);
}

TEST_F(AegpSt, ReadingTwiceReleasesTheFirstValue) {
  hook([&](AEGP_SuiteHandler& s) {
    tSt opacity(s);
    ASSERT_EQ(s.Get<AEGP_StreamSuite11>()->AEGP_GetNewLayerStream(kId, layerH(layer_), AEGP_LayerStream_OPACITY,
                                                                  &opacity.stream),
              0);
    tStVal v(s);
    v.fGetVal(kId, &opacity, A_Time{0, 30}, 0);
    // Reading into a record that already holds a value releases the first value, so only one stays
    // held.
    v.fGetVal(kId, &opacity, A_Time{1, 30}, 0);
    EXPECT_EQ(host::heldValues(), 1);
  });
}

}  // namespace
