// The screens: the root canvas (menu and game-over panels) with the UI controller, and the
// gameplay canvas (score, notices, the revive offer and the restart countdown).
#include "app/scene/scene_assembler.h"
#include "platform/core/engine.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/texture.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "ui/ui_controller.h"

namespace hf::app {

namespace {

struct UiBuilder {
  Engine& e;
  const SceneConfig& c;

  Node* Panel(const char* name, Node* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    Node* n = e.scene.CreateNode(name, parent);
    auto& rt = n->AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.SetAnchoredPosition(pos);
    rt.sizeDelta = size;
    return n;
  }
  Node* Stretch(const char* name, Node* parent) { return Panel(name, parent, Vec2(0), Vec2(1), Vec2(0), Vec2(0)); }
  Text* Label(const char* name, Node* parent, Vec2 anchor, Vec2 pos, Vec2 size, int fontSize, const char* text) {
    Node* n = Panel(name, parent, anchor, anchor, pos, size);
    auto& t = n->AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = c.uiTextColor;
    n->AddComponent<Shadow>().effectColor = Color(0, 0, 0, 0.35f);
    return &t;
  }
  Node* ButtonNode(const char* name, Node* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color, const char* label) {
    Node* n = Panel(name, parent, anchor, anchor, pos, size);
    auto& img = n->AddComponent<Image>();
    img.color = color;
    img.cornerRadius = std::min(size.x, size.y) * 0.3f;
    n->AddComponent<Button>();
    n->AddComponent<Shadow>();
    if (label && *label) Label("Label", n, Vec2(0.5f), Vec2(0), size, 56, label);
    return n;
  }
  Canvas* MakeCanvas(Node* n, float planeDistance, int order) {
    auto& cv = n->AddComponent<Canvas>();
    cv.planeDistance = planeDistance;
    cv.sortingOrder = order;
    cv.referenceResolution = Vec2(1080, 1920);
    cv.matchWidthOrHeight = 0;
    n->AddComponent<RectTransform>();
    return &cv;
  }
};

}  // namespace

void BuildScreens(Engine& e, const SceneConfig& c, AssembledScene& out) {
  UiBuilder b{e, c};

  // Gameplay canvas: shown during a run, under the game-over screen.
  Node* gameplayNode = e.scene.CreateNode("GameplayCanvas");
  Canvas* gameplay = b.MakeCanvas(gameplayNode, UIController::kPlayPlaneDistance, 1);
  gameplay->worldCamera = out.camera;
  Text* score = b.Label("Score", gameplayNode, Vec2(0.5f, 1), Vec2(0, -260), Vec2(900, 220), 140, "0");
  Text* info = b.Label("TemporaryInfo", gameplayNode, Vec2(0.5f, 1), Vec2(0, -330), Vec2(900, 260), 90, "");
  info->node()->SetActive(false);
  Text* time = b.Label("ChallengeTime", gameplayNode, Vec2(0.5f, 1), Vec2(0, -120), Vec2(500, 120), 70, "00:00");
  time->node()->SetActive(false);
  Text* restart = b.Label("StartFromReviveCounter", gameplayNode, Vec2(0.5f, 0.5f), Vec2(0, 300), Vec2(400, 300), 220, "3");
  restart->node()->SetActive(false);

  Node* revive = b.Stretch("ReviveContainer", gameplayNode);
  auto& dim = revive->AddComponent<Image>();
  dim.color = Color(0, 0, 0, 0.45f);
  Node* reviveButton = b.ButtonNode("ReviveButton", revive, Vec2(0.5f), Vec2(0, 0), Vec2(560, 560), c.uiAccentColor, "");
  Text* counter = b.Label("ReviveCounter", reviveButton, Vec2(0.5f), Vec2(0, 40), Vec2(400, 300), 240, "5");
  b.Label("ReviveLabel", reviveButton, Vec2(0.5f), Vec2(0, -170), Vec2(520, 100), 64, "revive");
  b.ButtonNode("ReviveSkipButton", revive, Vec2(0.5f, 0), Vec2(0, 330), Vec2(420, 130), Color(1, 1, 1, 0.2f), "no thanks");
  revive->SetActive(false);
  gameplayNode->SetActive(false);

  // Root canvas: the loading logo, the menu and the game-over panel.
  Node* rootNode = e.scene.CreateNode("Canvas");
  b.MakeCanvas(rootNode, 10, 2)->worldCamera = out.camera;
  auto& ui = rootNode->AddComponent<UIController>();
  Node* menu = b.Stretch("Menu", rootNode);
  Node* logoGroup = b.Panel("LogoGroup", menu, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(900, 400));
  Node* logo = b.Panel("Logo", logoGroup, Vec2(0.5f), Vec2(0.5f), Vec2(0, 0), Vec2(900, 300));
  b.Label("Title", logo, Vec2(0.5f), Vec2(0, 0), Vec2(900, 240), 150, "HOOPFALL");
  Node* startArea = b.Panel("StartArea", menu, Vec2(0, 0), Vec2(1, 0.62f), Vec2(0), Vec2(0));
  startArea->AddComponent<Button>();
  b.Label("Hint", startArea, Vec2(0.5f, 0.5f), Vec2(0, -80), Vec2(900, 120), 60, "touch to play");

  Node* gameover = b.Stretch("Gameover", rootNode);
  Text* best = b.Label("BestScore", gameover, Vec2(0.5f, 1), Vec2(60, -520), Vec2(600, 140), 90, "0");
  Node* bestIcon = b.Panel("BestScoreIcon", gameover, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(-240, -520), Vec2(110, 110));
  bestIcon->AddComponent<Image>().color = c.uiAccentColor;
  Node* restartButton = b.ButtonNode("RestartButton", gameover, Vec2(0.5f, 0), Vec2(0, 420), Vec2(520, 180), c.uiAccentColor, "restart");
  Node* social = b.ButtonNode("SocialButton", gameover, Vec2(0.5f, 0), Vec2(-300, 420), Vec2(150, 150), Color(0.25f, 0.4f, 0.8f), "");
  Node* leaderboard = b.ButtonNode("LeaderboardButton", gameover, Vec2(0.5f, 0), Vec2(300, 420), Vec2(150, 150), Color(0.3f, 0.7f, 0.4f), "");
  Node* backToChallenges = b.ButtonNode("BackToChallengesButton", gameover, Vec2(0.5f, 0), Vec2(0, 640), Vec2(520, 150), c.uiAccentColor, "challenges");
  Node* backToMenu = b.ButtonNode("BackToMenuChallengesButton", gameover, Vec2(0.5f, 0), Vec2(0, 820), Vec2(520, 150), c.uiAccentColor, "menu");
  Node* square = b.Panel("QuorvaleSquare", gameover, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 80), Vec2(600, 600));
  gameover->SetActive(false);

  // Confetti in the world, in front of the camera.
  Node* confettiNode = e.scene.CreateNode("Confetti");
  confettiNode->SetPosition(c.cameraPosition + Vec3(7, -7, 0));
  confettiNode->SetEulerAngles(Vec3(0, 0, 0));
  auto& confetti = confettiNode->AddComponent<ParticleSystem>();
  ConfigureEffect(confetti, c.confetti);
  confettiNode->SetActive(false);

  ui.menu = menu;
  ui.logo = logo;
  ui.gameplay = gameplay;
  ui.gameplayScoreField = score;
  ui.gameplayTemporaryInfoField = info;
  ui.gameplayChallengeTimeField = time;
  ui.reviveContainer = revive;
  ui.startFromReviveCounter = restart;
  ui.reviveButton = reviveButton;
  ui.reviveCounter = counter;
  ui.gameover = gameover;
  ui.bestScoreText = best;
  ui.bestScoreIcon = bestIcon;
  ui.socialIcon = social->GetComponent<Image>();
  ui.fb = SceneTexture("facebook");
  ui.instagram = SceneTexture("instagram");
  ui.socialButton = social;
  ui.restartButton = restartButton;
  ui.leaderboardButton = leaderboard;
  ui.backToChallengesButton = backToChallenges;
  ui.backToMenuChallengesButton = backToMenu;
  ui.confettiParticles = &confetti;
  ui.quorvaleSquarePic = square->GetComponent<RectTransform>();
  ui.shopController = out.shop;
  out.ui = &ui;
}

}  // namespace hf::app
