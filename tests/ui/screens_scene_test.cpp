// The screens of the real scene (assets/scene.json), pressed by their names through the same
// pointer path a finger takes: every button reaches its operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "app/game_app.h"
#include "gameplay/game_controller.h"
#include "persistence/storage.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/button_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "support/temp_folder.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

namespace {

class ScreensScene : public ::testing::Test {
 protected:
  void SetUp() override {
    GameAppOptions o;
    o.settingsDir = dir_.path();
    o.ads = "always";
    o.videoSeconds = 600;
    app_ = std::make_unique<GameApp>(o);
    std::string err;
    ASSERT_TRUE(app_->Start(&err)) << err;
    for (int i = 0; i < 600 && app_->ScreenName() != "menu"; ++i) app_->RunFrame();
    ASSERT_EQ(app_->ScreenName(), "menu");
    ui_ = app_->scene().ui;
    gc_ = GameController::instance;
    Frames(90);  // the menu's pop-ins
  }
  void TearDown() override {
    app_.reset();
  }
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
    gc_->dt = -1000000;
    gc_->score = step.score;
    gc_->Miss(Vec3(-3, 0, 0), true);
    Frames(70);
    if (app_->ScreenName() == "revive") ASSERT_TRUE(Press("reviveSkipButton"));
    ASSERT_EQ(app_->ScreenName(), "gameover");
    Frames(80);
    EXPECT_EQ(Shown(ui_->newBestText->node()), step.record) << step.score;
    ASSERT_TRUE(Press("leaderboardButton"));
    ASSERT_TRUE(Shown(ui_->bestScoresPanel));
    EXPECT_EQ(ui_->bestScoresList->text.rfind("25    ", 0), 0u) << ui_->bestScoresList->text;
    Frames(40);
    EXPECT_FALSE(Press("restartButton")) << "the list covers the game-over screen";
    ASSERT_TRUE(Press("bestScoresCloseButton"));
    EXPECT_FALSE(Shown(ui_->bestScoresPanel));
    ASSERT_TRUE(Press("restartButton"));
    Frames(90);
    EXPECT_TRUE(Shown(ui_->menuBestScoreText->node()));
    EXPECT_EQ(ui_->menuBestScoreText->text, "25");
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
  ASSERT_GT(ui_->prizeMachineButton->localScale().x, 0);
  ASSERT_LT(ui_->prizeMachineButton->localScale().x, 0.6f);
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
  EXPECT_FALSE(Shown(ui_->gdprButton));  // not a consent region
  ASSERT_TRUE(Press("soundButton"));
  EXPECT_EQ(Storage::sound, 0);
  EXPECT_TRUE(ui_->soundOff->activeSelf());
  ASSERT_TRUE(Press("vibrationButton"));
  EXPECT_EQ(Storage::vibration, 0);
  EXPECT_FALSE(ui_->vibrationOff->activeSelf());
  ASSERT_TRUE(Press("settingsButton"));
  EXPECT_FALSE(Shown(ui_->soundButton));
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
    Canvas* UIController::*canvas;
  } cases[] = {{"customizationButton", "shopBackButton", &UIController::shop},
               {"challengesButton", "challengesBackButton", &UIController::challenges},
               {"prizeMachineButton", "prizeBackButton", &UIController::prize}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Press(c.button)) << c.button;
    EXPECT_TRUE(Shown((ui_->*c.canvas)->node()));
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
  gc_->dt = -1000000;  // no throws: this run ends by hand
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
  gc_->dt = -1000000;
  gc_->score = 15;
  gc_->Miss(Vec3(-3, 0, 0), true);
  Frames(70);
  ASSERT_EQ(app_->ScreenName(), "revive");
  Frames(30);
  ASSERT_TRUE(Press("reviveButton"));
  EXPECT_EQ(gc_->currentVideoAdTarget, VideoAdTarget::REVIVE);
  std::string counter = ui_->reviveCounter->text;
  Frames(120);
  EXPECT_EQ(ui_->reviveCounter->text, counter);  // the countdown stopped for the video
}

}  // namespace
