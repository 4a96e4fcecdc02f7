// Challenge runs of the real game on virtual clocks: the goals on catches and misses, the
// clock and its blinking, the revive, the view effects on the end screens and the way back.
#include <cmath>

#include "persistence/storage.h"
#include "platform/graphics/camera.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/canvas.h"
#include "rig/player_controller.h"
#include "support/challenge_game.h"

using namespace hf;
using Rules = hf::test::ChallengeGame;

namespace {
using E = ChallengeEffectType;
}  // namespace

// Score 20 exactly: a perfect from 19 overshoots and fails with the marker at the fixed place;
// the revive resumes one point below the goal, and a plain catch then completes.
TEST_F(Rules, ExactScoreOvershootFailsAndTheReviveResumesOneBelow) {
  cc_->challenges[2].goal.value = 20;  // challenge 3: exact score
  Start(3);
  Catches(19);
  EXPECT_EQ(ScoreText(), "19/20");
  gc_->Score(true);
  EXPECT_GE(events_.failedAt, 0);
  EXPECT_EQ(events_.missMarker, (std::vector<float>{-1.2f, 4, 0}));
  EXPECT_EQ(gc_->score, 19);
  EXPECT_EQ(ui_->runScreens->parts().gameplayTemporaryInfoField->text, "Challenge\nfailed!\n21/20")
      << "how it went wrong: one over";
  ASSERT_TRUE(TakeRevive());
  EXPECT_EQ(gc_->score, 19);
  EXPECT_EQ(ScoreText(), "19/20");
  Catches(1);
  EXPECT_GE(events_.completedAt, 0);
  EXPECT_EQ(ui_->runScreens->parts().gameplayTemporaryInfoField->text, "challenge\ncomplete!");
}

// An exact goal of nothing (none in the list, but a record may say so): the overshoot's
// pull-back stops at no points.
TEST_F(Rules, ThePullBackNeverGoesBelowNothing) {
  cc_->challenges[2].goal.value = 0;
  Start(3);
  Catches(1);
  EXPECT_GE(events_.failedAt, 0);
  EXPECT_EQ(gc_->score, 0);
}

// Five perfects in a row: the streak counts, not the perfects of the whole run.
TEST_F(Rules, ExactPerfectGoalCountsTheStreak) {
  Start(12);
  Catches(3, true);
  EXPECT_EQ(ScoreText(), "3/5");
  Catches(1);
  EXPECT_EQ(ScoreText(), "0/5");
  Catches(4, true);
  EXPECT_EQ(ScoreText(), "4/5");
  EXPECT_LT(events_.completedAt, 0);
  Catches(1, true);
  EXPECT_GE(events_.completedAt, 0);
  EXPECT_EQ(gc_->stats().perfects, 8);
}

TEST_F(Rules, ScoreGoalWithOnlyPerfects) {
  struct Case {
    const char* what;
    std::vector<bool> catches;  // true: a perfect
    bool completed, failed;
  };
  const std::vector<Case> cases = {
      {"a plain catch fails", {false}, false, true},
      {"a plain catch reaching the goal completes", {true, false}, true, false},
      {"perfects reach it", {true, true}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cc_->challenges[0] = Challenge{{ChallengeGoalType::SCORE, 3}, {{E::ONLY_PERFECTS, 0}}};
    events_ = {};
    Start(1);
    for (bool perfect : c.catches) gc_->Score(perfect);
    EXPECT_EQ(events_.completedAt >= 0, c.completed);
    EXPECT_EQ(events_.failedAt >= 0, c.failed);
    EXPECT_EQ(events_.misses, c.failed ? 1 : 0);
    ASSERT_TRUE(BackOnChallenges());
  }
}

// 30 s of survival: 00:30 on the first step, 00:00 and the completion 1800 frames later.
TEST_F(Rules, SurvivalCompletesWhenTheClockReachesZero) {
  Start(10);
  Frames(1805);
  ASSERT_EQ(events_.clocks.size(), 31u);
  EXPECT_EQ(events_.clocks.front().display, "00:30");
  EXPECT_EQ(events_.clocks.back().display, "00:00");
  EXPECT_EQ(events_.completedAt, events_.clocks.front().frame + 1800);
  EXPECT_EQ(events_.failedAt, -1);
  EXPECT_EQ(Storage::GetInt("challenge10"), 1);
}

// From 00:09 down the clock blinks: shown 30 frames, hidden 30, shown again.
TEST_F(Rules, TheClockBlinksFromNineSeconds) {
  Start(11);
  Frames(1);
  ASSERT_EQ(events_.clocks.size(), 1u);
  EXPECT_EQ(events_.clocks[0].display, "00:10");
  Node* field = ui_->runScreens->parts().gameplayChallengeTimeField->node();
  EXPECT_TRUE(field->activeSelf());
  for (int i = 0; i < 200 && events_.clocks.back().display != "00:09"; ++i) Frames(1);
  ASSERT_EQ(events_.clocks.back().display, "00:09");
  std::vector<bool> shown;
  for (int i = 0; i < 61; ++i) {
    shown.push_back(field->activeSelf());
    Frames(1);
  }
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(shown[size_t(i)]) << i;
  for (int i = 30; i < 60; ++i) EXPECT_FALSE(shown[size_t(i)]) << i;
  EXPECT_TRUE(shown[60]);
  EXPECT_EQ(events_.clocks.back().display, "00:08");
}

// After the revive a survival clock resumes where it stood; another restarts at half its
// limit, one second less.
TEST_F(Rules, TheClockAfterARevive) {
  struct Case {
    int challenge;
    int playFrames;
    const char* resumesAt;  // null: the display at the miss
  };
  for (const Case& c : std::vector<Case>{{38, 600, nullptr}, {9, 300, "00:09"}}) {
    SCOPED_TRACE(c.challenge);
    events_ = {};
    Start(c.challenge);
    Frames(c.playFrames);
    std::string atMiss = events_.clocks.back().display;
    gc_->Miss(Vec3(0, 4, 0), true);
    Frames(200);
    EXPECT_EQ(events_.clocks.back().display, atMiss);  // stopped
    ASSERT_TRUE(TakeRevive());
    Frames(1);
    EXPECT_EQ(events_.clocks.back().display, c.resumesAt ? c.resumesAt : atMiss);
    EXPECT_TRUE(ui_->runScreens->parts().gameplayChallengeTimeField->node()->activeSelf());
    gc_->ChallengeFailed();
    ASSERT_TRUE(BackOnChallenges());
  }
}

// The flipped and the tiny view stay through the end screens and are undone by the return
// to the challenge screen, which shows the new mark and no info page.
TEST_F(Rules, ViewEffectsLastUntilTheReturn) {
  Camera* cam = gc_->player->cam;
  const float fitted = gc_->player->fov;
  for (int n : {7, 8}) {
    SCOPED_TRACE(n);
    events_ = {};
    Start(n);
    auto flipped = [&] { return std::fabs(std::fabs(cam->node()->eulerAngles().z) - 180) < 0.01f; };
    EXPECT_EQ(flipped(), n == 7);
    EXPECT_NEAR(cam->fieldOfView, n == 8 ? fitted * 1.6f : fitted, 0.001f);
    EXPECT_EQ(gc_->player->inversedControls, n == 7);
    // Upside down the floor fills the top of the screen: the score stands in front of it.
    EXPECT_EQ(ui_->runScreens->parts().gameplay->planeDistance, n == 7 ? 2.6f : 30.0f);
    Catches(33);
    ASSERT_GE(events_.completedAt, 0);
    EXPECT_TRUE(Shown(ui_->runScreens->parts().confettiParticles->node()));
    Frames(170);  // under 3 s: still the run's end
    EXPECT_EQ(app_->ScreenName(), "run");
    EXPECT_EQ(flipped(), n == 7);
    EXPECT_NEAR(cam->fieldOfView, n == 8 ? fitted * 1.6f : fitted, 0.001f);
    Frames(30);
    EXPECT_EQ(app_->ScreenName(), "challenges");
    EXPECT_FALSE(flipped());
    EXPECT_NEAR(cam->fieldOfView, fitted, 0.001f);
    EXPECT_FALSE(gc_->player->inversedControls);
    EXPECT_EQ(Storage::GetInt("challenge" + std::to_string(n)), 1);
    EXPECT_TRUE(cc_->container->child(size_t(n - 1))->child(1)->activeSelf());
  }
}

// The hosts refit the view to a new window size; a tiny view stays tiny, and the refit one is
// what the return to the challenge screen restores.
TEST_F(Rules, AResizeKeepsTheTinyView) {
  Start(8);
  app_->OnScreenResized(1080, 1500);
  const float fitted = gc_->player->fov;
  EXPECT_NEAR(gc_->player->cam->fieldOfView, fitted * 1.6f, 0.001f);
  ui_->GameplayToChallenges();
  EXPECT_NEAR(gc_->player->cam->fieldOfView, fitted, 0.001f);
}

TEST_F(Rules, BallsAfterACompletionNeitherScoreNorMiss) {
  Start(1);
  Catches(33);
  ASSERT_GE(events_.completedAt, 0);
  gc_->Score(true);
  gc_->Miss(Vec3(0, 4, 3), false);
  gc_->ChallengeFailed();
  EXPECT_EQ(gc_->score, 33);
  EXPECT_EQ(events_.misses, 0);
  EXPECT_EQ(events_.failedAt, -1);
}

// A failed run comes back to the challenge screen with its page open again; the reports name
// the level.
TEST_F(Rules, AFailedRunReturnsWithItsPage) {
  Start(2);
  Catches(1);
  gc_->Miss(Vec3(0, 4, 2), false);
  EXPECT_EQ(ui_->runScreens->parts().gameplayTemporaryInfoField->text, "Challenge\nfailed!\n0/5")
      << "how close it came, before the page";
  ASSERT_TRUE(BackOnChallenges());  // the pause, the revive offer running out, the ad break
  ASSERT_EQ(app_->ScreenName(), "info");
  EXPECT_EQ(ui_->info->parts().challengeInfoNumberText->text, "challenge 2");
  EXPECT_FALSE(cc_->container->child(1)->child(1)->activeSelf());
  EXPECT_EQ(LevelReports(), (std::vector<std::string>{"level_start Level2", "level_fail Level2"}));
}

// A number outside the list (none picked yet, or a made-up one) opens and starts nothing.
TEST_F(Rules, ANumberOutsideTheListStartsNothing) {
  ui_->MenuToChallenges();
  Frames(60);
  for (int n : {0, 43, -1}) {
    cc_->challengeNumberCandidate = n;
    ui_->ChallengesToGameplay();
    EXPECT_FALSE(gc_->playing) << n;
    ui_->OpenInfo(InfoType::UNLOCKED_CHALLENGE);
    EXPECT_FALSE(ui_->info->IsOpen()) << n;
    gc_->StartGame(GameMode::CHALLENGE);
    EXPECT_FALSE(gc_->playing) << n;
    EXPECT_EQ(app_->ScreenName(), "challenges") << n;
  }
  cc_->challengeNumberCandidate = 5;
  for (const char* name : {"0", "43", "x", "7a", ""}) {
    cc_->OpenChallengeInfo(name);
    EXPECT_EQ(cc_->challengeNumberCandidate, 5) << name;
    EXPECT_FALSE(ui_->info->IsOpen()) << name;
  }
  EXPECT_TRUE(LevelReports().empty());
}
