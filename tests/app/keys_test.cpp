// Keys and pads through the real input path of a whole game: the script's key and pad lines
// go into the engine's input as a host's events do, and the hoop must end where a drag of the
// same length puts it, in a default run, under reversed controls and in the flipped view.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/game_app.h"
#include "app/sim/session_driver.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "persistence/storage.h"
#include "platform/core/node.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "support/temp_folder.h"
#include "ui/pause_screen.h"
#include "ui/run_screens.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

namespace {

constexpr int kHoldFrames = 9;  // long enough to move, short of the limit

// A whole headless game that plays `lines` after reaching a run (challenge N's when given),
// kept for the test to look at afterwards.
class ScriptedGame {
 public:
  ScriptedGame(int challenge, const std::string& lines, const char* ads = "never",
               std::optional<float> bot = std::nullopt)
      : dir_("hoopfall-keys") {
    so_.challenge = challenge;
    so_.autoplaySkill = bot;
    so_.scriptPath = dir_.path() + "/script.txt";
    std::ofstream(so_.scriptPath) << (challenge ? "until run 6000\n" : "start\nwait 5\n") << lines;
    GameAppOptions o = ToGameAppOptions(so_, HostKind::Headless);
    o.settingsDir = dir_.path();
    o.ads = ads;
    app_ = std::make_unique<GameApp>(o);
    if (!app_->Start(&error)) return;
    runner_ = std::make_unique<SessionDriver>(so_, *app_, stdout);
    runner_->Run(&error);
  }
  GameApp& app() { return *app_; }
  nlohmann::json State() const { return nlohmann::json::parse(app_->StateJson()); }
  std::string error;

 private:
  test::TempFolder dir_;
  SimOptions so_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<SessionDriver> runner_;
};

struct Session {
  nlohmann::json state;
  std::string error;
};

// The state at the end of the lines, or the script's error.
Session Play(int challenge, const std::string& lines, const char* ads = "never",
             std::optional<float> bot = std::nullopt) {
  ScriptedGame game(challenge, lines, ads, bot);
  if (!game.error.empty()) return {nullptr, game.error};
  return {game.State(), ""};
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

// A key's press and release, one frame apart, as a quick tap on a real keyboard.
std::string Tap(const char* key) {
  return std::string("key ") + key + " down\nwait 1\nkey " + key + " up\n";
}

TEST(KeysWalkBack, EscapeGoesBackThroughEveryScreen) {
  const std::string esc = Tap("Escape"), back = Tap("Backspace");
  // Each `until` stops the script with an error when the screen does not come.
  Session s = Play(
      0, esc + "until pause 5\n" + esc + "until countdown 5\nuntil run 300\n" +
             // the menu's screens and their pages
             "until gameover 4000\n" + esc + "until menu 120\nwait 60\n" +
             "press customizationButton\nuntil shop 120\npress BallMint\nuntil info 60\n" + esc +
             "until shop 60\n" + back + "until menu 120\nwait 60\n" +
             "press challengesButton\nuntil challenges ready 120\npress 1\nuntil info 60\n" + esc +
             "until challenges 60\n" + esc + "until menu 120\nwait 60\n" +
             "press prizeMachineButton\nuntil prize 120\n" + esc + "until menu 120\nwait 60\n" +
             "press settingsButton\nwait 30\n" + esc + "wait 30\n" + esc + "wait 5\n");
  ASSERT_TRUE(s.error.empty()) << s.error;
  EXPECT_EQ(s.state["screen"], "menu") << "Escape on the menu stays there";
}

TEST(KeysWalkBack, EscapeDeclinesTheReviveOffer) {
  // A first run sets a best score; the bot's second comes near enough to be offered a revive.
  Session s = Play(0,
                   "until gameover 40000\nrestart\nuntil menu 600\nstart\nuntil revive 40000\n" +
                       Tap("Escape") + "until gameover 60\n",
                   "always", 0.7f);
  ASSERT_TRUE(s.error.empty()) << s.error;
}

// What moves on its own in a challenge run with a time limit: the run's frames, the throws,
// the challenge clock, the balls in flight and game time.
struct Clocks {
  int64_t frames;
  int throws;
  std::string clock;
  std::vector<Vec3> balls;
  double gameTime;
  bool operator==(const Clocks&) const = default;
};

Clocks Read(GameApp& app) {
  const GameController& g = *GameController::instance;
  Clocks c{g.stats().frames,
           g.stats().throws,
           app.scene().ui->runScreens->clockField()->text,
           {},
           app.engine().time.time};
  for (const BallController* b : g.balls)
    if (!b->dead) c.balls.push_back(b->node()->position());
  return c;
}

TEST(KeysPause, EveryClockOfTheRunStandsUntilTheCountIsOver) {
  ScriptedGame game(11, "wait 150\n");  // a survival challenge with a time limit
  ASSERT_TRUE(game.error.empty()) << game.error;
  GameApp& app = game.app();
  Input& in = app.engine().input;
  auto tap = [&](Key k) {
    in.PushKey(k, true);
    app.RunFrame();
    in.PushKey(k, false);
    app.RunFrame();
  };
  const Clocks before = Read(app);
  ASSERT_FALSE(before.balls.empty()) << "a ball in flight";
  ASSERT_NE(before.clock, "");
  tap(Key::P);
  ASSERT_EQ(app.ScreenName(), "pause");
  const Clocks paused = Read(app);
  for (int i = 0; i < 600; ++i) app.RunFrame();
  EXPECT_TRUE(Read(app) == paused) << "ten seconds on the pause screen";
  EXPECT_TRUE(game.State()["paused"]);
  tap(Key::Escape);  // back: resume
  ASSERT_EQ(app.ScreenName(), "countdown");
  EXPECT_FALSE(game.State()["paused"]);
  for (int i = 0; i < 60 * PauseScreen::kResumeSeconds - 10; ++i) app.RunFrame();
  EXPECT_TRUE(Read(app) == paused) << "through the 3-2-1";
  for (int i = 0; i < 20; ++i) app.RunFrame();
  EXPECT_EQ(app.ScreenName(), "run");
  const Clocks after = Read(app);
  EXPECT_GT(after.frames, paused.frames);
  EXPECT_GT(after.gameTime, paused.gameTime);
  EXPECT_NE(after.balls, paused.balls);
}

TEST(KeysPause, RestartBeginsTheSameKindOfRunAndMenuLeavesIt) {
  struct Case {
    int challenge;
    const char* press;
    const char* screen;
  } cases[] = {{0, "pauseRestartButton", "run"},
               {0, "pauseMenuButton", "menu"},
               {5, "pauseRestartButton", "run"}};
  for (const Case& c : cases) {
    ScriptedGame game(c.challenge, "wait 200\n" + Tap("P") + "wait 5\npress " + c.press +
                                       "\nwait 3\nkey Right down\nwait 30\n");
    ASSERT_TRUE(game.error.empty()) << game.error;
    nlohmann::json s = game.State();
    EXPECT_EQ(s["screen"], c.screen) << c.press;
    EXPECT_EQ(s["paused"], false);
    if (std::string(c.screen) != "run") continue;
    const RunStats& run = GameController::instance->stats();
    EXPECT_EQ(run.frames, 33) << "a new run from the press";
    EXPECT_EQ(s["score"], 0);
    EXPECT_EQ(s["challenge"], c.challenge) << "the same challenge again";
    // Challenge 5 reverses the controls: its restart does too.
    EXPECT_EQ(float(s["hoopX"]) > 0, c.challenge == 5);
  }
}

TEST(KeysSound, MMutesAndUnmutesWhereverThePlayerIs) {
  Session s = Play(0, Tap("M") + "wait 5\n");  // in a run
  ASSERT_TRUE(s.error.empty()) << s.error;
  EXPECT_EQ(Storage::sound, 0);
  s = Play(0, Tap("M") + "until gameover 4000\n" + Tap("Escape") + "until menu 120\nwait 60\n" +
                  Tap("M") + "wait 5\n");
  ASSERT_TRUE(s.error.empty()) << s.error;
  EXPECT_EQ(Storage::sound, 1) << "muted in the run, back on from the menu";
}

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
