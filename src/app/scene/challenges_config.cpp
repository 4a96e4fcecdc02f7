// The challenge screen's section of scene.json: the button template's look and the colours
// from easy to hard. A look that cannot fit the grid is refused with the field's name.
#include "app/scene/json_reader.h"
#include "app/scene/scene_config.h"
#include "challenges/challenges_controller.h"

namespace hf::app {

void ReadChallengesScreenConfig(JsonReader& root, ChallengesScreenConfig* out) {
  JsonReader s = root.Object("challenges");
  out->buttonSize = s.Float("buttonSize", {0, 1000});
  out->cornerRadius = s.Float("cornerRadius", {0, 1000});
  out->numberSize = s.Int("numberSize", {1, 400});
  out->numberColor = s.ColorValue("numberColor");
  out->markColor = s.ColorValue("markColor");
  out->listColor = s.ColorValue("listColor");
  out->difficultyGradient = s.GradientValue("difficultyGradient");
  if (!root.ok()) return;
  const float spacing = ChallengesController::kSpacing;
  if (!(out->buttonSize > 0 && out->buttonSize <= spacing))
    s.Fail(s.path() + ".buttonSize",
           "must be above 0 and at most " + std::to_string(int(spacing)) + " (the grid's spacing)");
  else if (!(out->cornerRadius >= 0 && out->cornerRadius <= out->buttonSize * 0.5f))
    s.Fail(s.path() + ".cornerRadius", "must be between 0 and half the button size");
  else if (out->numberSize <= 0)
    s.Fail(s.path() + ".numberSize", "must be above 0");
  else if (out->difficultyGradient.empty())
    s.Fail(s.path() + ".difficultyGradient.colors", "needs at least one colour");
}

}  // namespace hf::app
