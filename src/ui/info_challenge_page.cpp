// UIController: the challenge page of the info panel: the candidate's number, goal and
// modifiers, and its Go button.
#include "challenges/challenge_text.h"
#include "challenges/challenges_controller.h"
#include "platform/core/log.h"
#include "platform/ui/widgets.h"
#include "ui/ui_controller.h"

namespace hf {

namespace {
constexpr float kGoPunchDelay = 0.4f;
}  // namespace

bool UIController::FillChallengePage() {
  ChallengesController* cc = challengesController;
  const Challenge* challenge = cc->Candidate();
  if (!challenge) {
    HF_LOG("info: no challenge %d to describe", cc->challengeNumberCandidate);
    return false;
  }
  challengeInfoNumberText->SetText(ChallengeTitle(cc->challengeNumberCandidate));
  challengeInfoText->SetText(ChallengeInfoText(*challenge));
  SetShown(challengeInfoButtonUnlock, false);
  SetShown(challengeInfoButtonGo, true);
  FeatureUIElement(challengeInfoButtonGo, kGoPunchDelay);
  return true;
}

}  // namespace hf
