// The menu's controls and the canvases' fit: height matching on screens wider than 9:16, the
// settings buttons and the consent button, the sound and vibration switches on a fresh
// install, the progress shown on the customization button, the review mark, the tutorial
// finger, and the ways to the three other screens and back.
#include "ui/menu_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "customization/shop_controller.h"
#include "platform/services/haptics.h"
#include "platform/services/publisher.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "support/real_scene.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/shop_screen.h"

using namespace hf;
using namespace hf::test;

namespace {

// Each test gets a scene of its own, built with the fixture and started in SetUp. Begin stands
// apart from SetUp because a test that replaces the scene has to start the new one and fetch its
// controller again: the old pointer dies with the old scene.
struct Menu : ::testing::Test {
  std::unique_ptr<RealScene> s = std::make_unique<RealScene>();
  UIController* ui = nullptr;
  void SetUp() override { Begin(); }
  // The real game, started and at its menu.
  void Begin() {
    s->Start();
    ui = s->ui;
  }
  // Looks at the ancestors too, so a node that is itself active counts as hidden under an inactive
  // parent.
  bool Shown(Node* n) const { return n->activeInHierarchy(); }
  // A switch's mark, on its button (which the closed settings may hide).
  bool Marked(Node* n) const { return n->activeSelf(); }
};

// The first case is exactly 9:16 (1080/1920 = 0.5625) and must still match the width; 1536/2048 =
// 0.75 is wider and matches the height; 1080/2340, about 0.46, is narrower and matches the width.
TEST_F(Menu, CanvasesMatchTheHeightOnlyOnScreensWiderThanNineBySixteen) {
  struct Case {
    int w, h;
    float match;
  } cases[] = {{1080, 1920, 0}, {1536, 2048, 1}, {1080, 2340, 0}};
  for (const Case& c : cases) {
    // The old scene is destroyed before the next is built; assigning alone would construct the
    // second while the first still lives.
    s.reset();
    s = std::make_unique<RealScene>(c.w, c.h);
    Begin();
    for (Canvas* cv : {ui->node()->GetComponent<Canvas>(), ui->runScreens->parts().gameplay,
                       ui->shopScreen->canvas(), ui->challengesScreen->canvas(), ui->info->canvas(),
                       ui->prizeScreen->canvas()})
      EXPECT_EQ(cv->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
  }
}

TEST_F(Menu, SettingsButtonOpensAndClosesTheSwitchesConsentOnlyInConsentRegions) {
  EXPECT_FALSE(Shown(ui->menu->parts().soundButton));
  EXPECT_FALSE(Shown(ui->menu->parts().gdprButton));
  ScriptedPublisher publisher;  // answers whether the player is in a consent region
  s->engine().SetService<Publisher>(&publisher);
  // The answer changes between two openings of the same menu, so the consent button has to follow
  // the region as it is at each opening, not as it was at the first.
  for (bool region : {false, true}) {
    publisher.consentRegion = region;
    ui->menu->ToggleSettings();
    EXPECT_TRUE(Shown(ui->menu->parts().soundButton));
    EXPECT_TRUE(Shown(ui->menu->parts().vibrationButton));
    EXPECT_EQ(Shown(ui->menu->parts().gdprButton), region);
    s->Frames(40);
    EXPECT_NEAR(ui->menu->parts().vibrationButton->localScale().x, 1, 1e-4);  // popped in
    ui->menu->ToggleSettings();
    EXPECT_FALSE(Shown(ui->menu->parts().soundButton));
    EXPECT_FALSE(Shown(ui->menu->parts().vibrationButton));
    EXPECT_FALSE(Shown(ui->menu->parts().gdprButton));
  }
  // The game's own publisher goes back in before the scripted one, a local, goes out of scope.
  s->engine().SetService<Publisher>(&s->app->publisher());
}

// With nothing stored the sound counts as on. The argument is false in both calls, yet the first
// stores 0 and the second 1: the call flips the switch, and false does not mean off.
TEST_F(Menu, SoundSwitchOnAFreshInstall) {
  EXPECT_FALSE(Marked(ui->menu->parts().soundOff));
  EXPECT_FALSE(GetSettings().HasKey("sound"));
  ui->menu->ChangeSoundButtonState(false);
  // The fallback of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(GetSettings().GetInt("sound", -1), 0);
  EXPECT_TRUE(Marked(ui->menu->parts().soundOff));
  ui->menu->ChangeSoundButtonState(false);
  EXPECT_EQ(GetSettings().GetInt("sound", -1), 1);
  EXPECT_FALSE(Marked(ui->menu->parts().soundOff));
}

// The mark works the other way round from the sound's: it is active while vibration is on and goes
// away when the switch is turned off.
TEST_F(Menu, VibrationSwitchOnAFreshInstallFeelsSuccessOnlyWhenTurnedOn) {
  EXPECT_TRUE(Marked(ui->menu->parts().vibrationOff));  // the mark shows while vibration is on
  // Counted beforehand, so haptics played during start-up do not matter: turning off must add none
  // and turning on exactly one.
  size_t feels = s->haptics->played.size();
  ui->menu->ChangeVibrationButtonState(false);
  EXPECT_EQ(GetSettings().GetInt("vibration", -1), 0);
  EXPECT_FALSE(Marked(ui->menu->parts().vibrationOff));
  EXPECT_EQ(s->haptics->played.size(), feels);
  ui->menu->ChangeVibrationButtonState(false);
  EXPECT_EQ(GetSettings().GetInt("vibration", -1), 1);
  EXPECT_TRUE(Marked(ui->menu->parts().vibrationOff));
  // Asserted because the next line reads the last element, which needs a list that is not empty.
  ASSERT_EQ(s->haptics->played.size(), feels + 1);
  EXPECT_EQ(s->haptics->played.back(), HapticKind::Success);
}

TEST_F(Menu, CustomizationProgressShowsTheUnlockedShareOnBarAndShadow) {
  // Two skins are stored as unlocked to bring the share strictly between 0 and 1. At either end
  // the blended shadow would equal one of its two colours, and the check would say nothing about
  // the blend.
  GetSettings().SetInt("BallMint", 1);
  GetSettings().SetInt("HoopMint", 1);
  float share = s->shop->GetUnlockedPercent();
  ASSERT_GT(share, 0);
  ASSERT_LT(share, 1);
  ui->GameoverToMenu();  // any showing of the menu refreshes it
  EXPECT_EQ(ui->menu->parts().customizationProgressBar->localScale(), Vec3(share, 1, 1));
  // The same share drives both: the bar's x scale is the share itself, and the shadow lies that
  // far from the default colour towards the completed one.
  Color want =
      Lerp(ui->menu->parts().defaultShadowColor, ui->menu->parts().completedShadowColor, share);
  Color got = ui->menu->parts().customizationButton->GetComponent<Shadow>()->effectColor;
  EXPECT_NEAR(got.r, want.r, 1e-6);
  EXPECT_NEAR(got.g, want.g, 1e-6);
  EXPECT_NEAR(got.b, want.b, 1e-6);
  // No challenge completed yet: its share is 0.
  EXPECT_EQ(ui->menu->parts().challengesProgressBar->localScale().x, 0);
}

// The mark needs both flags: a request alone changes nothing, and with the approval added it
// shows. Both flags are cleared as it is raised, which is why coming back from the challenge
// screen does not raise it again.
TEST_F(Menu, ReviewConditionRaisesTheChallengesMarkOnce) {
  s->gc->shouldRequestReview = true;
  ui->GameoverToMenu();  // a win, but no game over since: nothing
  EXPECT_FALSE(Shown(ui->menu->parts().challengesButtonAttention));
  s->gc->reviewRequestApproved = true;
  ui->GameoverToMenu();
  EXPECT_TRUE(Shown(ui->menu->parts().challengesButtonAttention));
  EXPECT_FALSE(s->gc->shouldRequestReview);
  EXPECT_FALSE(s->gc->reviewRequestApproved);
  ui->MenuToChallenges();  // opening the challenge screen hides it
  EXPECT_FALSE(Shown(ui->menu->parts().challengesButtonAttention));
  ui->ChallengesToMenu();
  EXPECT_FALSE(Shown(ui->menu->parts().challengesButtonAttention));
}

TEST_F(Menu, TutorialFingerSlidesWhileTheMenuShowsAndStopsWhenLeft) {
  // The slide runs from x = -100 to x = 100 in one second, 60 frames: x is near 0 after 30 and at
  // 100 after 60. The middle is allowed an error of 1, the end hardly any.
  EXPECT_EQ(ui->menu->parts().tutorialFinger->localPosition(), Vec3(-100, 40, 0));
  s->Frames(30);
  EXPECT_NEAR(ui->menu->parts().tutorialFinger->localPosition().x, 0, 1);  // half way at 0.5 s
  s->Frames(30);
  EXPECT_NEAR(ui->menu->parts().tutorialFinger->localPosition().x, 100, 1e-3);
  ui->MenuToGameplay();
  // Leaving for a run must end the tween itself, not just hide the finger.
  EXPECT_FALSE(s->engine().tweens.IsTweening(ui->menu->parts().tutorialFinger));
}

TEST_F(Menu, EachScreenLeadsBackToTheMenu) {
  // The lambdas capture this reference, so each case can carry its way there and back as plain
  // calls without arguments.
  UIController& u = *ui;
  struct Case {
    std::function<void()> there, back;
    Canvas* canvas;
  } cases[] = {
      {[&u] { u.MenuToShop(); }, [&u] { u.ShopToMenu(); }, ui->shopScreen->canvas()},
      {[&u] { u.MenuToChallenges(); }, [&u] { u.ChallengesToMenu(); },
       ui->challengesScreen->canvas()},
      {[&u] { u.MenuToPrize(); }, [&u] { u.PrizeToMenu(); }, ui->prizeScreen->canvas()},
  };
  for (const Case& c : cases) {
    c.there();
    Node* screen = c.canvas->node();
    EXPECT_TRUE(Shown(screen));
    // The menu's canvas and the player are both hidden while another screen is up, and both must
    // return with the menu.
    EXPECT_FALSE(Shown(ui->node()));
    EXPECT_FALSE(Shown(s->player->node()));
    EXPECT_FALSE(s->engine().tweens.IsTweening(ui->menu->parts().tutorialFinger));
    c.back();
    EXPECT_FALSE(Shown(screen));
    EXPECT_TRUE(Shown(ui->menu->parts().menu));
    EXPECT_TRUE(Shown(s->player->node()));
    // The finger's tween was stopped on the way out, so finding it running shows that the return
    // started it again.
    EXPECT_TRUE(s->engine().tweens.IsTweening(ui->menu->parts().tutorialFinger));
  }
}

}  // namespace
