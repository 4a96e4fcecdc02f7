#pragma once
// WorldShape: one collider's geometry placed in the world at a given pose, and the signed
// distance from a point to its surface. The sweep of the physics step and the cloth both
// ask it "how far is this sphere centre from the obstacle, and which way is out".
#include "platform/core/math.h"
#include "platform/physics/physics.h"

namespace hf {

struct WorldShape {
  ColliderShape type = ColliderShape::Sphere;
  Vec3 centre{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 halfExtents{0};    // box
  Vec3 segA{0}, segB{0};  // capsule core
  float radius = 0;       // sphere, capsule; torus: major radius
  float minorRadius = 0;  // torus tube
  float bound = 0;        // radius of a sphere around centre holding the whole shape
};

struct SurfaceHit {
  float distance = 0;    // signed: negative inside
  Vec3 normal{0, 1, 0};  // outwards, towards the point
  Vec3 point{0};         // nearest surface point
};

ColliderPose PoseOf(const Node& node);
ColliderPose Interpolate(const ColliderPose& a, const ColliderPose& b, float t);
float MaxAbs(const Vec3& v);

WorldShape MakeWorldShape(const Collider& c, const ColliderPose& pose);
SurfaceHit ClosestSurface(const WorldShape& s, const Vec3& p);

}  // namespace hf
