/*
 * Polls the settings store every update and switches the label only when the answer changes.
 */
#include "ui/widgets/saving_notice.h"

#include "platform/core/node.h"
#include "platform/core/wiring.h"
#include "platform/storage/settings_store.h"

namespace hf {

void SavingNotice::CheckWiring(WiringReport& report) const {
  report.Require("SavingNotice.label", label);
}

void SavingNotice::Update() {
  const bool failing = GetSettings().SavingFails();
  // shown_ starts false, so a label left active in the scene stays visible until a failure has
  // come and gone.
  if (failing == shown_) return;
  shown_ = failing;
  label->SetActive(failing);
}

}  // namespace hf
