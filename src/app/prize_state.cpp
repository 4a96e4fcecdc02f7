#include "app/prize_state.h"

#include "customization/prize_machine_controller.h"
#include "persistence/storage.h"
#include "persistence/timer_controller.h"
#include "ui/ui_controller.h"

namespace hf::app {

namespace {
const char* Bool(bool b) { return b ? "true" : "false"; }
}  // namespace

void AppendPrizeState(std::string& s, const UIController* ui) {
  const PrizeMachineController* m = ui ? ui->prizeMachine : nullptr;
  const TimerController* t = m ? m->prizeMachineTimer : nullptr;
  s += ",\"prize\":{\"processing\":";
  s += Bool(m && m->processing);
  s += ",\"connected\":";
  s += Bool(t && t->IsConnected());
  s += ",\"ready\":";
  s += Bool(t && t->IsReady());
  // The countdown as its display shows it: "connecting" or digits and colons only.
  s += ",\"display\":\"";
  s += t ? t->DisplayText(TimerFormat::H_MM_SS) : "";
  s += "\",\"step\":" + std::to_string(Storage::GetInt(PrizeMachineController::kPrizeStepKey));
  s += ",\"lastResult\":";
  if (m && m->hasLastResult()) {
    const auto& r = m->lastResults();
    s += "{\"wheels\":[" + std::to_string(r[0]) + "," + std::to_string(r[1]) + "," +
         std::to_string(r[2]) + "],\"jackpot\":";
    s += Bool(m->lastJackpot());
    s += "}";
  } else {
    s += "null";
  }
  s += ",\"earnedSpinPending\":";
  s += Bool(m && m->earnedSpinPending());
  s += "}";
  const ShopController* shop = ui ? ui->shopController : nullptr;
  s += ",\"skins\":{\"unlocked\":" + std::to_string(shop ? shop->GetUnlockedSkinsCount() : 0);
  s += ",\"total\":" + std::to_string(shop ? shop->GetTotalSkinsCount() : 0) + "}";
}

}  // namespace hf::app
