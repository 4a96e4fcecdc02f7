// Screen flow around a run: loading and menu, the revive offer's countdown, the restart
// countdown, the game-over screen and its social button, the end of a try, the pop-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "challenges/challenges_controller.h"
#include "customization/prize_machine_controller.h"
#include "customization/prize_machine_lamp_controller.h"
#include "customization/shop_controller.h"
#include "customization/slot_wheel_controller.h"
#include "gameplay/sound_controller.h"
#include "persistence/storage.h"
#include "platform/core/log.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "support/real_scene.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/run_screens.h"
#include "ui/screen_effects.h"

using namespace hf;
using namespace hf::test;

namespace {

// Each test gets its own scene, started at the menu with a stored best score of 50 and a scripted
// publisher that has a video ready. Tests call the controllers directly, let time pass with
// s.Frames, where 60 frames make a second, and then read node states, texts and recorded sounds.
// ui is null until Begin has run.
struct Screens : ::testing::Test {
  RealScene s;
  UIController* ui = nullptr;
  void SetUp() override { Begin(true); }
  // Stored values and the publisher's answer are set before Start, so the scene comes up with them
  // already in place. Anything a test changes later acts on a running scene.
  void Begin(bool toMenu) {
    s.stored.ints = {{"bestScore", 50}};
    s.scriptPublisher = true;
    s.publisher.videoReady = true;
    s.Start(toMenu);
    ui = s.ui;
  }
  // The assertion is fatal only inside this helper: it returns from here, and the calling test
  // goes on to its next line.
  void ToMenu() { ASSERT_TRUE(RunToMenu(*s.app)); }
  Node* Make(const char* name, Node* parent = nullptr) {
    return s.engine().scene.CreateNode(name, parent);
  }
  // A run of 30 points missed: the revive offer shows on the frame this returns.
  void ToReviveOffer() {
    s.StartRun();
    // 30 stays below the stored best of 50, so these runs end without a new record.
    s.gc->score = 30;
    s.gc->Miss(Vec3(-3, 0, 0), true);
    s.Frames(60);
    ASSERT_TRUE(ui->runScreens->parts().reviveContainer->activeSelf());
    s.audio.Silence();
  }
  // Picks the clock clip out of the plays recorded from index from onward, in playing order.
  // Callers take the index before the stretch they measure, so earlier ticks don't count. If
  // nothing was played since, the result is empty.
  std::vector<float> ClockPitches(size_t from) const {
    std::vector<float> out;
    for (size_t i = from; i < s.audio.plays.size(); ++i)
      if (s.audio.plays[i].clip == s.Clip(Sounds::CLOCK)) out.push_back(s.audio.plays[i].pitch);
    return out;
  }
};

// The game left loading.
struct Loading : Screens {
  // Stops short of the menu, so a test can look at the loading state first and call ToMenu itself.
  void SetUp() override { Begin(false); }
};

TEST_F(Loading, ShowsOnlyTheLogoGroupThenTheMenu) {
  // Both nodes have to hang under the menu before Init runs, because Init decides which of the
  // menu's children stay visible while loading: this one does, logoLower does not.
  Node* text = Make("LogoText", ui->menu->parts().menu);
  Node* lower = Make("logoLower", ui->menu->parts().menu);
  ui->Init();
  EXPECT_TRUE(ui->menu->parts().logo->activeSelf());
  EXPECT_TRUE(text->activeSelf());
  EXPECT_FALSE(lower->activeSelf());
  EXPECT_FALSE(ui->runScreens->parts().gameplay->node()->activeSelf());
  EXPECT_FALSE(s.player->node()->activeSelf());
  // Read before any tween has advanced, so that the later, larger scale can only come from the
  // pulse.
  const float fitted = ui->menu->parts().logo->localScale().x;  // the logo's scale at rest
  // The headless game loads within a frame: a sixth of a second of the tweens alone.
  for (int i = 0; i < 10; ++i) s.engine().tweens.UpdateFrame(1 / 60.0f, 1 / 60.0f);
  EXPECT_GT(ui->menu->parts().logo->localScale().x, fitted);  // the pulse
  ToMenu();
  EXPECT_TRUE(lower->activeSelf());
  EXPECT_TRUE(s.player->node()->activeSelf());
  EXPECT_FLOAT_EQ(ui->menu->parts().logo->GetComponent<RectTransform>()->anchoredPosition().y,
                  284.71f);
  // Euler angles read back in the range 0 to 360, so a tilt of -15.5 degrees shows as 344.5.
  EXPECT_NEAR(ui->menu->parts().logoBall->node()->localEulerAngles().y, 360 - 15.5f, 1e-3);
}

TEST_F(Screens, MenuToRunAndBack) {
  s.StartRun();
  // The controller's own node is switched off for the run, while the gameplay canvas, which is
  // checked separately, is on.
  EXPECT_FALSE(ui->node()->activeSelf());
  EXPECT_FALSE(ui->menu->parts().menu->activeSelf());
  EXPECT_TRUE(ui->runScreens->parts().gameplay->node()->activeSelf());
  EXPECT_FLOAT_EQ(ui->runScreens->parts().gameplay->planeDistance, 30.0f);
  EXPECT_TRUE(s.gc->playing);
  EXPECT_NE(s.audio.Last(s.Clip(Sounds::STARTUP)), nullptr);
  // With no video to offer, the miss leads to the game-over screen instead of the revive offer.
  s.publisher.videoReady = false;
  // 3 is below the stored 50, so the best score shown further down must still be 50.
  s.gc->score = 3;
  s.gc->Miss(Vec3(-3, 0, 0), true);
  s.Frames(61);
  EXPECT_TRUE(ui->node()->activeSelf());
  EXPECT_TRUE(ui->runScreens->parts().gameover->activeSelf());
  // The gameplay canvas stays on behind the game-over screen; only Restart turns it off.
  EXPECT_TRUE(ui->runScreens->parts().gameplay->node()->activeSelf());
  EXPECT_EQ(ui->runScreens->parts().bestScoreText->text, "50");
  EXPECT_FALSE(ui->runScreens->parts().backToChallengesButton->activeSelf());
  EXPECT_TRUE(ui->runScreens->parts().restartButton->activeSelf());
  // The pop-in is over after 1.1 s, or 66 frames, so 70 leave a small margin before the scale is
  // compared with 1.
  s.Frames(70);  // the restart button pops in after 0.6 s, for 0.5 s
  // The player rests at 2.5 on the game-over screen and is back at 2.0 a second after Restart, so
  // both heights are read only once the move has had time to finish.
  EXPECT_NEAR(s.player->node()->position().y, 2.5f, 1e-4);
  EXPECT_NEAR(ui->runScreens->parts().restartButton->localScale().x, 1, 1e-4);
  s.gc->Restart();
  EXPECT_FALSE(ui->runScreens->parts().gameover->activeSelf());
  EXPECT_FALSE(ui->runScreens->parts().gameplay->node()->activeSelf());
  EXPECT_TRUE(ui->menu->parts().menu->activeSelf());
  s.Frames(60);
  EXPECT_NEAR(s.player->node()->position().y, 2.0f, 1e-4);
}

TEST_F(Screens, ReviveOfferCountsDownFromFiveThenEndsInGameOver) {
  ToReviveOffer();
  // Taken once the offer is up, so the clock ticks counted below belong to this countdown.
  size_t from = s.audio.plays.size();
  std::vector<std::string> shown;
  for (int sec = 0; sec <= 5; ++sec) {
    // The first sample is 5 frames in and the others 60 apart, at frames 5, 65, 125 and so on up
    // to 305. Each falls shortly after a whole second, so a frame of rounding can't change the
    // digit that is read.
    s.Frames(sec == 0 ? 5 : 60);
    shown.push_back(ui->runScreens->parts().reviveCounter->text);
    // The run may not end while a digit from 5 to 1 is showing. The sixth sample, where the
    // counter reads 0, is left out because game over is due by then.
    if (sec < 5) {
      EXPECT_EQ(s.gc->gameoverCount(), 0);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  std::vector<float> pitches = ClockPitches(from);
  // Six digits are shown but only five ticks sound, each a tenth higher than the last: 1.0, 1.1,
  // 1.2, 1.3, 1.4. The size check is fatal because the loop below relies on it.
  ASSERT_EQ(pitches.size(), 5u);
  for (size_t i = 0; i < pitches.size(); ++i) EXPECT_NEAR(pitches[i], 1.0f + 0.1f * float(i), 1e-6);
  EXPECT_EQ(s.gc->gameoverCount(), 1);
  EXPECT_FALSE(ui->runScreens->parts().reviveContainer->activeSelf());
}

TEST_F(Screens, DecliningStopsTheCountdownAtOnce) {
  ToReviveOffer();
  // Two whole seconds have passed, so the counter has gone from 5 to 3 and the next change is 0.7
  // s away.
  s.Frames(138);  // 2.3 s
  EXPECT_EQ(ui->runScreens->parts().reviveCounter->text, "3");
  size_t from = s.audio.plays.size();
  s.gc->SkipRevive();
  EXPECT_EQ(s.gc->gameoverCount(), 1);
  EXPECT_FALSE(ui->runScreens->parts().reviveContainer->activeSelf());
  // Five seconds is longer than the 2.7 s that were left. A countdown still running would change
  // the text, tick again or end the run a second time, and the three checks below cover each of
  // these.
  s.Frames(300);
  EXPECT_EQ(ui->runScreens->parts().reviveCounter->text, "3");
  EXPECT_TRUE(ClockPitches(from).empty());
  EXPECT_EQ(s.gc->gameoverCount(), 1);
}

TEST_F(Screens, AcceptedReviveCountsThreeBeforePlayResumes) {
  ToReviveOffer();
  // 1.5 s in, the counter has dropped once, from 5 to 4.
  s.Frames(90);
  s.gc->TryRevive();
  // Without the freeze, these two seconds would bring the countdown to 3.5 s and the text to 2.
  s.Frames(120);
  EXPECT_EQ(ui->runScreens->parts().reviveCounter->text, "4");  // frozen while the video plays
  EXPECT_EQ(s.gc->gameoverCount(), 0);
  s.publisher.FinishVideo(true);
  // The throws so far are the baseline for both later checks: none may be added during the count,
  // and exactly one after it.
  const size_t thrown = s.observer.throws.size();
  EXPECT_FALSE(ui->runScreens->parts().reviveContainer->activeSelf());
  EXPECT_FALSE(ui->runScreens->parts().gameplayScoreField->node()->activeSelf());
  std::vector<std::string> shown;
  for (int sec = 0; sec < 3; ++sec) {
    s.Frames(sec == 0 ? 5 : 60);
    shown.push_back(ui->runScreens->parts().startFromReviveCounter->text);
    EXPECT_TRUE(ui->runScreens->parts().startFromReviveCounter->node()->activeSelf());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(s.observer.throws.size(), thrown) << "no throw while counting";
  // This brings the total to 185 frames, just past the three seconds of the count, so the counter
  // has given way to the score field.
  s.Frames(60);
  EXPECT_FALSE(ui->runScreens->parts().startFromReviveCounter->node()->activeSelf());
  EXPECT_TRUE(ui->runScreens->parts().gameplayScoreField->node()->activeSelf());
  s.Frames(91);  // then the cadence runs again: a throw within one interval
  EXPECT_EQ(s.observer.throws.size(), thrown + 1);
  EXPECT_EQ(s.analytics->Count("Game:ReviveCompleted"), 1);
}

TEST_F(Screens, SocialPictureAndLink) {
  // The draw picks the network, and the installed app decides between its app link and its web
  // link. 0.5 still gives Facebook and 0.51 gives Instagram, so the two rows pin the boundary and
  // the side it belongs to.
  struct Case {
    float draw;
    const char* installed;
    bool facebook;
    std::string opened;
  } cases[] = {
      {0.5f, "", true, s.gc->facebookWebLink},
      {0.51f, "", false, s.gc->instagramWebLink},
      {0.2f, "com.facebook.katana", true, s.gc->facebookAppLink},
      {0.9f, "com.instagram.android", false, s.gc->instagramAppLink},
  };
  for (const Case& c : cases) {
    s.system->installedApps = {c.installed};
    // Opened links pile up in this list, so it is emptied to let the last check demand exactly one
    // link per row.
    s.system->opened.clear();
    // The draw has to be scripted before the state is randomized, since that call uses it up.
    s.engine().random.Script({c.draw});
    ui->runScreens->RandomizeSocialButtonState();
    EXPECT_EQ(ui->runScreens->IsFacebookButton(), c.facebook);
    EXPECT_EQ(ui->runScreens->IsInstagramButton(), !c.facebook);
    s.gc->GotoSocial();
    EXPECT_EQ(s.system->opened, std::vector<std::string>{c.opened});
  }
}

TEST_F(Screens, TriedSkinIsWornForOneRun) {
  // Try reads both the candidate and its type, so they are set as a pair before the call.
  s.shop->tryCandidate = s.shop->balls[1];
  s.shop->tryCandidateType = ItemType::BALL;
  ui->Try();
  EXPECT_EQ(s.shop->tryState, TryAttemptState::STARTED);
  // Only the balls in play change to the tried skin. The selected ball and the stored choice keep
  // the owned one, which is what the pool goes back to afterwards.
  EXPECT_EQ(s.shop->selectedBall->name(), "Ball");
  EXPECT_EQ(s.gc->balls[0]->node()->name(), "BallMint");
  EXPECT_EQ(Storage::ball, "Ball");
  ui->MenuToGameplay();
  s.gc->score = 1;
  s.publisher.videoReady = false;
  s.gc->Miss(Vec3(-3, 0, 0), true);
  s.Frames(61);
  // The try moves from STARTED to FINISHED when the run ends, but the skin comes off only at
  // Restart, which also sets the state back to NONE.
  EXPECT_EQ(s.shop->tryState, TryAttemptState::FINISHED);
  s.gc->Restart();
  EXPECT_EQ(s.shop->tryState, TryAttemptState::NONE);
  EXPECT_EQ(s.gc->balls[0]->node()->name(), "Ball");
  // Compared by pointer, because a pool built anew with the same skin would have the same node
  // name and hide the needless work.
  BallController* first = s.gc->balls[0];
  s.gc->TakeOffTriedSkin();
  EXPECT_EQ(s.gc->balls[0], first);  // nothing left to undo
}

TEST_F(Screens, ATryWithoutASkinOfItsKindIsIgnored) {
  s.Frames(1);
  // A copy of the pointers, so that replacing even one ball in the pool shows up in the
  // comparison.
  std::vector<BallController*> pool = s.gc->balls;
  Material* hoopLook = s.player->hoop->GetComponent<MeshRenderer>()->sharedMaterial().get();
  // The three rows are no candidate at all, a hoop offered as a ball, and a ball offered as a
  // hoop. Each must leave the state, the ball pool and the hoop's material as they were.
  for (auto [candidate, type] : {std::pair<Node*, ItemType>{nullptr, ItemType::BALL},
                                 {s.shop->hoops[1], ItemType::BALL},
                                 {s.shop->balls[1], ItemType::HOOP}}) {
    s.shop->tryCandidate = candidate;
    s.shop->tryCandidateType = type;
    ui->Try();
    s.Frames(1);
    EXPECT_EQ(s.shop->tryState, TryAttemptState::NONE);
    EXPECT_EQ(s.gc->balls, pool);
    EXPECT_EQ(s.player->hoop->GetComponent<MeshRenderer>()->sharedMaterial().get(), hoopLook);
  }
}

TEST_F(Screens, PopInWaitsForItsDelayThenOvershoots) {
  Node* n = Make("Button");
  ShowUIElement(n, 0.8f);
  // The delay of 0.8 s is 48 frames, so this stops one frame short, with the button still at scale
  // zero.
  s.Frames(47);
  EXPECT_FLOAT_EQ(n->localScale().x, 0);
  float peak = 0;
  for (int i = 0; i < 32; ++i) {
    s.Frames(1);
    // The overshoot lies between two resting values, so the scale is sampled after every frame;
    // looking only at the end would show 1 and miss it.
    peak = std::max(peak, n->localScale().x);
  }
  EXPECT_GT(peak, 1.0f);
  EXPECT_FLOAT_EQ(n->localScale().x, 1.0f);
}

TEST_F(Screens, FeaturePunchCompletesTheLastAndSoundsAfterItsDelay) {
  Node* n = Make("Button");
  FeatureUIElement(n, 0.5f, s.sound, ui);
  // 40 frames run past the 30 of the delay, so the first punch is under way when the second call
  // comes.
  s.Frames(40);
  s.audio.Silence();
  size_t from = s.audio.plays.size();
  FeatureUIElement(n, 0.5f, s.sound, ui);
  // No frame has run since the second call, so the call itself must have brought the first punch
  // to its end. Otherwise the new one would start from a scale in mid-swing and settle there.
  EXPECT_EQ(n->localScale(), Vec3(1));
  // The new delay is 30 frames: nothing may sound after 29, and after 31 the clip must have
  // played.
  s.Frames(29);
  EXPECT_EQ(s.audio.plays.size(), from);
  s.Frames(2);
  ASSERT_NE(s.audio.Last(s.Clip(Sounds::STARTUP)), nullptr);
  EXPECT_FLOAT_EQ(s.audio.Last(s.Clip(Sounds::STARTUP))->pitch, 0.85f);
  EXPECT_EQ(s.haptics->played.back(), HapticKind::LightImpact);
  s.Frames(40);
  EXPECT_NEAR(n->localScale().x, 1, 1e-5);
}

TEST_F(Screens, EachMisWiredScreenFieldIsNamedInOneLine) {
  // The untouched scene must report nothing, so that every line found below comes from a fault
  // planted here.
  EXPECT_TRUE(s.engine().scene.CheckWiring().empty());
  // Two cases point a field at this node. The field is then set, yet the parent or component
  // expected of it is absent, which has to be reported like an empty field.
  Node* plain = Make("Plain");  // no parent, no components
  // Held in a local because one of the cases clears ui->prizeMachine.
  PrizeMachineController* machine = ui->prizeMachine;
  ChallengesController* list = ui->challenges;
  struct Case {
    const char* field;
    std::string node;  // the node whose behaviour names it
    std::function<void()> miswire;
  };
  // These four are copies. A case that edits one has no effect on the screen until the copy is
  // handed back through Wire below; the other cases change the live objects directly.
  MenuScreen::Parts menu = ui->menu->parts();
  RunScreens::Parts run = ui->runScreens->parts();
  InfoPanel::Parts info = ui->info->parts();
  ChallengesScreen::Parts challenges = ui->challengesScreen->parts();
  // Named by the real scene's nodes.
  const std::string root = ui->node()->name(), shop = s.shop->node()->name(),
                    infoNode = ui->info->node()->name();
  const std::vector<Case> cases = {
      {"MenuScreen.settingsButton", root, [&] { menu.settingsButton = nullptr; }},
      {"MenuScreen.tutorialFinger's parent (the hint group)", root,
       [&] { menu.tutorialFinger = plain; }},
      {"RunScreens.newBestText", root, [&] { run.newBestText = nullptr; }},
      {"ShopController.netsTab", shop, [&] { s.shop->netsTab = nullptr; }},
      {"ShopController.shopButtonPrefab", shop, [&] { s.shop->shopButtonPrefab = nullptr; }},
      {"InfoPanel.shopInfoButtonTry's VideoAdsButton", infoNode,
       [&] { info.shopInfoButtonTry = plain; }},
      {"InfoPanel.challengeInfoText", infoNode, [&] { info.challengeInfoText = nullptr; }},
      {"PrizeMachineController.lamps (at least 4, none empty)", machine->node()->name(),
       [&] { machine->lamps.pop_back(); }},
      {"PrizeMachineController.prizeMachineTimer", machine->node()->name(),
       [&] { machine->prizeMachineTimer = nullptr; }},
      {"SlotWheelController.spinSound", machine->wheels[1]->node()->name(),
       [&] { machine->wheels[1]->spinSound = nullptr; }},
      {"PrizeMachineLampController's MeshRenderer material", machine->lamps[0]->node()->name(),
       [&] {
         // This case and the one that drops the last lamp work on the same list. Lamp 0 is still
         // there after the pop, so both faults can stand side by side.
         machine->lamps[0]->node()->GetComponent<MeshRenderer>()->SetSharedMaterial(nullptr);
       }},
      {"UIController.prizeMachine", root, [&] { ui->prizeMachine = nullptr; }},
      {"ChallengesController.container", list->node()->name(), [&] { list->container = nullptr; }},
      {"ChallengesScreen.challengesScreenProgressBar", ui->challengesScreen->node()->name(),
       [&] { challenges.challengesScreenProgressBar = nullptr; }},
  };
  std::vector<std::string> want;
  for (const Case& c : cases) {
    // All faults are planted before the single check, so one fault must not hide another or stop
    // the search.
    c.miswire();
    want.push_back(std::string(c.field) + " is not wired (node '" + c.node + "')");
  }
  ui->menu->Wire(menu);
  ui->runScreens->Wire(run);
  ui->info->Wire(info);
  ui->challengesScreen->Wire(challenges);
  MemoryLogSink lines;
  // The sink is a local object, so the log has to let go of it again before the test returns.
  hf::log::SetSink(&lines);
  std::vector<std::string> missing = s.engine().scene.CheckWiring();
  hf::log::SetSink(nullptr);
  // Both lists are sorted so that the order in which the scene visits its nodes doesn't matter.
  std::sort(want.begin(), want.end());
  std::sort(missing.begin(), missing.end());
  EXPECT_EQ(missing, want);
  // The log must hold one line per fault, so a field reported twice fails here.
  EXPECT_EQ(lines.lines.size(), want.size());
}

}  // namespace
