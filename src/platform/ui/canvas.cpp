/*
 * Converts a screen size to the canvas's scale and its size in canvas units, and keeps the canvas
 * registered with its scene while attached.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/portable_math.h"
#include "platform/core/scene.h"

namespace hf {

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  if (screenWidth <= 0 || screenHeight <= 0 || !(referenceResolution.x > 0) ||
      !(referenceResolution.y > 0))
    return 1;
  float logW = math::Log2(float(screenWidth) / referenceResolution.x);
  float logH = math::Log2(float(screenHeight) / referenceResolution.y);
  // With a 1080x1920 reference, a 1080x3840 screen gives logs 0 and 1; a match of 0.5 scales by
  // 2^0.5, about 1.41.
  return math::Exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::Size(int screenWidth, int screenHeight) const {
  float s = ScaleFactor(screenWidth, screenHeight);
  return Vec2(float(std::max(screenWidth, 1)), float(std::max(screenHeight, 1))) / s;
}

void Canvas::OnAttach() { scene()->Register(this); }
void Canvas::OnDetach() { scene()->Unregister(this); }

}  // namespace hf
