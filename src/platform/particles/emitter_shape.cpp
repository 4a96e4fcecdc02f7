/*
 * Draws a random start position and unit direction for one particle, by emitter shape.
 * SampleEmitterShape scales points from the unit helpers by the radius or box size, and fields a
 * shape leaves alone keep EmitterSample's defaults: the origin and straight up.
 */
#include "platform/particles/emitter_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/core/portable_math.h"

namespace hf {

namespace {

// An even height and an even angle spread points evenly over the sphere. The max keeps rounding
// from handing sqrt a negative number.
Vec3 UnitVector(Random& r) {
  float z = r.Range(-1.0f, 1.0f);
  float phi = r.Range(0.0f, 2 * kPi);
  float s = std::sqrt(std::max(0.0f, 1 - z * z));
  return {s * math::Cos(phi), z, s * math::Sin(phi)};
}

// A point of the unit disc in the xz plane, uniform over its area (edge: on the circle).
Vec3 DiscPoint(Random& r, bool edge) {
  float a = r.Range(0.0f, 2 * kPi);
  // The square root evens out the area: a draw of 0.25 gives 0.5, and the inner half of the radius
  // holds a quarter of the disc.
  float d = edge ? 1.0f : std::sqrt(r.Value());
  return {d * math::Cos(a), 0, d * math::Sin(a)};
}

Vec3 Outwards(const Vec3& p, Random& r) {
  float len = glm::length(p);
  // Too near the centre there is no usable direction, so a random horizontal one stands in.
  if (len > 1e-6f) return p / len;
  Vec3 flat = DiscPoint(r, true);
  return flat;
}

}  // namespace

EmitterSample SampleEmitterShape(const ParticleSystem& ps, Random& r) {
  EmitterSample s;
  float radius = std::max(0.0f, ps.shapeRadius);
  switch (ps.shape) {
    case EmitterShape::Point:
      s.direction = UnitVector(r);
      break;
    case EmitterShape::Sphere:
    case EmitterShape::Hemisphere: {
      Vec3 dir = UnitVector(r);
      if (ps.shape == EmitterShape::Hemisphere) dir.y = std::fabs(dir.y);
      // The cube root does the same for volume: 0.125 gives half the radius, which encloses an
      // eighth of the ball.
      s.position = dir * (radius * math::Cbrt(r.Value()));
      s.direction = dir;
      break;
    }
    case EmitterShape::Cone: {
      // Stopping at 89 degrees keeps the tangent below finite and positive.
      float angle = std::clamp(ps.shapeAngle, 0.0f, 89.0f) * kDeg2Rad;
      Vec3 disc = DiscPoint(r, false);
      s.position = disc * radius;
      if (radius > 1e-5f) {
        // Further out on the base, further out the particle leans, up to the cone's angle.
        s.direction = glm::normalize(Vec3(0, 1, 0) + disc * math::Tan(angle));
      } else {
        // With no base to lean from, an even draw of the cosine covers the cap evenly: at 60
        // degrees it lies between 0.5 and 1.
        float cosT = 1 - r.Value() * (1 - math::Cos(angle));
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        Vec3 side = DiscPoint(r, true);
        s.direction = Vec3(side.x * sinT, cosT, side.z * sinT);
      }
      break;
    }
    case EmitterShape::Circle:
    case EmitterShape::Ring: {
      Vec3 disc = DiscPoint(r, ps.shape == EmitterShape::Ring);
      s.position = disc * radius;
      s.direction = Outwards(disc, r);
      break;
    }
    case EmitterShape::Box:
      // Centred on the origin, so shapeBox is the full edge length; the direction stays up.
      s.position =
          Vec3(r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f)) * ps.shapeBox;
      break;
  }
  return s;
}

}  // namespace hf
