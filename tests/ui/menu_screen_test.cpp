// The menu's controls and the canvases' fit: height matching on screens wider than 9:16, the
// settings buttons and the consent button, the sound and vibration switches on a fresh
// install, the progress shown on the customization button, the review mark, the tutorial
// finger, and the ways to the three other screens and back.
#include <gtest/gtest.h>

#include <functional>

#include "gameplay/test_scene.h"
#include "platform/services/haptics.h"

using namespace hf;
using namespace hf::test;

namespace {

// Builds a small scene by hand in place of the real one. The scene owns all the nodes; ui only
// points into it and must be fetched again whenever s is replaced.
struct Menu : ::testing::Test {
  std::unique_ptr<TestScene> s = std::make_unique<TestScene>();
  UIController* ui = nullptr;
  void SetUp() override { Wire(); }
  // The menu's controls on the scene's root canvas, then start-up finished.
  void Wire() {
    // Build comes first because it provides ui, and ToMenu last so that start-up finds the
    // controls already wired.
    s->Build();
    ui = s->ui;
    Node* hint = Node3("Hint", ui->menu);
    ui->tutorialFinger = Node3("Finger", hint);
    // Off its starting place on purpose: the finger's slide must replace x and z but keep the y of
    // 40.
    ui->tutorialFinger->SetLocalPosition(Vec3(0, 40, 5));
    ui->settingsButton = Node3("settingsButton", ui->menu);
    ui->soundButton = Node3("soundButton", ui->menu);
    ui->soundOff = Node3("SoundOff", ui->soundButton);
    ui->vibrationButton = Node3("vibrationButton", ui->menu);
    ui->vibrationOff = Node3("VibrationOn", ui->vibrationButton);
    ui->gdprButton = Node3("gdprButton", ui->menu);
    ui->customizationButton = Node3("customizationButton", ui->menu);
    // The progress share is also shown as the colour of this shadow, so the button needs one.
    ui->customizationButton->AddComponent<Shadow>();
    ui->customizationProgressBar = Node3("Fill", ui->customizationButton);
    ui->challengesButton = Node3("challengesButton", ui->menu);
    ui->challengesButton->AddComponent<Shadow>();
    ui->challengesProgressBar = Node3("Fill", ui->challengesButton);
    ui->challengesButtonAttention = Node3("Mark", ui->challengesButton);
    ui->challengesButtonAttention->SetActive(false);
    ui->prizeMachineButton = Node3("prizeMachineButton", ui->menu);
    ui->defaultShadowColor = Color(0.4f, 0.2f, 0, 1);
    ui->completedShadowColor = Color(0, 0.8f, 0.4f, 1);
    // Pointers to the fields let one loop fill all four. The screens start inactive, so a visible
    // one was opened by the call under test.
    for (Canvas** c : {&ui->shop, &ui->challenges, &ui->prize, &ui->info}) {
      *c = &s->Make("Screen")->AddComponent<Canvas>();
      (*c)->node()->SetActive(false);
    }
    s->ToMenu();
  }
  Node* Node3(const char* name, Node* parent) {
    Node* n = s->Make(name, parent);
    n->AddComponent<RectTransform>();
    return n;
  }
  // Takes the parents into account: an active node under a hidden screen does not count as shown.
  bool Shown(Node* n) const { return n->activeInHierarchy(); }
  // A switch's mark, on its button (which the closed settings may hide).
  bool Marked(Node* n) const { return n->activeSelf(); }
};

TEST_F(Menu, CanvasesMatchTheHeightOnlyOnScreensWiderThanNineBySixteen) {
  // Width over height decides: 1080/1920 is exactly 9:16 and still gives 0, 1536/2048 is 0.75 and
  // gives 1, and 1080/2340 is about 0.46 and gives 0.
  struct Case {
    int w, h;
    float match;
  } cases[] = {{1080, 1920, 0}, {1536, 2048, 1}, {1080, 2340, 0}};
  for (const Case& c : cases) {
    // The old scene is destroyed before the next is built, so two never exist together. Until Wire
    // runs again, ui points at freed memory.
    s.reset();
    s = std::make_unique<TestScene>(c.w, c.h);
    Wire();
    ui->Init();  // once more, now with every canvas wired
    for (Canvas* cv : {ui->node()->GetComponent<Canvas>(), ui->gameplay, ui->shop, ui->challenges,
                       ui->info, ui->prize})
      EXPECT_EQ(cv->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
  }
}

TEST_F(Menu, SettingsButtonOpensAndClosesTheSwitchesConsentOnlyInConsentRegions) {
  EXPECT_FALSE(Shown(ui->soundButton));
  EXPECT_FALSE(Shown(ui->gdprButton));
  for (bool region : {false, true}) {
    // Set before the settings open, since the consent button is expected to follow the region at
    // that moment, without a restart.
    s->publisher.consentRegion = region;
    ui->ToggleSettings();
    EXPECT_TRUE(Shown(ui->soundButton));
    EXPECT_TRUE(Shown(ui->vibrationButton));
    EXPECT_EQ(Shown(ui->gdprButton), region);
    s->Frames(40);
    EXPECT_NEAR(ui->vibrationButton->localScale().x, 1, 1e-4);  // popped in
    ui->ToggleSettings();
    EXPECT_FALSE(Shown(ui->soundButton));
    EXPECT_FALSE(Shown(ui->vibrationButton));
    EXPECT_FALSE(Shown(ui->gdprButton));
  }
}

// A missing key counts as sound on, so the first press stores 0 and the second 1. Both presses
// pass false: the argument is not the new state.
TEST_F(Menu, SoundSwitchOnAFreshInstall) {
  EXPECT_FALSE(Marked(ui->soundOff));
  EXPECT_FALSE(s->store.HasKey("sound"));
  ui->ChangeSoundButtonState(false);
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(s->store.GetInt("sound", -1), 0);
  EXPECT_TRUE(Marked(ui->soundOff));
  ui->ChangeSoundButtonState(false);
  EXPECT_EQ(s->store.GetInt("sound", -1), 1);
  EXPECT_FALSE(Marked(ui->soundOff));
}

TEST_F(Menu, VibrationSwitchOnAFreshInstallFeelsSuccessOnlyWhenTurnedOn) {
  EXPECT_TRUE(Marked(ui->vibrationOff));  // the mark shows while vibration is on
  // Counted from here, so feedback played during start-up does not matter.
  size_t feels = s->haptics.played.size();
  ui->ChangeVibrationButtonState(false);
  EXPECT_EQ(s->store.GetInt("vibration", -1), 0);
  EXPECT_FALSE(Marked(ui->vibrationOff));
  // Turning vibration off must add no feedback.
  EXPECT_EQ(s->haptics.played.size(), feels);
  ui->ChangeVibrationButtonState(false);
  EXPECT_EQ(s->store.GetInt("vibration", -1), 1);
  EXPECT_TRUE(Marked(ui->vibrationOff));
  ASSERT_EQ(s->haptics.played.size(), feels + 1);
  EXPECT_EQ(s->haptics.played.back(), HapticKind::Success);
}

TEST_F(Menu, CustomizationProgressShowsTheUnlockedShareOnBarAndShadow) {
  s->store.SetInt("Ball2", 1);
  s->store.SetInt("Hoop2", 1);
  float share = s->shop->GetUnlockedPercent();
  // At a share of 0 or 1 the colour would equal one of the two ends, and the blend would go
  // untested.
  ASSERT_GT(share, 0);
  ASSERT_LT(share, 1);
  ui->GameoverToMenu();  // any showing of the menu refreshes it
  EXPECT_EQ(ui->customizationProgressBar->localScale(), Vec3(share, 1, 1));
  // At a share of 0.25, for example, red goes from 0.4 to 0.3, green from 0.2 to 0.35 and blue
  // from 0 to 0.1.
  Color want = Lerp(ui->defaultShadowColor, ui->completedShadowColor, share);
  Color got = ui->customizationButton->GetComponent<Shadow>()->effectColor;
  EXPECT_NEAR(got.r, want.r, 1e-6);
  EXPECT_NEAR(got.g, want.g, 1e-6);
  EXPECT_NEAR(got.b, want.b, 1e-6);
  // No challenge completed yet: its share is 0.
  EXPECT_EQ(ui->challengesProgressBar->localScale().x, 0);
}

// Both flags are needed to raise the mark, and raising it clears both, so the same win cannot
// raise it twice.
TEST_F(Menu, ReviewConditionRaisesTheChallengesMarkOnce) {
  s->gc->shouldRequestReview = true;
  ui->GameoverToMenu();  // a win, but no game over since: nothing
  EXPECT_FALSE(Shown(ui->challengesButtonAttention));
  s->gc->reviewRequestApproved = true;
  ui->GameoverToMenu();
  EXPECT_TRUE(Shown(ui->challengesButtonAttention));
  EXPECT_FALSE(s->gc->shouldRequestReview);
  EXPECT_FALSE(s->gc->reviewRequestApproved);
  ui->MenuToChallenges();  // opening the challenge screen hides it
  EXPECT_FALSE(Shown(ui->challengesButtonAttention));
  // Coming back shows the menu again, which would bring the mark back if the flags had survived.
  ui->ChallengesToMenu();
  EXPECT_FALSE(Shown(ui->challengesButtonAttention));
}

TEST_F(Menu, TutorialFingerSlidesWhileTheMenuShowsAndStopsWhenLeft) {
  // The slide runs from x = -100 to 100 in 60 frames, one second.
  EXPECT_EQ(ui->tutorialFinger->localPosition(), Vec3(-100, 40, 0));
  s->Frames(30);
  EXPECT_NEAR(ui->tutorialFinger->localPosition().x, 0, 1);  // half way at 0.5 s
  s->Frames(30);
  EXPECT_NEAR(ui->tutorialFinger->localPosition().x, 100, 1e-3);
  ui->MenuToGameplay();
  // Leaving must end the tween itself; a hidden finger that still moved would pass a check of
  // visibility alone.
  EXPECT_FALSE(s->engine.tweens.IsTweening(ui->tutorialFinger));
}

// Goes to each of the three screens and back, checking that the menu, the player and the finger's
// slide pause and return together.
TEST_F(Menu, EachScreenLeadsBackToTheMenu) {
  UIController& u = *ui;
  struct Case {
    std::function<void()> there, back;
    Canvas* canvas;
  } cases[] = {
      {[&u] { u.MenuToShop(); }, [&u] { u.ShopToMenu(); }, ui->shop},
      {[&u] { u.MenuToChallenges(); }, [&u] { u.ChallengesToMenu(); }, ui->challenges},
      {[&u] { u.MenuToPrize(); }, [&u] { u.PrizeToMenu(); }, ui->prize},
  };
  for (const Case& c : cases) {
    c.there();
    Node* screen = c.canvas->node();
    EXPECT_TRUE(Shown(screen));
    // The menu's whole root canvas is hidden, not just the menu node under it.
    EXPECT_FALSE(Shown(ui->node()));
    EXPECT_FALSE(Shown(s->player->node()));
    EXPECT_FALSE(s->engine.tweens.IsTweening(ui->tutorialFinger));
    c.back();
    EXPECT_FALSE(Shown(screen));
    EXPECT_TRUE(Shown(ui->menu));
    EXPECT_TRUE(Shown(s->player->node()));
    // The slide was stopped on the way out, so the return has to start it anew.
    EXPECT_TRUE(s->engine.tweens.IsTweening(ui->tutorialFinger));
  }
}

}  // namespace
