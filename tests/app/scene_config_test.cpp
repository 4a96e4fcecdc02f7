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
      {"missing", [](json& j) { j["rig"].erase("rimRadius"); }, "scene.json: rig.rimRadius: missing"},
      {"type", [](json& j) { j["camera"]["designFOV"] = "wide"; }, "scene.json: camera.designFOV: expected a number"},
      {"vector", [](json& j) { j["skins"]["balls"][2]["throwForce"] = {1, 2}; }, "scene.json: skins.balls[2].throwForce: expected 3 numbers"},
      {"colour", [](json& j) { j["court"]["floorColor"] = "brown"; }, "scene.json: court.floorColor: expected a colour"},
      {"duplicate", [](json& j) { j["skins"]["hoops"][1]["id"] = "Hoop"; }, "skin id 'Hoop' is used twice"},
      {"default skin", [](json& j) { j["skins"]["nets"].erase(1); }, "the default skin 'NoNet' is missing"},
      {"curve", [](json& j) { j["run"]["difficulty"] = json::array({json::array({0})}); }, "run.difficulty[0]: expected [time, value]"},
      {"sound", [](json& j) { j["sounds"]["clips"].erase("CLOCK"); }, "sounds.clips.CLOCK: missing"},
      {"link", [](json& j) { j["links"]["facebookWeb"] = "http://example.com"; }, "must start with https://"},
      {"effects", [](json& j) { j["rig"]["comboEffects"].erase(0); }, "rig.comboEffects: expected 3 effects"},
      {"rim shape", [](json& j) { j["skins"]["hoops"][3]["shape"] = "square"; }, "skins.hoops[3].shape: 'square' is no rim shape"},
      {"painted", [](json& j) { j["skins"]["nets"][4]["pattern"] = "lace"; }, "skins.nets[4].pattern: no painted texture is called 'lace'"},
      {"glow", [](json& j) { j["skins"]["balls"][1]["emission"] = "bright"; }, "skins.balls[1].emission: expected a colour"},
      {"challenges", [](json& j) { j.erase("challenges"); }, "scene.json: challenges: missing"},
      {"challenge button", [](json& j) { j["challenges"]["buttonSize"] = 200; }, "scene.json: challenges.buttonSize: must be above 0 and at most 150"},
      {"challenge colours", [](json& j) { j["challenges"]["difficultyGradient"]["colors"] = json::array(); }, "challenges.difficultyGradient.colors: needs at least one colour"},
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
  EXPECT_EQ(err, "/nonexistent/scene.json: cannot be read");
}
