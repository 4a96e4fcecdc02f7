// The prize machine's wiring: the shipped one loads, and every value the machine would
// divide by or index with is refused at load with one line naming it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/scene/scene_config.h"

using namespace hf::app;
using nlohmann::json;

namespace {

// Parses the file anew on every call, so an edit made for one case cannot reach the next.
// Malformed JSON throws here and fails the calling test.
json Shipped() {
  std::ifstream in(std::string(HF_ASSETS_DIR) + "/scene.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return json::parse(ss.str());
}

TEST(PrizeConfig, TheShippedMachine) {
  SceneConfig c;
  std::string err;
  ASSERT_TRUE(ParseSceneConfig(Shipped().dump(), "scene.json", &c, &err)) << err;
  EXPECT_EQ(c.prize.reloadTimes, (std::vector<int>{60, 360, 3600}));
  EXPECT_EQ(c.prize.timerId, "prizeMachineTimer");
  // Fatal on a wrong count, because the checks below assume the three wheels.
  ASSERT_EQ(c.prize.wheels.size(), 3u);
  for (const auto& w : c.prize.wheels) EXPECT_EQ(w.fastSprites.size(), w.icons.size());
  EXPECT_GE(c.prize.lamps.size(), 4u);
}

TEST(PrizeConfig, WiringTheMachineCannotUseIsRefused) {
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing; each damages one
    // part of the shipped JSON in place.
    void (*edit)(json&);
    const char* want;
  } cases[] = {
      {[](json& j) { j["prize"]["reloadTimes"] = json::array(); },
       "prize.reloadTimes: needs at least one recharge time"},
      {[](json& j) {
         // The braces become a JSON array. Its first entry is good, so the error must point at
         // index 1 and not just at the list.
         j["prize"]["reloadTimes"] = {60, 0};
       },
       "prize.reloadTimes[1]: a recharge time is a whole number"},
      {[](json& j) {
         j["prize"]["reloadTimes"] = {60, -5};
       },
       "prize.reloadTimes[1]:"},
      {[](json& j) { j["prize"]["reloadTimes"] = {60.5}; }, "prize.reloadTimes[0]:"},
      {[](json& j) { j["prize"]["wheels"].erase(2); }, "prize.wheels: expected 3 wheels"},
      {[](json& j) { j["prize"]["wheels"][1]["icons"] = json::array(); },
       "prize.wheels[1].icons: a wheel needs at least 3 icons"},
      {[](json& j) {
         // The right three names in the wrong order: position counts, not just presence.
         j["prize"]["wheels"][0]["icons"] = {"hoop", "ball", "net"};
       },
       "prize.wheels[0].icons: the first three icons must be ball, hoop, net"},
      {[](json& j) {
         // Two pictures can never match a wheel, which needs at least 3 icons.
         j["prize"]["wheels"][2]["fastSprites"] = {"ballFast", "hoopFast"};
       },
       "prize.wheels[2].fastSprites: needs one picture per icon"},
      {[](json& j) { j["prize"]["wheels"][2]["sprites"] = {"ball"}; },
       "prize.wheels[2].sprites: needs one picture per icon"},
      {[](json& j) {
         // Only the third name is unknown, and the message must quote it.
         j["prize"]["wheels"][0]["sprites"] = {"ball", "hoop", "moon", "ball", "hoop", "net"};
       },
       "unknown picture 'moon'"},
      {[](json& j) { j["prize"]["lamps"].erase(3); }, "prize.lamps: expected at least 4 lamps"},
      {[](json& j) { j["prize"]["sounds"].erase("wheelSpin"); }, "prize.sounds.wheelSpin: missing"},
  };
  for (const Case& c : cases) {
    json j = Shipped();
    c.edit(j);
    SceneConfig cfg;
    std::string err;
    EXPECT_FALSE(ParseSceneConfig(j.dump(), "scene.json", &cfg, &err)) << c.want;
    // The fragment may stand anywhere in the message, as the expected texts leave out the leading
    // file name.
    EXPECT_NE(err.find(c.want), std::string::npos) << c.want << " / " << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << "one line: " << err;
  }
}

}  // namespace
