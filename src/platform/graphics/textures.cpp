/*
 * Computes each texture pixel by pixel from coordinates and hashed noise, on the CPU. The round
 * sprites hand an alpha function of the radius to Round, which runs the loop and clamps the
 * result; the others make their own texture and fill it row by row, sampling at pixel centres
 * where a pattern needs it. Lookup by name goes through one constant table, which both ByName and
 * Known consult, so the two cannot disagree.
 */
#include "platform/graphics/textures.h"

#include <algorithm>

#include "platform/graphics/texture_painter.h"

namespace hf::textures {

using namespace paint;

std::shared_ptr<Texture> ShadowDisc(int size) {
  auto t = Round("ShadowDisc", size, Color(0, 0, 0),
                 [](float r, Vec2) { return 0.85f * (1 - Smoothstep(0.55f, 1.0f, r)); });
  return t;
}

std::shared_ptr<Texture> Puff(int size) {
  return Round("Puff", size, Color(1, 1, 1), [](float r, Vec2) {
    float a = 1 - Smoothstep(0.0f, 1.0f, r);
    // Squaring thins the outer part: halfway out a is 0.5, so alpha is 0.25.
    return a * a;
  });
}

std::shared_ptr<Texture> Spark(int size) {
  return Round("Spark", size, Color(1, 1, 1), [](float r, Vec2 d) {
    float core = std::exp(-r * r * 18.0f);
    // d.x * d.y is zero along both axes, so the star's arms lie there. At the centre the sum
    // reaches 1.8, and Round clamps it to 1.
    float star = std::exp(-std::fabs(d.x * d.y) * 60.0f) * (1 - Smoothstep(0.2f, 1.0f, r));
    return core + star * 0.8f;
  });
}

std::shared_ptr<Texture> Confetti(int size) {
  size = std::max(size, 4);
  auto t = Make("Confetti", size, size);
  t->mipmaps = false;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      bool rim = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      float v = rim ? 0.8f : 1.0f;
      t->SetPixel(x, y, Color(v, v, v, 1));
    }
  return t;
}

std::shared_ptr<Texture> CourtFloor(int width) {
  width = std::max(width, 32);
  const int height = width * 2;
  auto t = Make("CourtFloor", width, height);
  const int planks = 10;
  const Color light(0.93f, 0.74f, 0.48f), dark(0.80f, 0.56f, 0.32f), line(1, 1, 1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float u = (float(x) + 0.5f) / float(width), v = 1 - (float(y) + 0.5f) / float(height);
      int plank = int(u * planks);
      // The hash shifts each plank's joints along v. The joint line below must use the same
      // expression, or the dark joints would no longer fall where the board number changes.
      float across = u * planks - float(plank);
      // Boards of staggered lengths; each has its own shade and a fine grain along it.
      int board = int(std::floor(v * 6 + Hash(plank, 0, 5) * 6));
      float shade = Hash(plank, board, 9);
      float grain = Noise(u * planks * 3, v * 30, plank, 1 << 20);
      Color wood = Lerp(light, dark, 0.3f * shade + 0.25f * grain);
      float gap = 1 - 0.3f * (1 - Smoothstep(0.0f, 0.05f, std::min(across, 1 - across)));
      float joint =
          std::fabs(v * 6 + Hash(plank, 0, 5) * 6 - std::round(v * 6 + Hash(plank, 0, 5) * 6));
      gap *= 1 - 0.2f * (1 - Smoothstep(0.0f, 0.01f, joint));
      wood = Shade(wood, gap);
      // Court lines: the sidelines, a centre line and the centre circle (true proportions:
      // the texture is twice as long as it is wide).
      float w = 0.008f;
      float du = std::min(std::fabs(u - 0.04f), std::fabs(u - 0.96f));
      // Doubled because v covers twice the length of u, so all line distances are in floor widths.
      // Without it the circle would come out as an ellipse.
      float dv = std::fabs(v - 0.5f) * 2;
      float dc = std::fabs(glm::length(Vec2(u - 0.5f, (v - 0.5f) * 2)) - 0.18f);
      float d = std::min({du, dv, dc});
      float paint = 1 - Smoothstep(w, w * 1.6f, d);
      t->SetPixel(x, y, Lerp(wood, line, paint * 0.9f));
    }
  return t;
}

std::shared_ptr<Texture> SkyGradient(Color bottom, Color top, int height) {
  // At least two rows, since the division by height - 1 below would otherwise be by zero.
  height = std::max(height, 2);
  auto t = Make("SkyGradient", 4, height);
  t->mipmaps = false;
  for (int y = 0; y < height; ++y) {
    float v = 1 - float(y) / float(height - 1);
    Color c = Lerp(bottom, top, Smoothstep(0, 1, v));
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, c);
  }
  return t;
}

std::shared_ptr<Texture> Net(int size) {
  size = std::max(size, 16);
  auto t = Make("Net", size, size);
  t->repeat = true;
  // Diagonal threads: two families of lines crossing in diamonds, knots a little thicker.
  const float cells = 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (float(x) + 0.5f) / float(size) * cells,
            v = (float(y) + 0.5f) / float(size) * cells;
      auto dist = [](float a) { return std::fabs(a - std::floor(a + 0.5f)); };
      // The factor 1/sqrt(2) turns the offset in u + v or u - v into a distance square to the
      // thread: 0.1 off gives about 0.07, nearly transparent.
      float d = std::min(dist(u + v), dist(u - v)) * 0.7071f;
      float a = 1 - Smoothstep(0.04f, 0.08f, d);
      t->SetPixel(x, y, Color(1, 1, 1, a));
    }
  return t;
}

TextureMaker MakerOf(const std::string& name) {
  struct Entry {
    const char* name;
    TextureMaker make;
  };
  // Captureless lambdas convert to plain function pointers and apply each painter's default size.
  // SkyGradient has no entry: its colours have no defaults.
  static const Entry kEntries[] = {
      {"shadow", [] { return ShadowDisc(); }}, {"puff", [] { return Puff(); }},
      {"spark", [] { return Spark(); }},       {"confetti", [] { return Confetti(); }},
      {"ring", [] { return Ring(); }},         {"court", [] { return CourtFloor(); }},
      {"mesh", [] { return Net(); }},
  };
  for (const Entry& e : kEntries)
    if (name == e.name) return e.make;
  return nullptr;
}

std::shared_ptr<Texture> ByName(const std::string& name) {
  TextureMaker make = MakerOf(name);
  return make ? make() : nullptr;
}

bool Known(const std::string& name) { return MakerOf(name) != nullptr; }

std::shared_ptr<Texture> Ring(int size) {
  return Round("Ring", size, Color(1, 1, 1), [](float r, Vec2) {
    // Opaque from r = 0.72 to 0.84, gone by 0.58 and 0.98, so the outer fade ends inside the
    // texture.
    float d = std::fabs(r - 0.78f);
    return 1 - Smoothstep(0.06f, 0.2f, d);
  });
}

}  // namespace hf::textures
