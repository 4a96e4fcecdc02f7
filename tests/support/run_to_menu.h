#pragma once
// The one way a test or benchmark brings a started game to its menu: frames until start-up
// has reached it, at most ten seconds' worth. `frame` runs one frame (the game's own by
// default, or one that also steers). False when the menu never came.
#include <functional>

#include "app/game_app.h"

namespace hf::test {

inline bool RunToMenu(app::GameApp& app, const std::function<void()>& frame = {}) {
  for (int i = 0; i < 600 && app.ScreenName() != "menu"; ++i) frame ? frame() : app.RunFrame();
  return app.ScreenName() == "menu";
}

}  // namespace hf::test
