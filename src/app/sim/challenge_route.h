#pragma once
// The way a player reaches a challenge: from the menu to the challenge screen, the list
// dragged until the challenge's button shows, the button, then Go on its info page. Stepped
// once before each frame, with real presses and drags through the input, so it works the same
// on the headless program, the desktop and the web page. From the info page of another
// challenge it closes the page first; from the info page of this one it presses Go at once.
#include <functional>
#include <string>
#include <vector>

#include "app/sim/replay_log.h"
#include "platform/ui/button_list.h"

namespace hf::app {

class GameApp;

class ChallengeRoute {
 public:
  enum class Status { Walking, Started, Lost };
  using Apply = std::function<void(const InputEvent&)>;

  ChallengeRoute(int number, Apply apply)
      : number_(number), name_(std::to_string(number)), apply_(std::move(apply)) {}
  // Before a frame. Started once the challenge run plays; Lost when the way is blocked
  // (a screen it does not know for too long).
  Status Step(GameApp& app);
  void Restart() { waited_ = 0, pause_ = 0, dragStep_ = -1, pressing_ = false; }

 private:
  bool PressNow(GameApp& app, const std::string& name);
  bool DragList(GameApp& app);
  void Tap(float x, float y);

  int number_;
  std::string name_;
  Apply apply_;
  std::vector<ButtonInfo> buttons_;
  int waited_ = 0;  // frames since the last step forward
  int pause_ = 0;   // frames to let the screen settle after an action
  bool pressing_ = false;
  float pressX_ = 0, pressY_ = 0;
  int dragStep_ = -1;  // -1: no drag under way
  float dragX_ = 0, dragY_ = 0, dragBy_ = 0;
};

}  // namespace hf::app
