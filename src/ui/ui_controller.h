#pragma once
// UIController: owns every screen and every move between screens. It sits on the root canvas
// (the canvas with the menu and game-over panels). This file and ui_controller.cpp hold the
// start-up-to-menu flow, the menu-to-run and game-over-to-menu moves, the logo ball and the
// shared pop-in and feature punch; revive_gameover_screens.cpp holds the revive countdown,
// the restart countdown and the game-over screen.
//
// Scene wiring: every field except shopController and challengesController (Init takes them
// from the shop and challenges canvases; until then they may be wired directly).
#include <memory>

#include "gameplay/game_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace hf {

class Canvas;
class ChallengesController;
class Image;
class MeshRenderer;
class Node;
class ParticleSystem;
class RectTransform;
class ShopController;
class Text;
class Texture;

class UIController : public Behaviour {
 public:
  HF_COMPONENT_CLONE(UIController)
  void RemapReferences(const CloneContext& ctx) override;

  // Menu.
  Node* menu = nullptr;
  Node* logo = nullptr;
  MeshRenderer* logoBall = nullptr;

  // Gameplay and revive.
  Canvas* gameplay = nullptr;
  Text* gameplayScoreField = nullptr;
  Text* gameplayTemporaryInfoField = nullptr;
  Text* gameplayChallengeTimeField = nullptr;
  Node* reviveContainer = nullptr;
  Text* startFromReviveCounter = nullptr;
  Node* reviveButton = nullptr;
  Text* reviveCounter = nullptr;

  // Game over.
  Node* gameover = nullptr;
  Text* bestScoreText = nullptr;
  Node* bestScoreIcon = nullptr;
  std::shared_ptr<Texture> instagram;
  std::shared_ptr<Texture> fb;
  Image* socialIcon = nullptr;
  Node* socialButton = nullptr;
  Node* restartButton = nullptr;
  Node* leaderboardButton = nullptr;
  Node* backToChallengesButton = nullptr;
  Node* backToMenuChallengesButton = nullptr;
  ParticleSystem* confettiParticles = nullptr;

  // Shop and challenges.
  ShopController* shopController = nullptr;
  ChallengesController* challengesController = nullptr;

  RectTransform* quorvaleSquarePic = nullptr;

  static constexpr float kPlayPlaneDistance = 30.0f;
  static constexpr float kEndPlaneDistance = 2.6f;
  static constexpr int kReviveSeconds = 5;
  static constexpr int kRestartSeconds = 3;

  ~UIController() override;

  // Start-up and menu.
  void Init();
  void ProceedToGame();
  void MenuToGameplay();
  void GameoverToMenu();
  void ApplyBallToLogo();
  void ShowUIElement(Node* obj, float delay);
  void FeatureUIElement(Node* obj, float delay);

  // Revive offer, restart countdown, game over (revive_gameover_screens.cpp).
  void GameplayToRevive();
  void ResetRevive();
  void ReviveToGameplay();
  void GameplayToGameover(bool revive);
  void GameplayToGameOverVisual();
  void ResetGameover();
  void RandomizeSocialButtonState();
  bool IsFacebookButton() const;
  bool IsInstagramButton() const;

  // Moves of the challenge and shop screens that a run already needs.
  void GameplayToChallenges();
  void Try();

 private:
  void InitMenu();
  void ResetMenu();
  static void SetShown(Node* n, bool shown);
  static void SetShown(Text* t, bool shown);
  Node* RootCanvasNode() const;
};

}  // namespace hf
