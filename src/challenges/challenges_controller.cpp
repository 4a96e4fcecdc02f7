// ChallengesController: the challenge screen's buttons, their marks and the counts.
#include "challenges/challenges_controller.h"

#include <charconv>

#include "challenges/challenge_catalogue.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace hf {

ChallengesController::ChallengesController() : challenges(BuildChallengeCatalogue()) {}

void ChallengesController::Init() {
  if (!challengeButtonPrefab || !container) {
    HF_LOG("challenges: no button template or container, no challenge buttons");
    return;
  }
  Scene& scene = Engine::Get().scene;
  const float count = float(challenges.size());
  for (size_t i = 0; i < challenges.size(); ++i) {
    Node* button = scene.Instantiate(*challengeButtonPrefab, container);
    std::string name = std::to_string(i + 1);
    button->SetName(name);
    button->SetActive(true);
    int col = int(i) % kColumns, row = int(i) / kColumns;
    if (auto* rt = button->GetComponent<RectTransform>())
      rt->SetAnchoredPosition(
          Vec2(-kSpacing + kSpacing * float(col), kFirstRowY - kSpacing * float(row)));
    if (auto* b = button->GetComponent<Button>())
      b->onClick = [this, name] { OpenChallengeInfo(name); };
    button->SetLocalScale(Vec3(1));
    button->SetLocalEulerAngles(Vec3(0));
    if (button->childCount() > 0)
      if (auto* t = button->child(0)->GetComponent<Text>()) t->SetText(name);
    if (auto* img = button->GetComponent<Image>())
      img->color = difficultyGradient.Evaluate(float(i) / count);
  }
  Refresh();
}

void ChallengesController::Refresh() {
  if (!container) return;
  for (size_t k = 0; k < container->childCount(); ++k) {
    Node* button = container->child(k);
    if (button->childCount() > 1) button->child(1)->SetActive(IsCompleted(int(k) + 1));
  }
}

std::string ChallengesController::CompletionKey(int number) {
  return "challenge" + std::to_string(number);
}

bool ChallengesController::IsCompleted(int number) {
  return Storage::GetInt(CompletionKey(number)) == 1;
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
  if (ec != std::errc() || ptr != end || !Find(n)) {
    HF_LOG("challenges: no challenge \"%s\" to open", number.c_str());
    return;
  }
  challengeNumberCandidate = n;
  challengeCandidateCompleted = false;
  if (openInfo) openInfo();
}

}  // namespace hf
