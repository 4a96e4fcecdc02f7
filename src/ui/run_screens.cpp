// RunScreens: the gameplay canvas, the revive offer and its countdown, the restart countdown
// after a granted revive, the game-over panel and the player's own best scores, opened by its
// leaderboard button where no game service serves a leaderboard.
#include "ui/run_screens.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "gameplay/game_controller.h"
#include "gameplay/sound_controller.h"
#include "persistence/best_scores.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/core/wiring.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "rig/player_controller.h"
#include "services/custom_utils.h"
#include "ui/boards_screen.h"
#include "ui/screen_effects.h"
#include "ui/ui_controller.h"

#define HF_RUN_REQUIRE(report, field) (report).Require("RunScreens." #field, p_.field)

namespace hf {

namespace {
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.5f;

// A step of a countdown: the counter's text less one. False when the pulse is not back at
// rest (the end of a growing loop).
bool StepCounter(const Node* pulsing, Text* counter, int& n) {
  if (std::fabs(pulsing->localScale().x - 1.0f) > 0.1f) return false;
  n = std::atoi(counter->text.c_str()) - 1;
  counter->SetText(std::to_string(n));
  return true;
}

void StartPulse(Node* n, float z) { n->SetLocalScale(Vec3(1, 1, z)); }
}  // namespace

RunScreens::~RunScreens() {
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(this);
}

void RunScreens::CheckWiring(WiringReport& report) const {
  // socialGlyph is optional: the picture alone tells the networks apart.
  HF_RUN_REQUIRE(report, gameplay);
  HF_RUN_REQUIRE(report, gameplayScoreField);
  HF_RUN_REQUIRE(report, gameplayTemporaryInfoField);
  HF_RUN_REQUIRE(report, gameplayChallengeTimeField);
  HF_RUN_REQUIRE(report, reviveContainer);
  HF_RUN_REQUIRE(report, startFromReviveCounter);
  HF_RUN_REQUIRE(report, reviveButton);
  HF_RUN_REQUIRE(report, reviveCounter);
  HF_RUN_REQUIRE(report, gameover);
  HF_RUN_REQUIRE(report, bestScoreText);
  HF_RUN_REQUIRE(report, bestScoreIcon);
  HF_RUN_REQUIRE(report, newBestText);
  HF_RUN_REQUIRE(report, socialIcon);
  HF_RUN_REQUIRE(report, socialButton);
  report.Require("RunScreens.instagram", p_.instagram.get());
  report.Require("RunScreens.fb", p_.fb.get());
  HF_RUN_REQUIRE(report, restartButton);
  HF_RUN_REQUIRE(report, leaderboardButton);
  HF_RUN_REQUIRE(report, bestScoresPanel);
  HF_RUN_REQUIRE(report, bestScoresList);
  HF_RUN_REQUIRE(report, backToChallengesButton);
  HF_RUN_REQUIRE(report, backToMenuChallengesButton);
  HF_RUN_REQUIRE(report, confettiParticles);
  HF_RUN_REQUIRE(report, quorvaleSquarePic);
  report.Require("RunScreens.run", run);
  report.Require("RunScreens.screens", screens);
  report.Require("RunScreens.rig", rig);
  report.Require("RunScreens.sounds", sounds);
}

void RunScreens::Update() {
  if (p_.gameover->activeInHierarchy()) CustomUtils::FollowQuorvaleSquare(p_.quorvaleSquarePic);
}

void RunScreens::HideAll() {
  SetShown(p_.gameplay->node(), false);
  SetShown(p_.gameover, false);
  SetShown(p_.reviveContainer, false);
}

void RunScreens::ShowRun() {
  SetShown(p_.gameplay->node(), true);
  p_.gameplay->planeDistance = kPlayPlaneDistance;
}

void RunScreens::HideRun() { SetShown(p_.gameplay->node(), false); }

void RunScreens::SetPlaneDistance(float distance) { p_.gameplay->planeDistance = distance; }

void RunScreens::ResetHud() {
  SetShown(p_.confettiParticles->node(), false);
  SetShown(p_.gameplayTemporaryInfoField, false);
  SetShown(p_.gameplayChallengeTimeField, false);
  SetShown(p_.gameplayScoreField, true);
}

void RunScreens::PlayConfetti() {
  SetShown(p_.confettiParticles->node(), true);
  p_.confettiParticles->Play();
}

bool RunScreens::RestartCountdownShown() const {
  return p_.startFromReviveCounter->node()->activeSelf();
}

bool RunScreens::GameoverShown() const { return p_.gameover->activeInHierarchy(); }

namespace {
constexpr float kReviveLabelBesideSign = 40;  // as the scene places it, right of the video sign
}

void RunScreens::StartReviveCountdown() {
  Node* button = p_.reviveButton;
  Text* counter = p_.reviveCounter;
  SoundController* s = sounds;
  SetShown(p_.reviveContainer, true);
  // Without an ad network the revive is free: no video sign on its button.
  if (Node* tag = button->FindChild("Video")) {
    const bool video = CustomUtils::HasAdNetwork();
    if (Node* icon = tag->FindChild("Icon")) SetShown(icon, video);
    // The word alone stands in the middle; beside the sign it makes room for it.
    if (Node* label = tag->FindChild("Label"))
      if (auto* rt = label->GetComponent<RectTransform>())
        rt->SetAnchoredPosition(Vec2(video ? kReviveLabelBesideSign : 0, 0));
  }
  counter->SetText(std::to_string(kReviveSeconds));
  StartPulse(button, button->localScale().z);
  Engine::Get()
      .tweens.Scale(button, kPulseScale, kPulseSeconds)
      .SetEase(Ease::OutCubic)
      .SetLoops(2 * kReviveSeconds, LoopType::PingPong)
      .OnStart([s] { s->Play(Sounds::CLOCK, 1.0f); })
      .OnStepComplete([button, counter, s] {
        int n = 0;
        if (!StepCounter(button, counter, n)) return;
        if (n > 0) s->PlayPitch(Sounds::CLOCK, 1.0f + 0.1f * float(kReviveSeconds - n), 1.0f);
      })
      .OnComplete([this] { screens->GameplayToGameover(true); });
}

void RunScreens::ResetRevive() { Engine::Get().tweens.Kill(p_.reviveButton, false); }

void RunScreens::HideRevive() { SetShown(p_.reviveContainer, false); }

void RunScreens::SayNotice(const char* text) {
  p_.gameplayTemporaryInfoField->SetText(text);
  SetShown(p_.gameplayTemporaryInfoField, true);
}

void RunScreens::StartRestartCountdown() {
  SetShown(p_.reviveContainer, false);
  SetShown(p_.gameplayScoreField, false);
  Text* text = p_.startFromReviveCounter;
  Node* counter = text->node();
  counter->SetActive(true);
  text->SetText(std::to_string(kRestartSeconds));
  StartPulse(counter, counter->localScale().z);
  Engine::Get()
      .tweens.Scale(counter, kPulseScale, kPulseSeconds)
      .SetEase(Ease::OutCubic)
      .SetLoops(2 * kRestartSeconds, LoopType::PingPong)
      .OnStepComplete([this, text] {
        int n = 0;
        if (!StepCounter(text->node(), text, n) || n != 0) return;
        SetShown(text, false);
        SetShown(p_.gameplayScoreField, true);
        run->StartFromRevive();
      });
}

void RunScreens::ShowGameover() {
  sounds->Play(Sounds::STARTUP, 0.8f);
  SetShown(node(), true);  // the root canvas, hidden during play
  SetShown(p_.gameover, true);
  SetShown(p_.bestScoreText, true);
  p_.bestScoreText->SetText(std::to_string(Storage::bestScore));
  SetShown(p_.bestScoreIcon, true);
  // Said in words beside the confetti: the best row alone reads the same either way.
  bool record = run->newRecord;
  SetShown(p_.newBestText, record);
  if (record) ShowUIElement(p_.newBestText->node(), 0.3f);
  CloseBestScores();
  RandomizeSocialButtonState();
  ShowUIElement(p_.socialButton, 0.2f);
  rig->PutAside(2.5f);
  SetShown(p_.restartButton, true);
  SetShown(p_.backToChallengesButton, false);
  SetShown(p_.backToMenuChallengesButton, false);
  ShowUIElement(p_.restartButton, 0.6f);
  ShowUIElement(p_.leaderboardButton, 0.4f);
}

void RunScreens::HideGameover() {
  p_.confettiParticles->Stop(true);  // the record was this game-over's, not the menu's
  SetShown(p_.confettiParticles->node(), false);
  CloseBestScores();
  SetShown(p_.gameover, false);
  SetShown(p_.gameplay->node(), false);
}

void RunScreens::RandomizeSocialButtonState() {
  float v = Engine::Get().random.Value();
  bool insta = v > 0.5f;
  p_.socialIcon->sprite = insta ? p_.instagram : p_.fb;
  if (p_.socialGlyph) p_.socialGlyph->SetText(insta ? p_.instagramGlyph : p_.fbGlyph);
}

bool RunScreens::IsFacebookButton() const { return p_.socialIcon->sprite == p_.fb; }
bool RunScreens::IsInstagramButton() const { return p_.socialIcon->sprite == p_.instagram; }

void RunScreens::OpenBestScores(const std::string& why) {
  if (why.empty() && boards && boards->Open()) return;
  std::string lines;
  for (const BestScores::Entry& e : BestScores::List()) {
    if (!lines.empty()) lines += '\n';
    lines += std::to_string(e.score) + "    " + BestScores::Date(e.unixSeconds);
  }
  const bool none = lines.empty();
  if (none) lines = "No best score yet";
  lines += "\n\n" + (why.empty() ? std::string("No game server: your own best scores") : why);
  p_.bestScoresList->SetText(lines);
  p_.bestScoresList->align = none ? TextAlign::Center : TextAlign::Right;
  CustomUtils::RemoveQuorvaleSquare();  // the publisher's square would stand over the list
  Node* panel = p_.bestScoresPanel;
  SetShown(panel, true);
  // The dimmed backdrop takes presses at once; the sheet on it (its first child) pops in.
  if (panel->childCount() > 0) ShowUIElement(panel->child(0), 0);
}

void RunScreens::CloseBestScores() { SetShown(p_.bestScoresPanel, false); }

}  // namespace hf
