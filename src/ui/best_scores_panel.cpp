// UIController: the player's own best scores, opened by the game-over screen's leaderboard
// button where no game service serves a leaderboard, and the "NEW BEST!" of a record.
#include <string>

#include "persistence/best_scores.h"
#include "platform/core/node.h"
#include "platform/ui/widgets.h"
#include "services/custom_utils.h"
#include "ui/ui_controller.h"

namespace hf {

void UIController::OpenBestScores() {
  std::string lines;
  for (const BestScores::Entry& e : BestScores::List()) {
    if (!lines.empty()) lines += '\n';
    lines += std::to_string(e.score) + "    " + BestScores::Date(e.unixSeconds);
  }
  bestScoresList->SetText(lines.empty() ? std::string("No best score yet") : lines);
  CustomUtils::RemoveQuorvaleSquare();  // the publisher's square would stand over the list
  SetShown(bestScoresPanel, true);
  // The dimmed backdrop takes presses at once; the sheet on it (its first child) pops in.
  if (bestScoresPanel->childCount() > 0) ShowUIElement(bestScoresPanel->child(0), 0);
}

void UIController::CloseBestScores() { SetShown(bestScoresPanel, false); }

}  // namespace hf
