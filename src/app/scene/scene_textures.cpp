// Textures the scene wiring names, made in code and cached by name.
#include <cmath>
#include <map>

#include "app/scene/scene_assembler.h"
#include "platform/graphics/texture.h"

namespace hf::app {

namespace {

using Painter = Color (*)(float u, float v);

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Seams of a basketball on an equirectangular map: the equator, a meridian pair and two
// curved side seams.
float Seams(float u, float v) {
  float lon = u * 2 * kPi, lat = (v - 0.5f) * kPi;
  float d = std::fabs(lat);                                   // equator
  d = std::min(d, std::fabs(std::sin(lon)) * std::cos(lat));  // the meridian pair
  float side = std::fabs(std::cos(lon)) * std::cos(lat) - 0.72f;
  d = std::min(d, std::fabs(side) * 0.8f);
  return 1 - Smooth(0.025f, 0.045f, d);
}

Color Mix(Color a, Color b, float t) { return Lerp(a, b, t); }

Color Basketball(float u, float v) {
  float grain = 0.04f * std::sin(u * 900) * std::sin(v * 700);
  Color base(0.96f + grain, 0.45f + grain, 0.1f);
  return Mix(base, Color(0.12f, 0.06f, 0.03f), Seams(u, v));
}
Color BasketballNight(float u, float v) { return Mix(Color(0.2f, 0.22f, 0.55f), Color(0.9f, 0.95f, 1), Seams(u, v)); }
Color Gold(float u, float v) {
  float shine = 0.15f * std::sin(u * 40 + v * 25);
  return Mix(Color(0.95f + shine * 0.3f, 0.75f + shine, 0.2f), Color(0.45f, 0.3f, 0.05f), Seams(u, v));
}
Color Fire(float u, float v) {
  float f = 0.5f + 0.5f * std::sin(u * 6 * kPi + std::sin(v * 9) * 2) * std::cos(v * 5 * kPi);
  Color hot(1, 0.92f, 0.45f), mid(1, 0.45f, 0.05f);
  return Mix(Mix(mid, hot, f), Color(0.3f, 0.02f, 0), Seams(u, v) * 0.8f);
}
Color FireBlue(float u, float v) {
  float f = 0.5f + 0.5f * std::sin(u * 6 * kPi + std::sin(v * 9) * 2) * std::cos(v * 5 * kPi);
  return Mix(Mix(Color(0.1f, 0.45f, 1), Color(0.7f, 0.95f, 1), f), Color(0.02f, 0.05f, 0.3f), Seams(u, v) * 0.8f);
}
Color Beach(float u, float v) {
  const Color bands[6] = {{1, 0.25f, 0.25f}, {1, 1, 1}, {0.2f, 0.55f, 1}, {1, 0.85f, 0.2f}, {1, 1, 1}, {0.2f, 0.8f, 0.4f}};
  int k = int(u * 6) % 6;
  Color c = bands[k];
  if (std::fabs(v - 0.5f) > 0.44f) c = Color(1, 1, 1);
  return c;
}
Color Stripes(float u, float v) {
  float h = std::fmod(v * 5 + u * 2, 1.0f);
  Color c(0.5f + 0.5f * std::cos(6.28f * h), 0.5f + 0.5f * std::cos(6.28f * (h - 0.33f)), 0.5f + 0.5f * std::cos(6.28f * (h - 0.66f)));
  return Mix(c, Color(0.1f, 0.1f, 0.1f), Seams(u, v) * 0.7f);
}
Color Court(float u, float v) {
  // Wooden planks along the court with a painted centre line and key.
  float plank = std::fmod(v * 26, 1.0f);
  float tone = 0.9f + 0.08f * std::sin(std::floor(v * 26) * 12.9898f) + 0.03f * std::sin(u * 300 + v * 40);
  Color wood(0.85f * tone, 0.6f * tone, 0.36f * tone);
  if (plank < 0.04f) wood = Mix(wood, Color(0.45f, 0.3f, 0.15f), 0.6f);
  float x = u * 60 - 26;  // world x along the court
  float z = v * 26 - 13;
  bool line = std::fabs(x - 8) < 0.08f || std::fabs(std::fabs(z) - 12) < 0.1f ||
              std::fabs(std::hypot(x - 8, z) - 3) < 0.08f || std::fabs(std::hypot(x + 2, z) - 5) < 0.09f;
  return line ? Color(1, 0.97f, 0.9f) : wood;
}
Color Stands(float u, float v) {
  float row = std::fmod(v * 14, 1.0f);
  float seat = std::fmod(u * 60, 1.0f);
  Color base(0.18f, 0.3f, 0.5f);
  if (row < 0.15f) base = Color(0.12f, 0.2f, 0.36f);
  if (seat < 0.1f) base = Mix(base, Color(0.05f, 0.1f, 0.2f), 0.5f);
  float glow = Smooth(0.6f, 1.0f, v);
  return Mix(base, Color(0.55f, 0.75f, 0.95f), glow * 0.5f);
}
Color NetPattern(float u, float v) {
  // Diamond mesh: thin strings, transparent holes.
  float a = std::fabs(std::fmod(u * 16 + v * 6, 1.0f) - 0.5f);
  float b = std::fabs(std::fmod(u * 16 - v * 6 + 100, 1.0f) - 0.5f);
  float s = 1 - Smooth(0.04f, 0.1f, 0.5f - std::max(a, b));
  return Color(1, 1, 1, s);
}
Color Puff(float u, float v) {
  float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
  return Color(1, 1, 1, std::pow(std::max(0.0f, 1 - d), 1.6f));
}
Color ShadowDisc(float u, float v) {
  float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
  return Color(1, 1, 1, 1 - Smooth(0.55f, 1.0f, d));
}
Color Ring(float u, float v) {
  float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
  return Color(1, 1, 1, 1 - Smooth(0.0f, 0.12f, std::fabs(d - 0.82f)));
}
Color Spark(float u, float v) {
  float dx = std::fabs(u - 0.5f) * 2, dy = std::fabs(v - 0.5f) * 2;
  float s = std::max(0.0f, 1 - std::min(dx, dy) * 6) * std::max(0.0f, 1 - std::max(dx, dy));
  return Color(1, 1, 1, std::min(1.0f, s + Puff(u, v).a * 0.5f));
}
Color Cross(float u, float v) {
  float d1 = std::fabs(u - v), d2 = std::fabs(u + v - 1);
  float edge = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f));
  float a = (1 - Smooth(0.08f, 0.12f, std::min(d1, d2))) * (1 - Smooth(0.42f, 0.48f, edge));
  return Color(1, 1, 1, a);
}
Color Confetti(float, float) { return Color::White(); }
Color RoundBadge(float u, float v, Color c) {
  float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
  return Color(c.r, c.g, c.b, 1 - Smooth(0.9f, 1.0f, d));
}
Color Facebook(float u, float v) { return RoundBadge(u, v, Color(0.23f, 0.35f, 0.6f)); }
Color Instagram(float u, float v) { return RoundBadge(u, v, Color(0.85f, 0.3f, 0.5f)); }

struct Recipe {
  const char* name;
  Painter paint;
  int w, h;
  bool repeat;
};

const Recipe kRecipes[] = {
    {"basketball", Basketball, 256, 128, true}, {"basketballNight", BasketballNight, 256, 128, true},
    {"gold", Gold, 256, 128, true},             {"fire", Fire, 256, 128, true},
    {"fireBlue", FireBlue, 256, 128, true},     {"beach", Beach, 128, 64, true},
    {"stripes", Stripes, 128, 64, true},        {"court", Court, 512, 256, false},
    {"stands", Stands, 256, 128, false},        {"net", NetPattern, 128, 64, true},
    {"puff", Puff, 64, 64, false},              {"shadow", ShadowDisc, 64, 64, false},
    {"ring", Ring, 128, 128, false},            {"spark", Spark, 64, 64, false},
    {"cross", Cross, 64, 64, false},            {"confetti", Confetti, 4, 4, false},
    {"facebook", Facebook, 64, 64, false},      {"instagram", Instagram, 64, 64, false},
};

}  // namespace

std::shared_ptr<Texture> SceneTexture(const std::string& name) {
  static std::map<std::string, std::weak_ptr<Texture>> cache;
  if (auto t = cache[name].lock()) return t;
  const Recipe* r = nullptr;
  for (const Recipe& k : kRecipes)
    if (name == k.name) r = &k;
  if (!r) return nullptr;
  auto t = std::make_shared<Texture>();
  t->name = name;
  t->width = r->w;
  t->height = r->h;
  t->repeat = r->repeat;
  t->pixels.resize(size_t(r->w) * r->h * 4);
  for (int y = 0; y < r->h; ++y)
    for (int x = 0; x < r->w; ++x)
      t->SetPixel(x, y, r->paint((x + 0.5f) / float(r->w), 1 - (y + 0.5f) / float(r->h)));
  cache[name] = t;
  return t;
}

}  // namespace hf::app
