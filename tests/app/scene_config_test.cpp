// The shipped scene wiring loads; a damaged one gives one error naming the file and field.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/scene/scene_config.h"

using namespace hf::app;
using nlohmann::json;

namespace {
json Shipped() {
  std::ifstream in(std::string(HF_ASSETS_DIR) + "/scene.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return json::parse(ss.str());
}
}  // namespace

TEST(SceneConfig, TheShippedSceneIsValid) {
  SceneConfig c;
  std::string err;
  ASSERT_TRUE(LoadSceneConfig(std::string(HF_ASSETS_DIR) + "/scene.json", &c, &err)) << err;
  EXPECT_EQ(c.sounds.size(), 16u);
  EXPECT_EQ(c.floorY, -10);
  EXPECT_EQ(c.throwPoint, hf::Vec3(17.7f, -10, 0));
  EXPECT_GE(c.balls.size(), 4u);
  EXPECT_GE(c.hoops.size(), 4u);
  EXPECT_GE(c.nets.size(), 4u);
  EXPECT_FLOAT_EQ(c.difficulty.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(c.difficulty.Evaluate(1), 1);
}

TEST(SceneConfig, DamagedWiringNamesTheField) {
  struct Case {
    const char* what;
    void (*edit)(json&);
    const char* want;
  } cases[] = {
      {"syntax", nullptr, "scene.json: not valid JSON"},
      {"missing", [](json& j) { j["rig"].erase("rimRadius"); },
       "scene.json: rig.rimRadius: missing"},
      {"type", [](json& j) { j["camera"]["designFOV"] = "wide"; },
       "scene.json: camera.designFOV: expected a number"},
      {"vector",
       [](json& j) {
         j["skins"]["balls"][2]["throwForce"] = {1, 2};
       },
       "scene.json: skins.balls[2].throwForce: expected 3 numbers"},
      {"colour", [](json& j) { j["court"]["floorColor"] = "brown"; },
       "scene.json: court.floorColor: expected a colour"},
      {"duplicate", [](json& j) { j["skins"]["hoops"][1]["id"] = "Hoop"; },
       "skin id 'Hoop' is used twice"},
      {"default skin", [](json& j) { j["skins"]["nets"].erase(1); },
       "the default skin 'NoNet' is missing"},
      {"curve", [](json& j) { j["run"]["difficulty"] = json::array({json::array({0})}); },
       "run.difficulty[0]: expected [time, value]"},
      {"sound", [](json& j) { j["sounds"]["clips"].erase("CLOCK"); },
       "sounds.clips.CLOCK: missing"},
      {"link", [](json& j) { j["links"]["facebookWeb"] = "http://example.com"; },
       "must start with https://"},
      {"effects", [](json& j) { j["rig"]["comboEffects"].erase(0); },
       "rig.comboEffects: expected 3 effects"},
      // Values that parse but leave no game to play.
      {"players", [](json& j) { j["sounds"]["players"] = 2e9; },
       "sounds.players: expected a whole number"},
      {"players", [](json& j) { j["sounds"]["players"] = 2000000000; },
       "sounds.players: must be from 1 to 64"},
      {"no sources", [](json& j) { j["sounds"]["pitchPlayers"] = 0; },
       "sounds.pitchPlayers: must be from 1 to 64"},
      {"no gravity",
       [](json& j) {
         j["court"]["gravity"] = {0, 0, 0};
       },
       "court.gravity[1]: must be from -100 to -2"},
      {"gravity up",
       [](json& j) {
         j["court"]["gravity"] = {0, 100, 0};
       },
       "court.gravity[1]: must be from"},
      {"huge ball", [](json& j) { j["skins"]["balls"][0]["radius"] = 100; },
       "skins.balls[0].radius: must be from"},
      {"ball wider than the rim",
       [](json& j) {
         j["rig"]["rimRadius"] = 0.5;
         j["skins"]["balls"][1]["radius"] = 0.6;
       },
       "skins.balls[1].radius: must be below the rim's radius"},
      {"flat miss volume",
       [](json& j) {
         j["court"]["missVolume"]["size"] = {0, 0, 0};
       },
       "court.missVolume.size[0]: must be from"},
      {"no throw",
       [](json& j) {
         j["skins"]["balls"][3]["throwForce"] = {0, 0, 0};
       },
       "skins.balls[3].throwForce[1]: must be from"},
      {"beyond float", [](json& j) { j["court"]["floorY"] = 1e300; },
       "court.floorY: must be from -100 to 100"},
      {"mass", [](json& j) { j["skins"]["balls"][0]["mass"] = 0; },
       "skins.balls[0].mass: must be from"},
      {"bounce", [](json& j) { j["skins"]["balls"][0]["bounciness"] = 7; },
       "skins.balls[0].bounciness: must be from 0 to 1"},
      {"net", [](json& j) { j["rig"]["net"]["segments"] = 100000; },
       "rig.net.segments: must be from 3 to 64"},
      {"rings", [](json& j) { j["rig"]["net"]["rings"] = 0; },
       "rig.net.rings: must be from 1 to 32"},
      {"rim", [](json& j) { j["rig"]["rimRadius"] = 0; }, "rig.rimRadius: must be from"},
      {"fov", [](json& j) { j["camera"]["designFOV"] = 0; },
       "camera.designFOV: must be from 10 to 150"},
      {"fog", [](json& j) { j["camera"]["fogEnd"] = 1; },
       "camera.fogEnd: must not be below fogStart"},
      {"light",
       [](json& j) {
         j["camera"]["lightDirection"] = {0, 0, 0};
       },
       "camera.lightDirection: must not be zero"},
      {"score volume", [](json& j) { j["rig"]["scoreVolume"]["size"][1] = 0; },
       "rig.scoreVolume.size[1]: must be from"},
      {"difficulty", [](json& j) { j["run"]["difficulty"][1][1] = 40; },
       "run.difficulty[1][1]: must be from 0 to 1"},
      {"gradient",
       [](json& j) { j["skins"]["balls"][3]["gradientFlashColor"]["alphas"][0][1] = 9; },
       "skins.balls[3].gradientFlashColor.alphas[0][1]: must be from 0 to 1"},
      {"hoop", [](json& j) { j["skins"]["hoops"][0]["thickness"] = 5; },
       "skins.hoops[0].thickness: must be from"},
      {"challenges", [](json& j) { j.erase("challenges"); }, "scene.json: challenges: missing"},
      {"challenge button", [](json& j) { j["challenges"]["buttonSize"] = 200; },
       "scene.json: challenges.buttonSize: must be above 0 and at most 150"},
      {"challenge colours",
       [](json& j) { j["challenges"]["difficultyGradient"]["colors"] = json::array(); },
       "challenges.difficultyGradient.colors: needs at least one colour"},
  };
  for (const Case& c : cases) {
    std::string text;
    if (c.edit) {
      json j = Shipped();
      c.edit(j);
      text = j.dump();
    } else {
      text = "{ \"court\": ";
    }
    SceneConfig cfg;
    std::string err;
    EXPECT_FALSE(ParseSceneConfig(text, "scene.json", &cfg, &err)) << c.what;
    EXPECT_NE(err.find(c.want), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(err.rfind("scene.json: ", 0), 0u) << err;
  }
}

TEST(SceneConfig, AMissingFileIsAnError) {
  SceneConfig c;
  std::string err;
  EXPECT_FALSE(LoadSceneConfig("/nonexistent/scene.json", &c, &err));
  EXPECT_EQ(err.rfind("/nonexistent/scene.json: cannot be read", 0), 0u) << err;
}
