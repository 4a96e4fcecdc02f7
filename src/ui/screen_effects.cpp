/*
 * Switches elements on and off and animates their scale through the engine's tweens. The two
 * effects never activate a node, so a hidden element needs SetShown as well.
 */
#include "ui/screen_effects.h"

#include "gameplay/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/services/haptics.h"
#include "platform/ui/widgets.h"

namespace hf {

void SetShown(Node* n, bool shown) { n->SetActive(shown); }
void SetShown(Text* t, bool shown) { t->node()->SetActive(shown); }

void ShowUIElement(Node* obj, float delay) {
  // Set at once, not after the delay, so the element stays invisible while it waits.
  obj->SetLocalScale(Vec3(0));
  Engine::Get().tweens.Scale(obj, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(delay);
}

void FeatureUIElement(Node* obj, float delay, SoundController* sounds, const void* owner) {
  TweenEngine& tw = Engine::Get().tweens;
  // Ends earlier tweens on obj so that punches do not pile up.
  tw.Kill(obj, true);
  tw.PunchScale(obj, Vec3(0.1f), 0.5f, 5, 1).SetDelay(delay);
  tw.DelayedCall(delay, [sounds] {
      if (sounds) sounds->PlayPitch(Sounds::STARTUP, 0.85f, 1.0f);
      GetHaptics().Play(HapticKind::LightImpact);
    }).SetTarget(owner);
}

}  // namespace hf
