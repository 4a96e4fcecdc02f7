// ChallengesScreen: the challenge screen's set-up, its showing and hiding.
#include "ui/challenges_screen.h"

#include "challenges/challenges_controller.h"
#include "platform/core/node.h"
#include "platform/core/wiring.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/screen_effects.h"
#include "ui/widgets/custom_progress_bar_controller.h"

#define HF_CHALLENGES_REQUIRE(report, field) (report).Require("ChallengesScreen." #field, p_.field)

namespace hf {

namespace {
constexpr float kBackButtonDelay = 0.5f;
constexpr float kListTopY = -1000;  // where the list starts when entered from the menu
}  // namespace

void ChallengesScreen::CheckWiring(WiringReport& report) const {
  HF_CHALLENGES_REQUIRE(report, challenges);
  // The canvas part and the partner are both called challenges; the words in brackets tell them
  // apart in the report.
  report.Require("ChallengesScreen.challenges (the ChallengesController)", challenges);
  HF_CHALLENGES_REQUIRE(report, challengesBackButton);
  HF_CHALLENGES_REQUIRE(report, challengesScreenProgressBar);
}

// Needs Wire() done and the partner set, since neither pointer is checked here.
void ChallengesScreen::Init() {
  Hide();
  challenges->Init();
}

// The list is refreshed before the bar reads its two counts, so the bar shows the state after the
// refresh.
void ChallengesScreen::Show(bool fromMenu) {
  SetShown(p_.challenges->node(), true);
  challenges->Refresh();
  ShowUIElement(p_.challengesBackButton, kBackButtonDelay);
  // Entered any other way, the list keeps its scroll position. Only y is set; x is carried over,
  // and a list without a container or RectTransform is left as it is.
  if (fromMenu)
    if (Node* list = challenges->container)
      if (auto* rt = list->GetComponent<RectTransform>())
        rt->SetAnchoredPosition(Vec2(rt->anchoredPosition().x, kListTopY));
  p_.challengesScreenProgressBar->Refresh(challenges->GetCompletedChallengesCount(),
                                          challenges->GetTotalChallengesCount());
}

void ChallengesScreen::Hide() { SetShown(p_.challenges->node(), false); }

}  // namespace hf
