// The effect helpers against the stand-in: pixel sizes of its worlds and the
// parameters of an effect on a layer.
#include "kwLib/host/kwLib_FX1_Host.h"

#include "kwLib/host/AegpFixture.h"

namespace {

class AegpFx : public AegpTest {
 protected:
  // A solid with a Slider Control and a particle effect (parameters
  // "Parameter 1" to "Parameter 27").
  void SetUp() override {
    AegpTest::SetUp();
    const host::Id c = makeComp();
    const host::Id l = host::addSolidLayer(p(), c, u"Solid", host::Color{});
    const host::Id parade = child(host::findLayer(p(), l)->root, "ADBE Effect Parade");
    slider = host::addProperty(p(), parade, "ADBE Slider Control");
    particle = host::addProperty(p(), parade, "CC Particle World");
  }
  host::Id slider = host::kNoId, particle = host::kNoId;
};

TEST_F(AegpFx, BytesPerPixelOfEachWorld) {
  PF_InData in{host::basicSuite()};
  struct Case {
    PF_PixelFormat format;
    int bytes;
  };
  for (const Case& k : {Case{PF_PixelFormat_ARGB32, 4}, Case{PF_PixelFormat_ARGB64, 8}, Case{PF_PixelFormat_ARGB128, 16}}) {
    PF_LayerDef* world = host::newEffectWorld(k.format, 3, 2);
    ASSERT_NE(world, nullptr);
    int bytes = -1;
    EXPECT_EQ(fGetOglPixByte(&in, world, bytes), A_Err_NONE);
    EXPECT_EQ(bytes, k.bytes);
    // A copy of the world record names the same world.
    PF_LayerDef copy = *world;
    EXPECT_EQ(fGetOglPixByte(&in, &copy, bytes), A_Err_NONE);
    EXPECT_EQ(bytes, k.bytes);
  }
  EXPECT_EQ(h().suitesHeld.count("PF World Suite/2"), 0u) << "the suite is released";

  // A world the host did not make: the host's error, no size.
  unsigned char mine[16]{};
  PF_LayerDef foreign{mine, 16, 4, 1};
  int bytes = -1;
  EXPECT_NE(fGetOglPixByte(&in, &foreign, bytes), A_Err_NONE);
  EXPECT_EQ(bytes, 0);

  // Without the world suite: the integer 13 is thrown.
  host::failCall("AcquireSuite", 1, 1, "PF World Suite/2");
  A_Err thrown = A_Err_NONE;
  try {
    static_cast<void>(fGetOglPixByte(&in, host::newEffectWorld(PF_PixelFormat_ARGB32, 1, 1), bytes));
  } catch (A_Err e) {
    thrown = e;
  }
  EXPECT_EQ(thrown, 13);
  EXPECT_EQ(h().suitesHeld.count("PF World Suite/2"), 0u);
}

TEST_F(AegpFx, ParameterIndexByName) {
  struct Case {
    host::Id effect;
    std::u16string name;
    int index;
  };
  for (const Case& k : {Case{slider, u"Slider", 1}, Case{particle, u"Parameter 1", 1},
                        Case{particle, u"Parameter 27", 27}, Case{particle, u"Parameter 5", 5},
                        Case{particle, u"parameter 5", -1}, Case{particle, u"Slider", -1}, Case{slider, u"", -1}}) {
    hook([&](AEGP_SuiteHandler& s) {
      int index = 99;
      EXPECT_EQ(fGetParamStrmIdx(s, kId, host::effectInstance(k.effect), k.name, index), A_Err_NONE);
      EXPECT_EQ(index, k.index) << std::string(k.name.begin(), k.name.end());
    });
  }
}

TEST_F(AegpFx, ParameterIndexFailuresHoldNothing) {
  for (const char* call : {"AEGP_GetNewEffectForEffect", "AEGP_GetEffectNumParamStreams",
                           "AEGP_GetNewEffectStreamByIndex", "AEGP_GetStreamName"}) {
    host::failCall(call, 1, 31);
    hook([&](AEGP_SuiteHandler& s) {
      int index = 99;
      EXPECT_EQ(fGetParamStrmIdx(s, kId, host::effectInstance(particle), u"Parameter 2", index), 31) << call;
      EXPECT_EQ(index, -1) << call;
    });
  }
  // An instance that names no effect: a property that is none, an effect deleted.
  const host::Id parade = host::findProp(p(), slider)->parent;
  ASSERT_TRUE(host::deleteProperty(p(), slider));
  for (host::Id notEffect : {parade, slider}) {
    hook([&](AEGP_SuiteHandler& s) {
      int index = 99;
      EXPECT_NE(fGetParamStrmIdx(s, kId, host::effectInstance(notEffect), u"Slider", index), A_Err_NONE);
      EXPECT_EQ(index, -1);
    });
  }
}

}  // namespace
