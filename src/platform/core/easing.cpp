/*
 * Maps a progress value t to an eased value by closed formulas, one for each named curve, and
 * looks curves up by their text names. EaseFromName turns a name into an Ease, which EaseValue
 * then evaluates; the bounce curves share the helper OutBounce. No state is kept between calls, so
 * the same input gives the same result in any order of calls.
 */
#include "platform/core/easing.h"

#include <cmath>
#include <string>

#include "platform/core/portable_math.h"

namespace hf {

namespace {
constexpr float kPiF = 3.14159265358979323846f;
// Sets how far the back curves overshoot: InBack dips to about -0.1 and OutBack rises to about
// 1.1.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at height 1. As n is d squared, the first reaches 1 at t = 1 / d; each
// later one is centred on its own interval and raised so that its edges touch 1 again. In the
// second, the edge lies 0.5 / d from the centre, giving 0.25 + 0.75 = 1.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

// Input outside 0 to 1 is clamped, but the result may leave that range for the back and elastic
// curves, so callers must not use it as a bounded fraction.
float EaseValue(Ease e, float t) {
  // The exact ends matter because some formulas miss them: InExpo at 0 would give 2^-10, about
  // 0.001, and OutExpo at 1 about 0.999.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - math::Cos(t * kPiF / 2);
    case Ease::OutSine:
      return math::Sin(t * kPiF / 2);
    case Ease::InOutSine:
      return -(math::Cos(kPiF * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    // The in-out curves run the in form at double speed over the first half and its mirror image
    // over the second: t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - math::Pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - math::Pow(1 - t, 3.0f);
    // The leading factor makes both halves meet at 0.5: 4 * 0.125 here, 8 / 16 for the quartic and
    // 16 / 32 for the quintic.
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - math::Pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - math::Pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : 1 - math::Pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1 - math::Pow(1 - t, 5.0f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16 * t * t * t * t * t : 1 - math::Pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InExpo:
      return math::Pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - math::Pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? math::Pow(2.0f, 20 * t - 10) / 2 : (2 - math::Pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      // The root stays real because t lies strictly between 0 and 1 here: t = 0.6 gives 1 - 0.8 =
      // 0.2.
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - math::Pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // The larger overshoot makes up for each half being scaled to half height; t = 0.25 gives
      // about -0.1.
      const float c = kBack * 1.525f;
      return t < 0.5f ? (math::Pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                      : (math::Pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    // The phase offsets put the sine at -1 where the power is 1, so this curve ends on 1 and
    // OutElastic starts on 0.
    case Ease::InElastic:
      return -math::Pow(2.0f, 10 * t - 10) * math::Sin((t * 10 - 10.75f) * (2 * kPiF / 3));
    case Ease::OutElastic:
      return math::Pow(2.0f, -10 * t) * math::Sin((t * 10 - 0.75f) * (2 * kPiF / 3)) + 1;
    case Ease::InOutElastic: {
      // At t = 0.5 the sine's argument is -1.125 * c, a quarter turn back, so both halves give 0.5
      // there.
      const float c = 2 * kPiF / 4.5f;
      return t < 0.5f ? -(math::Pow(2.0f, 20 * t - 10) * math::Sin((20 * t - 11.125f) * c)) / 2
                      : (math::Pow(2.0f, -20 * t + 10) * math::Sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // For t = 0.25 this is (1 - OutBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by an Ease value without a case above, which then runs linearly.
  return t;
}

// The match is exact, including case and hyphens. On an unknown name out keeps its old value, so a
// caller can set a default first. A new curve needs a row here as well as a case in EaseValue.
bool EaseFromName(std::string_view name, Ease& out) {
  static const struct {
    const char* n;
    Ease e;
  } kNames[] = {
      {"linear", Ease::Linear},
      {"in-sine", Ease::InSine},
      {"out-sine", Ease::OutSine},
      {"in-out-sine", Ease::InOutSine},
      {"in-quad", Ease::InQuad},
      {"out-quad", Ease::OutQuad},
      {"in-out-quad", Ease::InOutQuad},
      {"in-cubic", Ease::InCubic},
      {"out-cubic", Ease::OutCubic},
      {"in-out-cubic", Ease::InOutCubic},
      {"in-quart", Ease::InQuart},
      {"out-quart", Ease::OutQuart},
      {"in-out-quart", Ease::InOutQuart},
      {"in-quint", Ease::InQuint},
      {"out-quint", Ease::OutQuint},
      {"in-out-quint", Ease::InOutQuint},
      {"in-expo", Ease::InExpo},
      {"out-expo", Ease::OutExpo},
      {"in-out-expo", Ease::InOutExpo},
      {"in-circ", Ease::InCirc},
      {"out-circ", Ease::OutCirc},
      {"in-out-circ", Ease::InOutCirc},
      {"in-back", Ease::InBack},
      {"out-back", Ease::OutBack},
      {"in-out-back", Ease::InOutBack},
      {"in-elastic", Ease::InElastic},
      {"out-elastic", Ease::OutElastic},
      {"in-out-elastic", Ease::InOutElastic},
      {"in-bounce", Ease::InBounce},
      {"out-bounce", Ease::OutBounce},
      {"in-out-bounce", Ease::InOutBounce},
  };
  for (auto& k : kNames)
    if (name == k.n) {
      out = k.e;
      return true;
    }
  return false;
}

}  // namespace hf
