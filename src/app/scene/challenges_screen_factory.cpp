// The challenge screen: a title with the way back, the completed-of-total bar, and the
// numbered buttons in a scroll view the finger drags (with momentum, springing back at the
// ends). The button template (number as child 0, completion mark as child 1) and the colours
// from easy to hard come from scene.json's "challenges" section; the ChallengesController on
// the canvas builds the buttons from them.
#include "app/scene/ui_builder.h"
#include "challenges/challenges_controller.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "ui/ui_controller.h"
#include "ui/widgets/custom_progress_bar_controller.h"

namespace hf::app {

namespace {
constexpr float kGridScale = 1.75f;  // the grid's 150-unit spacing, grown to the screen
constexpr int kRows = 14;

Node* ButtonTemplate(UiBuilder& b, Node* parent) {
  const ChallengesScreenConfig& c = b.c.challenges;
  Node* t = b.ButtonNode("ChallengeButton", parent, Vec2(0.5f, 1), Vec2(0), Vec2(c.buttonSize),
                         kWhite, c.cornerRadius);
  t->GetComponent<Shadow>()->effectColor = Color(0, 0, 0, 0.3f);
  t->GetComponent<Shadow>()->effectDistance = Vec2(0, -8);
  b.Label("Number", t, Vec2(0.5f), Vec2(0), Vec2(c.buttonSize), c.numberSize, "0", c.numberColor);
  const float markSize = c.buttonSize * 0.38f;
  // Inside the button's own corner: the next button, drawn after it, never covers the mark.
  Node* mark = b.At("Completed", t, Vec2(1, 1), Vec2(-markSize * 0.5f - 6), Vec2(markSize));
  b.Fill(mark, c.markColor, markSize * 0.5f);
  mark->AddComponent<Shadow>().effectColor = Color(0, 0, 0, 0.3f);
  b.Glyph("Icon", mark, Vec2(0), markSize * 0.6f, kCheck, kWhite);
  t->SetActive(false);
  return t;
}

CustomProgressBarController* ProgressBar(UiBuilder& b, Node* parent) {
  Node* bar =
      b.At("challengesScreenProgressBar", parent, Vec2(0.5f, 1), Vec2(0, -300), Vec2(700, 80));
  b.Fill(bar, Color(0, 0, 0, 0.25f), 40);
  bar->AddComponent<Shadow>().effectDistance = Vec2(0, -8);
  b.Fill(b.Stretch("Fill", bar), b.c.completedShadowColor, 40);
  Text* label = b.Label("Label", bar, Vec2(0.5f), Vec2(0), Vec2(700, 80), 52, "0/0");
  label->node()->GetComponent<RectTransform>()->anchorMin = Vec2(0);
  label->node()->GetComponent<RectTransform>()->anchorMax = Vec2(1);
  label->node()->GetComponent<RectTransform>()->sizeDelta = Vec2(0);
  auto& progress = bar->AddComponent<CustomProgressBarController>();
  progress.header = "completed ";
  progress.defaultShadowColor = b.c.defaultShadowColor;
  progress.completedShadowColor = b.c.completedShadowColor;
  return &progress;
}
}  // namespace

void BuildChallengesScreen(UiBuilder& b, Camera* cam, ScreenSet& s) {
  UIController* u = s.ui;
  ChallengesScreen::Parts& ui = s.challengesParts;
  const ChallengesScreenConfig& c = b.c.challenges;
  Node* canvas = b.e.scene.CreateNode("ChallengesCanvas");
  ui.challenges = b.MakeCanvas(canvas, 10, 3, cam);
  s.challenges = &canvas->AddComponent<ChallengesScreen>();
  b.Fill(b.Stretch("Background", canvas), b.c.uiPanelColor, 0, true);
  Node* safe = b.SafePanel("SafeArea", canvas);
  b.Label("Title", safe, Vec2(0.5f, 1), Vec2(0, -150), Vec2(700, 140), 90, "CHALLENGES");
  Node* back = ui.challengesBackButton = b.ButtonNode(
      "challengesBackButton", safe, Vec2(0, 1), Vec2(120, -150), Vec2(kFingerButton), kWhite, 75);
  b.Glyph("Icon", back, Vec2(-4, 0), 70, kBack, kNavy);
  b.ButtonOf(back)->onClick = [u] { u->ChallengesToMenu(); };
  ui.challengesScreenProgressBar = ProgressBar(b, safe);

  // The list: a masked viewport under the bar; the grid (the controller's container) hangs
  // from its top and is dragged up and down.
  Node* view = b.Panel("ChallengesList", safe, Vec2(0), Vec2(1), Vec2(0, -180), Vec2(-120, -760));
  b.Fill(view, c.listColor, 50, true);
  view->AddComponent<RectMask>();
  auto& scroll = view->AddComponent<ScrollRect>();
  const float gridHeight =
      -2 * ChallengesController::kFirstRowY + float(kRows - 1) * ChallengesController::kSpacing;
  Node* grid = b.At("Container", view, Vec2(0.5f, 1), Vec2(0), Vec2(3 * 150, gridHeight));
  grid->GetComponent<RectTransform>()->pivot = Vec2(0.5f, 1);
  grid->SetLocalScale(Vec3(kGridScale, kGridScale, 1));
  scroll.content = grid;
  scroll.vertical = true;
  scroll.horizontal = false;

  auto& controller = canvas->AddComponent<ChallengesController>();
  s.challenges->challenges = &controller;
  controller.container = grid;
  controller.challengeButtonPrefab = ButtonTemplate(b, canvas);
  controller.difficultyGradient = c.difficultyGradient;
  canvas->SetActive(false);
}

}  // namespace hf::app
