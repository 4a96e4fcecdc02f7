// PlayerController: the feedback of play. Floating score text, combo particles, perfect
// ring, background flash, camera shake and the miss marker. Tweens of the score text and the
// flash are restarted, never queued, when the next ball comes before they finish.
#include <algorithm>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/text_mesh.h"
#include "platform/particles/particle_system.h"
#include "rig/player_controller.h"

namespace hf {

namespace {
// Plays the visible answer to a catch or a miss, mostly as tweens that run on after the call
// returns. The score text owns its colour, tilt, scale and rise, each reset before it is animated
// again. The background flash animates dummyMaterial, and each tween update copies that colour to
// the camera and fog. The camera shake only writes shakeVector, which the rig's frame update turns
// into a camera offset.
constexpr float kTextRise = 0.5f;
constexpr float kFlashSeconds = 1.5f;

// The lambda keeps a bare pointer and reads the colour when called, so the material must outlive
// any tween using it.
TweenGetter ColorGetter(Material* m) {
  return [m] { return m->color.ToVec4(); };
}
TweenSetter ColorSetter(Material* m) {
  return [m](const Vec4& v) { m->color = Color::FromVec4(v); };
}
}  // namespace

void PlayerController::PlayScoreEffect(GameComboState combo, int extra, int points) {
  TweenEngine& tw = Engine::Get().tweens;
  scoreField->SetActive(true);
  char text[16];
  std::snprintf(text, sizeof text, "+%d", points);
  scoreFieldTextText->text = text;
  Material* mat = &scoreFieldTextRenderer->material();
  // The old fade and punches must stop before the values are reset below, or they would go on
  // writing over the new ones.
  tw.Kill(mat);
  tw.Kill(scoreFieldText);
  // Upright for the camera: a view rolled over (a flipped challenge) rolls the text with it,
  // as the screen's own texts are, so "+6" never reads "9+".
  float roll = cam ? cam->node()->eulerAngles().z : 0.0f;
  scoreFieldText->SetLocalEulerAngles(Vec3(0, 0, roll));
  // Assigning the whole colour also restores the alpha that the last fade took away.
  mat->color = combo != GameComboState::DEFAULT ? Color::White() : defaultScoreTextColor;
  // A delay of 0.3 s plus a 0.2 s fade ends at 0.5 s, together with the rise.
  tw.Float([mat] { return Vec4(mat->color.a, 0, 0, 0); },
           [mat](const Vec4& v) { mat->color.a = v.x; }, 0.0f, 0.2f)
      .SetDelay(0.3f)
      .SetEase(Ease::OutSine)
      .SetTarget(mat);
  if (combo == GameComboState::HARD_SMOKE || combo == GameComboState::FIRE) {
    float degrees = combo == GameComboState::FIRE ? 20.0f : 10.0f;
    tw.PunchRotation(scoreFieldText, Vec3(0, 0, degrees), 0.5f, 10, 1);
  }
  if (combo == GameComboState::FIRE) {
    // An extra of 0 gives a = 0.5 and a scale of 1.25; from 2 upwards a stays at 0.6 and the scale
    // at 1.3.
    float a = std::min(float(extra) * 0.05f + 0.5f, 0.6f);
    scoreFieldText->SetLocalScale(Vec3(1.0f + 0.5f * a));
    tw.PunchScale(scoreFieldText, Vec3(0.5f), 0.5f, 10, 1);
  } else {
    scoreFieldText->SetLocalScale(Vec3(1));
  }
  tw.Kill(scoreField);
  scoreField->SetLocalPosition(Vec3(0, 1, 0));
  tw.LocalMoveY(scoreField, 2.5f, kTextRise).SetEase(Ease::OutSine);
  // A plain catch starts no flash and leaves one already running alone.
  if (combo == GameComboState::DEFAULT) return;
  Material* bg = dummyMaterial.get();
  tw.Kill(bg, true);
  if (useGradientFlash)
    defaultBallFlashColor = gradientFlash.Evaluate(Engine::Get().random.Value());
  bg->color = combo == GameComboState::FIRE ? defaultBallFlashColor : defaultFlashColor;
  // Always fades towards the resting background, whatever colour the flash began with.
  tw.ColorTo(ColorGetter(bg), ColorSetter(bg), defaultBgColor, kFlashSeconds)
      .SetEase(Ease::OutSine)
      .SetTarget(bg)
      .OnUpdate([this] { UpdateBgAndFogColor(); });
}

// The levels map to entries one lower: SMOKE to 0, HARD_SMOKE to 1, FIRE to 2. DEFAULT wraps to a
// huge index, and the tests below let it only stop the effects.
void PlayerController::PlayComboEffect(GameComboState combo) {
  ResetComboEffects();
  size_t i = size_t(int(combo) - 1);
  if (int(combo) >= 1 && i < comboEffects.size()) comboEffects[i]->Play();
  // Fire burns on top of the hard smoke effect.
  if (combo == GameComboState::FIRE) comboEffects[1]->Play();
}

void PlayerController::ResetComboEffects() {
  for (ParticleSystem* e : comboEffects) e->Stop();
}

void PlayerController::ResetScoreEffect() { scoreField->SetActive(false); }

void PlayerController::ShowPerfectRing() {
  perfectRing->startColor = perfectRingColor;
  perfectRing->Emit(1);
}

void PlayerController::ShakeCamera() {
  shakeTweenId.Kill();
  // The shake starts from the current value, so what an interrupted one left must be cleared
  // first.
  shakeVector = Vec3(0);
  // Only x and y shake, the two components the camera placement reads. Having this object as
  // target lets the destructor end the tween.
  shakeTweenId = Engine::Get()
                     .tweens
                     .Shake([this] { return Vec4(shakeVector, 0); },
                            [this](const Vec4& v) { shakeVector = Vec3(v); }, 1.0f, 0.5f, 10, 10.0f,
                            true, Vec3(1, 1, 0))
                     .SetTarget(this);
}

// The marker grows from nothing for a second, and HideFail follows 1.25 s of real time after the
// call.
void PlayerController::ShowFail(Vec3 pos) {
  TweenEngine& tw = Engine::Get().tweens;
  fail->SetActive(true);
  fail->SetPosition(pos);
  fail->SetLocalScale(Vec3(0));
  tw.Scale(fail, 1.0f, 1.0f).SetEase(Ease::OutElastic);
  tw.DelayedCall(
        1.25f, [this] { HideFail(); }, TimeBase::Real)
      .SetTarget(this);
}

// Only shrinks the marker; the node stays active until Reset switches it off.
void PlayerController::HideFail() {
  Engine::Get().tweens.Scale(fail, 0.0f, 1.0f).SetEase(Ease::InBack);
}

void PlayerController::UpdateBgAndFogColor() {
  cam->backgroundColor = dummyMaterial->color;
  // The fog is optional, so a scene without render settings still gets its background.
  if (auto* rs = Engine::Get().Service<RenderSettings>()) rs->fogColor = dummyMaterial->color;
}

}  // namespace hf
