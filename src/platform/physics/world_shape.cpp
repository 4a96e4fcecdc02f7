/*
 * Turns a collider and a pose into a world-space shape, then measures the signed distance from a
 * point to that shape's surface. A pose is read from a node or blended between two others, and
 * MakeWorldShape folds its scale into the sizes, so ClosestSurface needs no scale of its own.
 * Spheres, capsules and tori all reduce to a nearest core point plus a radius; boxes are solved in
 * their own axes. Nothing is kept between calls.
 */
#include "platform/physics/world_shape.h"

#include "platform/core/node.h"
#include "platform/core/portable_math.h"

namespace hf {

namespace {

constexpr float kEps = 1e-6f;

// The fallback covers vectors too short to give a direction, which would otherwise divide by about
// zero.
Vec3 SafeNormal(const Vec3& v, const Vec3& fallback) {
  float len = glm::length(v);
  return len > kEps ? v / len : fallback;
}

SurfaceHit AroundPoint(const Vec3& core, float radius, const Vec3& p, const Vec3& fallback) {
  Vec3 d = p - core;
  SurfaceHit h;
  h.normal = SafeNormal(d, fallback);
  h.distance = glm::length(d) - radius;
  h.point = core + h.normal * radius;
  return h;
}

SurfaceHit BoxSurface(const WorldShape& s, const Vec3& p) {
  Vec3 l = glm::inverse(s.rotation) * (p - s.centre);
  Vec3 q = glm::abs(l) - s.halfExtents;
  SurfaceHit h;
  // A point exactly on a face fails this test and goes to the inside branch, which takes its
  // normal from the face instead of a zero-length difference.
  if (q.x > 0 || q.y > 0 || q.z > 0) {
    Vec3 clamped = glm::clamp(l, -s.halfExtents, s.halfExtents);
    Vec3 d = l - clamped;
    h.distance = glm::length(d);
    h.normal = s.rotation * SafeNormal(d, Vec3(0, 1, 0));
    h.point = s.centre + s.rotation * clamped;
    return h;
  }
  // Inside: leave through the nearest face.
  int axis = 0;
  // Inside, every q is zero or negative, so the largest marks the nearest face: half extents (1,
  // 2, 3) and l (0.5, 0, 0) give q (-0.5, -2, -3), hence axis x and distance -0.5.
  if (q.y > q[axis]) axis = 1;
  if (q.z > q[axis]) axis = 2;
  Vec3 n(0);
  n[axis] = l[axis] < 0 ? -1.0f : 1.0f;
  Vec3 onFace = l;
  onFace[axis] = n[axis] * s.halfExtents[axis];
  h.distance = q[axis];
  h.normal = s.rotation * n;
  h.point = s.centre + s.rotation * onFace;
  return h;
}

SurfaceHit CapsuleSurface(const WorldShape& s, const Vec3& p) {
  Vec3 ab = s.segB - s.segA;
  float len2 = glm::dot(ab, ab);
  // A capsule squeezed to a sphere has no segment length to divide by, so t stays at segA.
  float t = len2 > kEps ? std::clamp(glm::dot(p - s.segA, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return AroundPoint(s.segA + ab * t, s.radius, p, s.rotation * Vec3(1, 0, 0));
}

SurfaceHit TorusSurface(const WorldShape& s, const Vec3& p) {
  Vec3 l = glm::inverse(s.rotation) * (p - s.centre);
  Vec3 radial(l.x, 0, l.z);
  // On the axis every point of the core circle is as near; any one will do.
  radial = SafeNormal(radial, Vec3(1, 0, 0));
  Vec3 coreLocal = radial * s.radius;
  Vec3 core = s.centre + s.rotation * coreLocal;
  return AroundPoint(core, s.minorRadius, p, s.rotation * Vec3(0, 1, 0));
}

}  // namespace

float MaxAbs(const Vec3& v) {
  return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}

ColliderPose PoseOf(const Node& node) {
  return {node.position(), node.rotation(), node.lossyScale()};
}

ColliderPose Interpolate(const ColliderPose& a, const ColliderPose& b, float t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  return {a.position + (b.position - a.position) * t, math::Slerp(a.rotation, b.rotation, t),
          a.scale + (b.scale - a.scale) * t};
}

WorldShape MakeWorldShape(const Collider& c, const ColliderPose& pose) {
  WorldShape s;
  s.type = c.shape();
  s.rotation = pose.rotation;
  Vec3 scale = glm::abs(pose.scale);
  switch (s.type) {
    case ColliderShape::Sphere: {
      auto& sc = static_cast<const SphereCollider&>(c);
      // The signed scale mirrors the centre offset on a flipped node, while sizes use the absolute
      // scale.
      s.centre = pose.position + pose.rotation * (pose.scale * sc.center);
      s.radius = std::fabs(sc.radius) * MaxAbs(scale);
      s.bound = s.radius;
      break;
    }
    case ColliderShape::Box: {
      auto& bc = static_cast<const BoxCollider&>(c);
      s.centre = pose.position + pose.rotation * (pose.scale * bc.center);
      s.halfExtents = glm::abs(bc.size) * scale * 0.5f;
      s.bound = glm::length(s.halfExtents);
      break;
    }
    case ColliderShape::Capsule: {
      auto& cc = static_cast<const CapsuleCollider&>(c);
      int axis = std::clamp(cc.direction, 0, 2);
      s.centre = pose.position + pose.rotation * (pose.scale * cc.center);
      float across = 0;
      for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
      s.radius = std::fabs(cc.radius) * across;
      // Height includes both caps: height 2 and radius 0.5 at unit scale leave half = 0.5. A
      // height below the diameter gives 0, a plain sphere.
      float half = std::max(0.0f, std::fabs(cc.height) * scale[axis] * 0.5f - s.radius);
      Vec3 dir(0);
      dir[axis] = 1;
      Vec3 w = pose.rotation * dir;
      s.segA = s.centre - w * half;
      s.segB = s.centre + w * half;
      s.bound = half + s.radius;
      break;
    }
    case ColliderShape::Torus: {
      auto& tc = static_cast<const TorusCollider&>(c);
      s.centre = pose.position + pose.rotation * (pose.scale * tc.center);
      s.radius = std::fabs(tc.majorRadius) * std::max(scale.x, scale.z);
      s.minorRadius = std::fabs(tc.minorRadius) * MaxAbs(scale);
      s.bound = s.radius + s.minorRadius;
      break;
    }
  }
  return s;
}

SurfaceHit ClosestSurface(const WorldShape& s, const Vec3& p) {
  switch (s.type) {
    case ColliderShape::Sphere:
      return AroundPoint(s.centre, s.radius, p, Vec3(0, 1, 0));
    case ColliderShape::Box:
      return BoxSurface(s, p);
    case ColliderShape::Capsule:
      return CapsuleSurface(s, p);
    case ColliderShape::Torus:
      return TorusSurface(s, p);
  }
  return {};
}

}  // namespace hf
