#pragma once
// ChallengesController: holds the challenge list (built once, never changed) and drives the
// challenge screen: one numbered button per challenge in a three-column grid, coloured from
// easy to hard, each with a mark shown once that challenge has been completed. Picking a
// button makes its challenge the candidate and asks for its info page.
//
// A challenge's completion flag is stored under keys::ChallengeKey(number); only 1 means
// completed. Scene wiring: challengeButtonPrefab (a Button and an Image; child 0 carries the
// number Text, child 1 is the completion mark), difficultyGradient, container (the scrolled
// content), checked at assembly (CheckWiring) and trusted after.
#include <functional>
#include <string>
#include <vector>

#include "challenges/challenge.h"
#include "platform/core/behaviour.h"
#include "platform/core/gradient.h"

namespace hf {

class Node;

class ChallengesController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(ChallengesController)
  ChallengesController();

  Node* challengeButtonPrefab = nullptr;
  Gradient difficultyGradient;
  Node* container = nullptr;
  int challengeNumberCandidate = 0;
  bool challengeCandidateCompleted = false;
  std::vector<Challenge> challenges;
  // Opens the info panel on the candidate's page. Optional: installed by the screens; unset, a
  // pick only records the candidate.
  std::function<void()> openInfo;

  static constexpr int kColumns = 3;
  static constexpr float kSpacing = 150;
  static constexpr float kFirstRowY = -95;

  // Builds the buttons under container, then Refresh. Once, while the screen is hidden.
  void Init();
  // Shows each button's completion mark from the stored flags.
  void Refresh();
  int GetCompletedChallengesCount() const;
  int GetTotalChallengesCount() const { return int(challenges.size()); }
  float GetProgressPercent() const;

  // Challenge number n, or none when n is not a number of the list.
  const Challenge* Find(int number) const;
  const Challenge* Candidate() const { return Find(challengeNumberCandidate); }
  static bool IsCompleted(int number);

  // The click handler of every button, given the button's name.
  void OpenChallengeInfo(const std::string& number);

  void CheckWiring(WiringReport& report) const override;
};

}  // namespace hf
