#include "app/icons/app_icon.h"

#include <algorithm>
#include <cmath>

#include "customization/skin_looks.h"

namespace hf::icons {

namespace {

// The game's night-court colours (the page's background and theme colour).
constexpr Color kBackdropTop{0.102f, 0.129f, 0.231f};     // #1a213b
constexpr Color kBackdropBottom{0.071f, 0.090f, 0.165f};  // #12172a
constexpr Color kRim{0.949f, 0.322f, 0.184f};             // the hoop's orange-red rim
constexpr Color kLeather{0.95f, 0.45f, 0.10f};            // the basketball's orange
constexpr Color kSeam{0.06f, 0.04f, 0.03f};

Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Premultiplied "over": `top` with coverage `alpha` onto `under`.
Color Over(Color under, Color top, float alpha) {
  float a = Clamp01(alpha) * top.a;
  Color c = Mix(under, top, a);
  c.a = under.a + a * (1 - under.a);
  if (c.a > 0) {  // straight alpha: the colour is the blend of what shows
    c.r = (under.r * under.a * (1 - a) + top.r * a) / c.a;
    c.g = (under.g * under.a * (1 - a) + top.g * a) / c.a;
    c.b = (under.b * under.a * (1 - a) + top.b * a) / c.a;
  }
  return c;
}

// Coverage of a shape whose signed distance (pixels, negative inside) is d.
// Quantised to eighths so the blends along the edges keep the picture within a palette.
float Coverage(float d) { return std::round(Clamp01(0.5f - d) * 8) / 8; }

// Signed distance to a rounded square of half-size h and corner radius r, centred at 0.
float RoundedSquare(float x, float y, float h, float r) {
  float qx = std::fabs(x) - h + r, qy = std::fabs(y) - h + r;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// The ball's surface at a point of the unit sphere, from the equirectangular texture.
Color SampleBall(const Texture& ball, float px, float py, float pz) {
  float theta = std::acos(std::clamp(py, -1.0f, 1.0f));
  float phi = std::atan2(pz, px);
  if (phi < 0) phi += 2 * kPi;
  int x = int(phi / (2 * kPi) * float(ball.width)) % ball.width;
  int y = std::clamp(int(theta / kPi * float(ball.height)), 0, ball.height - 1);
  return ball.GetPixel(x, y);
}

}  // namespace

std::shared_ptr<Texture> PaintAppIcon(int size, IconShape shape) {
  size = std::max(size, 8);
  auto icon = std::make_shared<Texture>();
  icon->name = "appIcon";
  icon->Resize(size, size);
  auto ball = looks::Basketball(256);

  const float s = float(size);
  const float half = s / 2;
  // The maskable icon keeps its art inside the central 80% circle.
  const float art = shape == IconShape::Maskable ? 0.8f : 1.0f;
  const float ballR = 0.30f * s * art;
  const float ballX = half, ballY = half - 0.04f * s * art;
  const float rimY = ballY + 0.62f * ballR;  // the hoop passes in front of the ball's lower part
  const float rimRx = 1.2f * ballR, rimRy = 0.28f * ballR, rimW = std::max(1.0f, 0.07f * ballR);
  // A light from the upper left, towards the viewer.
  const float lx = -0.45f, ly = -0.55f, lz = 0.70f;

  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
      // The backdrop's gradient in eight steps, a palette's worth with the edges' blends.
      Color c = Mix(kBackdropTop, kBackdropBottom, std::floor(fy / s * 8) / 7);
      if (shape == IconShape::Rounded)
        c.a = Coverage(RoundedSquare(fx - half, fy - half, half, 0.22f * s));

      // The ring: an ellipse outline; its back half goes behind the ball, its front half over.
      float ex = (fx - ballX) / rimRx, ey = (fy - rimY) / rimRy;
      // Distance to the ellipse to first order: the implicit value over its gradient.
      float e = std::sqrt(ex * ex + ey * ey);
      float grad = std::hypot(ex / rimRx, ey / rimRy) / std::max(e, 1e-4f);
      float ringDist = (e - 1) / std::max(grad, 1e-6f);
      float ring = Coverage(std::fabs(ringDist) - rimW);
      bool ringFront = fy > rimY;
      if (!ringFront) c = Over(c, kRim, ring);

      float nx = (fx - ballX) / ballR, ny = (fy - ballY) / ballR;
      float r2 = nx * nx + ny * ny;
      float edge = (std::sqrt(r2) - 1) * ballR;
      if (edge < 1) {
        float nz = std::sqrt(std::max(0.0f, 1 - std::min(r2, 1.0f)));
        // Tilt the ball so its seams curve across the face (a quarter turn about x, a little about
        // y).
        const float ca = 0.8f, sa = 0.6f;
        float py = -ny * ca + nz * sa, pz = ny * sa + nz * ca;
        // The leather as a drawn icon has it: one orange and the dark seams, shaded in a few
        // flat bands. The grain of the game's texture would make the picture all but
        // incompressible (once a fifth of the page's whole download).
        Color sample = SampleBall(*ball, nx, py, pz);
        bool seam = sample.r + sample.g + sample.b < 0.6f;
        Color leather = seam ? kSeam : kLeather;
        float light = 0.35f + 0.75f * std::max(0.0f, nx * lx + ny * ly + nz * lz);
        float spec = std::pow(std::max(0.0f, nx * -0.3f + ny * -0.4f + nz * 0.87f), 40.0f) * 0.35f;
        auto band = [](float v) { return std::round(std::min(1.0f, v) * 5) / 5; };
        float shade = band(light), shine = seam ? 0 : band(spec);
        Color shaded{std::min(1.0f, leather.r * shade + shine),
                     std::min(1.0f, leather.g * shade + shine),
                     std::min(1.0f, leather.b * shade + shine), 1};
        c = Over(c, shaded, Coverage(edge));
      }
      if (ringFront) c = Over(c, kRim, ring);
      icon->SetPixel(x, y, c);
    }
  }
  return icon;
}

const std::vector<IconFile>& AppIconFiles() {
  static const std::vector<IconFile> files = {
      {"icon-192.png", 192, IconShape::Rounded, false},
      {"icon-512.png", 512, IconShape::Rounded, false},
      {"icon-maskable-512.png", 512, IconShape::Maskable, false},
      {"apple-touch-icon.png", 180, IconShape::Square, false},
      {"favicon.ico", 32, IconShape::Rounded, true},
  };
  return files;
}

}  // namespace hf::icons
