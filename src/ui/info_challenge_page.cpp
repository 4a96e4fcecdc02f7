// InfoPanel: the challenge page of the info panel: the candidate's number, goal and
// modifiers, and its Go button.
#include "challenges/challenge_text.h"
#include "challenges/challenges_controller.h"
#include "platform/core/log.h"
#include "platform/ui/widgets.h"
#include "ui/info_panel.h"
#include "ui/screen_effects.h"

namespace hf {

namespace {
constexpr float kGoPunchDelay = 0.4f;
}  // namespace

bool InfoPanel::FillChallengePage() {
  ChallengesController* cc = challenges;
  const Challenge* challenge = cc->Candidate();
  if (!challenge) {
    HF_LOG("info: no challenge %d to describe", cc->challengeNumberCandidate);
    return false;
  }
  p_.challengeInfoNumberText->SetText(ChallengeTitle(cc->challengeNumberCandidate));
  p_.challengeInfoText->SetText(ChallengeInfoText(*challenge));
  SetShown(p_.challengeInfoButtonUnlock, false);
  SetShown(p_.challengeInfoButtonGo, true);
  FeatureUIElement(p_.challengeInfoButtonGo, kGoPunchDelay, sounds, this);
  return true;
}

}  // namespace hf
