#include "ui/widgets/custom_button_script.h"

#include "gameplay/sound_controller.h"
#include "platform/core/node.h"
#include "platform/services/haptics.h"

namespace hf {

void CustomButtonScript::OnPointerDown() {
  node()->SetLocalScale(Vec3(kPressedScale));
  if (sounds) sounds->Play(Sounds::BUTTON, 1.0f);
}

void CustomButtonScript::OnPointerUp() {
  node()->SetLocalScale(Vec3(1));
  // The allow flag follows the vibration setting: nothing is felt with vibration off.
  GetHaptics().Play(HapticKind::LightImpact);
}

}  // namespace hf
