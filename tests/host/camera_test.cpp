// Camera layers in the stand-in: the model's defaults, the scene's "camera"
// entry, the dump, the picture, the layer's object type and what the camera
// script answers.
#include <string>

#include <nlohmann/json.hpp>

#include "host/Handles.h"
#include "host/model/Json.h"
#include "host/model/Values.h"
#include "host/scene/ProjectLoader.h"
#include "host/scene/Svg.h"
#include "host/scripts/Scripts.h"
#include "suites/Layer.h"
#include "support/HostTest.h"

namespace {

using host::Id;
using nlohmann::json;

// Fixture helpers that walk a layer's property tree by match name from its root group.
class HostCamera : public HostTest {
 protected:
  host::Project& p() { return h().project; }
  Id tfm(Id layer) { return host::childByMatchName(p(), host::findLayer(p(), layer)->root, "ADBE Transform Group"); }
  Id zoomOf(Id camera) {
    const Id options =
        host::childByMatchName(p(), host::findLayer(p(), camera)->root, "ADBE Camera Options Group");
    return host::childByMatchName(p(), options, "ADBE Camera Zoom");
  }
  // Reads a property's value at time 0 on a 30-per-second timebase.
  host::Value at(Id group, const char* mn) {
    return host::valueAt(p(), host::childByMatchName(p(), group, mn), host::Time{0, 30}).value();
  }
  // The first composition's layer `index` in the dump, without ids.
  json dumpedLayer(int index) {
    // DumpOptions{false} leaves ids out, so the JSON compares the same from one run to the next.
    const json d = json::parse(host::dumpProject(p(), host::DumpOptions{false}));
    return d.at("items").at(0).at("layers").at(index);
  }
};

// Cameras are named by creation count. In a 1920 by 1080 composition the zoom is 1920 * 25 / 18,
// about 2666.67; the point of interest is the centre (960, 540, 0) and the position sits that
// zoom's distance in front of it at z = -2666.67, so the camera looks straight at the composition.
TEST_F(HostCamera, ANewCameraLooksStraightAtTheComposition) {
  const Id comp = openComp(1920, 1080);
  const Id first = host::addCameraLayer(p(), comp);
  const Id second = host::addCameraLayer(p(), comp);
  EXPECT_EQ(host::layerName(p(), first), u"Camera 1");
  EXPECT_EQ(host::layerName(p(), second), u"Camera 2");
  const double zoom = 1920 * 25.0 / 18.0;
  const host::Value poi = at(tfm(first), "ADBE Anchor Point");
  const host::Value pos = at(tfm(first), "ADBE Position");
  EXPECT_EQ(poi.num, (std::array<double, 3>{960, 540, 0}));
  EXPECT_EQ(pos.num, (std::array<double, 3>{960, 540, -zoom}));
  EXPECT_EQ(host::valueAt(p(), zoomOf(first), host::Time{0, 30})->num[0], zoom);

  const json l = dumpedLayer(1);
  EXPECT_EQ(l.at("kind"), "camera");
  EXPECT_EQ(l.at("flags"), json({"videoActive", "threeD", "lookAtPoi"}));
  const json& root = l.at("properties");
  EXPECT_EQ(root.at("matchName"), "ADBE Camera Layer");
  // The three groups in order: markers, the camera options with Zoom first, and the transform with
  // Point of Interest first.
  ASSERT_EQ(root.at("children").size(), 3u);  // no contents, masks or effects
  EXPECT_EQ(root.at("children").at(0).at("matchName"), "ADBE Marker");
  EXPECT_EQ(root.at("children").at(1).at("children").at(0).at("name"), "Zoom");
  EXPECT_EQ(root.at("children").at(2).at("children").at(0).at("name"), "Point of Interest");

  // The object type tells it from the other kinds.
  const Id shape = host::addShapeLayer(p(), comp);
  // The object type is read through the Layer Suite; a null out pointer is a parameter error
  // rather than a write.
  auto* ls = suites().Get<AEGP_LayerSuite15>();
  AEGP_ObjectType type = -1;
  ASSERT_EQ(ls->AEGP_GetLayerObjectType(host::toHandle<AEGP_LayerH>(first), &type),
            A_Err_NONE);
  EXPECT_EQ(type, AEGP_ObjectType_CAMERA);
  ASSERT_EQ(ls->AEGP_GetLayerObjectType(host::toHandle<AEGP_LayerH>(shape), &type),
            A_Err_NONE);
  EXPECT_NE(type, AEGP_ObjectType_CAMERA);
  EXPECT_EQ(ls->AEGP_GetLayerObjectType(host::toHandle<AEGP_LayerH>(shape), nullptr),
            A_Err_PARAMETER);
}

// The camera's "parent": 1 names the layer at position 1 counting from 0, the null "Rig"; its z
// rotation is keyed from 0 at 0 s to 30 at 1 s.
TEST_F(HostCamera, TheSceneEntryLoadsDumpsAndLoadsBack) {
  const std::string scene = R"({"items": [{"width": 1000, "height": 800, "layers": [
      {"kind": "camera", "name": "Cam", "parent": 1, "camera": {"pointOfInterest": [1, 2, 3],
       "position": [4, 5, -600], "orientation": [6, 7, 8], "xRotation": 9, "yRotation": 10,
       "zRotation": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 30}]}, "zoom": 1234,
       "autoOrient": false}},
      {"kind": "null", "name": "Rig", "threeD": true},
      {"contents": [{"matchName": "ADBE Vector Shape - Group",
                     "path": {"vertices": [[0, 0], [10, 0], [10, 10]]}},
                    {"matchName": "ADBE Vector Graphic - Fill"}]}],
      "currentTime": 0.5}], "viewerItem": 1})";
  p() = host::projectFromText(scene);
  const Id cam = host::layerAt(p(), p().viewerItem, 0);
  EXPECT_EQ(host::findLayer(p(), cam)->kind, host::LayerKind::Camera);
  EXPECT_EQ(host::layerName(p(), host::findLayer(p(), cam)->parent), u"Rig");
  // In the answer, 15 for the z rotation is halfway between the keys at the composition's current
  // time of 0.5 s; the other values are the scene's own numbers in the order they were given.
  EXPECT_EQ(host::cameraAnswer(p(), cam), "1,2,3,4,5,-600,6,7,8,9,10,15,1234,0,2");

  const json l = dumpedLayer(0);
  // "autoOrient": false leaves lookAtPoi out of the flags, while threeD stays.
  EXPECT_EQ(l.at("flags"), json({"videoActive", "threeD"}));
  // Dumping, loading the dump and dumping again must give the same text, both with ids and without
  // them.
  for (const bool ids : {true, false}) {
    const std::string d = host::dumpProject(p(), host::DumpOptions{ids});
    EXPECT_EQ(host::dumpProject(host::projectFromText(d), host::DumpOptions{ids}), d);
  }

  // A camera draws nothing; the shape layer is drawn as before.
  const std::string svg = host::renderSvg(p());
  EXPECT_EQ(svg.find("data-layer=\"Cam\""), std::string::npos);
  EXPECT_NE(svg.find("<path"), std::string::npos);

  // Cameras are 3D and turned towards their point of interest unless told.
  p() = host::projectFromText(R"({"items": [{"layers": [{"kind": "camera", "flags": ["videoActive"]}]}]})");
  EXPECT_EQ(dumpedLayer(0).at("flags"), json({"videoActive", "threeD"}));
}

// Zoom keyed 100 at frame 0 and 200 at frame 30; with the current time at frame 15, the answer
// carries the linear midpoint 150.
TEST_F(HostCamera, TheAnswerFollowsTheCurrentTime) {
  const Id comp = openComp(100, 100);
  const Id cam = host::addCameraLayer(p(), comp);
  const Id zoom = zoomOf(cam);
  host::Value v;
  // insertKey returns the new key's index, which setKeyValue then fills with the zoom in the first
  // component.
  for (const auto& [t, z] : {std::pair{host::Time{0, 30}, 100.0}, {host::Time{30, 30}, 200.0}}) {
    const int k = host::insertKey(p(), zoom, t);
    v.num = {{z, 0, 0}};
    ASSERT_TRUE(host::setKeyValue(p(), zoom, k, v));
  }
  host::findComp(p(), comp)->currentTime = host::Time{15, 30};
  const std::string answer = host::cameraAnswer(p(), cam);
  // For a new camera, the first run of six zeros is its orientation and its three rotations, so
  // the 13 characters of that run are skipped to reach the zoom and the fields after it.
  EXPECT_EQ(answer.substr(answer.find(",0,0,0,0,0,0,") + 13), "150,1,0");
}

}  // namespace
