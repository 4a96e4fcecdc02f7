// The prize machine's pictures, painted in code: the drums' ball, hoop and net icons, their
// blurred copies for full speed (smeared along the drum's travel), and the cabinet's panel.
#include <algorithm>
#include <cmath>
#include <map>

#include "app/scene/prize_factory.h"
#include "app/scene/scene_assembler.h"
#include "platform/graphics/texture.h"

namespace hf::app {

namespace {

constexpr int kIconSize = 96;

// Eases from 0 at e0 to 1 at e1, which softens edges instead of stepping them: Smooth(0.78, 0.82,
// 0.8) has t = 0.5 and gives 0.5. The two edges must differ, as their distance is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
// Coverage of a band of half-width w around distance d from a line or curve.
float Band(float d, float w) { return 1 - Smooth(w * 0.7f, w, std::fabs(d)); }
// Lays c at coverage a over a colour whose alpha is not multiplied in; c.a is ignored. Dividing by
// outA takes the weight back out, so half coverage over a clear pixel gives c's full colour at
// alpha 0.5. The early return avoids dividing by zero.
Color Over(Color under, Color c, float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  float outA = a + under.a * (1 - a);
  if (outA <= 0) return Color(0, 0, 0, 0);
  auto mix = [&](float x, float y) { return (x * a + y * under.a * (1 - a)) / outA; };
  return Color(mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), outA);
}

// Icons: u, v in [0, 1], v up, on a transparent ground.
Color Backing(float, float) { return Color(1, 1, 1, 0); }

Color BallIcon(float u, float v) {
  float x = (u - 0.5f) * 2, y = (v - 0.5f) * 2, r = std::hypot(x, y);
  Color c = Backing(u, v);
  c = Over(c, Color(0.95f, 0.45f, 0.1f, 1), 1 - Smooth(0.78f, 0.82f, r));
  // Two straight seams and two circles of radius 0.62 centred at x = 1.05 and -1.05, which cross
  // the middle line at 0.43 and -0.43.
  float seams =
      std::max({Band(x, 0.045f), Band(y, 0.045f), Band(std::hypot(x - 1.05f, y) - 0.62f, 0.045f),
                Band(std::hypot(x + 1.05f, y) - 0.62f, 0.045f)});
  c = Over(c, Color(0.15f, 0.07f, 0.03f, 1), seams * (1 - Smooth(0.76f, 0.8f, r)));
  c = Over(c, Color(0.15f, 0.07f, 0.03f, 1), Band(r - 0.8f, 0.05f));
  return c;
}

Color HoopIcon(float u, float v) {
  float x = (u - 0.5f) * 2, y = (v - 0.5f) * 2;
  Color c = Backing(u, v);
  // The backboard, a white card with a red square, behind the rim.
  float board =
      (1 - Smooth(0.8f, 0.84f, std::fabs(x))) * (1 - Smooth(0.5f, 0.54f, std::fabs(y - 0.35f)));
  c = Over(c, Color(0.97f, 0.97f, 1, 1), board);
  // The comparisons act as 0 or 1 and cut each pair of lines off near the square's corners.
  float sq = std::max(Band(std::fabs(x) - 0.3f, 0.04f) * (std::fabs(y - 0.3f) < 0.26f),
                      Band(std::fabs(y - 0.3f) - 0.25f, 0.04f) * (std::fabs(x) < 0.31f));
  c = Over(c, Color(0.85f, 0.15f, 0.15f, 1), sq);
  // The rim, an ellipse seen from the front and above.
  float e = std::hypot(x / 0.62f, (y + 0.15f) / 0.2f) - 1;
  // e is 0 on the ellipse and scales with its radii, so the band reaches e = 0.055 / 0.22 = 0.25
  // either way: 0.155 at the sides but 0.05 at top and bottom, like a tilted ring.
  c = Over(c, Color(0.95f, 0.3f, 0.08f, 1), Band(e * 0.22f, 0.055f));
  // The net below it.
  float top = -0.2f, bottom = -0.85f;
  if (y < top && y > bottom) {
    float t = (top - y) / (top - bottom);
    float half = 0.6f - 0.25f * t;
    if (std::fabs(x) < half) {
      float s = x / half;
      // The two terms slope opposite ways and cross into a mesh. Adding 10 keeps the argument
      // positive, since fmod takes the sign of its first operand and s * 3 - t * 3 can near -6.
      float threads = std::max(Band(std::fmod(s * 3 + t * 3 + 10, 1.0f) - 0.5f, 0.08f),
                               Band(std::fmod(s * 3 - t * 3 + 10, 1.0f) - 0.5f, 0.08f));
      c = Over(c, Color(0.92f, 0.92f, 0.95f, 1), threads);
    }
  }
  return c;
}

Color NetIcon(float u, float v) {
  float x = (u - 0.5f) * 2, y = (v - 0.5f) * 2;
  Color c = Backing(u, v);
  float top = 0.75f, bottom = -0.8f;
  // The margin leaves room for the end cords' full width; clamping t holds the net's width steady
  // there.
  if (y < top + 0.06f && y > bottom - 0.06f) {
    float t = std::clamp((top - y) / (top - bottom), 0.0f, 1.0f);
    float half = 0.78f - 0.38f * t;
    float inside = 1 - Smooth(half - 0.03f, half + 0.03f, std::fabs(x));
    float s = x / half;
    float threads = std::max(Band(std::fmod(s * 3.5f + t * 4 + 10, 1.0f) - 0.5f, 0.1f),
                             Band(std::fmod(s * 3.5f - t * 4 + 10, 1.0f) - 0.5f, 0.1f));
    float ends = std::max(Band(y - top, 0.06f), Band(y - bottom, 0.05f));
    c = Over(c, Color(0.2f, 0.55f, 1, 1), std::max(threads, ends) * inside);
  }
  return c;
}

using Painter = Color (*)(float, float);

std::shared_ptr<Texture> Paint(const std::string& name, Painter paint, int w, int h) {
  auto t = std::make_shared<Texture>();
  t->name = name;
  t->Resize(w, h);
  // Samples at pixel centres. Row 0 gets v near 1, so the picture's top comes first.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->SetPixel(x, y, paint((x + 0.5f) / float(w), 1 - (y + 0.5f) / float(h)));
  return t;
}

// Smears a picture along v: the drum at full speed.
std::shared_ptr<Texture> Blurred(const Texture& src, const std::string& name, int radius) {
  auto t = std::make_shared<Texture>();
  t->name = name;
  t->Resize(src.width, src.height);
  for (int x = 0; x < src.width; ++x)
    for (int y = 0; y < src.height; ++y) {
      Color sum(0, 0, 0, 0);
      float n = 0;
      for (int k = -radius; k <= radius; ++k) {
        Color p = src.GetPixel(x, std::clamp(y + k, 0, src.height - 1));
        // Weighting colour by alpha keeps clear pixels from tinting the smear: with 10 of 25 rows
        // opaque orange, the result is still orange, at alpha 0.4 * 0.9 = 0.36.
        sum = Color(sum.r + p.r * p.a, sum.g + p.g * p.a, sum.b + p.b * p.a, sum.a + p.a);
        n += 1;
      }
      float a = sum.a / n;
      t->SetPixel(x, y,
                  sum.a > 0 ? Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a * 0.9f)
                            : Color(0, 0, 0, 0));
    }
  return t;
}

// The cabinet's face: the colour with a lighter top, two trim bands and rivets.
Color Cabinet(float u, float v) {
  Color base = Lerp(Color(0.72f, 0.72f, 0.72f, 1), Color(1, 1, 1, 1), Smooth(0.0f, 1.0f, v));
  float band = std::max(Band(v - 0.08f, 0.025f), Band(v - 0.92f, 0.025f));
  base = Over(base, Color(1, 0.85f, 0.3f, 1), band);
  float rivet = 0;
  // Halving the v distance makes each rivet twice as tall as wide in texture coordinates.
  for (float ry : {0.04f, 0.96f})
    for (int i = 0; i < 8; ++i)
      rivet = std::max(rivet,
                       1 - Smooth(0.008f, 0.014f, std::hypot(u - (i + 0.5f) / 8, (v - ry) * 0.5f)));
  return Over(base, Color(1, 0.95f, 0.7f, 1), rivet);
}

}  // namespace

// "cabinet" is left out although PrizeTexture paints it, so a wheel can't name it as a picture.
bool PrizeSpriteKnown(const std::string& name) {
  for (const char* k : {"ball", "hoop", "net", "ballFast", "hoopFast", "netFast"})
    if (name == k) return true;
  return false;
}

namespace {

// The prize machine's art is not on the menu: painted behind it (PaintDeferredTexture) or when
// the prize screen first draws it.
std::shared_ptr<Texture> PaintPrizeTexture(const std::string& name) {
  std::shared_ptr<Texture> t;
  if (name == "cabinet") {
    t = Paint(name, Cabinet, 128, 128);
  } else {
    bool fast = name.size() > 4 && name.compare(name.size() - 4, 4, "Fast") == 0;
    std::string icon = fast ? name.substr(0, name.size() - 4) : name;
    Painter p = icon == "ball"   ? BallIcon
                : icon == "hoop" ? HoopIcon
                : icon == "net"  ? NetIcon
                                 : nullptr;
    if (!p) return nullptr;
    if (fast) {
      std::shared_ptr<Texture> sharp = PrizeTexture(icon);
      sharp->Realise();
      t = Blurred(*sharp, name, kIconSize / 8);
    } else {
      t = Paint(name, p, kIconSize, kIconSize);
    }
  }
  t->mipmaps = true;
  return t;
}

}  // namespace

std::shared_ptr<Texture> PrizeTexture(const std::string& name) {
  static std::map<std::string, std::weak_ptr<Texture>> cache;
  if (auto t = cache[name].lock()) return t;
  if (name != "cabinet" && !PrizeSpriteKnown(name)) return nullptr;
  auto t = DeferTexture(name, [name] { return PaintPrizeTexture(name); });
  cache[name] = t;
  return t;
}

}  // namespace hf::app
