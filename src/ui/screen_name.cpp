#include "ui/screen_name.h"

#include "gameplay/game_controller.h"
#include "platform/core/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "ui/pause_screen.h"
#include "ui/ui_controller.h"

namespace hf {

namespace {
bool Shown(const Node* n) { return n && n->activeInHierarchy(); }
bool Shown(const Canvas* c) { return c && Shown(c->node()); }
}  // namespace

const char* ScreenOf(const UIController* ui, const PauseScreen* pause, const Node* rig) {
  if (!GameController::instance || !ui) return "loading";
  if (ui->InfoOpen()) return "info";
  if (pause && pause->shown()) return "pause";
  if (pause && pause->counting()) return "countdown";
  if (Shown(ui->shop)) return "shop";
  if (Shown(ui->challenges)) return "challenges";
  if (Shown(ui->prize)) return "prize";
  if (Shown(ui->gameover)) return "gameover";
  if (Shown(ui->reviveContainer)) return "revive";
  if (ui->startFromReviveCounter && Shown(ui->startFromReviveCounter->node())) return "countdown";
  if (Shown(ui->gameplay)) return "run";
  if (Shown(rig) && Shown(ui->menu)) return "menu";
  return "loading";
}

}  // namespace hf
