// The screens of the real scene (assets/scene.json), pressed by their names through the same
// pointer path a finger takes: every button reaches its operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "customization/custom_skin_info.h"
#include "customization/prize_machine_controller.h"
#include "customization/shop_controller.h"
#include "customization/skin_names.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "persistence/storage.h"
#include "persistence/timer_controller.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/local_publisher/local_publisher.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/button_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "support/held_throws.h"
#include "support/run_to_menu.h"
#include "support/temp_folder.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/shop_screen.h"
#include "ui/ui_controller.h"
#include "ui/widgets/custom_progress_bar_controller.h"

using namespace hf;
using namespace hf::app;

namespace {

class ScreensScene : public ::testing::Test {
 protected:
  void SetUp() override {
    GameAppOptions o;
    o.settingsDir = dir_.path();
    o.ads = "always";
    o.videoSeconds = videoSeconds_;
    app_ = std::make_unique<GameApp>(o);
    std::string err;
    ASSERT_TRUE(app_->Start(&err)) << err;
    ASSERT_TRUE(hf::test::RunToMenu(*app_));
    ui_ = app_->scene().ui;
    gc_ = GameController::instance;
    Frames(90);  // the menu's pop-ins
  }
  void TearDown() override { app_.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->RunFrame();
  }
  // Down on the button's centre for one frame, then up; false when it cannot be pressed.
  bool Press(const std::string& name, bool release = true) {
    std::vector<ButtonInfo> buttons;
    ListPressableButtons(app_->engine(), buttons);
    for (const ButtonInfo& b : buttons) {
      if (b.name != name || !b.reachable) continue;
      at_ = Vec2(b.pixels.x + b.pixels.width / 2, b.pixels.y + b.pixels.height / 2);
      app_->engine().input.PushDown(at_);
      Frames(1);
      if (release) Release();
      return true;
    }
    return false;
  }
  void Release() {
    app_->engine().input.PushUp(at_);
    Frames(1);
  }
  bool Shown(const Node* n) const { return n && n->activeInHierarchy(); }

  int videoSeconds_ = 600;
  test::TempFolder dir_{"hoopfall-screens"};
  std::unique_ptr<GameApp> app_;
  UIController* ui_ = nullptr;
  GameController* gc_ = nullptr;
  Vec2 at_{0};
};

// A record says so on the game-over screen; the leaderboard button lists it with its date,
// and the menu shows the best to beat.
TEST_F(ScreensScene, ANewBestIsSaidListedAndShownOnTheMenu) {
  Storage::Save("bestScore", 10);
  struct Step {
    int score;
    bool record;
  } steps[] = {{25, true}, {12, false}};
  for (const Step& step : steps) {
    ASSERT_TRUE(Press("startGameButton"));
    test::HoldThrows(*gc_);
    gc_->score = step.score;
    gc_->Miss(Vec3(-3, 0, 0), true);
    Frames(70);
    if (app_->ScreenName() == "revive") {
      ASSERT_TRUE(Press("reviveSkipButton"));
    }
    ASSERT_EQ(app_->ScreenName(), "gameover");
    Frames(80);
    EXPECT_EQ(Shown(ui_->runScreens->parts().newBestText->node()), step.record) << step.score;
    ASSERT_TRUE(Press("leaderboardButton"));
    ASSERT_TRUE(Shown(ui_->runScreens->parts().bestScoresPanel));
    EXPECT_EQ(ui_->runScreens->parts().bestScoresList->text.rfind("25    ", 0), 0u)
        << ui_->runScreens->parts().bestScoresList->text;
    Frames(40);
    EXPECT_FALSE(Press("restartButton")) << "the list covers the game-over screen";
    ASSERT_TRUE(Press("bestScoresCloseButton"));
    EXPECT_FALSE(Shown(ui_->runScreens->parts().bestScoresPanel));
    ASSERT_TRUE(Press("restartButton"));
    Frames(90);
    EXPECT_TRUE(Shown(ui_->menu->parts().menuBestScoreText->node()));
    EXPECT_EQ(ui_->menu->parts().menuBestScoreText->text, "25");
  }
}

// Back on the menu, a button takes a tap anywhere on where it stands as soon as it shows,
// not only once its pop-in has grown it there.
TEST_F(ScreensScene, MenuButtonsTakeTapsAsSoonAsTheyShow) {
  std::vector<ButtonInfo> buttons;
  ListPressableButtons(app_->engine(), buttons);
  auto prize = std::find_if(buttons.begin(), buttons.end(),
                            [](const ButtonInfo& b) { return b.name == "prizeMachineButton"; });
  ASSERT_NE(prize, buttons.end());
  ScreenRect rest = prize->pixels;
  ui_->MenuToShop();
  Frames(60);
  ui_->ShopToMenu();
  Frames(50);  // its pop-in began 0.8 s in: small still
  ASSERT_GT(ui_->menu->parts().prizeMachineButton->localScale().x, 0);
  ASSERT_LT(ui_->menu->parts().prizeMachineButton->localScale().x, 0.6f);
  Vec2 nearCorner(rest.x + rest.width * 0.15f, rest.y + rest.height * 0.85f);
  app_->engine().input.PushDown(nearCorner);
  Frames(1);
  app_->engine().input.PushUp(nearCorner);
  Frames(1);
  EXPECT_EQ(app_->ScreenName(), "prize");
}

TEST_F(ScreensScene, SettingsSwitches) {
  EXPECT_FALSE(Press("soundButton"));  // closed
  ASSERT_TRUE(Press("settingsButton"));
  Frames(40);
  EXPECT_FALSE(Shown(ui_->menu->parts().gdprButton));  // not a consent region
  ASSERT_TRUE(Press("soundButton"));
  EXPECT_EQ(Storage::sound, 0);
  EXPECT_TRUE(ui_->menu->parts().soundOff->activeSelf());
  ASSERT_TRUE(Press("vibrationButton"));
  EXPECT_EQ(Storage::vibration, 0);
  EXPECT_FALSE(ui_->menu->parts().vibrationOff->activeSelf());
  ASSERT_TRUE(Press("settingsButton"));
  EXPECT_FALSE(Shown(ui_->menu->parts().soundButton));
}

TEST_F(ScreensScene, AFullDiskShowsANoticeAndTheGameGoesOn) {
  Node* notice = app_->engine().scene.Find("Canvas/SavingNotice/Label");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(Shown(notice));
  InjectAtomicWriteFault(AtomicWriteStep::Write, ENOSPC);
  ASSERT_TRUE(Press("settingsButton"));
  Frames(40);
  ASSERT_TRUE(Press("soundButton"));
  EXPECT_EQ(Storage::sound, 0);  // the switch works, only the disk refused it
  EXPECT_TRUE(Shown(notice));
  InjectAtomicWriteFault(AtomicWriteStep::None, 0);
  ASSERT_TRUE(Press("soundButton"));
  EXPECT_FALSE(Shown(notice));
  EXPECT_NE(test::ReadFile(dir_ / "settings.json").find("\"sound\": 1"), std::string::npos);
}

TEST_F(ScreensScene, MenuButtonsLeadToTheirScreensAndBack) {
  struct Case {
    const char* button;
    const char* back;
    Canvas* canvas;
  } cases[] = {{"customizationButton", "shopBackButton", ui_->shopScreen->canvas()},
               {"challengesButton", "challengesBackButton", ui_->challengesScreen->canvas()},
               {"prizeMachineButton", "prizeBackButton", ui_->prizeScreen->canvas()}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Press(c.button)) << c.button;
    EXPECT_TRUE(Shown(c.canvas->node()));
    EXPECT_FALSE(Press("startGameButton"));
    Frames(60);
    ASSERT_TRUE(Press(c.back)) << c.back;
    EXPECT_EQ(app_->ScreenName(), "menu");
    Frames(90);
  }
}

TEST_F(ScreensScene, StartAreaReviveOfferAndGameOverButtons) {
  Storage::Save("bestScore", 20);
  ASSERT_TRUE(Press("startGameButton", false));
  EXPECT_TRUE(gc_->playing);  // at touch-down
  Release();
  test::HoldThrows(*gc_);  // no throws: this run ends by hand
  gc_->score = 15;
  gc_->Miss(Vec3(-3, 0, 0), true);
  Frames(70);
  ASSERT_EQ(app_->ScreenName(), "revive");
  ASSERT_TRUE(Press("reviveSkipButton"));
  EXPECT_EQ(app_->ScreenName(), "gameover");
  Frames(80);
  for (const char* name : {"socialButton", "leaderboardButton"}) {
    std::vector<ButtonInfo> buttons;
    ListPressableButtons(app_->engine(), buttons);
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [&](const ButtonInfo& b) {
      return b.name == name;
    })) << name;
  }
  ASSERT_TRUE(Press("restartButton"));
  EXPECT_EQ(app_->ScreenName(), "menu");

  Frames(90);
  ASSERT_TRUE(Press("startGameButton"));
  test::HoldThrows(*gc_);
  gc_->score = 15;
  gc_->Miss(Vec3(-3, 0, 0), true);
  Frames(70);
  ASSERT_EQ(app_->ScreenName(), "revive");
  Frames(30);
  ASSERT_TRUE(Press("reviveButton"));
  EXPECT_EQ(gc_->currentVideoAdTarget(), VideoAdTarget::REVIVE);
  std::string counter = ui_->runScreens->parts().reviveCounter->text;
  Frames(120);
  EXPECT_EQ(ui_->runScreens->parts().reviveCounter->text,
            counter);  // the countdown stopped for the video
}

// The shop opens on its balls tab in an orthographic view; a tab clears its own mark, and the
// customization mark once no other tab calls for attention; the bar counts every skin.
TEST_F(ScreensScene, ShopTabsTheirMarksAndTheCounts) {
  ShopController* shop = ui_->shop;
  ui_->menu->parts().customizationButtonAttention->SetActive(true);  // as after a hoop is won
  ui_->shopScreen->parts().shopHoopsTabAttention->SetActive(true);
  ASSERT_TRUE(Press("customizationButton"));
  EXPECT_EQ(app_->ScreenName(), "shop");
  EXPECT_TRUE(gc_->player->cam->orthographic);
  EXPECT_TRUE(shop->ballsTab->activeSelf());
  EXPECT_FALSE(shop->hoopsTab->activeSelf());
  EXPECT_TRUE(ui_->menu->parts().customizationButtonAttention->activeSelf());
  const std::string counts = "unlocked 4/" + std::to_string(shop->GetTotalSkinsCount());
  EXPECT_EQ(ui_->shopScreen->parts()
                .customizationScreenProgressBar->node()
                ->child(1)
                ->GetComponent<Text>()
                ->text,
            counts);
  Frames(40);
  ASSERT_TRUE(Press("shopHoopsTab"));
  EXPECT_TRUE(shop->hoopsTab->activeSelf());
  EXPECT_FALSE(shop->ballsTab->activeSelf());
  EXPECT_FALSE(ui_->shopScreen->parts().shopHoopsTabAttention->activeSelf());
  EXPECT_FALSE(ui_->menu->parts().customizationButtonAttention->activeSelf());
  ASSERT_TRUE(Press("HoopMint"));  // locked: its page, with Try
  EXPECT_TRUE(ui_->info->IsOpen());
  EXPECT_TRUE(Shown(ui_->info->parts().shopInfoButtonTry));
  EXPECT_EQ(ui_->info->parts().shopInfoText->text, "\navailable in slot machine");
  EXPECT_NEAR(ui_->info->parts().shopInfoModel->node()->localScale().x, 90, 1e-4f);
  ASSERT_TRUE(Press("infoCloseButton"));
  ASSERT_TRUE(Press("Hoop"));  // the worn one again: back to the menu
  EXPECT_EQ(app_->ScreenName(), "menu");
  EXPECT_FALSE(gc_->player->cam->orthographic);
}

// The skin pages and Equip with no skin open nothing; a won skin is put on by Equip.
TEST_F(ScreensScene, WonSkinPageAndEquip) {
  ShopController* shop = ui_->shop;
  shop->tryCandidate = nullptr;
  ui_->OpenInfo(InfoType::LOCKED_ITEM);
  EXPECT_FALSE(ui_->info->IsOpen());
  ui_->OpenInfo(InfoType::UNLOCKED_ITEM);  // no prize machine has won anything
  EXPECT_FALSE(ui_->info->IsOpen());
  ui_->info->Equip();
  EXPECT_EQ(Storage::net, "Net");

  Node* won = shop->nets.back();
  ui_->prizeMachine->wonItem = won;
  ui_->prizeMachine->wonItemType = ItemType::NET;
  ui_->OpenInfo(InfoType::UNLOCKED_ITEM);
  EXPECT_TRUE(ui_->info->IsOpen());
  EXPECT_EQ(ui_->info->parts().shopInfoText->text, SkinDisplayName(won->name()) + "\nunlocked!")
      << "the page names what was won";
  EXPECT_TRUE(Shown(ui_->menu->parts().customizationButtonAttention));
  EXPECT_TRUE(ui_->shopScreen->parts().shopNetsTabAttention->activeSelf());
  EXPECT_NEAR(
      glm::distance(ui_->info->parts().shopInfoModel->node()->localPosition(), Vec3(0, 140, -80)),
      0, 1e-4f);
  Frames(40);
  ASSERT_TRUE(Press("shopInfoButtonEquip"));
  EXPECT_FALSE(ui_->info->IsOpen());
  EXPECT_EQ(Storage::net, won->name());
  EXPECT_EQ(shop->selectedNet, won);
}

struct TryFlow : ScreensScene {
  TryFlow() { videoSeconds_ = 2; }
  std::string WornBall() const { return gc_->balls.front()->node()->name(); }
  LocalPublisher& Ads() { return static_cast<LocalPublisher&>(app_->publisher()); }
  void OpenTry(const char* skin) {
    ASSERT_TRUE(Press("customizationButton"));
    Frames(40);
    ASSERT_TRUE(Press(skin));
    Frames(40);
    ASSERT_TRUE(Press("shopInfoButtonTry"));
    EXPECT_STREQ(Ads().overlayName(), "rewarded");
  }
};

// A locked ball worn for one run, revive included, and the player's own back after it; the
// stored selection never moves.
TEST_F(TryFlow, ALockedBallIsWornForOneRun) {
  OpenTry("BallMint");
  Frames(3 * 60);
  EXPECT_STREQ(Ads().overlayName(), "none");
  EXPECT_EQ(app_->ScreenName(), "menu");
  EXPECT_EQ(WornBall(), "BallMint");
  ShopController* shop = ui_->shop;
  EXPECT_EQ(shop->tryState, TryAttemptState::STARTED);
  EXPECT_EQ(shop->selectedBall->name(), "Ball");
  EXPECT_EQ(Storage::ball, "Ball");
  EXPECT_FALSE(ShopController::IsUnlocked("BallMint"));

  Frames(90);
  Storage::Save("bestScore", 20);
  ASSERT_TRUE(Press("startGameButton"));
  test::HoldThrows(*gc_);
  gc_->score = 15;  // near the best: the revive is offered
  gc_->Miss(Vec3(-3, 0, 0), true);
  Frames(70);
  ASSERT_EQ(app_->ScreenName(), "revive");
  EXPECT_EQ(WornBall(), "BallMint");
  ASSERT_TRUE(Press("reviveSkipButton"));
  EXPECT_EQ(shop->tryState, TryAttemptState::FINISHED);
  Frames(80);
  ASSERT_TRUE(Press("restartButton"));
  EXPECT_EQ(app_->ScreenName(), "menu");
  EXPECT_EQ(WornBall(), "Ball");
  EXPECT_EQ(shop->tryState, TryAttemptState::NONE);
}

struct LongVideo : TryFlow {
  LongVideo() { videoSeconds_ = 10; }
};

TEST_F(LongVideo, ClosedEarlyItTriesNothing) {
  OpenTry("BallCamo");
  Frames(4 * 60);
  Ads().CloseOverlay();
  Frames(5);
  EXPECT_EQ(WornBall(), "Ball");
  EXPECT_EQ(ui_->shop->tryState, TryAttemptState::NONE);
  EXPECT_TRUE(ui_->info->IsOpen());  // the page stays for another try
  EXPECT_EQ(ui_->info->parts().shopInfoText->text, UIController::kNoRewardText)
      << "and says why nothing happened";
}

TEST_F(ScreensScene, PrizeMachineFreeSpinThenAVideoSpin) {
  PrizeMachineController* m = ui_->prizeMachine;
  ASSERT_TRUE(Press("prizeMachineButton"));
  EXPECT_EQ(app_->ScreenName(), "prize");
  Frames(60);
  EXPECT_NE(
      app_->StateJson().find("\"prize\":{\"processing\":false,\"connected\":true,\"ready\":true"),
      std::string::npos)
      << app_->StateJson();
  ASSERT_TRUE(Press("prizeLaunchButton"));
  EXPECT_TRUE(m->processing);
  ASSERT_TRUE(m->wonItem) << "the first spin wins while regular skins are locked";
  EXPECT_EQ(Storage::GetInt(m->wonItem->name()), 1);
  EXPECT_EQ(Storage::GetInt("prizeStep"), 1);
  Frames(8 * 60 + 20);
  EXPECT_FALSE(m->processing);
  EXPECT_TRUE(Shown(ui_->prizeMachine->prizeLaunchButtonVideo))
      << "recharging: the video buys the next spin";
  EXPECT_TRUE(Shown(ui_->prizeMachine->prizeTimeNotificationContainer));
  EXPECT_FALSE(Shown(ui_->prizeMachine->prizeLaunchButton));
  std::string shown = m->prizeMachineTimer->DisplayText(TimerFormat::H_MM_SS);
  EXPECT_TRUE(shown == "0:00:51" || shown == "0:00:52") << shown;

  // The jackpot's page shows the won skin; closed, the machine waits for the next spin.
  EXPECT_TRUE(ui_->info->IsOpen());
  EXPECT_EQ(ui_->info->parts().shopInfoText->text,
            SkinDisplayName(m->wonItem->name()) + "\nunlocked!");
  ASSERT_TRUE(Press("infoCloseButton"));
  Frames(30);
  ASSERT_TRUE(Press("prizeLaunchButtonVideo"));
  EXPECT_EQ(gc_->currentVideoAdTarget(), VideoAdTarget::SPIN);
  Frames(60);
  ASSERT_TRUE(Press("overlayCloseButton"));  // closed early: no spin
  Frames(5);
  EXPECT_FALSE(m->processing);
  EXPECT_TRUE(Shown(m->prizeStatusField->node()));
  EXPECT_EQ(m->prizeStatusField->text, "NO SPIN:\nTHE VIDEO WAS CLOSED") << "said so";
  gc_->OnVideoCompleted();  // as the publisher reports a video watched to the end
  EXPECT_TRUE(m->processing);
  gc_->OnVideoCompleted();  // a second one while it spins is kept, not lost
  EXPECT_TRUE(m->earnedSpinPending());
  Frames(9 * 60);
  EXPECT_TRUE(m->processing) << "the kept spin runs once the machine is idle";
  // The way back stays through a spin: the show stops, its outcome stands.
  Frames(60);
  ASSERT_TRUE(Press("prizeBackButton"));
  EXPECT_EQ(app_->ScreenName(), "menu");
  EXPECT_FALSE(m->processing);
  Frames(9 * 60);
  EXPECT_EQ(app_->ScreenName(), "menu") << "no won-item page follows over the menu";
  EXPECT_EQ(Storage::GetInt("prizeStep"), 1) << "video spins leave the step alone";
}

TEST_F(ScreensScene, NoPrizeScreenWhenOnlyChallengeSkinsAreLocked) {
  ShopController* shop = ui_->shop;
  for (const auto* list : {&shop->balls, &shop->hoops, &shop->nets})
    for (Node* skin : *list)
      if (skin->GetComponent<CustomSkinInfo>()->unlockType == SkinUnlockType::REGULAR)
        Storage::Save(skin->name(), 1);
  ASSERT_LT(shop->GetUnlockedPercent(), 1);
  ASSERT_TRUE(Press("prizeMachineButton"));
  EXPECT_EQ(app_->ScreenName(), "info") << "the all-unlocked page over the menu";
  EXPECT_TRUE(Shown(ui_->info->parts().allUnlockedInfo));
  EXPECT_FALSE(Shown(ui_->menu->parts().prizeMachineAttention));
  // The page says what is true, and the state reports what the page shows.
  auto info = nlohmann::json::parse(app_->StateJson())["info"];
  EXPECT_EQ(info["type"], "ALL_UNLOCKED");
  EXPECT_EQ(info["title"], "every prize\nis won!");
  EXPECT_EQ(info["text"], "the challenge skins are won with 10 perfects in a row");

  // With the challenge skins won too, every skin is unlocked.
  ui_->info->Close();
  for (const auto* list : {&shop->balls, &shop->hoops, &shop->nets})
    for (Node* skin : *list) Storage::Save(skin->name(), 1);
  ASSERT_TRUE(Press("prizeMachineButton"));
  info = nlohmann::json::parse(app_->StateJson())["info"];
  EXPECT_EQ(info["title"], "every skin\nis unlocked!");
  EXPECT_EQ(info["text"], "");
}

}  // namespace
