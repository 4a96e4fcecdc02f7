#pragma once
// Vector, rotation and colour types of the engine, and the Euler-degree convention.
//
// World space is left-handed like the game's design data (x right, y up, z forward when
// unrotated); the renderer flips z once when it builds a view. Euler angles are in degrees
// and applied z first, then x, then y (yaw about world y last), so a rotation of (pitch, yaw, 0)
// is what a camera rig expects.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB or 0xRRGGBBAA written as a hex string "#rrggbb" / "#rrggbbaa"; false on a bad text.
  static bool FromHex(const char* text, Color& out);
  Vec4 ToVec4() const { return {r, g, b, a}; }
  static Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color& o) const { return !(*this == o); }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float LerpClamped(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Color Lerp(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline Color LerpClamped(const Color& a, const Color& b, float t) { return Lerp(a, b, Clamp01(t)); }
// Floating-point remainder that is never negative, like an angle wrapped into [0, length).
inline float Repeat(float t, float length) {
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Euler angles in degrees (x pitch, y yaw, z roll), applied z, x, y.
Quat QuatFromEuler(const Vec3& degrees);
// The inverse, each angle in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);

Mat4 ComposeTRS(const Vec3& t, const Quat& r, const Vec3& s);

}  // namespace hf
