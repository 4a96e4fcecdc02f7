// ChallengesController: the challenge screen's buttons, their marks and the counts.
#include "challenges/challenges_controller.h"

#include <charconv>

#include "challenges/challenge_catalogue.h"
#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/wiring.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace hf {

ChallengesController::ChallengesController() : challenges(BuildChallengeCatalogue()) {}

// Init and Refresh use the objects named here without a null check, so a gap has to be reported at
// assembly. A missing prefab ends the method early because the remaining checks read through it,
// and the child counts are tested before a child is fetched.
void ChallengesController::CheckWiring(WiringReport& report) const {
  report.Require("ChallengesController.container", container);
  const Node* b = challengeButtonPrefab;
  report.Require("ChallengesController.challengeButtonPrefab", b);
  if (!b) return;
  report.Require("ChallengesController.challengeButtonPrefab's RectTransform",
                 b->GetComponent<RectTransform>());
  report.Require("ChallengesController.challengeButtonPrefab's Button", b->GetComponent<Button>());
  report.Require("ChallengesController.challengeButtonPrefab's Image", b->GetComponent<Image>());
  report.Require("ChallengesController.challengeButtonPrefab's number (a Text as first child)",
                 b->childCount() > 0 ? b->child(0)->GetComponent<Text>() : nullptr);
  report.Require("ChallengesController.challengeButtonPrefab's mark (second child)",
                 b->childCount() > 1 ? b->child(1) : nullptr);
}

// Each button is named with its challenge number, and that name is both its label and what a click
// hands to OpenChallengeInfo. A second call would add another set under container, whose positions
// Refresh would read as numbers past the end of the list.
void ChallengesController::Init() {
  Scene& scene = Engine::Get().scene;
  const float count = float(challenges.size());
  for (size_t i = 0; i < challenges.size(); ++i) {
    Node* button = scene.Instantiate(*challengeButtonPrefab, container);
    std::string name = std::to_string(i + 1);
    button->SetName(name);
    button->SetActive(true);
    // Entry 4 (challenge 5) gets column 1 and row 1, so x = -150 + 150 = 0 and y = -95 - 150 =
    // -245.
    int col = int(i) % kColumns, row = int(i) / kColumns;
    button->GetComponent<RectTransform>()->SetAnchoredPosition(
        Vec2(-kSpacing + kSpacing * float(col), kFirstRowY - kSpacing * float(row)));
    button->GetComponent<Button>()->onClick = [this, name] { OpenChallengeInfo(name); };
    button->SetLocalScale(Vec3(1));
    button->SetLocalEulerAngles(Vec3(0));
    button->child(0)->GetComponent<Text>()->SetText(name);
    // The ratio stays below 1: with 42 challenges the last button samples the gradient at 41 / 42,
    // about 0.98.
    button->GetComponent<Image>()->color = difficultyGradient.Evaluate(float(i) / count);
  }
  Refresh();
}

void ChallengesController::Refresh() {
  // A button's number is taken from its position, so container may hold only the buttons made by
  // Init, in their order.
  for (size_t k = 0; k < container->childCount(); ++k)
    container->child(k)->child(1)->SetActive(IsCompleted(int(k) + 1));
}

bool ChallengesController::IsCompleted(int number) {
  return Storage::GetInt(keys::ChallengeKey(number)) == 1;
}

int ChallengesController::GetCompletedChallengesCount() const {
  int completed = 0;
  for (int n = 1; n <= GetTotalChallengesCount(); ++n) completed += IsCompleted(n) ? 1 : 0;
  return completed;
}

float ChallengesController::GetProgressPercent() const {
  int total = GetTotalChallengesCount();
  return total > 0 ? float(GetCompletedChallengesCount()) / float(total) : 0.0f;
}

const Challenge* ChallengesController::Find(int number) const {
  if (number < 1 || number > GetTotalChallengesCount()) return nullptr;
  return &challenges[size_t(number - 1)];
}

void ChallengesController::OpenChallengeInfo(const std::string& number) {
  int n = 0;
  const char* end = number.data() + number.size();
  auto [ptr, ec] = std::from_chars(number.data(), end, n);
  // from_chars stops at the first character that is not a digit, so ptr must have reached the end:
  // "7x" parses as 7 but is refused here. Find then turns away 0 and numbers past the list, and
  // the old candidate stays.
  if (ec != std::errc() || ptr != end || !Find(n)) {
    HF_LOG("challenges: no challenge \"%s\" to open", number.c_str());
    return;
  }
  challengeNumberCandidate = n;
  challengeCandidateCompleted = false;
  if (openInfo) openInfo();
}

}  // namespace hf
