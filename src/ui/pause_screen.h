#pragma once
// PauseScreen: the pause over a run, the same on every host. It offers resume, restart and the
// menu; while it shows, and through the 3-2-1 that leads back into play, the game stands
// (Engine::SetGamePaused): the run's clocks, the challenge clock and the balls in flight.
// Restart and menu leave the run without a game over. Only a run being played can pause.
//
// Scene wiring: canvas (its panel holds the three buttons), pauseResumeButton,
// pauseRestartButton, pauseMenuButton, pauseCounter (the 3-2-1, on the same canvas outside the
// panel), game; onMenu is installed by the screens' coordinator.
#include "platform/core/behaviour.h"
#include "platform/core/small_function.h"

namespace hf {

class Canvas;
class GameController;
class Node;
class Text;

class PauseScreen : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(PauseScreen)
  Canvas* canvas = nullptr;
  Node* panel = nullptr;
  Node* pauseResumeButton = nullptr;
  Node* pauseRestartButton = nullptr;
  Node* pauseMenuButton = nullptr;
  Text* pauseCounter = nullptr;
  GameController* game = nullptr;
  // From the left run to the menu screen (the gameplay canvas hidden, the menu shown).
  SmallFunction<void()> onMenu;

  static constexpr int kResumeSeconds = 3;

  ~PauseScreen() override;
  void CheckWiring(WiringReport& report) const override;

  // Shows the screen over a run being played (a count under way stops); false otherwise.
  bool Pause();
  // The screen goes and a 3-2-1 leads back into play.
  void Resume();
  // A new run of the same kind; the menu.
  void Restart();
  void ToMenu();
  bool shown() const;     // the screen with its buttons
  bool counting() const;  // the 3-2-1
  // Shown or counting: the game stands.
  bool holding() const { return shown() || counting(); }

 private:
  void Count(int n);
  void Leave();  // the screen and the count go, the game moves again
};

}  // namespace hf
