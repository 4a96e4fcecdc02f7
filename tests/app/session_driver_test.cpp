// The bot on a host with a screen: it steers the runs the player starts, lets go while the
// player's own finger is down, and takes the hoop back once that finger is lifted.
#include "app/sim/session_driver.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/game_app.h"
#include "customization/prize_machine_controller.h"
#include "gameplay/game_controller.h"
#include "persistence/timer_controller.h"
#include "platform/core/node.h"
#include "support/temp_folder.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

TEST(SessionDriverSteering, APlayersFingerTakesOverFromTheBotUntilItIsLifted) {
  test::TempFolder dir("hoopfall-steer");
  SimOptions so;
  so.autoplaySkill = 1.0f;
  so.seed = 3;
  GameAppOptions o = ToGameAppOptions(so, HostKind::Headless);
  o.settingsDir = dir.path();
  o.ads = "never";
  GameApp app(o);
  std::string err;
  ASSERT_TRUE(app.Start(&err)) << err;
  SessionDriver runner(so, app, stdout);
  runner.botStartsRuns = false;
  ASSERT_TRUE(runner.Run(&err)) << err;  // sets up the bot only

  Input& input = app.engine().input;
  auto frame = [&](bool playerFinger) {
    runner.SteerDuringRuns(playerFinger);
    app.RunFrame();
  };
  for (int i = 0; i < 600 && app.ScreenName() != "menu"; ++i) frame(false);
  ASSERT_EQ(app.ScreenName(), "menu");
  frame(false);
  EXPECT_FALSE(input.GetPointer()) << "the bot touched the menu";

  app.scene().ui->MenuToGameplay();
  for (int i = 0; i < 30; ++i) frame(false);
  ASSERT_TRUE(GameController::instance->playing);
  EXPECT_TRUE(input.GetPointer()) << "the bot is not steering the run";

  // The player's finger comes down and is held still: the bot leaves it where it is.
  const Vec2 held(123, 400);
  input.PushDown(held);
  for (int i = 0; i < 120; ++i) frame(true);
  EXPECT_TRUE(input.GetPointer());
  EXPECT_EQ(input.pointerPosition().x, held.x);

  // Lifted: the pointer is up for that frame, then the bot presses again.
  input.PushUp(held);
  app.RunFrame();
  EXPECT_FALSE(input.GetPointer());
  for (int i = 0; i < 5; ++i) frame(false);
  EXPECT_TRUE(input.GetPointer()) << "the bot did not take the hoop back";
}

// Scripts reach a countdown through the host's own paths: the app leaving and returning to
// the foreground, and the player moving the phone's clock.
TEST(SimRunnerScript, LifecycleAndClockCommandsReachTheCountdown) {
  test::TempFolder dir("hoopfall-timer-script");
  auto runScript = [&](GameApp& app, const std::string& text, std::string* err) {
    SimOptions so;
    so.scriptPath = dir.path() + "/s.txt";
    std::ofstream(so.scriptPath) << text;
    SessionDriver runner(so, app, stdout);
    return runner.Run(err);
  };
  SimOptions so;
  GameAppOptions o = ToGameAppOptions(so, HostKind::Headless);
  o.settingsDir = dir.path();
  o.time = "ahead:3600";  // a server an hour ahead of the device
  GameApp app(o);
  std::string err;
  ASSERT_TRUE(app.Start(&err)) << err;
  TimerController* timer = app.scene().ui->prizeMachine->prizeMachineTimer;  // the scene's one
  ASSERT_TRUE(timer);
  ASSERT_TRUE(runScript(app, "until connected 5\nuntil ready 5\n", &err)) << err;
  timer->Reset(600);
  ASSERT_TRUE(runScript(
      app, "clock +86400\nwait 60\nbackground\nclock +86400\nforeground\nuntil connected 5\n",
      &err))
      << err;
  EXPECT_FALSE(timer->IsReady());
  EXPECT_NEAR(double(timer->RemainingMicros()) / 1e6, 599, 0.1);
  EXPECT_FALSE(runScript(app, "background\nuntil connected 30\n", &err));
  EXPECT_NE(err.find("s.txt:2: the timer was not connected after 30 frames"), std::string::npos)
      << err;
}

TEST(SimRunnerRecording, EverySessionIsRecordedAndOnlyWhatChangedIsKept) {
  // No --record: the game records all the same (every run on every host), and a bot that
  // holds its aim between balls costs a few bytes a ball, not a few a frame.
  SimOptions so;
  so.autoplaySkill = 0.8f;
  GameAppOptions o = ToGameAppOptions(so, HostKind::Headless);
  GameApp app(o);
  std::string err;
  ASSERT_TRUE(app.Start(&err)) << err;
  SessionDriver runner(so, app, stdout);
  ASSERT_TRUE(runner.Run(&err)) << err;
  ASSERT_EQ(runner.runs().size(), 1u);
  EXPECT_FALSE(app.LastRunReplay().empty());
  EXPECT_LT(app.recorder().eventBytes(), size_t(runner.runs()[0].ballsThrown) * 24 + 64);
}
