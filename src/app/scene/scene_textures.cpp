// Textures the scene wiring names, made in code and cached by name.
#include <cmath>
#include <map>
#include <vector>

#include "app/scene/scene_assembler.h"
#include "customization/skin_looks.h"
#include "platform/graphics/texture.h"

namespace hf::app {

namespace {

using Painter = Color (*)(float u, float v);

// Eases from 0 at e0 to 1 at e1, flat at both ends; x outside the range is clamped. e0 and e1 must
// differ, since their difference is the divisor. Smooth(0.6, 1, 0.8) has t = 0.5 and gives 0.5.
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Color Stands(float u, float v) {
  // The fractional part restarts 14 times up the image, so the test below darkens the lowest 15%
  // of each row.
  float row = std::fmod(v * 14, 1.0f);
  float seat = std::fmod(u * 60, 1.0f);
  Color base(0.18f, 0.3f, 0.5f);
  if (row < 0.15f) base = Color(0.12f, 0.2f, 0.36f);
  if (seat < 0.1f) base = Lerp(base, Color(0.05f, 0.1f, 0.2f), 0.5f);
  float glow = Smooth(0.6f, 1.0f, v);
  return Lerp(base, Color(0.55f, 0.75f, 0.95f), glow * 0.5f);
}
Color Cross(float u, float v) {
  float d1 = std::fabs(u - v), d2 = std::fabs(u + v - 1);
  float edge = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f));
  // The nearer diagonal decides the stroke, and the second factor fades the arms out before the
  // image's border. At the centre both factors are 1; at a corner edge is 0.5, so alpha is 0.
  float a = (1 - Smooth(0.08f, 0.12f, std::min(d1, d2))) * (1 - Smooth(0.42f, 0.48f, edge));
  return Color(1, 1, 1, a);
}
Color RoundBadge(float u, float v, Color c) {
  // Doubled so that 1 falls on the middle of each side; the corners reach about 1.41 and stay
  // transparent.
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

// The few textures only the screens and the court's scenery use; the balls, effects, floor
// and net are painted (looks::ByName: the skins, and the engine's painted set).
const Recipe kRecipes[] = {
    {"stands", Stands, 256, 128, false},
    {"cross", Cross, 64, 64, false},
    {"facebook", Facebook, 64, 64, false},
    {"instagram", Instagram, 64, 64, false},
};

// The scene data calls the net's texture "net"; the engine's painted set calls it "mesh".
std::string PaintedName(const std::string& name) { return name == "net" ? "mesh" : name; }

// Weak entries share a texture only while something else holds it; once it expires, the next
// request makes it again.
std::map<std::string, std::weak_ptr<Texture>>& Cache() {
  static std::map<std::string, std::weak_ptr<Texture>> cache;
  return cache;
}
std::vector<std::weak_ptr<Texture>>& Deferred() {
  static std::vector<std::weak_ptr<Texture>> pending;
  return pending;
}
}  // namespace

std::shared_ptr<Texture> DeferTexture(const std::string& name,
                                      std::function<std::shared_ptr<Texture>()> paint) {
  auto t = std::make_shared<Texture>();
  t->name = name;
  t->painter = std::move(paint);
  auto& pending = Deferred();  // textures of scenes gone since (headless games never paint)
  std::erase_if(pending, [](const std::weak_ptr<Texture>& p) { return p.expired(); });
  pending.push_back(t);
  return t;
}

std::shared_ptr<Texture> DeferredSceneTexture(const std::string& name) {
  auto& cache = Cache();
  if (auto t = cache[name].lock()) return t;
  // Names outside the painted set are not deferred: SceneTexture makes them at once, or returns
  // null.
  if (!looks::Known(PaintedName(name))) return SceneTexture(name);
  // The painted name is captured by value because the painter runs after this call, when the
  // reference may be gone.
  auto t = DeferTexture(name, [painted = PaintedName(name)] { return looks::ByName(painted); });
  cache[name] = t;
  return t;
}

// Paints at most one texture per call, newest first, dropping expired entries on the way. False
// means the queue is empty, so a caller can spread the work over several calls.
bool PaintDeferredTexture() {
  auto& pending = Deferred();
  while (!pending.empty()) {
    auto t = pending.back().lock();
    pending.pop_back();
    if (t && t->painter) {
      t->Realise();
      return true;
    }
  }
  return false;
}

std::shared_ptr<Texture> SceneTexture(const std::string& name) {
  auto& cache = Cache();
  // The cache is shared with DeferredSceneTexture, so this may return a texture still waiting for
  // its paint.
  if (auto t = cache[name].lock()) return t;
  if (auto painted = looks::ByName(PaintedName(name))) {
    cache[name] = painted;
    return painted;
  }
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
  // Colours are sampled at pixel centres with v flipped, so row 0 is the top: at height 64 its v
  // is about 0.992.
  for (int y = 0; y < r->h; ++y)
    for (int x = 0; x < r->w; ++x)
      t->SetPixel(x, y, r->paint((x + 0.5f) / float(r->w), 1 - (y + 0.5f) / float(r->h)));
  cache[name] = t;
  return t;
}

}  // namespace hf::app
