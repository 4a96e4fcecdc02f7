/*
 * Evaluates colour and alpha separately from two key lists with one shared sampler. The
 * constructor sorts both lists by time, which the sampler's linear scan relies on to find the two
 * keys around t. Outside the keys, the nearest end's value holds.
 */
#include "platform/core/gradient.h"

#include <algorithm>

namespace hf {

namespace {
template <class K, class V, class Get>
V Sample(const std::vector<K>& keys, float t, V fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const K& a = keys[i - 1];
      const K& b = keys[i];
      float span = b.time - a.time;
      // Keys at 0.2 and 0.6 with t = 0.3 give s = 0.25.
      float s = span > 0 ? (t - a.time) / span : 1;
      return get(a) + (get(b) - get(a)) * s;
    }
  }
  // Reached when t is NaN, because every comparison above is then false.
  return get(keys.back());
}
}  // namespace

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
  // Stable sorting keeps keys with equal times in their given order, which makes a hard step: at
  // that time the earlier key applies, just after it the later one.
  std::stable_sort(colors_.begin(), colors_.end(),
                   [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
  std::stable_sort(alphas_.begin(), alphas_.end(),
                   [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
  Vec3 rgb = Sample(colors_, t, Vec3(1),
                    [](const ColorKey& k) { return Vec3(k.color.r, k.color.g, k.color.b); });
  float a = Sample(alphas_, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
  return {rgb.x, rgb.y, rgb.z, a};
}

}  // namespace hf
