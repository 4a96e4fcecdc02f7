// The info page's words for a challenge, built from its goal and its effects in list order.
#include "challenges/challenge_text.h"

namespace hf {

std::string ClockText(int seconds) {
  int s = seconds % 60;
  return "0" + std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

std::string ChallengeTitle(int number) { return "challenge " + std::to_string(number); }

std::string ChallengeInfoText(const Challenge& challenge) {
  std::string lines, timeText = " in less than ";
  bool timed = false, exact = false, flipped = false;
  for (const ChallengeEffect& e : challenge.effects) {
    switch (e.type) {
      case ChallengeEffectType::ONLY_PERFECTS:
        lines += "\n- only perfects";
        break;
      case ChallengeEffectType::REVERSED_CONTROLS:
        // On a flipped view the hoop already moves against the finger: said once.
        if (!flipped) lines += "\n- inverse controls";
        break;
      case ChallengeEffectType::TIME_LIMIT:
        timeText += ClockText(e.value);
        timed = true;
        break;
      case ChallengeEffectType::SMALL:
        lines += "\n- tiny";
        break;
      case ChallengeEffectType::ONLY_BURSTS:
        lines += "\n- bursts only";
        break;
      case ChallengeEffectType::FLIP_VIEW:
        lines += "\n- flipped view";
        flipped = true;
        break;
      case ChallengeEffectType::EXACT_MATCH:
        exact = true;
        break;
      case ChallengeEffectType::NONE:
      case ChallengeEffectType::SPEED:
        break;
    }
  }
  const std::string goal = std::to_string(challenge.goal.value);
  switch (challenge.goal.type) {
    case ChallengeGoalType::PERFECT_SCORE:
      return "Make " + goal + " perfects " + (exact ? "\nin a row" : "") + (timed ? timeText : "") +
             lines;
    case ChallengeGoalType::SCORE:
      return "Score " + std::string(exact ? "exactly \n" : "") + goal + " points" +
             (timed ? "\n" + timeText : "") + lines;
    case ChallengeGoalType::SURVIVAL:
      // Without a time limit there is no span to name; the page still describes this one.
      if (!timed) return "Survive" + lines;
      return "Survive for " + timeText.substr(timeText.size() - 5) + lines;
  }
  return lines;
}

}  // namespace hf
