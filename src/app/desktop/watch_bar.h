#pragma once
// WatchBar: the desktop watch view's controls, drawn in the game's own view on a canvas in
// front of every screen: pause or go on, x1 / x2 / x4, restart and, when the watch came from
// somewhere the player returns to, back. At the replay's end a card shows "Game Over" and the
// recorded score. Nothing here is a button of the game: the watched run's recorded presses
// cannot reach it, and the viewer's mouse is matched against it by the host alone.
#include <array>
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace hf {
class Engine;
class Font;
class Node;
class Text;
}  // namespace hf

namespace hf::app {

class WatchBar {
 public:
  enum class Press { None, Pause, Speed1, Speed2, Speed4, Restart, Back };

  // Builds the bar in `engine`'s scene; `back` adds the back control.
  WatchBar(Engine& engine, std::shared_ptr<Font> font, bool back);
  // What a press at `pointer` (pixels, origin lower-left) on a screen of that size hits.
  Press HitTest(Vec2 pointer, int screenWidth, int screenHeight) const;
  // Shows the state: paused or playing, the speed chosen.
  void Show(bool paused, int speed);
  // The card at the replay's end with the recorded score.
  void ShowCard(int score);
  bool cardShown() const;

 private:
  struct Control {
    Node* node = nullptr;
    Press press = Press::None;
  };
  std::array<Control, 6> controls_{};
  Text* pauseLabel_ = nullptr;
  Node* card_ = nullptr;
  Text* cardScore_ = nullptr;
};

}  // namespace hf::app
