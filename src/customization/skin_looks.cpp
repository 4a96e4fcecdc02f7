// The painted looks of the skin catalogue: ball leathers (equirectangular, for
// meshes::Sphere), rim finishes (u around the ring, v around the tube of meshes::Torus) and
// net threads (repeating tiles), painted with the engine's brushes. Small and deterministic,
// so the download carries no images.
#include "customization/skin_looks.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/texture_painter.h"
#include "platform/graphics/textures.h"

namespace hf::looks {

using namespace textures::paint;
using textures::TextureMaker;

namespace {

// Paints the looks pixel by pixel, each from a small function that turns a place on the surface
// into a colour. Ball looks get the point on the sphere with its grain and flame values; rim and
// net looks get u and v through Rim and Threads. The noise seeds are constants, so a look comes
// out the same each time. MakerOf finds the painter for a name and ByName runs it; no painted
// texture is kept here.
constexpr int kBallHeight = 128;
constexpr int kRimWidth = 256, kRimHeight = 32;
// Threads puts 4 cells on a side, so a cell is 16 pixels wide.
constexpr int kNetTile = 64;

// The clamp lets callers pass a weight outside 0..1, as Galaxy does: a cloud of 0.9 gives 0.81 *
// 1.6 = 1.296, taken as 1.
Color Mix(Color a, Color b, float t) { return Lerp(a, b, Clamp01(t)); }

// Fractal value noise on the sphere's surface: continuous across the texture's seam.
float SphereNoise(Vec3 p, float scale, int seed) {
  // Three octaves, each half as strong and 2.1 times as fine as the last. Each averages two
  // samples that mix the coordinates differently. They take the point itself and not its
  // longitude, which is why no seam shows.
  float sum = 0, amp = 0.5f;
  for (int o = 0; o < 3; ++o) {
    float a = Noise(p.x * scale + 31, p.y * scale + p.z * scale * 0.7f + 17, seed + o);
    float b = Noise(p.z * scale + 7, p.y * scale - p.x * scale * 0.7f + 3, seed + 11 + o);
    sum += amp * (a + b) * 0.5f;
    amp *= 0.5f;
    scale *= 2.1f;
  }
  // The weights add up to 0.5 + 0.25 + 0.125 = 0.875, so the division makes the sum a weighted
  // average. The thresholds in the looks below count on that scale.
  return sum / 0.875f;
}

// Maps the angle about the vertical axis from -pi..pi to 0..1. Both ends can occur and mean the
// same meridian, so a pattern meets itself there when it has a whole number of repeats.
float Longitude(Vec3 p) { return std::atan2(p.z, p.x) / (2 * kPi) + 0.5f; }

// --- Balls ---------------------------------------------------------------------------------

std::shared_ptr<Texture> Mint() {
  return Ball("Mint", kBallHeight, Color(0.97f, 1, 0.98f), 0.05f, [](Vec3, float grain, float) {
    return Shade(Color(0.3f, 0.86f, 0.68f), 0.9f + 0.1f * grain);
  });
}

std::shared_ptr<Texture> Bubblegum() {
  return Ball(
      "Bubblegum", kBallHeight, Color(0.55f, 0.1f, 0.35f), 0.035f, [](Vec3 p, float, float) {
        // Dots on a lattice of longitude and latitude, fewer towards the poles.
        float lat = std::asin(std::clamp(p.y, -1.0f, 1.0f)) / kPi + 0.5f;
        float rings = 7, row = std::floor(lat * rings);
        // The dots in a row follow the row's girth: row 3, at the equator, gets 14 and row 0 gets
        // round(3.1) = 3. Rounding to a whole number closes the row at the seam. The max covers
        // the very pole, where row is 7 and the cosine turns negative.
        float per = std::max(1.0f, std::round(14 * std::cos((row + 0.5f) / rings * kPi - kPi / 2)));
        // Odd rows are shifted by half a dot, so the dots are staggered.
        float lon = Longitude(p) * per + (int(row) % 2) * 0.5f;
        Vec2 cell(lon - std::floor(lon) - 0.5f, lat * rings - row - 0.5f);
        float d = glm::length(cell * Vec2(1.0f, 1.1f));
        return Mix(Color(1, 0.42f, 0.7f), Color(1, 0.95f, 0.98f), 1 - Smoothstep(0.2f, 0.26f, d));
      });
}

std::shared_ptr<Texture> Camo() {
  return Ball("Camo", kBallHeight, Color(0.1f, 0.1f, 0.06f), 0.03f, [](Vec3 p, float, float) {
    float n = SphereNoise(p, 2.4f, 5), m = SphereNoise(p, 3.1f, 9);
    // The tests run in order of priority: brown covers tan, and tan covers the two greens. The tan
    // patches use a second noise field, so their outlines don't follow the others.
    if (n > 0.58f) return Color(0.2f, 0.17f, 0.1f);
    if (m > 0.55f) return Color(0.55f, 0.5f, 0.3f);
    return n > 0.45f ? Color(0.22f, 0.36f, 0.16f) : Color(0.38f, 0.48f, 0.24f);
  });
}

std::shared_ptr<Texture> Melon() {
  return Ball("Melon", kBallHeight, Color(0.1f, 0.25f, 0.08f), 0, [](Vec3 p, float grain, float) {
    float lon = Longitude(p) * 12 + 0.15f * std::sin(p.y * 9) + 0.1f * grain;
    // The value is 1 where lon is a whole number and 0 half way between, so the dark stripes are
    // centred on whole numbers.
    float stripe = std::fabs(lon - std::floor(lon) - 0.5f) * 2;  // 1 at the stripe's middle
    Color light(0.55f, 0.82f, 0.3f), dark(0.12f, 0.42f, 0.12f);
    return Mix(light, dark, Smoothstep(0.45f, 0.7f, stripe));
  });
}

std::shared_ptr<Texture> Tiger() {
  return Ball("Tiger", kBallHeight, Color(0.05f, 0.03f, 0.02f), 0, [](Vec3 p, float grain, float) {
    float wave = p.y * 7 + 1.6f * SphereNoise(p, 2.0f, 21) + 0.35f * std::sin(Longitude(p) * 18);
    // Band is the distance from the middle between two whole numbers. Within 0.1 of it the stripe
    // is fully dark, and from 0.2 on it is all fur.
    float band = std::fabs(wave - std::floor(wave) - 0.5f);
    Color fur = Shade(Color(1.0f, 0.55f, 0.08f), 0.9f + 0.1f * grain);
    return Mix(Color(0.06f, 0.04f, 0.03f), fur, Smoothstep(0.1f, 0.2f, band));
  });
}

std::shared_ptr<Texture> Checker() {
  return Ball("Checker", kBallHeight, Color(0.5f, 0.5f, 0.5f), 0, [](Vec3 p, float, float) {
    float lat = std::asin(std::clamp(p.y, -1.0f, 1.0f)) / kPi + 0.5f;
    int a = int(std::floor(Longitude(p) * 12)), b = int(std::floor(lat * 6));
    // Squares alternate by the parity of column plus row: column 3 in row 2 gives 5, a dark one.
    // Twelve columns, an even number, keep the alternation going across the seam.
    return (a + b) % 2 ? Color(0.08f, 0.08f, 0.1f) : Color(0.96f, 0.96f, 0.96f);
  });
}

std::shared_ptr<Texture> Marble() {
  return Ball("Marble", kBallHeight, Color(0.6f, 0.6f, 0.62f), 0, [](Vec3 p, float, float) {
    float t = p.x * 3 + p.y * 2 + 4 * SphereNoise(p, 1.8f, 31);
    // The small power lifts all but the lowest values: a sine of 0.0625 already gives 0.5. So the
    // dark colour stays in thin veins where the sine crosses zero, and the noise in t bends them.
    float vein = std::pow(std::fabs(std::sin(t * kPi)), 0.25f);
    return Mix(Color(0.45f, 0.47f, 0.55f), Color(0.97f, 0.96f, 0.94f), vein);
  });
}

std::shared_ptr<Texture> Ice() {
  return Ball("Ice", kBallHeight, Color(0.92f, 0.99f, 1), 0.04f, [](Vec3 p, float grain, float) {
    float frost = SphereNoise(p, 4.0f, 41);
    return Mix(Color(0.45f, 0.78f, 0.95f), Color(0.9f, 0.98f, 1), frost * 0.9f + 0.1f * grain);
  });
}

std::shared_ptr<Texture> Earth() {
  return Ball("Earth", kBallHeight, Color(0, 0, 0), 0, [](Vec3 p, float grain, float) {
    // The ice caps are tested first, so they cover land and sea alike. Grain shifts their limit a
    // little and roughens the edge.
    if (std::fabs(p.y) > 0.9f - 0.05f * grain) return Color(0.96f, 0.98f, 1);
    float land = SphereNoise(p, 1.6f, 51);
    // Land below 0.52 is water, and it lightens towards the coast: the weight is 0.9 at land =
    // 0.5.
    if (land < 0.52f) return Mix(Color(0.05f, 0.2f, 0.55f), Color(0.1f, 0.45f, 0.8f), land * 1.8f);
    float high = Smoothstep(0.6f, 0.75f, land);
    return Mix(Color(0.22f, 0.6f, 0.22f), Color(0.6f, 0.48f, 0.28f), high);
  });
}

std::shared_ptr<Texture> Galaxy() {
  return Ball("Galaxy", kBallHeight, Color(0.7f, 0.6f, 1), 0.02f, [](Vec3 p, float, float) {
    float cloud = SphereNoise(p, 2.2f, 61);
    Color sky = Mix(Color(0.05f, 0.02f, 0.16f), Color(0.45f, 0.12f, 0.55f), cloud * cloud * 1.6f);
    // Noise at a much finer scale than the cloud's, kept only above a high threshold, leaves small
    // separate points.
    float star = Noise(p.x * 60 + 5, p.y * 60 + p.z * 45, 63);
    return star > 0.86f ? Color(1, 1, 1) : sky;
  });
}

std::shared_ptr<Texture> Chrome() {
  return Ball("Chrome", kBallHeight, Color(0.2f, 0.22f, 0.26f), 0.03f, [](Vec3 p, float, float) {
    // A studio's reflection: bright sky above a dark horizon band.
    float sky = Smoothstep(-0.1f, 0.5f, p.y);
    // The lower part is evenly dark up to y = -0.1 and the top evenly bright from y = 0.5; y = 0.2
    // gives the half-way mix.
    return Mix(Color(0.35f, 0.38f, 0.42f), Color(0.92f, 0.95f, 1), sky);
  });
}

std::shared_ptr<Texture> Lava() {
  return Ball("Lava", kBallHeight, Color(0, 0, 0), 0, [](Vec3 p, float grain, float) {
    float n = SphereNoise(p, 3.0f, 71);
    // The cracks follow the line where the noise passes 0.5: full glow on it, half at 0.475 or
    // 0.525, and bare rock from 0.05 away.
    float crack = 1 - Smoothstep(0.0f, 0.05f, std::fabs(n - 0.5f));
    Color rock = Shade(Color(0.16f, 0.12f, 0.11f), 0.8f + 0.4f * grain);
    return Mix(rock, Color(1, 0.45f, 0.05f), crack);
  });
}

std::shared_ptr<Texture> Neon() {
  return Ball("Neon", kBallHeight, Color(0.3f, 1, 0.35f), 0.06f, [](Vec3, float grain, float) {
    return Shade(Color(0.05f, 0.06f, 0.08f), 0.8f + 0.2f * grain);
  });
}

// --- Rims ----------------------------------------------------------------------------------

template <class F>
std::shared_ptr<Texture> Rim(const char* name, F paint) {
  // Samples at pixel centres, so u and v stay strictly between 0 and 1 and a paint function can
  // turn them into an index without meeting the end value. The texture repeats because both
  // directions run round the torus.
  auto t = Make(name, kRimWidth, kRimHeight);
  t->repeat = true;
  for (int y = 0; y < t->height; ++y)
    for (int x = 0; x < t->width; ++x)
      t->SetPixel(x, y,
                  paint((float(x) + 0.5f) / float(t->width), (float(y) + 0.5f) / float(t->height)));
  return t;
}

std::shared_ptr<Texture> Candy() {
  return Rim("Candy", [](float u, float v) {
    // Twenty red and white pairs go round the ring. Adding v slants them by exactly one pair per
    // trip round the tube, so the stripes join up in both directions.
    float s = u * 20 + v;
    return s - std::floor(s) < 0.5f ? Color(0.92f, 0.12f, 0.18f) : Color(1, 1, 1);
  });
}

std::shared_ptr<Texture> Wood() {
  return Rim("Wood", [](float u, float v) {
    // v * 3 lays three light and dark bands round the tube, and the noise bends them into a grain.
    float ring = std::sin((v * 3 + Noise(u * 40, v * 4, 81) * 2.5f) * kPi * 2) * 0.5f + 0.5f;
    return Mix(Color(0.45f, 0.26f, 0.12f), Color(0.72f, 0.48f, 0.26f), ring);
  });
}

std::shared_ptr<Texture> Rope() {
  return Rim("Rope", [](float u, float v) {
    float s = u * 48 + v * 2;
    // Strand is 0 in the middle of a twist and 1 at its edges, so the brightness falls from 1 to
    // 0.62 and the twists look round.
    float strand = std::fabs(s - std::floor(s) - 0.5f) * 2;
    return Shade(Color(0.86f, 0.72f, 0.48f), 0.62f + 0.38f * (1 - strand * strand));
  });
}

std::shared_ptr<Texture> Beads() {
  return Rim("Beads", [](float u, float) {
    const Color palette[5] = {
        {1, 0.3f, 0.35f}, {1, 0.8f, 0.2f}, {0.3f, 0.85f, 0.5f}, {0.3f, 0.6f, 1}, {0.75f, 0.4f, 1}};
    // Eighteen beads share five colours. The last, 17 % 5 = 2, differs from the first, so no two
    // equal beads meet where the ring closes.
    return palette[int(u * 18) % 5];
  });
}

// --- Nets ----------------------------------------------------------------------------------

// A tile of threads: coverage(u, v) in cells gives the thread's alpha, colour(v) its colour.
template <class A, class C>
std::shared_ptr<Texture> Threads(const char* name, A coverage, C colour) {
  auto t = Make(name, kNetTile, kNetTile);
  t->repeat = true;
  // A whole number of cells lets the threads continue from one tile to the next.
  const float cells = 4;
  for (int y = 0; y < kNetTile; ++y)
    for (int x = 0; x < kNetTile; ++x) {
      // Colour gets u and v across the whole tile (0..1) while coverage gets them in cells (0..4):
      // pixel 40 is 0.633 for the one and 2.53 for the other.
      float u = (float(x) + 0.5f) / float(kNetTile), v = (float(y) + 0.5f) / float(kNetTile);
      Color c = colour(u, v);
      // Coverage replaces the alpha that came with the colour, so the gaps between threads are
      // transparent.
      c.a = Clamp01(coverage(u * cells, v * cells));
      t->SetPixel(x, y, c);
    }
  return t;
}

// Distance to the nearest whole number, at most 0.5: both 2.9 and 3.1 give 0.1.
float Near(float a) { return std::fabs(a - std::floor(a + 0.5f)); }
// Threads run along both diagonals, where u + v or u - v is whole. The factor 0.7071 (1 / sqrt 2)
// turns the difference into a distance square to the thread. A thread is opaque up to width and
// fades out at twice that. For u = 1.2, v = 0.75 the sum is 1.95, so d = 0.05 * 0.7071 = 0.035,
// opaque at a width of 0.05.
float Diamond(float u, float v, float width) {
  float d = std::min(Near(u + v), Near(u - v)) * 0.7071f;
  return 1 - Smoothstep(width, width * 2, d);
}
Color WhiteThread(float, float) { return Color(1, 1, 1); }

std::shared_ptr<Texture> GridNet() {
  return Threads(
      "GridNet",
      [](float u, float v) { return 1 - Smoothstep(0.04f, 0.08f, std::min(Near(u), Near(v))); },
      WhiteThread);
}

std::shared_ptr<Texture> ThickNet() {
  return Threads(
      "ThickNet", [](float u, float v) { return Diamond(u, v, 0.085f); }, WhiteThread);
}

std::shared_ptr<Texture> RainbowNet() {
  return Threads(
      "RainbowNet", [](float u, float v) { return Diamond(u, v, 0.05f); },
      [](float u, float v) {
        const Color bands[6] = {{1, 0.3f, 0.3f},     {1, 0.65f, 0.2f}, {1, 0.95f, 0.3f},
                                {0.35f, 0.9f, 0.4f}, {0.3f, 0.65f, 1}, {0.7f, 0.4f, 1}};
        // The sum u + v stays below 2, so the index before the remainder reaches 11. A step of one
        // tile moves it by six, a full set of bands, so neighbouring tiles match. For u = 0.5, v =
        // 0.75, 7.5 becomes 7 and then band 1.
        return bands[int((u + v) * 6) % 6];
      });
}

// Links of a chain: the thread bright where a link shows its face, dark between links.
std::shared_ptr<Texture> ChainNet() {
  return Threads(
      "ChainNet", [](float u, float v) { return Diamond(u, v, 0.07f); },
      [](float u, float v) {
        // Eight light and dark turns across a tile, a whole number, so the links carry on into the
        // next tile.
        float along = std::sin((u - v) * kPi * 16) * 0.5f + 0.5f;
        return Mix(Color(0.35f, 0.37f, 0.42f), Color(0.95f, 0.96f, 1), along);
      });
}

// The colour runs from yellow at v = 0 to red at v = 1 and starts again with each repeat of the
// tile.
std::shared_ptr<Texture> FlameNet() {
  return Threads(
      "FlameNet", [](float u, float v) { return Diamond(u, v, 0.055f); },
      [](float, float v) { return Mix(Color(1, 0.95f, 0.35f), Color(1, 0.2f, 0.05f), v); });
}

}  // namespace

std::shared_ptr<Texture> Basketball(int height) {
  return Ball("Basketball", height, Color(0.06f, 0.04f, 0.03f), 0.045f,
              [](Vec3, float grain, float) {
                return Shade(Color(0.95f, 0.45f, 0.10f), 0.88f + 0.12f * grain);
              });
}

std::shared_ptr<Texture> FireBall(int height) {
  return Ball("FireBall", height, Color(0.35f, 0.02f, 0.0f), 0.045f,
              [](Vec3 p, float grain, float flame) {
                return Flame(grain, p.y, flame, Color(0.85f, 0.10f, 0.02f),
                             Color(1.0f, 0.50f, 0.05f), Color(1.0f, 0.92f, 0.35f));
              });
}

// The same flame as FireBall's, with only the colours changed.
std::shared_ptr<Texture> FireBlue(int height) {
  return Ball("FireBlue", height, Color(0.02f, 0.05f, 0.3f), 0.045f,
              [](Vec3 p, float grain, float flame) {
                return Flame(grain, p.y, flame, Color(0.05f, 0.15f, 0.75f),
                             Color(0.15f, 0.6f, 1.0f), Color(0.85f, 0.97f, 1.0f));
              });
}

std::shared_ptr<Texture> BasketballNight(int height) {
  return Ball("BasketballNight", height, Color(0.25f, 0.95f, 1.0f), 0.05f,
              [](Vec3, float grain, float) {
                return Shade(Color(0.10f, 0.12f, 0.32f), 0.85f + 0.15f * grain);
              });
}

std::shared_ptr<Texture> Gold(int height) {
  return Ball("Gold", height, Color(0.35f, 0.22f, 0.02f), 0.045f, [](Vec3 p, float grain, float) {
    // Brightness rises with height, from 0.6 at the bottom to 1.0 at the top before the grain is
    // added, as if lit from above.
    float sheen = 0.8f + 0.2f * p.y + 0.08f * grain;
    return Shade(Color(1.0f, 0.78f, 0.2f), sheen);
  });
}

// A beach ball: six coloured gores meeting at white caps.
std::shared_ptr<Texture> Beach(int height) {
  return Ball("Beach", height, Color(1, 1, 1), 0, [](Vec3 p, float, float) {
    // The caps come first and hide the points where the gores would narrow to nothing.
    if (std::fabs(p.y) > 0.93f) return Color(1, 1, 1);
    const Color gores[6] = {{0.95f, 0.2f, 0.2f},  {1, 1, 1}, {0.2f, 0.5f, 0.95f}, {1, 1, 1},
                            {1.0f, 0.85f, 0.15f}, {1, 1, 1}};
    float a = std::atan2(p.z, p.x) / (2 * kPi) + 0.5f;
    // The angle can be exactly 1, which would give index 6; the min keeps it in the last gore. An
    // angle of 0.4 gives 2.4, gore 2, the blue one.
    return gores[std::min(int(a * 6), 5)];
  });
}

// Rainbow bands around the ball, with dark seams.
std::shared_ptr<Texture> Stripes(int height) {
  return Ball("Stripes", height, Color(0.08f, 0.08f, 0.1f), 0.035f, [](Vec3 p, float grain, float) {
    const Color bands[6] = {{0.95f, 0.25f, 0.3f}, {1.0f, 0.6f, 0.15f}, {1.0f, 0.9f, 0.2f},
                            {0.3f, 0.85f, 0.4f},  {0.25f, 0.6f, 1.0f}, {0.6f, 0.35f, 0.95f}};
    // Height -1..1 becomes a band 0..5 from the bottom up: y = 0 gives 3, the green one. The clamp
    // catches the top point, where the product is 6.
    int i = std::clamp(int((p.y * 0.5f + 0.5f) * 6), 0, 5);
    return Shade(bands[i], 0.92f + 0.08f * grain);
  });
}

TextureMaker MakerOf(const std::string& name) {
  struct Entry {
    const char* name;
    TextureMaker make;
  };
  // Painters that take a height are wrapped in lambdas, because a maker is called without
  // arguments and a default argument isn't part of a function's type. Names are matched exactly,
  // capitals included.
  static const Entry kEntries[] = {
      {"basketball", [] { return Basketball(); }},
      {"fire", [] { return FireBall(); }},
      {"fireBlue", [] { return FireBlue(); }},
      {"basketballNight", [] { return BasketballNight(); }},
      {"beach", [] { return Beach(); }},
      {"stripes", [] { return Stripes(); }},
      {"gold", [] { return Gold(); }},
      {"mint", Mint},
      {"bubblegum", Bubblegum},
      {"camo", Camo},
      {"melon", Melon},
      {"tiger", Tiger},
      {"checker", Checker},
      {"marble", Marble},
      {"ice", Ice},
      {"earth", Earth},
      {"galaxy", Galaxy},
      {"chrome", Chrome},
      {"lava", Lava},
      {"neon", Neon},
      {"candy", Candy},
      {"wood", Wood},
      {"rope", Rope},
      {"beads", Beads},
      {"gridNet", GridNet},
      {"thickNet", ThickNet},
      {"rainbowNet", RainbowNet},
      {"chainNet", ChainNet},
      {"flameNet", FlameNet},
  };
  for (const Entry& e : kEntries)
    if (name == e.name) return e.make;
  // Names missing from the table go to the general textures, so a look listed above takes
  // precedence over one of the same name there.
  return textures::MakerOf(name);
}

std::shared_ptr<Texture> ByName(const std::string& name) {
  // An unknown name gives an empty maker and so a null texture, which the caller has to expect.
  TextureMaker make = MakerOf(name);
  return make ? make() : nullptr;
}

// Looks the name up without painting, so it is a cheap test before ByName.
bool Known(const std::string& name) { return MakerOf(name) != nullptr; }

}  // namespace hf::looks
