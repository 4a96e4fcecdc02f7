// hf_screen_shots OUT_DIR: walks the real game through its screens under a window (run it with
// xvfb-run) and writes one PNG per screen: menu, settings open, run, revive offer, restart
// countdown, game over, the shop with each of its tabs and the prize machine. A tool for
// looking at the layout, not a test.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_app.h"
#include "customization/prize_machine_controller.h"
#include "customization/shop_controller.h"
#include "gameplay/game_controller.h"
#include "persistence/storage.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/shop_screen.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: hf_screen_shots OUT_DIR [WIDTH HEIGHT [TOP BOTTOM]]\n"
                 "  TOP, BOTTOM: the notch and home-indicator bands, in pixels\n");
    return 2;
  }
  std::string out = argv[1];
  Window window;
  WindowOptions wo;
  if (argc > 3) {
    wo.width = std::atoi(argv[2]);
    wo.height = std::atoi(argv[3]);
  }
  std::string error;
  if (!window.Create(wo, &error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  GameAppOptions ao;
  ao.host = HostKind::Desktop;
  ao.settingsDir = out + "/settings";
  ao.screenWidth = window.framebufferWidth();
  ao.screenHeight = window.framebufferHeight();
  ao.videoSeconds = 0.1f;  // the revive's video is over before the countdown's shot
  GameApp app(ao);
  window.AttachInput(&app.engine().input);
  if (argc > 5) {
    float top = float(std::atof(argv[4])), bottom = float(std::atof(argv[5]));
    float w = float(window.framebufferWidth()), h = float(window.framebufferHeight());
    app.engine().input.SetSafeArea({0, bottom, w, h - top - bottom});
  }
  if (!app.Start(&error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  Renderer renderer;
  if (!renderer.Init(&error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;

  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      window.PollEvents();
      app.RunFrame();
    }
  };
  auto shot = [&](const char* name) {
    renderer.Render(app.engine(), window.framebufferWidth(), window.framebufferHeight());
    std::string path = out + "/" + name + ".png";
    if (!ReadPixelsToPng(path, window.framebufferWidth(), window.framebufferHeight()))
      std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
    window.SwapBuffers();
    std::printf("%s: %s\n", name, app.ScreenName().c_str());
  };

  shot("loading");  // start-up has not finished before the first frame
  frames(200);
  shot("menu");
  UIController* ui = app.scene().ui;
  GameController* gc = GameController::instance;
  ui->menu->ToggleSettings();
  ui->menu->parts().gdprButton->SetActive(true);  // as in a consent region, to see the whole row
  frames(60);
  shot("settings");
  ui->menu->ChangeSoundButtonState(false);
  ui->menu->ChangeVibrationButtonState(false);
  shot("switches_off");
  ui->menu->ChangeSoundButtonState(false);
  ui->menu->ChangeVibrationButtonState(false);
  ui->menu->ToggleSettings();
  Storage::Save("bestScore", 20);  // a run qualifies for a revive only against a best score
  ui->MenuToGameplay();
  frames(100);
  for (int i = 0; i < 12; ++i) gc->Score(i % 3 == 0);
  frames(10);
  shot("run");
  gc->Miss(Vec3(-3, 0, 0), true);
  frames(150);
  shot("revive");
  gc->TryRevive();  // the video watched to the end
  frames(40);
  shot("countdown");
  frames(200);
  for (int i = 0; i < 9; ++i) gc->Score(true);  // past the best: a record, at fire
  frames(10);
  shot("fire");
  gc->Miss(Vec3(-3, 0, 0), true);
  frames(260);
  shot("gameover");
  ui->runScreens->OpenBestScores();
  frames(40);
  shot("best_scores");
  ui->runScreens->CloseBestScores();
  gc->Restart();
  ui->menu->parts().challengesButtonAttention->SetActive(
      true);  // as after a prize win and a game over
  frames(120);
  shot("menu_again");
  ui->MenuToShop();
  frames(60);
  shot("shop");
  ui->ShopHoopsTab();
  frames(30);
  shot("shop_hoops");
  ui->ShopNetsTab();
  frames(30);
  shot("shop_nets");
  ShopController* shop = ui->shop;
  ui->ShopBallsTab();
  shop->tryCandidate = shop->balls[1];
  shop->tryCandidateType = ItemType::BALL;
  ui->OpenInfo(InfoType::LOCKED_ITEM);
  frames(40);
  shot("info_locked");
  shop->tryCandidate = shop->balls.back();
  ui->OpenInfo(InfoType::LOCKED_ITEM);
  frames(40);
  shot("info_locked_challenge");
  ui->prizeMachine->wonItem = shop->hoops[2];
  ui->prizeMachine->wonItemType = ItemType::HOOP;
  ui->OpenInfo(InfoType::UNLOCKED_ITEM);
  frames(40);
  shot("info_unlocked");
  ui->CloseInfo();
  // Every skin unlocked, to see them in their own colours.
  for (const auto* list : {&shop->balls, &shop->hoops, &shop->nets})
    for (Node* skin : *list) Storage::Save(skin->name(), 1);
  ui->ShopToMenu();
  ui->MenuToShop();
  frames(45);
  shot("shop_open_balls");
  ui->ShopHoopsTab();
  frames(45);
  shot("shop_open_hoops");
  ui->ShopNetsTab();
  frames(45);
  shot("shop_open_nets");
  ui->ShopToMenu();
  frames(60);
  ui->MenuToChallenges();
  frames(60);
  shot("challenges");
  ui->ChallengesToMenu();
  frames(60);
  ui->MenuToPrize();
  frames(60);
  shot("prize");
  ui->PrizeToMenu();
  frames(60);
  std::printf("back: %s\n", app.ScreenName().c_str());
  // The prize machine: at rest, mid-spin, at the jackpot of the first spin.
  ui->MenuToPrize();
  frames(60);
  shot("prize");
  ui->prizeMachine->Launch(true);
  frames(110);
  shot("prize_spin");
  frames(215);
  shot("prize_jackpot");
  frames(400);
  shot("prize_after");
  return 0;
}
