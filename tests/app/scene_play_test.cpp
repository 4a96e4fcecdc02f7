// The real scene from assets/scene.json, with real physics: where the hoop waits, a ball is
// caught; three units aside it is missed; a rim hit is no perfect; every ball skin's throw
// reaches the hoop in a time a person can react to.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_app.h"
#include "customization/shop_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/first_minute_tips.h"
#include "gameplay/game_controller.h"
#include "persistence/settings_keys.h"
#include "platform/physics/physics.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "support/held_throws.h"
#include "support/run_to_menu.h"
#include "support/temp_folder.h"
#include "ui/menu_screen.h"
#include "ui/run_screens.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

namespace {

struct Flight {
  bool caught = false;
  bool perfect = false;
  int64_t framesToHoop =
      -1;  // from the throw to the ball's centre coming down through the rim height
};

class ScenePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    GameAppOptions o;
    o.settingsDir = dir_.path();
    o.seed = 5;
    o.ads = "never";
    app_ = std::make_unique<GameApp>(o);
    std::string err;
    ASSERT_TRUE(app_->Start(&err)) << err;
    ASSERT_TRUE(hf::test::RunToMenu(*app_));
    app_->scene().ui->MenuToGameplay();
    game_ = GameController::instance;
    ASSERT_NE(game_, nullptr);
    ASSERT_EQ(game_->balls.size(), 10u);
    Frames(40);                // the hoop drops to play height
    test::HoldThrows(*game_);  // these tests throw by hand
  }
  void TearDown() override { app_.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->RunFrame();
  }
  void PlaceHoop(float z) {
    game_->player->targetX = z;
    game_->player->posDiff = z;
    Frames(45);
    ASSERT_NEAR(game_->player->node()->position().z, z, 0.01f);
  }
  Flight Throw(float z) {
    BallController* ball = nullptr;
    for (BallController* b : game_->balls)
      if (b->dead) ball = b;
    EXPECT_NE(ball, nullptr);
    Flight f;
    if (!ball) return f;
    int scoreBefore = game_->score, perfectsBefore = game_->stats().perfects;
    ball->SpawnAtZ(GameComboState::DEFAULT, z);
    float hoopY = game_->player->node()->position().y;
    float prevY = ball->node()->position().y;
    for (int i = 1; i <= 400 && !ball->dead; ++i) {
      app_->RunFrame();
      float y = ball->node()->position().y;
      if (f.framesToHoop < 0 && prevY > hoopY && y <= hoopY && ball->ballBody->velocity.y < 0)
        f.framesToHoop = i;
      prevY = y;
    }
    EXPECT_TRUE(ball->dead) << "the ball never reached the Die volume";
    f.caught = game_->score > scoreBefore;
    f.perfect = game_->stats().perfects > perfectsBefore;
    return f;
  }
  test::TempFolder dir_{"hoopfall-play"};
  std::unique_ptr<GameApp> app_;
  GameController* game_ = nullptr;
};

}  // namespace

TEST_F(ScenePlay, ABallThrownWhereTheHoopWaitsIsCaughtClean) {
  for (float z : {-2.5f, -1.3f, 0.0f, 0.8f, 2.5f}) {
    PlaceHoop(z);
    Flight f = Throw(z);
    EXPECT_TRUE(f.caught) << "z=" << z;
    EXPECT_TRUE(f.perfect) << "z=" << z;
    // A person needs time to get there: 1.2 s to 2.5 s from the throw to the rim.
    EXPECT_GE(f.framesToHoop, 72) << "z=" << z;
    EXPECT_LE(f.framesToHoop, 150) << "z=" << z;
  }
}

TEST_F(ScenePlay, ABallThreeUnitsAsideIsMissedAndEndsTheRun) {
  PlaceHoop(0.5f);
  ASSERT_TRUE(Throw(0.5f).caught);  // a point first: a miss before it would not count
  ASSERT_TRUE(game_->playing);
  for (float off : {3.0f}) {
    PlaceHoop(-1.0f);
    Flight f = Throw(-1.0f + off);
    EXPECT_FALSE(f.caught);
  }
  EXPECT_FALSE(game_->playing);
}

TEST_F(ScenePlay, ARimHitIsCaughtOrNotButNeverPerfect) {
  PlaceHoop(0);
  int rimHits = 0;
  for (float z : {0.9f, -0.95f, 1.0f}) {
    PlaceHoop(0);
    BallController* watched = nullptr;
    for (BallController* b : game_->balls)
      if (b->dead) watched = b;
    Flight f = Throw(z);
    EXPECT_FALSE(f.perfect) << "z=" << z;
    rimHits += watched && !watched->perfect;
  }
  EXPECT_EQ(rimHits, 3);
}

TEST_F(ScenePlay, EveryBallSkinDropsThroughTheRim) {
  ShopController* shop = app_->scene().shop;
  for (Node* skin : shop->balls) {
    shop->Apply(skin->name(), ItemType::BALL);
    ASSERT_EQ(game_->balls.size(), 10u);
    Frames(1);
    for (float z : {-3.0f, -1.5f, 0.0f, 2.5f}) {
      PlaceHoop(z);
      Flight f = Throw(z);
      EXPECT_TRUE(f.caught) << skin->name() << " z=" << z;
      EXPECT_GE(f.framesToHoop, 72) << skin->name();
      EXPECT_LE(f.framesToHoop, 150) << skin->name();
    }
  }
}

// Hoop and net skins change looks only: each one worn still catches.
TEST_F(ScenePlay, EveryHoopAndNetSkinStillCatches) {
  ShopController* shop = app_->scene().shop;
  for (auto [list, type] : {std::pair{&shop->hoops, ItemType::HOOP}, {&shop->nets, ItemType::NET}})
    for (Node* skin : *list) {
      shop->Apply(skin->name(), type);
      Frames(1);
      PlaceHoop(1);
      EXPECT_TRUE(Throw(1).caught) << skin->name();
    }
}

// Back from the background (or the turn card) a run counts 3-2-1 in the revive counter's look
// before anything moves: a ball in flight hangs where it was until the count ends.
TEST_F(ScenePlay, ARunBackFromTheBackgroundCountsDownBeforeBallsMove) {
  BallController* ball = game_->balls.front();
  ball->SpawnAtZ(GameComboState::DEFAULT, 0);
  Frames(20);
  const Vec3 at = ball->node()->position();
  app_->SetPaused(true);
  app_->SetPaused(false);
  EXPECT_EQ(app_->ScreenName(), "countdown");
  const Text* counter = app_->scene().ui->runScreens->parts().startFromReviveCounter;
  std::vector<std::string> shown;
  for (int i = 0; i < 179; ++i) {
    app_->RunFrame();
    if (shown.empty() || shown.back() != counter->text) shown.push_back(counter->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(ball->node()->position(), at) << "held still through the count";
  EXPECT_TRUE(game_->playing);
  app_->RunFrame();
  EXPECT_EQ(app_->ScreenName(), "run");
  app_->RunFrame();
  EXPECT_NE(ball->node()->position(), at) << "and flies on after it";

  // With no run in play (a miss ended it) nothing is held.
  game_->playing = false;
  app_->SetPaused(true);
  app_->SetPaused(false);
  EXPECT_FALSE(app_->resumeCounting());
}

// A new player is told, once each and without play stopping: a miss before the first point is
// free; what a perfect is; that perfects in a row build to fire (after the perfect's own tip).
// Stored: on the next launch none of them comes again.
TEST_F(ScenePlay, TheFirstMinuteTeachesEachThingOnce) {
  FirstMinuteTips* tips = game_->tips;
  ASSERT_NE(tips, nullptr);
  const Text* text = tips->tipText;
  PlaceHoop(0);
  EXPECT_FALSE(Throw(3.0f).caught);
  EXPECT_TRUE(game_->playing) << "a free miss";
  EXPECT_EQ(tips->current(), FirstMinuteTips::FREE_MISS);
  EXPECT_TRUE(text->node()->activeInHierarchy());
  EXPECT_EQ(text->text, FirstMinuteTips::TextOf(FirstMinuteTips::FREE_MISS));
  Frames(200);
  EXPECT_EQ(tips->current(), 0) << "gone after a few seconds";
  EXPECT_FALSE(text->node()->activeInHierarchy());

  ASSERT_TRUE(Throw(0).perfect);
  EXPECT_EQ(tips->current(), FirstMinuteTips::PERFECT);
  ASSERT_TRUE(Throw(0).perfect);
  int comboFrames = 0;
  for (int i = 0; i < 400; ++i, Frames(1)) comboFrames += tips->current() == FirstMinuteTips::COMBO;
  EXPECT_GT(comboFrames, 60) << "the streak's tip, after the perfect's";
  EXPECT_EQ(tips->current(), 0);
  EXPECT_EQ(GetSettings().GetInt(keys::kTipsShown, 0), 15) << "the move hint learned too";

  // The next launch on the same settings: a free miss, a perfect, a streak, and no tip.
  app_.reset();
  GameAppOptions o;
  o.settingsDir = dir_.path();
  o.ads = "never";
  app_ = std::make_unique<GameApp>(o);
  std::string err;
  ASSERT_TRUE(app_->Start(&err)) << err;
  for (int i = 0; i < 600 && app_->ScreenName() != "menu"; ++i) app_->RunFrame();
  EXPECT_FALSE(app_->scene().ui->menu->parts().tutorialFinger->parent()->activeSelf())
      << "the hint of how to move is not needed any more";
  app_->scene().ui->MenuToGameplay();
  game_ = GameController::instance;
  Frames(40);
  test::HoldThrows(*game_);
  PlaceHoop(0);
  Throw(3.0f);
  Throw(0);
  Throw(0);
  EXPECT_EQ(game_->tips->current(), 0);
  EXPECT_FALSE(game_->tips->tipText->node()->activeInHierarchy());
}
