#pragma once
// The whole game in a real window, drawn each frame, with a fresh settings folder: the
// fixture of the screen benchmarks. Started, run to its menu and past the work a drawn game
// leaves for its spare frames, so the measured frames are those of a game open a while.
// Needs a display (xvfb-run).
#include <memory>
#include <string>

#include "app/game_app.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "support/run_to_menu.h"
#include "support/temp_folder.h"

namespace hf::bench {

struct DrawnGame {
  hf::test::TempFolder dir;
  Window window;
  Renderer renderer;
  std::unique_ptr<app::GameApp> app;
  std::string error;  // why ok() is false: no display, no GL ES 3.0 or a bad scene
  int w = 0, h = 0;

  explicit DrawnGame(const char* folderName) : dir(folderName) {
    if (!window.Create(WindowOptions{}, &error) || !renderer.Init(&error)) return;
    app::GameAppOptions o;
    o.host = app::HostKind::Desktop;
    o.settingsDir = dir.path();
    o.ads = "never";
    o.screenWidth = w = window.framebufferWidth();
    o.screenHeight = h = window.framebufferHeight();
    auto game = std::make_unique<app::GameApp>(o);
    if (!game->Start(&error)) return;
    if (!test::RunToMenu(*game)) {
      error = "the game never reached its menu";
      return;
    }
    game->FinishSpareWork();
    app = std::move(game);
  }
  bool ok() const { return app != nullptr; }
  void Frame() {
    app->RunFrame();
    renderer.Render(app->engine(), w, h);
  }
};

}  // namespace hf::bench
