#pragma once
// The real game (assets/scene.json) on virtual clocks, waiting in the menu, for the challenge
// tests: presses through the finger's input path, challenge runs started the way Go starts
// them, and the rule events of the run.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "challenges/challenges_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/run_observer.h"
#include "platform/services/analytics.h"
#include "platform/ui/button_list.h"
#include "platform/ui/widgets.h"
#include "support/held_throws.h"
#include "support/temp_folder.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/shop_screen.h"
#include "ui/ui_controller.h"

namespace hf::test {

struct ChallengeEvents : RunObserver {
  struct Clock {
    int64_t frame;
    std::string display;
  };
  std::vector<Clock> clocks;
  int64_t completedAt = -1, failedAt = -1;
  int misses = 0;
  std::vector<float> missMarker;
  void OnMiss(int64_t, float x, float y, float z) override {
    ++misses;
    missMarker = {x, y, z};
  }
  void OnChallengeComplete(int64_t frame, int) override { completedAt = frame; }
  void OnChallengeFail(int64_t frame, int) override { failedAt = frame; }
  void OnClock(int64_t frame, const char* display) override { clocks.push_back({frame, display}); }
};

class ChallengeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    app::GameAppOptions o;
    o.settingsDir = dir_.path();
    o.ads = "always";
    o.videoSeconds = 0.5f;
    app_ = std::make_unique<app::GameApp>(o);
    std::string err;
    ASSERT_TRUE(app_->Start(&err)) << err;
    for (int i = 0; i < 600 && app_->ScreenName() != "menu"; ++i) app_->RunFrame();
    ASSERT_EQ(app_->ScreenName(), "menu");
    ui_ = app_->scene().ui;
    gc_ = GameController::instance;
    cc_ = ui_->challenges;
    ASSERT_NE(cc_, nullptr);
    gc_->observer = &events_;
    Frames(90);
  }
  void TearDown() override {
    if (gc_) gc_->observer = nullptr;
    app_.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->RunFrame();
  }
  bool Press(const std::string& name) {
    std::vector<ButtonInfo> buttons;
    ListPressableButtons(app_->engine(), buttons);
    for (const ButtonInfo& b : buttons) {
      if (b.name != name || !b.reachable) continue;
      Vec2 at(b.pixels.x + b.pixels.width / 2, b.pixels.y + b.pixels.height / 2);
      app_->engine().input.PushDown(at);
      Frames(1);
      app_->engine().input.PushUp(at);
      Frames(1);
      return true;
    }
    return false;
  }
  std::vector<std::string> ListedButtons() {
    std::vector<ButtonInfo> buttons;
    ListPressableButtons(app_->engine(), buttons);
    std::vector<std::string> names;
    for (const ButtonInfo& b : buttons) names.push_back(b.name);
    return names;
  }
  // Challenge n started as Go starts it, with the cadence held back: the tests catch and miss
  // by hand (the challenge's held speed lasts through a revive too).
  void Start(int n) {
    HoldThrows(cc_->challenges[size_t(n - 1)]);
    if (app_->ScreenName() == "menu") ui_->MenuToChallenges();
    cc_->challengeNumberCandidate = n;
    ui_->ChallengesToGameplay();
    ASSERT_TRUE(gc_->playing);
  }
  void Catches(int plain, bool perfect = false) {
    for (int i = 0; i < plain; ++i) gc_->Score(perfect);
  }
  // After a counted miss: waits for the revive offer, takes it, and waits for play to resume
  // (the video, then the restart countdown).
  bool TakeRevive() {
    for (int i = 0; i < 200 && app_->ScreenName() != "revive"; ++i) Frames(1);
    Frames(40);  // the button's pop-in
    if (!Press("reviveButton")) return false;
    for (int i = 0; i < 600 && !(gc_->playing && app_->ScreenName() == "run"); ++i) Frames(1);
    return gc_->playing;
  }
  std::string ScoreText() const { return ui_->runScreens->parts().gameplayScoreField->text; }
  bool Shown(const Node* n) const { return n && n->activeInHierarchy(); }
  // Frames until the run has come back to the challenge screen (with or without its page).
  bool BackOnChallenges() {
    for (int i = 0; i < 1500 && app_->ScreenName() != "challenges" && app_->ScreenName() != "info";
         ++i)
      Frames(1);
    return app_->ScreenName() == "challenges" || app_->ScreenName() == "info";
  }
  // The level reports of the session so far, as "kind name" lines.
  std::vector<std::string> LevelReports() const {
    std::vector<std::string> out;
    auto* a = dynamic_cast<MemoryAnalytics*>(&GetAnalytics());
    if (a)
      for (const AnalyticsEvent& e : a->events)
        if (e.kind != "design") out.push_back(e.kind + " " + e.name);
    return out;
  }

  TempFolder dir_{"hoopfall-challenges"};
  std::unique_ptr<app::GameApp> app_;
  UIController* ui_ = nullptr;
  GameController* gc_ = nullptr;
  ChallengesController* cc_ = nullptr;
  ChallengeEvents events_;
};

}  // namespace hf::test
