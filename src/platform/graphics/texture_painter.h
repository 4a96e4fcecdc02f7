#pragma once
// The brushes of the painted textures: smooth steps, hashed and value noise, and a painter of
// equirectangular balls (seams over a leather the caller colours). Shared by the engine's
// textures and the skin textures; every result is deterministic.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/math.h"
#include "platform/graphics/texture.h"

namespace hf::textures::paint {

inline float Smoothstep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Integer hash to [0, 1): the grain of the ball and the wood.
inline float Hash(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xffffff) / float(0x1000000);
}

// Value noise with smooth interpolation, tiled every `period` cells along x.
inline float Noise(float x, float y, int seed, int period = 1 << 20) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto h = [&](int a, int b) { return Hash(((a % period) + period) % period, b, seed); };
  float a = Lerp(h(ix, iy), h(ix + 1, iy), fx);
  float b = Lerp(h(ix, iy + 1), h(ix + 1, iy + 1), fx);
  return Lerp(a, b, fy);
}

inline std::shared_ptr<Texture> Make(const char* name, int w, int h) {
  auto t = std::make_shared<Texture>();
  t->name = name;
  t->Resize(std::max(w, 1), std::max(h, 1));
  return t;
}

// 0 on a seam, 1 away from seams, for a point on the unit sphere.
inline float SeamMask(Vec3 p, float width) {
  float d = std::min(std::fabs(p.y), std::fabs(p.x));  // equator and the meridian circle
  d = std::min(d, std::fabs(std::fabs(p.z) - (0.62f + 0.3f * p.x * p.x)));  // the curved pair
  return Smoothstep(width * 0.6f, width, d);
}

// Paints an equirectangular ball. leather(p, grain, flame) gives the colour at the point p
// of the unit sphere; grain is fine noise and flame a coarser one, both in [0, 1].
template <class F>
std::shared_ptr<Texture> Ball(const char* name, int height, Color seam, float seamWidth,
                              F leather) {
  height = std::max(height, 8);
  auto t = Make(name, height * 2, height);
  t->repeat = true;
  for (int y = 0; y < t->height; ++y) {
    float theta = kPi * (float(y) + 0.5f) / float(t->height);  // row 0: the north pole
    for (int x = 0; x < t->width; ++x) {
      float phi = 2 * kPi * (float(x) + 0.5f) / float(t->width);
      Vec3 p(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      float grain =
          Hash(x, y, 7) * 0.5f + Noise(float(x) * 0.25f, float(y) * 0.25f, 3, t->width / 4) * 0.5f;
      float flame = Noise(float(x) / 12.0f, float(y) / 6.0f, 11, std::max(t->width / 12, 1));
      Color c = leather(p, grain, flame);
      t->SetPixel(x, y, seamWidth > 0 ? Lerp(seam, c, SeamMask(p, seamWidth)) : c);
    }
  }
  return t;
}

inline Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Flames from a deep base colour through a middle to a hot tip.
inline Color Flame(float grain, float lat, float flame, Color base, Color mid, Color tip) {
  float heat = Clamp01(flame * 0.9f + (lat * 0.5f + 0.5f) * 0.35f + grain * 0.15f);
  return heat < 0.5f ? Lerp(base, mid, heat * 2) : Lerp(mid, tip, (heat - 0.5f) * 2);
}

// A round sprite from alpha(r) where r is 0 at the centre and 1 at the edge.
template <class F>
std::shared_ptr<Texture> Round(const char* name, int size, Color rgb, F alphaAt) {
  size = std::max(size, 4);
  auto t = Make(name, size, size);
  t->mipmaps = true;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Vec2 d((float(x) + 0.5f) / float(size) * 2 - 1, (float(y) + 0.5f) / float(size) * 2 - 1);
      Color c = rgb;
      c.a = Clamp01(alphaAt(glm::length(d), d));
      t->SetPixel(x, y, c);
    }
  return t;
}

}  // namespace hf::textures::paint
