/*
 * Parses hex colours and converts between Euler degrees, quaternions and matrices. QuatFromEuler
 * and EulerFromQuat rest on the same yaw * pitch * roll product, so a change to one order needs
 * the matching change in the other.
 */
#include "platform/core/math.h"

#include <cstring>

#include "platform/core/portable_math.h"

namespace hf {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::FromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  // Alpha starts at 1, so six digits give an opaque colour: #ff8000 becomes 1, 128/255, 0, 1. A
  // bad digit returns before out is touched.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    c[i] = float(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// The axis may have any length except zero, which cannot be normalized.
Quat AngleAxis(float degrees, const Vec3& axis) {
  return math::AngleAxisRadians(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat QuatFromEuler(const Vec3& d) {
  Quat qx = math::AngleAxisRadians(d.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qy = math::AngleAxisRadians(d.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qz = math::AngleAxisRadians(d.z * kDeg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 EulerFromQuat(const Quat& q) {
  // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float r12 = m[2][1];  // row 1, col 2 = -sin(x)
  float x, y, z;
  if (std::fabs(r12) < 0.99999f) {
    x = math::Asin(-std::clamp(r12, -1.0f, 1.0f));
    y = math::Atan2(m[2][0], m[2][2]);  // r02, r22
    z = math::Atan2(m[0][1], m[1][1]);  // r10, r11
  } else {
    // Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis and cannot be
    // told apart, so roll is set to 0 and yaw takes the whole turn.
    x = r12 < 0 ? kPi / 2 : -kPi / 2;
    z = 0;
    y = math::Atan2(-m[0][2], m[0][0]);  // -r20, r00
  }
  auto wrap = [](float rad) {
    float deg = Repeat(rad * kRad2Deg, 360.0f);
    // A tiny negative angle such as -0.0001 wraps to 359.9999; it is reported as 0.
    return deg >= 359.9995f ? 0.0f : deg;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Mat4 ComposeTRS(const Vec3& t, const Quat& r, const Vec3& s) {
  Mat4 m = glm::mat4_cast(r);
  // Scaling the rotation's columns equals T * R * S, so scale applies before rotation.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(t, 1.0f);
  return m;
}

}  // namespace hf
