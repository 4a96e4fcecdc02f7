#pragma once
// The standard easing curves (Robert Penner's set) by name, mapping t in [0, 1] to progress.
#include <string_view>

namespace hf {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The tween engine's default easing when none is given.
constexpr Ease kDefaultEase = Ease::OutQuad;

float EaseValue(Ease ease, float t);
// "out-back", "in-out-sine", "linear" ...; false for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace hf
