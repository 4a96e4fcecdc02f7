// The info panel: a dimmed canvas over every screen with one card per page (skin, challenge,
// all unlocked) and a close button over the card's corner. The challenge page is built here in
// full; the skin page's content comes with the shop screen. Buttons are named after the
// controller fields that hold them.
#include "app/scene/ui_builder.h"

namespace hf::app {

namespace {
const Vec2 kCardSize{920, 1180};
const Color kDim{0.03f, 0.05f, 0.12f, 0.7f};

Node* Card(UiBuilder& b, const char* name, Node* parent) {
  Node* card = b.At(name, parent, Vec2(0.5f), Vec2(0, 40), kCardSize);
  Color solid = b.c.uiPanelColor;
  solid.a = 1;  // the screen underneath must not show through the words
  b.Fill(card, solid, 70, true);
  card->AddComponent<Shadow>().effectColor = Color(0, 0, 0, 0.35f);
  card->SetActive(false);
  return card;
}

void BuildChallengePage(UiBuilder& b, Node* card, ScreenSet& s) {
  UIController* u = s.ui;
  InfoPanel::Parts& ui = s.infoParts;
  ui.challengeInfoNumberText = b.Label("challengeInfoNumberText", card, Vec2(0.5f, 1),
                                       Vec2(0, -150), Vec2(820, 140), 96, "challenge");
  Text* text = ui.challengeInfoText =
      b.Label("challengeInfoText", card, Vec2(0.5f), Vec2(0, 90), Vec2(820, 560), 72, "");
  text->wrap = true;
  text->lineSpacing = 1.15f;
  ui.challengeInfoButtonGo = b.FootButton("challengeInfoButtonGo", card, kPlay, "GO");
  b.ButtonOf(ui.challengeInfoButtonGo)->onClick = [u] { u->ChallengesToGameplay(); };
  // Every challenge is open to play: the unlock button stays hidden.
  ui.challengeInfoButtonUnlock = b.FootButton("challengeInfoButtonUnlock", card, kCheck, "UNLOCK");
  ui.challengeInfoButtonUnlock->SetActive(false);
}
}  // namespace

void BuildInfoPanel(UiBuilder& b, Camera* cam, ScreenSet& s) {
  InfoPanel::Parts& ui = s.infoParts;
  Node* canvas = b.e.scene.CreateNode("InfoCanvas");
  // Nearer than every screen, so the models of the screen below stay behind the panel.
  ui.info = b.MakeCanvas(canvas, 5, 4, cam);
  InfoPanel* panel = s.info = &canvas->AddComponent<InfoPanel>();
  // The dimmed backdrop takes the presses meant for the screen underneath.
  b.Fill(b.Stretch("Background", canvas), kDim, 0, true);
  Node* safe = b.SafePanel("SafeArea", canvas);
  ui.shopInfo = Card(b, "shopInfo", safe);
  BuildSkinPage(b, ui.shopInfo, s);
  ui.challengeInfo = Card(b, "challengeInfo", safe);
  BuildChallengePage(b, ui.challengeInfo, s);
  ui.allUnlockedInfo = Card(b, "allUnlockedInfo", safe);
  b.Glyph("Icon", ui.allUnlockedInfo, Vec2(0, 200), 220, kCheck, b.c.uiAccentColor);
  b.Label("Text", ui.allUnlockedInfo, Vec2(0.5f), Vec2(0, -120), Vec2(820, 300), 84,
          "every skin\nis unlocked!")
      ->wrap = true;

  Vec2 corner(kCardSize.x * 0.5f - 40, kCardSize.y * 0.5f + 40 - 40);
  ui.infoCloseButton =
      b.ButtonNode("infoCloseButton", safe, Vec2(0.5f), corner, Vec2(kFingerButton), kWhite, 75);
  b.Glyph("Icon", ui.infoCloseButton, Vec2(0), 72, kClose, kNavy);
  b.ButtonOf(ui.infoCloseButton)->onClick = [panel] { panel->Close(); };
  canvas->SetActive(false);
}

}  // namespace hf::app
