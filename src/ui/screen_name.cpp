/*
 * Names the screen now in front as one word. The tests run in order and the first match wins, so
 * screens that lie over others must be asked first.
 */
#include "ui/screen_name.h"

#include "gameplay/game_controller.h"
#include "platform/core/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "ui/challenges_screen.h"
#include "ui/info_panel.h"
#include "ui/menu_screen.h"
#include "ui/pause_screen.h"
#include "ui/prize_screen.h"
#include "ui/run_screens.h"
#include "ui/shop_screen.h"
#include "ui/ui_controller.h"

namespace hf {

namespace {
bool Shown(const Node* n) { return n && n->activeInHierarchy(); }
bool Shown(const Canvas* c) { return c && Shown(c->node()); }
}  // namespace

const char* ScreenOf(const UIController* ui, const PauseScreen* pause, const Node* rig) {
  if (!GameController::instance || !ui) return "loading";
  const RunScreens::Parts& run = ui->runScreens->parts();
  if (ui->info->IsOpen()) return "info";
  if (pause && pause->shown()) return "pause";
  // "countdown" has two sources: this one after a pause, and the restart count after a revive
  // further down.
  if (pause && pause->counting()) return "countdown";
  if (ui->shopScreen && Shown(ui->shopScreen->canvas())) return "shop";
  if (Shown(ui->challengesScreen->canvas())) return "challenges";
  if (Shown(ui->prizeScreen->canvas())) return "prize";
  if (Shown(run.gameover)) return "gameover";
  if (Shown(run.reviveContainer)) return "revive";
  if (Shown(run.startFromReviveCounter->node())) return "countdown";
  // Asked after pause, game over and revive, because the gameplay canvas can still be active
  // beneath them.
  if (Shown(run.gameplay)) return "run";
  // The menu counts only while the rig is active too; a null rig gives "loading".
  if (Shown(rig) && Shown(ui->menu->parts().menu)) return "menu";
  return "loading";
}

}  // namespace hf
