// The shipped scene wiring loads; a damaged one gives one error naming the file and field.
#include "app/scene/scene_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace hf::app;
using nlohmann::json;

namespace {
// Gives each caller its own copy of the shipped wiring, read from disk, so that damage done to one
// copy stays there.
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
  // Goes through the file loader; the damage cases below hand text straight to ParseSceneConfig
  // instead.
  ASSERT_TRUE(LoadSceneConfig(std::string(HF_ASSETS_DIR) + "/scene.json", &c, &err)) << err;
  EXPECT_EQ(c.sounds.size(), 16u);
  EXPECT_GE(c.balls.size(), 4u);
  EXPECT_GE(c.hoops.size(), 4u);
  EXPECT_GE(c.nets.size(), 4u);
  // The difficulty curve must start at exactly 0 and reach 1 at time 1.
  EXPECT_FLOAT_EQ(c.difficulty.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(c.difficulty.Evaluate(1), 1);
}

TEST(SceneConfig, DamagedWiringNamesTheField) {
  struct Case {
    // A label for the failure output only; it plays no part in the check, so two cases may share
    // one.
    const char* what;
    // Null stands for the syntax case, which has no valid JSON to edit.
    void (*edit)(json&);
    // A fragment that must appear in the error. Cases differ in what they prove: 2e9 is refused
    // for its type, since JSON written with an exponent or a fraction is a floating-point number,
    // while the integer 2000000000 passes that check and is refused for its range.
    const char* want;
  } cases[] = {
      {"syntax", nullptr, "scene.json: not valid JSON"},
      {"missing", [](json& j) { j["rig"].erase("rimRadius"); },
       "scene.json: rig.rimRadius: missing"},
      {"type", [](json& j) { j["camera"]["designFOV"] = "wide"; },
       "scene.json: camera.designFOV: expected a number"},
      {"vector",
       [](json& j) {
         // Two numbers where a vector needs three; the path must count from 0, so the third ball
         // is balls[2].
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
         // Without downward pull a thrown ball would never come back to the rim. The error names
         // only the vertical part, index 1, which must lie from -100 to -2.
         j["court"]["gravity"] = {0, 0, 0};
       },
       "court.gravity[1]: must be from -100 to -2"},
      {"gravity up",
       [](json& j) {
         // The right size with the wrong sign: 100 lies above the upper limit of -2, so gravity
         // can never point up.
         j["court"]["gravity"] = {0, 100, 0};
       },
       "court.gravity[1]: must be from"},
      {"huge ball", [](json& j) { j["skins"]["balls"][0]["radius"] = 100; },
       "skins.balls[0].radius: must be from"},
      {"ball wider than the rim",
       [](json& j) {
         // Two fields are set because the rule is about the pair: a ball of radius 0.6 cannot pass
         // a rim of radius 0.5. The message blames the ball, not the rim.
         j["rig"]["rimRadius"] = 0.5;
         j["skins"]["balls"][1]["radius"] = 0.6;
       },
       "skins.balls[1].radius: must be below the rim's radius"},
      {"flat miss volume",
       [](json& j) {
         // All three sides are zero, yet one error is expected, for the first side checked.
         j["court"]["missVolume"]["size"] = {0, 0, 0};
       },
       "court.missVolume.size[0]: must be from"},
      {"no throw",
       [](json& j) {
         // A throw with no upward part is refused at index 1, the vertical one.
         j["skins"]["balls"][3]["throwForce"] = {0, 0, 0};
       },
       "skins.balls[3].throwForce[1]: must be from"},
      {"beyond float", [](json& j) { j["camera"]["position"][1] = 1e300; },
       "camera.position[1]: must be from"},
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
         // A zero vector has no direction: bringing it to unit length would divide by zero. Each
         // number alone is acceptable, so the error names the whole vector without an index.
         j["camera"]["lightDirection"] = {0, 0, 0};
       },
       "camera.lightDirection: must not be zero"},
      {"score volume", [](json& j) { j["rig"]["scoreVolume"]["size"][1] = 0; },
       "rig.scoreVolume.size[1]: must be from"},
      {"difficulty", [](json& j) { j["run"]["difficulty"][1][1] = 40; },
       "run.difficulty[1][1]: must be from 0 to 1"},
      {"gradient",
       [](json& j) { j["skins"]["balls"][4]["gradientFlashColor"]["alphas"][0][1] = 9; },
       "skins.balls[4].gradientFlashColor.alphas[0][1]: must be from 0 to 1"},
      {"hoop", [](json& j) { j["skins"]["hoops"][0]["thickness"] = 5; },
       "skins.hoops[0].thickness: must be from"},
      {"rim shape", [](json& j) { j["skins"]["hoops"][3]["shape"] = "square"; },
       "skins.hoops[3].shape: 'square' is no rim shape"},
      {"painted", [](json& j) { j["skins"]["nets"][4]["pattern"] = "lace"; },
       "skins.nets[4].pattern: no painted texture is called 'lace'"},
      {"glow", [](json& j) { j["skins"]["balls"][1]["emission"] = "bright"; },
       "skins.balls[1].emission: expected a colour"},
      {"challenges", [](json& j) { j.erase("challenges"); }, "scene.json: challenges: missing"},
      {"challenge button", [](json& j) { j["challenges"]["buttonSize"] = 200; },
       "scene.json: challenges.buttonSize: must be above 0 and at most 150"},
      {"challenge colours",
       [](json& j) { j["challenges"]["difficultyGradient"]["colors"] = json::array(); },
       "challenges.difficultyGradient.colors: needs at least one colour"},
  };
  for (const Case& c : cases) {
    std::string text;
    // Edited cases start from a fresh valid document, so the one change is the only thing that can
    // be refused.
    if (c.edit) {
      json j = Shipped();
      c.edit(j);
      text = j.dump();
    } else {
      // Text that stops before a value. It has to be written by hand, because dump() can only
      // produce well-formed JSON.
      text = "{ \"court\": ";
    }
    SceneConfig cfg;
    std::string err;
    EXPECT_FALSE(ParseSceneConfig(text, "scene.json", &cfg, &err)) << c.what;
    // Searched anywhere in the message, as some fragments include the file name and others begin
    // at the field.
    EXPECT_NE(err.find(c.want), std::string::npos) << c.what << ": " << err;
    // Whatever the damage, the message must open with the name passed to the parser, so that a
    // reader knows which file to mend.
    EXPECT_EQ(err.rfind("scene.json: ", 0), 0u) << err;
  }
}

TEST(SceneConfig, AMissingFileIsAnError) {
  SceneConfig c;
  std::string err;
  EXPECT_FALSE(LoadSceneConfig("/nonexistent/scene.json", &c, &err));
  // The loader puts the full path it was given in front, and says the file cannot be read instead
  // of reporting bad JSON.
  EXPECT_EQ(err.rfind("/nonexistent/scene.json: cannot be read", 0), 0u) << err;
}

// The prize machine's wiring: every value the machine would divide by or index with is
// refused at load with one line naming it.
TEST(PrizeConfig, TheShippedMachine) {
  SceneConfig c;
  std::string err;
  // Dumping back to text sends the shipped wiring through the same parser as the damaged cases, so
  // a refusal there comes from the edit.
  ASSERT_TRUE(ParseSceneConfig(Shipped().dump(), "scene.json", &c, &err)) << err;
  // Exact values in order: a change to the shipped recharge times has to be made here as well.
  EXPECT_EQ(c.prize.reloadTimes, (std::vector<int>{60, 360, 3600}));
  EXPECT_EQ(c.prize.timerId, "prizeMachineTimer");
  // Stops the test on a wrong count; the loop below would pass without checking anything if the
  // list were empty.
  ASSERT_EQ(c.prize.wheels.size(), 3u);
  // Both lists are matched by length, one fast picture for each icon on the wheel.
  for (const auto& w : c.prize.wheels) EXPECT_EQ(w.fastSprites.size(), w.icons.size());
  EXPECT_GE(c.prize.lamps.size(), 4u);
}

TEST(PrizeConfig, WiringTheMachineCannotUseIsRefused) {
  struct Case {
    // Changes the parsed document in place; captureless lambdas convert to this pointer type.
    void (*edit)(json&);
    const char* want;
  } cases[] = {
      {[](json& j) { j["prize"]["reloadTimes"] = json::array(); },
       "prize.reloadTimes: needs at least one recharge time"},
      {[](json& j) {
         // Zero is a whole number, but still no usable recharge time; the good 60 before it shows
         // that later entries are checked too.
         j["prize"]["reloadTimes"] = {60, 0};
       },
       "prize.reloadTimes[1]: a recharge time is a whole number"},
      {[](json& j) {
         // A negative time is refused at the same index. Only the path is compared, so the wording
         // after the colon is free.
         j["prize"]["reloadTimes"] = {60, -5};
       },
       "prize.reloadTimes[1]:"},
      {[](json& j) { j["prize"]["reloadTimes"] = {60.5}; }, "prize.reloadTimes[0]:"},
      {[](json& j) { j["prize"]["wheels"].erase(2); }, "prize.wheels: expected 3 wheels"},
      {[](json& j) { j["prize"]["wheels"][1]["icons"] = json::array(); },
       "prize.wheels[1].icons: a wheel needs at least 3 icons"},
      {[](json& j) {
         // Swapping ball and hoop is enough to be refused, because the first three places are
         // fixed.
         j["prize"]["wheels"][0]["icons"] = {"hoop", "ball", "net"};
       },
       "prize.wheels[0].icons: the first three icons must be ball, hoop, net"},
      {[](json& j) {
         // One picture short of even the smallest allowed wheel, which has 3 icons.
         j["prize"]["wheels"][2]["fastSprites"] = {"ballFast", "hoopFast"};
       },
       "prize.wheels[2].fastSprites: needs one picture per icon"},
      {[](json& j) { j["prize"]["wheels"][2]["sprites"] = {"ball"}; },
       "prize.wheels[2].sprites: needs one picture per icon"},
      {[](json& j) {
         // 'moon' is the one name in the list with no picture behind it.
         j["prize"]["wheels"][0]["sprites"] = {"ball", "hoop", "moon", "ball", "hoop", "net"};
       },
       "unknown picture 'moon'"},
      {[](json& j) { j["prize"]["lamps"].erase(3); }, "prize.lamps: expected at least 4 lamps"},
      {[](json& j) { j["prize"]["sounds"].erase("wheelSpin"); }, "prize.sounds.wheelSpin: missing"},
  };
  for (const Case& c : cases) {
    // A new copy for every case keeps the edits from piling up.
    json j = Shipped();
    c.edit(j);
    SceneConfig cfg;
    std::string err;
    EXPECT_FALSE(ParseSceneConfig(j.dump(), "scene.json", &cfg, &err)) << c.want;
    EXPECT_NE(err.find(c.want), std::string::npos) << c.want << " / " << err;
    // The error must fit on one line, so a message with a line break fails even when its text is
    // right.
    EXPECT_EQ(err.find('\n'), std::string::npos) << "one line: " << err;
  }
}
