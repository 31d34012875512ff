// The effect suites of the stand-in (worlds, the effect an instance is, its
// parameters as streams) and the application folder of Utility Suite 13.
#include "host/Handles.h"
#include "host/Host.h"
#include "host/model/Edit.h"
#include "host/model/Utf.h"
#include "host/suites/HandleTables.h"
#include "suites/Effect.h"
#include "suites/Memory.h"
#include "suites/Stream.h"
#include "suites/Utility.h"
#include "support/HostTest.h"

namespace {

using host::Id;
constexpr AEGP_PluginID kId = host::kPluginId;

// Each test gets a solid layer with a Slider Control added to its effect parade; the two ids are
// kept for the tests to look up and delete.
class HostEffectSuites : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    const Id comp = openComp(100, 100);
    host::Project& p = h().project;
    const Id layer = host::addSolidLayer(p, comp, u"Solid", host::Color{});
    parade = host::childByMatchName(p, host::findLayer(p, layer)->root, "ADBE Effect Parade");
    slider = host::addProperty(p, parade, "ADBE Slider Control");
  }
  const AEGP_PFInterfaceSuite1* pfi() { return suites().Get<AEGP_PFInterfaceSuite1>(); }
  const AEGP_EffectSuite4* fx() { return suites().Get<AEGP_EffectSuite4>(); }
  const AEGP_StreamSuite11* str() { return suites().Get<AEGP_StreamSuite11>(); }
  Id parade = 0, slider = 0;
};

// For each of the three formats a 5 by 3 world is made: the row stride holds at least five pixels
// of that format and is a multiple of 16, and PF_GetPixelFormat reports the format back.
TEST_F(HostEffectSuites, WorldsTellTheirPixelFormat) {
  const PF_WorldSuite2* ws = suites().Get<PF_WorldSuite2>();
  for (PF_PixelFormat f : {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128}) {
    PF_LayerDef* w = host::newEffectWorld(f, 5, 3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width, 5);
    EXPECT_EQ(w->height, 3);
    EXPECT_GE(w->rowbytes, 5 * host::pixelBytes(f));
    EXPECT_EQ(w->rowbytes % 16, 0);
    PF_PixelFormat got = PF_PixelFormat_ARGB32;
    EXPECT_EQ(ws->PF_GetPixelFormat(w, &got), A_Err_NONE);
    EXPECT_EQ(got, f);
  }
  // An unknown format value gives no world.
  EXPECT_EQ(host::newEffectWorld(static_cast<PF_PixelFormat>(7), 1, 1), nullptr);
  PF_PixelFormat got;
  // A world the host did not make, laid over the test's own bytes, is refused, as are a null world
  // and a null out pointer.
  unsigned char mine[4]{};
  PF_LayerDef foreign{mine, 4, 1, 1};
  EXPECT_EQ(ws->PF_GetPixelFormat(&foreign, &got), A_Err_PARAMETER);
  EXPECT_EQ(ws->PF_GetPixelFormat(nullptr, &got), A_Err_PARAMETER);
  EXPECT_EQ(ws->PF_GetPixelFormat(host::newEffectWorld(PF_PixelFormat_ARGB32, 1, 1), nullptr), A_Err_PARAMETER);
}

TEST_F(HostEffectSuites, EffectOfAnInstanceAndItsParameters) {
  AEGP_EffectRefH effect = nullptr;
  // An effect reference made from the slider's instance is counted in h().held until it is
  // disposed.
  ASSERT_EQ(pfi()->AEGP_GetNewEffectForEffect(kId, host::effectInstance(slider), &effect), A_Err_NONE);
  EXPECT_EQ(h().held["effect ref"], 1);
  A_long n = 0;
  EXPECT_EQ(str()->AEGP_GetEffectNumParamStreams(effect, &n), A_Err_NONE);
  // The parameter streams count the input layer at index 0, which cannot be opened as a stream,
  // and the slider at index 1; index 2 is past the end.
  EXPECT_EQ(n, 2) << "the input layer and the slider";
  AEGP_StreamRefH param = nullptr;
  EXPECT_EQ(str()->AEGP_GetNewEffectStreamByIndex(kId, effect, 0, &param), A_Err_PARAMETER) << "the input layer";
  EXPECT_EQ(str()->AEGP_GetNewEffectStreamByIndex(kId, effect, 2, &param), A_Err_PARAMETER);
  ASSERT_EQ(str()->AEGP_GetNewEffectStreamByIndex(kId, effect, 1, &param), A_Err_NONE);
  EXPECT_EQ(host::findProp(h().project, host::streamProp(param))->matchName, "ADBE Slider Control-0001");
  EXPECT_EQ(str()->AEGP_DisposeStream(param), A_Err_NONE);

  // The effect deleted: the reference is gone, and still disposed once.
  ASSERT_TRUE(host::deleteProperty(h().project, slider));
  EXPECT_EQ(str()->AEGP_GetEffectNumParamStreams(effect, &n), A_Err_STRUCT);
  EXPECT_EQ(fx()->AEGP_DisposeEffect(effect), A_Err_NONE);
  EXPECT_EQ(fx()->AEGP_DisposeEffect(effect), A_Err_PARAMETER);
  EXPECT_EQ(str()->AEGP_GetEffectNumParamStreams(effect, &n), A_Err_PARAMETER);

  // Instances that are no effect.
  for (Id notEffect : {slider, parade, Id{0}}) {
    effect = reinterpret_cast<AEGP_EffectRefH>(1);
    EXPECT_EQ(pfi()->AEGP_GetNewEffectForEffect(kId, host::effectInstance(notEffect), &effect), A_Err_STRUCT);
    EXPECT_EQ(effect, nullptr);
  }
  EXPECT_EQ(pfi()->AEGP_GetNewEffectForEffect(kId, host::effectInstance(parade), nullptr), A_Err_PARAMETER);
  // Every handle made above has been disposed, so none is left held.
  EXPECT_EQ(h().handlesStillHeld(), 0);
}

TEST_F(HostEffectSuites, ApplicationFolder) {
  const AEGP_UtilitySuite13* u = suites().Get<AEGP_UtilitySuite13>();
  const AEGP_MemorySuite1* mem = suites().Get<AEGP_MemorySuite1>();
  // The lambda returns an error straight away without touching memory. On success it locks the
  // handle, copies the NUL-terminated UTF-16 text, unlocks and frees the handle, and converts the
  // text to UTF-8.
  auto folder = [&](AEGP_GetPathTypes kind, std::string& out) {
    AEGP_MemHandle m = nullptr;
    const A_Err err = u->AEGP_GetPluginPaths(kId, kind, &m);
    if (err) return err;
    void* p = nullptr;
    EXPECT_EQ(mem->AEGP_LockMemHandle(m, &p), A_Err_NONE);
    std::u16string text;
    for (const char16_t* c = static_cast<const char16_t*>(p); *c; ++c) text.push_back(*c);
    EXPECT_EQ(mem->AEGP_UnlockMemHandle(m), A_Err_NONE);
    EXPECT_EQ(mem->AEGP_FreeMemHandle(m), A_Err_NONE);
    out = host::toUtf8(text);
    return err;
  };
  std::string out;
  EXPECT_EQ(folder(AEGP_GetPathTypes_APP, out), A_Err_NONE);
  // With no folder set on the host, the answer is the program's own folder.
  EXPECT_EQ(out, host::programFolder());
  h().appFolder = "/opt/app";
  EXPECT_EQ(folder(AEGP_GetPathTypes_APP, out), A_Err_NONE);
  // "/opt/app", set without a trailing slash, comes back as "/opt/app/".
  EXPECT_EQ(out, "/opt/app/") << "a folder always ends in a separator";
  // Path type 0 is refused, as is a null out handle.
  EXPECT_EQ(folder(static_cast<AEGP_GetPathTypes>(0), out), A_Err_PARAMETER);
  EXPECT_EQ(u->AEGP_GetPluginPaths(kId, AEGP_GetPathTypes_APP, nullptr), A_Err_PARAMETER);
  EXPECT_EQ(h().handlesStillHeld(), 0);
}

}  // namespace
