#include "app/prize_state.h"

#include "customization/prize_machine_controller.h"
#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "persistence/timer_controller.h"
#include "platform/core/node.h"
#include "platform/ui/widgets.h"
#include "ui/prize_screen.h"
#include "ui/ui_controller.h"

namespace hf::app {

nlohmann::ordered_json PrizeState(const UIController* ui) {
  const PrizeMachineController* m = ui ? ui->prizeMachine : nullptr;
  const TimerController* t = m ? m->prizeMachineTimer : nullptr;
  nlohmann::ordered_json j;
  j["processing"] = m && m->processing;
  j["connected"] = t && t->IsConnected();
  j["ready"] = t && t->IsReady();
  // The countdown as its display shows it: "connecting" or digits and colons only.
  j["display"] = t ? t->DisplayText(TimerFormat::H_MM_SS) : "";
  // What the screen says when no time can be had (null while it says nothing).
  const Node* note = ui && ui->prizeScreen ? ui->prizeScreen->parts().noConnection : nullptr;
  const Text* said = note ? note->GetComponentInChildren<Text>() : nullptr;
  if (said && said->isActiveAndEnabled() && t && t->Unreachable())
    j["notice"] = said->text;
  else
    j["notice"] = nullptr;
  j["step"] = Storage::GetInt(keys::kPrizeStep);
  if (m && m->hasLastResult()) {
    const auto& r = m->lastResults();
    j["lastResult"] = {{"wheels", {r[0], r[1], r[2]}}, {"jackpot", m->lastJackpot()}};
  } else {
    j["lastResult"] = nullptr;
  }
  j["earnedSpinPending"] = m && m->earnedSpinPending();
  return j;
}

}  // namespace hf::app
