#pragma once
// RunScreens: the screens of a run. The gameplay canvas with the run's texts (score, notices,
// challenge clock), the revive offer with its five-second countdown, the restart countdown
// after a granted revive, and the game-over panel on the root canvas with its social button,
// the place of the cross-promotion square, the confetti of a record and the list of the
// player's own best scores. Each countdown keeps its count in its own text.
//
// Scene wiring: every part below not marked optional, and the partners run, screens, rig and
// sounds; checked at assembly (CheckWiring) and trusted after.
#include <memory>
#include <string>

#include "platform/core/behaviour.h"

namespace hf {

class BoardsScreen;
class Canvas;
class GameController;
class Image;
class Node;
class ParticleSystem;
class PlayerController;
class RectTransform;
class SoundController;
class Text;
class Texture;
class UIController;

class RunScreens : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(RunScreens)

  struct Parts {
    Canvas* gameplay = nullptr;
    Text* gameplayScoreField = nullptr;
    Text* gameplayTemporaryInfoField = nullptr;
    Text* gameplayChallengeTimeField = nullptr;
    Node* reviveContainer = nullptr;
    Text* startFromReviveCounter = nullptr;
    Node* reviveButton = nullptr;
    Text* reviveCounter = nullptr;
    Node* gameover = nullptr;
    Text* bestScoreText = nullptr;
    Node* bestScoreIcon = nullptr;
    std::shared_ptr<Texture> instagram;
    std::shared_ptr<Texture> fb;
    Image* socialIcon = nullptr;
    Text* socialGlyph = nullptr;  // optional: the network's icon over the picture
    std::string fbGlyph, instagramGlyph;
    Node* socialButton = nullptr;
    Node* restartButton = nullptr;
    Node* leaderboardButton = nullptr;
    Node* backToChallengesButton = nullptr;
    Node* backToMenuChallengesButton = nullptr;
    ParticleSystem* confettiParticles = nullptr;
    Text* newBestText = nullptr;      // "NEW BEST!" beside the confetti of a new best score
    Node* bestScoresPanel = nullptr;  // the player's own best scores, from the leaderboard button
    Text* bestScoresList = nullptr;
    RectTransform* quorvaleSquarePic = nullptr;
  };

  // Partners.
  GameController* run = nullptr;      // resumes after the restart countdown; says whether a record
  UIController* screens = nullptr;    // the revive offer running out moves to game over
  PlayerController* rig = nullptr;    // put aside under the game-over panel
  SoundController* sounds = nullptr;  // the countdowns' ticks, the game-over chime
  BoardsScreen* boards = nullptr;     // optional: the global boards, when a server answers

  static constexpr float kPlayPlaneDistance = 30.0f;
  static constexpr float kEndPlaneDistance = 2.6f;
  static constexpr int kReviveSeconds = 5;
  static constexpr int kRestartSeconds = 3;

  ~RunScreens() override;
  void Wire(const Parts& parts) { p_ = parts; }
  // Read-only, for the state report and tests; the screen alone changes its parts.
  const Parts& parts() const { return p_; }
  void CheckWiring(WiringReport& report) const override;
  void Update() override;  // the cross-promotion square follows its place

  // The gameplay canvas; hidden on start-up with the revive offer and the game-over panel.
  void HideAll();
  void ShowRun();
  void HideRun();
  Canvas* gameplayCanvas() const { return p_.gameplay; }

  // The run's own texts, which the run writes, and where they stand in front of the camera.
  Text* scoreField() const { return p_.gameplayScoreField; }
  Text* noticeField() const { return p_.gameplayTemporaryInfoField; }
  Text* clockField() const { return p_.gameplayChallengeTimeField; }
  void SetPlaneDistance(float distance);
  // A fresh run: the score shown, the notice, the clock and the confetti hidden.
  void ResetHud();
  void PlayConfetti();
  bool RestartCountdownShown() const;
  bool GameoverShown() const;
  RectTransform* quorvaleSquarePlace() const { return p_.quorvaleSquarePic; }

  // Revive offer and restart countdown.
  void StartReviveCountdown();
  void ResetRevive();
  void HideRevive();
  // A line in the run's notice place (cleared with the hud at the next run).
  void SayNotice(const char* text);
  void StartRestartCountdown();

  // Game over.
  void ShowGameover();
  void HideGameover();
  void RandomizeSocialButtonState();
  bool IsFacebookButton() const;
  bool IsInstagramButton() const;
  // The global boards when a game server is configured; else, or with `why` (what kept the
  // boards away), the list of the player's best scores with their dates, newest first, and
  // the line saying why under it.
  void OpenBestScores(const std::string& why = "");
  void CloseBestScores();

 private:
  Parts p_;
};

}  // namespace hf
