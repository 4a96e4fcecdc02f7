#pragma once
// ScoresController: leaderboards. There are none on our platforms; the calls are kept so the
// game-over screen's leaderboard button has somewhere to go.
#include <string>

namespace hf {

struct GPGSIds {
  static constexpr const char* leaderboard_score = "leaderboard_score";
};

class ScoresController {
 public:
  static void Init() {}
  static void ReportScore(long score) {}
  static void ShowLeaderboard() {}
};

}  // namespace hf
