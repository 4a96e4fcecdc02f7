// Keys and pads through the real input path of a whole game: the script's key and pad lines
// go into the engine's input as a host's events do, and the hoop must end where a drag of the
// same length puts it, in a default run, under reversed controls and in the flipped view.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/sim/session_driver.h"
#include "rig/player_controller.h"
#include "support/temp_folder.h"

using namespace hf;
using namespace hf::app;

namespace {

constexpr int kHoldFrames = 9;  // long enough to move, short of the limit

struct Session {
  nlohmann::json state;
  std::string error;
};

// Plays `lines` after reaching a run (challenge N's when given) and returns the last state.
Session Play(int challenge, const std::string& lines) {
  test::TempFolder dir("hoopfall-keys");
  SimOptions so;
  so.challenge = challenge;
  so.scriptPath = dir.path() + "/script.txt";
  std::ofstream(so.scriptPath) << (challenge ? "until run 6000\n" : "start\nwait 5\n") << lines;
  GameAppOptions o = ToGameAppOptions(so, HostKind::Headless);
  o.settingsDir = dir.path();
  o.ads = "never";
  GameApp app(o);
  Session s;
  if (!app.Start(&s.error)) return s;
  SessionDriver runner(so, app, stdout);
  if (!runner.Run(&s.error)) return s;
  s.state = nlohmann::json::parse(app.StateJson());
  return s;
}

// The drag that asks the same sideways move as the keys held for kHoldFrames, to the right
// (+1) or the left (-1): the keys' target moves kKeySpeed a second, a full-width drag 8 units.
std::string Drag(int direction) {
  float share = PlayerController::kKeySpeed * kHoldFrames / 60.0f / 8.0f;
  return "down 0.5\nwait 1\nmove " + std::to_string(0.5f + direction * share) + "\nwait 1\nup\n";
}

struct Steer {
  const char* name;
  const char* hold;     // the lines that start the move
  const char* release;  // and end it
  int direction;        // +1 right, -1 left
};

const Steer kSteers[] = {
    {"Right", "key Right down", "key Right up", +1},
    {"Left", "key Left down", "key Left up", -1},
    {"D", "key D down", "key D up", +1},
    {"A", "key A down", "key A up", -1},
    {"DpadRight", "pad DpadRight down", "pad DpadRight up", +1},
    {"DpadLeft", "pad DpadLeft down", "pad DpadLeft up", -1},
    {"StickRight", "pad stick 1", "pad stick 0", +1},
    {"StickLeft", "pad stick -1 0.3", "pad stick 0", -1},
};

struct Mode {
  const char* name;
  int challenge;  // 0: a default run; 5 reversed controls; 7 the flipped view, reversed too
};

class KeysSteerAsADrag : public ::testing::TestWithParam<Mode> {};

TEST_P(KeysSteerAsADrag, EveryKeyAndPadInput) {
  const Mode m = GetParam();
  const std::string settle = "wait 40\n";  // the follow blend brings the hoop to its target
  for (int direction : {+1, -1}) {
    Session drag =
        Play(m.challenge, Drag(direction) + "wait " + std::to_string(kHoldFrames) + "\n" + settle);
    ASSERT_TRUE(drag.error.empty()) << drag.error;
    const float dragged = drag.state["hoopX"];
    EXPECT_GT(std::fabs(dragged), 1.0f) << "the drag moved the hoop";
    // A drag to the right lowers the rig's x; reversed controls mirror it.
    EXPECT_EQ(dragged > 0, (m.challenge != 0) == (direction > 0)) << m.name;
    for (const Steer& s : kSteers) {
      if (s.direction != direction) continue;
      Session keys =
          Play(m.challenge, std::string(s.hold) + "\nwait " + std::to_string(kHoldFrames) + "\n" +
                                s.release + "\n" + settle);
      ASSERT_TRUE(keys.error.empty()) << keys.error;
      EXPECT_TRUE(keys.state["playing"]) << s.name;
      // The drag's target is set in the frame of its move, the keys' over the frames held.
      EXPECT_NEAR(float(keys.state["hoopX"]), dragged, 0.05f) << s.name << " in " << m.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, KeysSteerAsADrag,
                         ::testing::Values(Mode{"a default run", 0}, Mode{"reversed controls", 5},
                                           Mode{"the flipped view", 7}),
                         [](const auto& info) {
                           return "Challenge" + std::to_string(info.param.challenge);
                         });

TEST(KeysSteer, HeldKeysStopAtTheDragLimit) {
  Session s = Play(0, "key Right down\nwait 120\n");
  ASSERT_TRUE(s.error.empty()) << s.error;
  EXPECT_NEAR(float(s.state["hoopX"]), -PlayerController::kDragLimit, 0.01f);
}

TEST(KeysSteer, ADragAfterTheKeysGoesOnFromWhereTheyLeftTheHoop) {
  // Keys to the left edge, then a drag half a screen back to the right: 4 - 4 = 0.
  Session s =
      Play(0, "key Left down\nwait 60\nkey Left up\ndown 0.25\nwait 1\nmove 0.75\nwait 60\n");
  ASSERT_TRUE(s.error.empty()) << s.error;
  EXPECT_NEAR(float(s.state["hoopX"]), 0.0f, 0.01f);
}

}  // namespace
