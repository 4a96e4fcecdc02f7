// The screens, laid out for a 1080 x 1920 portrait reference matched to the width: the root
// canvas (loading logo, menu, game-over panel) with the coordinator, the menu and the run's
// screens, the gameplay canvas (score, notices, the revive offer and the restart countdown),
// the shop, challenges, prize and info canvases (files of their own), and the confetti. Buttons
// are named after the screen part that holds them: tests and the web page press them by these
// names.
#include <cmath>

#include "app/scene/prize_factory.h"
#include "app/scene/scene_assembler.h"
#include "app/scene/ui_builder.h"
#include "app/share_request.h"
#include "challenges/challenges_controller.h"
#include "gameplay/game_controller.h"
#include "platform/core/engine.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/texture.h"
#include "platform/particles/particle_system.h"
#include "platform/text/font.h"
#include "platform/text/utf8.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "services/global_manager.h"
#include "ui/widgets/attention_sign_controller.h"
#include "ui/widgets/custom_button_script.h"
#include "ui/widgets/iphone_x_panel_fix.h"
#include "ui/widgets/saving_notice.h"
#include "ui/widgets/start_game_button.h"

namespace hf::app {

namespace {

// One of the three big menu buttons along the bottom, with its label and, for the
// customization and challenges buttons, a progress bar whose fill is scaled from its left.
Node* MenuButton(UiBuilder& b, const char* name, Node* parent, float x, uint32_t icon,
                 const char* label, Node** bar) {
  Node* n = b.ButtonNode(name, parent, Vec2(0.5f, 0), Vec2(x, 340), Vec2(290, 290), kWhite, 60);
  n->GetComponent<Shadow>()->effectDistance = Vec2(0, -16);
  b.Glyph("Icon", n, Vec2(0, 48), 120, icon, kNavy);
  b.Label("Label", n, Vec2(0.5f), Vec2(0, -62), Vec2(270, 60), 40, label, kNavy, false);
  if (bar) {
    Node* track = b.At("Progress", n, Vec2(0.5f), Vec2(0, -112), Vec2(210, 22));
    b.Fill(track, Color(0, 0, 0, 0.12f), 11);
    Node* fill = b.Panel("Fill", track, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(0), Vec2(210, 22));
    fill->GetComponent<RectTransform>()->pivot = Vec2(0, 0.5f);
    b.Fill(fill, b.c.completedShadowColor, 11);
    *bar = fill;
  }
  return n;
}

// A screen of its own with a backdrop, a title and the way back; its content comes after.
Canvas* TitledScreen(UiBuilder& b, const char* name, const char* title, Camera* cam,
                     const char* backName, Node** back, Callback onBack) {
  Node* n = b.e.scene.CreateNode(name);
  Canvas* cv = b.MakeCanvas(n, 10, 3, cam);
  b.Fill(b.Stretch("Background", n), b.c.uiPanelColor, 0, true);
  Node* safe = b.SafePanel("SafeArea", n);
  b.Label("Title", safe, Vec2(0.5f, 1), Vec2(0, -150), Vec2(900, 140), 90, title);
  Node* button =
      b.ButtonNode(backName, safe, Vec2(0, 1), Vec2(120, -150), Vec2(kFingerButton), kWhite, 75);
  b.Glyph("Icon", button, Vec2(-4, 0), 70, kBack, kNavy);
  b.ButtonOf(button)->onClick = std::move(onBack);
  *back = button;
  n->SetActive(false);
  return cv;
}

GameController* Game() { return GameController::instance; }

// Gameplay canvas: the score and notices, the revive offer and the restart countdown. Shown
// during a run and under the game-over screen; the root canvas is hidden during play.
void BuildGameplay(UiBuilder& b, Camera* cam, RunScreens::Parts& ui) {
  const SceneConfig& c = b.c;
  Node* canvas = b.e.scene.CreateNode("GameplayCanvas");
  ui.gameplay = b.MakeCanvas(canvas, RunScreens::kPlayPlaneDistance, 1, cam);
  Node* revive = ui.reviveContainer = b.Stretch("ReviveContainer", canvas);
  b.Fill(revive, Color(0.03f, 0.05f, 0.12f, 0.6f), 0, true);
  b.Label("ReviveTitle", revive, Vec2(0.5f), Vec2(0, 560), Vec2(1000, 140), 96, "CONTINUE?");
  Node* button = ui.reviveButton = b.ButtonNode("reviveButton", revive, Vec2(0.5f), Vec2(0, 80),
                                                Vec2(520, 520), c.uiAccentColor, 260);
  button->GetComponent<Shadow>()->effectDistance = Vec2(0, -18);
  ui.reviveCounter =
      b.Label("reviveCounter", button, Vec2(0.5f), Vec2(0, 50), Vec2(400, 300), 260, "5");
  ui.reviveCounter->tabularDigits = true;
  Node* videoTag = b.At("Video", button, Vec2(0.5f), Vec2(0, -150), Vec2(380, 90));
  b.Glyph("Icon", videoTag, Vec2(-120, 0), 56, kVideo, kWhite);
  b.Label("Label", videoTag, Vec2(0.5f), Vec2(40, 0), Vec2(260, 90), 60, "REVIVE");
  Node* skip = b.ButtonNode("reviveSkipButton", revive, Vec2(0.5f), Vec2(0, -440),
                            Vec2(460, kFingerButton), Color(1, 1, 1, 0.16f), 75);
  skip->GetComponent<Shadow>()->effectColor = Color(0, 0, 0, 0);
  b.Label("Label", skip, Vec2(0.5f), Vec2(0), Vec2(440, 110), 58, "no thanks");
  b.ButtonOf(button)->onClick = [] {
    if (GameController* g = Game()) g->TryRevive();
  };
  b.ButtonOf(skip)->onClick = [] {
    if (GameController* g = Game()) g->SkipRevive();
  };
  revive->SetActive(false);

  // The score and the countdown draw over the revive offer's dimmed screen.
  Node* hud = b.SafePanel("Hud", canvas);
  ui.gameplayScoreField =
      Outlined(b.Label("Score", hud, Vec2(0.5f, 1), Vec2(0, -230), Vec2(900, 220), 170, "0"));
  ui.gameplayScoreField->tabularDigits = true;
  // Room for three lines: "Challenge failed!" and how close it came.
  Text* info = ui.gameplayTemporaryInfoField = Outlined(
      b.Label("TemporaryInfo", hud, Vec2(0.5f, 1), Vec2(0, -450), Vec2(1000, 300), 84, ""));
  info->wrap = true;
  info->node()->SetActive(false);
  ui.gameplayChallengeTimeField = Outlined(
      b.Label("ChallengeTime", hud, Vec2(0.5f, 1), Vec2(0, -90), Vec2(500, 110), 68, "00:00"));
  ui.gameplayChallengeTimeField->node()->SetActive(false);
  ui.gameplayChallengeTimeField->tabularDigits = true;
  ui.startFromReviveCounter = Outlined(
      b.Label("StartFromReviveCounter", hud, Vec2(0.5f), Vec2(0, 250), Vec2(500, 400), 300, "3"));
  ui.startFromReviveCounter->node()->SetActive(false);
  ui.startFromReviveCounter->tabularDigits = true;
  canvas->SetActive(false);
}

// The menu on the root canvas. Its first child, shown with it, is the start area over the
// middle of the screen, behind every menu button; the logo group ("Logo...") stays alone on
// the canvas while loading, at its centre.
void BuildMenu(UiBuilder& b, Node* root, ScreenSet& s) {
  UIController* u = s.ui;
  MenuScreen* m = s.menu;
  MenuScreen::Parts& ui = s.menuParts;
  Node* menu = ui.menu = b.SafePanel("Menu", root);
  b.Panel("startGameButton", menu, Vec2(0, 0.24f), Vec2(1, 0.74f), Vec2(0), Vec2(0))
      ->AddComponent<StartGameButton>()
      .screens = u;

  Node* logoGroup = b.Panel("LogoGroup", menu, Vec2(0, 0.25f), Vec2(1, 1), Vec2(0), Vec2(0));
  ui.logo = b.At("Logo", logoGroup, Vec2(0.5f), Vec2(0), Vec2(940, 420));
  Node* ball = b.At("LogoBall", ui.logo, Vec2(0.5f), Vec2(0, 110), Vec2(0.5f, 0.5f));
  ball->SetLocalScale(Vec3(380));  // a ball mesh of radius 0.25, 190 units across
  ui.logoBall = &ball->AddComponent<MeshRenderer>();
  ui.logoBall->mesh = meshes::Sphere(0.25f, 18, 28);
  auto ballMat = std::make_shared<Material>();
  ballMat->color = b.c.uiAccentColor;
  ui.logoBall->SetSharedMaterial(ballMat);  // until the selected ball skin is applied
  Outlined(b.Label("Title", ui.logo, Vec2(0.5f), Vec2(0, -110), Vec2(940, 200), 170, "HOOPFALL"));

  // Hint: the finger slides left and right above the call to play.
  Node* hint = b.At("Hint", menu, Vec2(0.5f), Vec2(0, -300), Vec2(700, 300));
  ui.tutorialFinger = b.At("TutorialFinger", hint, Vec2(0.5f), Vec2(0, 40), Vec2(160, 160));
  Text* finger = b.Glyph("Icon", ui.tutorialFinger, Vec2(0), 130, kHand, kWhite);
  finger->node()->AddComponent<Shadow>().effectColor = kSoftShadow;
  Outlined(b.Label("Label", hint, Vec2(0.5f), Vec2(0, -100), Vec2(700, 90), 58, "HOLD AND SLIDE"));

  // The best score to beat, at the top left, across from the settings.
  Node* best = b.At("MenuBest", menu, Vec2(0, 1), Vec2(190, -110), Vec2(300, 120));
  b.Glyph("Icon", best, Vec2(-90, 0), 70, kTrophy, Color(1, 0.8f, 0.2f, 1));
  ui.menuBestScoreText =
      Outlined(b.Label("menuBestScore", best, Vec2(0.5f), Vec2(50, 0), Vec2(200, 110), 76, "0"));
  ui.menuBestScoreText->align = TextAlign::Left;
  best->SetActive(false);

  // Settings: the gear at the top right opens a row of switches to its left, clear of the logo.
  ui.settingsButton = b.Switch("settingsButton", menu, Vec2(-110, -110), kCog);
  ui.soundButton = b.Switch("soundButton", menu, Vec2(-290, -110), kVolume);
  ui.soundOff = b.SlashMark(ui.soundButton);
  ui.vibrationButton = b.Switch("vibrationButton", menu, Vec2(-470, -110), kMobile);
  ui.vibrationOff = b.BuzzMark(ui.vibrationButton);
  ui.vibrationOffSlash = b.SlashMark(ui.vibrationButton, "VibrationOff");
  ui.gdprButton = b.Switch("gdprButton", menu, Vec2(-650, -110), kShield);
  b.ButtonOf(ui.settingsButton)->onClick = [m] { m->ToggleSettings(); };
  b.ButtonOf(ui.soundButton)->onClick = [m] { m->ChangeSoundButtonState(false); };
  b.ButtonOf(ui.vibrationButton)->onClick = [m] { m->ChangeVibrationButtonState(false); };
  b.ButtonOf(ui.gdprButton)->onClick = [] {
    if (GlobalManager* g = GlobalManager::GetInstance()) g->ToggleGDPR();
  };

  // The three other screens, along the bottom.
  ui.customizationButton = MenuButton(b, "customizationButton", menu, -340, kBrush, "SKINS",
                                      &ui.customizationProgressBar);
  ui.challengesButton =
      MenuButton(b, "challengesButton", menu, 0, kFlag, "CHALLENGES", &ui.challengesProgressBar);
  ui.prizeMachineButton = MenuButton(b, "prizeMachineButton", menu, 340, kGift, "PRIZE", nullptr);
  b.ButtonOf(ui.customizationButton)->onClick = [u] { u->MenuToShop(); };
  b.ButtonOf(ui.challengesButton)->onClick = [u] { u->MenuToChallenges(); };
  b.ButtonOf(ui.prizeMachineButton)->onClick = [u] { u->MenuToPrize(); };
  ui.customizationButtonAttention =
      b.AttentionMark("customizationButtonAttention", ui.customizationButton);
  ui.challengesButtonAttention = b.AttentionMark("challengesButtonAttention", ui.challengesButton);
  ui.prizeMachineAttention = b.AttentionMark("prizeMachineAttention", ui.prizeMachineButton);
}

// Game-over panel on the root canvas, over the gameplay canvas and its final score: the best
// score, the place of the cross-promotion square, and the social, restart and leaderboard
// buttons on a card.
void BuildGameover(UiBuilder& b, Node* root, ScreenSet& s) {
  const SceneConfig& c = b.c;
  RunScreens::Parts& ui = s.runParts;
  Node* gameover = ui.gameover = b.Stretch("Gameover", root);
  Node* safe = b.SafePanel("SafeArea", gameover);
  Node* bestRow = b.At("Best", safe, Vec2(0.5f, 1), Vec2(0, -470), Vec2(700, 130));
  b.Fill(bestRow, Color(0, 0, 0, 0.3f), 65);
  ui.bestScoreIcon =
      b.Glyph("bestScoreIcon", bestRow, Vec2(-240, 0), 78, kTrophy, Color(1, 0.8f, 0.2f, 1))
          ->node();
  b.Label("BestLabel", bestRow, Vec2(0.5f), Vec2(-60, 0), Vec2(220, 110), 60, "BEST");
  ui.bestScoreText =
      b.Label("BestScore", bestRow, Vec2(0.5f), Vec2(170, 0), Vec2(300, 120), 84, "0");
  ui.newBestText = Outlined(b.Label("newBest", safe, Vec2(0.5f, 1), Vec2(0, -360), Vec2(900, 110),
                                    90, "NEW BEST!", Color(1, 0.84f, 0.25f, 1)));
  ui.newBestText->node()->SetActive(false);
  // The square stands aside, on the card's right: clear of the raised hoop in the middle and of
  // the restart button below.
  ui.quorvaleSquarePic = b.At("QuorvaleSquare", safe, Vec2(0.5f, 0), Vec2(330, 730), Vec2(320, 320))
                             ->GetComponent<RectTransform>();

  Node* card = b.At("Buttons", safe, Vec2(0.5f, 0), Vec2(0, 330), Vec2(980, 420));
  b.Fill(card, c.uiPanelColor, 70);
  ui.restartButton = b.ButtonNode("restartButton", card, Vec2(0.5f), Vec2(0, 0), Vec2(300, 300),
                                  c.uiAccentColor, 150);
  b.Glyph("Icon", ui.restartButton, Vec2(0), 150, kRepeat, kWhite);
  ui.socialButton =
      b.ButtonNode("socialButton", card, Vec2(0.5f), Vec2(-320, 0), Vec2(190, 190), kWhite, 95);
  ui.socialButton->GetComponent<Shadow>()->effectColor = Color(0, 0, 0, 0.4f);
  ui.fb = SceneTexture("facebook");
  ui.instagram = SceneTexture("instagram");
  ui.socialIcon = ui.socialButton->GetComponent<Image>();
  ui.socialIcon->sprite = ui.fb;
  ui.socialGlyph = b.Glyph("Icon", ui.socialButton, Vec2(0), 100, kFacebook, kWhite);
  ui.fbGlyph = Utf8(kFacebook);
  ui.instagramGlyph = Utf8(kInstagram);
  ui.leaderboardButton = b.ButtonNode("leaderboardButton", card, Vec2(0.5f), Vec2(320, 0),
                                      Vec2(190, 190), Color(0.2f, 0.72f, 0.42f), 95);
  b.Glyph("Icon", ui.leaderboardButton, Vec2(0), 90, kChart, kWhite);
  b.ButtonOf(ui.restartButton)->onClick = [] {
    if (GameController* g = Game()) g->Restart();
  };
  // The run as a replay to share; beside the hoop, across from the square.
  Node* share = b.ButtonNode("shareButton", safe, Vec2(0.5f, 0), Vec2(-330, 730), Vec2(300, 150),
                             c.uiAccentColor, 65);
  b.Label("Label", share, Vec2(0.5f), Vec2(0), Vec2(260, 110), 56, "SHARE");
  Text* note = b.Label("shareNote", safe, Vec2(0.5f, 0), Vec2(0, 600), Vec2(1000, 70), 38, "");
  if (auto* request = b.e.Service<ShareRequest>()) request->note = note;
  b.ButtonOf(share)->onClick = [&e = b.e] {
    if (auto* request = e.Service<ShareRequest>()) request->pending = true;
  };
  b.ButtonOf(ui.socialButton)->onClick = [] {
    if (GameController* g = Game()) g->GotoSocial();
  };
  b.ButtonOf(ui.leaderboardButton)->onClick = [] {
    if (GameController* g = Game()) g->OpenScores();
  };

  // The player's own best scores, over the game-over screen (it takes every press there).
  Node* scores = ui.bestScoresPanel = b.Stretch("BestScores", gameover);
  b.Fill(scores, Color(0.03f, 0.05f, 0.12f, 0.75f), 0, true);
  Node* sheet = b.At("Sheet", scores, Vec2(0.5f), Vec2(0, 40), Vec2(900, 1200));
  b.Fill(sheet, Color(0.13f, 0.15f, 0.22f, 1), 70, true);  // opaque: the screen's texts stay under
  b.Label("Title", sheet, Vec2(0.5f, 1), Vec2(-40, -110), Vec2(700, 120), 68, "BEST SCORES");
  ui.bestScoresList =
      b.Label("bestScoresList", sheet, Vec2(0.5f), Vec2(0, -80), Vec2(620, 900), 60, "");
  ui.bestScoresList->valign = TextVAlign::Top;
  // Two columns that line up: every digit a cell wide and each row ending at the same edge
  // (the dates are all as wide), so the scores end in one column too.
  ui.bestScoresList->tabularDigits = true;
  ui.bestScoresList->align = TextAlign::Right;
  ui.bestScoresList->wrap = true;  // the line saying why the boards are not there is a sentence
  Node* close = b.ButtonNode("bestScoresCloseButton", sheet, Vec2(1, 1), Vec2(-90, -90),
                             Vec2(kFingerButton), kWhite, 75);
  b.Glyph("Icon", close, Vec2(0), 70, kClose, kNavy);
  RunScreens* run = s.run;
  b.ButtonOf(close)->onClick = [run] { run->CloseBestScores(); };
  scores->SetActive(false);

  // The ways back from a challenge run, hidden by the game-over screen of a default run.
  ui.backToChallengesButton = b.ButtonNode("backToChallengesButton", safe, Vec2(0.5f, 0),
                                           Vec2(0, 640), Vec2(520, 150), c.uiAccentColor);
  b.Label("Label", ui.backToChallengesButton, Vec2(0.5f), Vec2(0), Vec2(500, 130), 60,
          "CHALLENGES");
  ui.backToMenuChallengesButton = b.ButtonNode("backToMenuChallengesButton", safe, Vec2(0.5f, 0),
                                               Vec2(0, 820), Vec2(520, 150), c.uiAccentColor);
  b.Label("Label", ui.backToMenuChallengesButton, Vec2(0.5f), Vec2(0), Vec2(500, 130), 60, "MENU");
  ui.backToChallengesButton->SetActive(false);
  ui.backToMenuChallengesButton->SetActive(false);
  gameover->SetActive(false);
}

}  // namespace

void BuildScreens(Engine& e, const SceneConfig& c, AssembledScene& out) {
  UiBuilder b{e, c, out.iconFont};
  Camera* cam = out.camera;
  ScreenSet s;

  Node* root = e.scene.CreateNode("Canvas");
  b.MakeCanvas(root, 10, 2, cam);
  UIController* u = s.ui = &root->AddComponent<UIController>();
  s.menu = &root->AddComponent<MenuScreen>();
  s.run = &root->AddComponent<RunScreens>();
  s.menuParts.defaultShadowColor = c.defaultShadowColor;
  s.menuParts.completedShadowColor = c.completedShadowColor;
  BuildGameplay(b, cam, s.runParts);
  BuildMenu(b, root, s);
  BuildGameover(b, root, s);
  BuildBoardsScreen(b, s.runParts.gameover, s.run);
  // Over the menu and the game-over screen, at the top, clear of the banner and the buttons,
  // while progress cannot be saved.
  Node* notice = b.At("SavingNotice", root, Vec2(0.5f, 1), Vec2(0, -55), Vec2(760, 60));
  auto& savingNotice = notice->AddComponent<SavingNotice>();
  savingNotice.label = b.Label("Label", notice, Vec2(0.5f), Vec2(0), Vec2(760, 60), 36,
                               "Progress cannot be saved", Color(1, 1, 1, 0.85f), false)
                           ->node();
  savingNotice.label->SetActive(false);

  if (out.shop) BuildShopScreen(b, cam, s, *out.shop);
  BuildChallengesScreen(b, cam, s);
  Node* back = nullptr;
  s.prizeParts.prize = TitledScreen(b, "PrizeCanvas", "PRIZE MACHINE", cam, "prizeBackButton",
                                    &back, [u] { u->PrizeToMenu(); });
  s.prize = &s.prizeParts.prize->node()->AddComponent<PrizeScreen>();
  BuildPrizeScreen(b, s.prizeParts.prize->node(), out);
  Node* note = s.prizeParts.noConnection =
      b.At("prizeNoConnection", s.prizeParts.prize->node()->FindChild("SafeArea"), Vec2(0.5f, 0),
           Vec2(0, 570), Vec2(960, 150));
  b.Fill(note, Color(0, 0, 0, 0.55f), 60);
  b.Label("Text", note, Vec2(0.5f), Vec2(0), Vec2(900, 140), 52,
          "no connection: free spins need the internet")
      ->wrap = true;
  note->SetActive(false);
  BuildInfoPanel(b, cam, s);

  // Confetti in the world, in front of the camera.
  Node* confettiNode = e.scene.CreateNode("Confetti");
  confettiNode->SetPosition(c.cameraPosition + Vec3(7, -7, 0));
  s.runParts.confettiParticles = &confettiNode->AddComponent<ParticleSystem>();
  ConfigureEffect(*s.runParts.confettiParticles, c.confetti);
  confettiNode->SetActive(false);

  s.menu->Wire(s.menuParts);
  s.run->Wire(s.runParts);
  if (s.shop) s.shop->Wire(s.shopParts);
  s.challenges->Wire(s.challengesParts);
  s.prize->Wire(s.prizeParts);
  s.info->Wire(s.infoParts);
  u->menu = s.menu;
  u->runScreens = s.run;
  u->shopScreen = s.shop;
  u->challengesScreen = s.challenges;
  u->prizeScreen = s.prize;
  u->info = s.info;
  out.ui = u;
}

void WireScreens(Engine& e, AssembledScene& out) {
  UIController& u = *out.ui;
  GameController* run = out.game;
  ChallengesController* challenges = u.challengesScreen->challenges;
  u.run = run;
  u.rig = out.player;
  u.sounds = out.sound;
  u.shop = out.shop;
  u.challenges = challenges;
  u.prizeMachine = out.prizeMachine;
  u.menu->run = run;
  u.menu->shop = out.shop;
  u.menu->challenges = challenges;
  u.runScreens->run = run;
  u.runScreens->screens = &u;
  u.runScreens->rig = out.player;
  u.runScreens->sounds = out.sound;
  if (u.shopScreen) u.shopScreen->shop = out.shop;
  u.prizeScreen->machine = out.prizeMachine;
  u.prizeScreen->sounds = out.sound;
  u.info->shop = out.shop;
  u.info->challenges = challenges;
  u.info->prizeMachine = out.prizeMachine;
  u.info->sounds = out.sound;
  run->UI = &u;
  run->runScreens = u.runScreens;
  run->shop = out.shop;
  run->prizeMachine = out.prizeMachine;
  // Every button clicks with the game's sounds, the shop's template and its copies too.
  std::vector<CustomButtonScript*> buttons;
  for (size_t i = 0; i < e.scene.rootCount(); ++i)
    e.scene.root(i)->GetComponentsInChildren<CustomButtonScript>(buttons, true);
  for (CustomButtonScript* button : buttons) button->sounds = out.sound;
  // Start-up ends once the configuration has arrived or been given up on, for a run awake.
  out.global->onConfigLoaded = [run] {
    if (run->awoken()) run->OnConfigLoaded();
  };
}

}  // namespace hf::app
