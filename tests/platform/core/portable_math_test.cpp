// The portable math functions against the C library over tables of arguments: they need not
// match it bit for bit (that is their point), only be as accurate as it within a few units in
// the last place, and handle the special values as it does.
#include "platform/core/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace hf::math {
namespace {

// Distance in units in the last place, counting across zero.
int64_t UlpDistance(double a, double b) {
  // Also makes 0.0 and -0.0 equal, so a test that cares about the sign of zero must compare
  // signbit itself.
  if (a == b) return 0;
  int64_t ia, ib;
  std::memcpy(&ia, &a, 8);
  std::memcpy(&ib, &b, 8);
  // Doubles store sign and magnitude, so the raw bits of negative numbers sort backwards. This
  // turns a negative of magnitude bits m into -m: -0.0 becomes 0, and the smallest values either
  // side of zero lie 2 apart.
  if (ia < 0) ia = std::numeric_limits<int64_t>::min() - ia;
  if (ib < 0) ib = std::numeric_limits<int64_t>::min() - ib;
  return ia > ib ? ia - ib : ib - ia;
}

// Gives n + 1 points with both ends. Each is worked out from its index, so rounding does not build
// up along the sweep.
std::vector<double> Sweep(double from, double to, int n) {
  std::vector<double> v;
  for (int i = 0; i <= n; ++i) v.push_back(from + (to - from) * double(i) / n);
  return v;
}

struct Unary {
  const char* name;
  double (*ours)(double);
  double (*libc)(double);
  double from, to;
  // The largest distance allowed anywhere in [from, to].
  int64_t maxUlp;
};

// std::sin and its kin are overloaded, so these wrappers fix the double version and give each
// table row a plain function pointer.
double LibSin(double x) { return std::sin(x); }
double LibCos(double x) { return std::cos(x); }
double LibTan(double x) { return std::tan(x); }
double LibAsin(double x) { return std::asin(x); }
double LibAcos(double x) { return std::acos(x); }
double LibAtan(double x) { return std::atan(x); }
double LibExp(double x) { return std::exp(x); }
double LibExp2(double x) { return std::exp2(x); }
double LibLog(double x) { return std::log(x); }
double LibLog2(double x) { return std::log2(x); }
double LibCbrt(double x) { return std::cbrt(x); }
double OurSin(double x) { return Sin(x); }
double OurCos(double x) { return Cos(x); }
double OurTan(double x) { return Tan(x); }
double OurAsin(double x) { return Asin(x); }
double OurAcos(double x) { return Acos(x); }
double OurAtan(double x) { return Atan(x); }
double OurExp(double x) { return Exp(x); }
double OurExp2(double x) { return Exp2(x); }
double OurLog(double x) { return Log(x); }
double OurLog2(double x) { return Log2(x); }
double OurCbrt(double x) { return Cbrt(x); }

TEST(PortableMath, UnaryFunctionsStayWithinAFewUlpOfTheCLibrary) {
  // The ranges stay where results are finite: tan stops short of pi/2, the logs start above 0, and
  // exp stays below its overflow near 709.8.
  const Unary table[] = {
      {"sin", OurSin, LibSin, -100, 100, 4},      {"cos", OurCos, LibCos, -100, 100, 4},
      {"tan", OurTan, LibTan, -1.5, 1.5, 4},      {"asin", OurAsin, LibAsin, -1, 1, 4},
      {"acos", OurAcos, LibAcos, -1, 1, 4},       {"atan", OurAtan, LibAtan, -50, 50, 4},
      {"exp", OurExp, LibExp, -700, 700, 4},      {"exp2", OurExp2, LibExp2, -60, 60, 4},
      {"log", OurLog, LibLog, 1e-6, 1e6, 4},      {"log2", OurLog2, LibLog2, 1e-3, 5000, 4},
      {"cbrt", OurCbrt, LibCbrt, -1000, 1000, 4},
  };
  for (const Unary& f : table) {
    int64_t worst = 0;
    double at = 0;
    // An odd number of steps means the symmetric ranges never land on 0, which the next test
    // covers.
    for (double x : Sweep(f.from, f.to, 20011)) {
      int64_t d = UlpDistance(f.ours(x), f.libc(x));
      if (d > worst) worst = d, at = x;
    }
    EXPECT_LE(worst, f.maxUlp) << f.name << " is " << worst << " ulp off at " << at;
  }
}

TEST(PortableMath, SmallAndSpecialArgumentsBehaveAsTheCLibrary) {
  const double inf = std::numeric_limits<double>::infinity();
  // 710 overflows exp and -750 takes it to zero; 2 lies outside the domain of asin and acos, and
  // the negative values outside that of log.
  const double args[] = {0.0,  -0.0, 1e-300, -1e-12, 1e-8, 0.5, 1.0,
                         -1.0, 2.0,  710.0,  -750.0, inf,  -inf};
  for (double x : args) {
    const std::pair<double, double> cases[] = {
        {Sin(x), std::sin(x)},   {Cos(x), std::cos(x)},   {Atan(x), std::atan(x)},
        {Exp(x), std::exp(x)},   {Exp2(x), std::exp2(x)}, {Cbrt(x), std::cbrt(x)},
        {Log(x), std::log(x)},   {Log2(x), std::log2(x)}, {Asin(x), std::asin(x)},
        {Acos(x), std::acos(x)},
    };
    for (auto [ours, libc] : cases) {
      // NaN equals nothing, itself included, so it is matched by kind and not by distance.
      if (std::isnan(libc)) {
        EXPECT_TRUE(std::isnan(ours)) << x;
      } else {
        EXPECT_LE(UlpDistance(ours, libc), 4) << x << ": " << ours << " vs " << libc;
        // Catches a lost minus on zero, which UlpDistance cannot see: Sin(-0.0) has to be -0.0.
        EXPECT_EQ(std::signbit(ours), std::signbit(libc)) << x;
      }
    }
  }
}

TEST(PortableMath, Atan2CoversEveryQuadrantAndAxis) {
  const double inf = std::numeric_limits<double>::infinity();
  const double vals[] = {0.0, -0.0, 1e-200, -3.5, 2.0, 1e10, -1e-5, 7.25, inf, -inf};
  for (double y : vals)
    for (double x : vals) {
      double ours = Atan2(y, x), libc = std::atan2(y, x);
      EXPECT_LE(UlpDistance(ours, libc), 4) << y << "," << x << ": " << ours << " vs " << libc;
    }
  for (double a : Sweep(-3.14, 3.14, 5003)) {
    // The result is held against std::atan2 of the same rounded y and x, not against `a`, which
    // the rounding has already moved slightly.
    double y = 3 * std::sin(a), x = 3 * std::cos(a);
    EXPECT_LE(UlpDistance(Atan2(y, x), std::atan2(y, x)), 4) << a;
  }
}

TEST(PortableMath, PowMatchesOverTheGameRangesAndTheSpecialCases) {
  // The tweens' easings (bases in [0, 2], small integer powers, 2^(10 t)) and the scroll's
  // deceleration (0.135^dt): a double result within a few ulp, the float result within one.
  int64_t worst = 0;
  for (double x : Sweep(0, 2, 401))
    for (double y : Sweep(-12, 12, 97))
      worst = std::max(worst, UlpDistance(Pow(x, y), std::pow(x, y)));
  // A double has 29 more mantissa bits than a float, so one float ulp is 2^29 double ulps and 64
  // is far below it.
  EXPECT_LE(worst, 64);  // e^(y log x): y scales the log's last bits; under a float ulp
  for (float x : {0.0f, 0.135f, 0.5f, 1.5f, 2.0f})
    for (float y : {0.0f, 0.016f, 2.0f, 3.0f, 5.0f, -9.5f}) {
      float ours = Pow(x, y), libc = std::pow(x, y);
      // Equal results skip the subtraction: 0^-9.5 is infinite on both sides, and infinity minus
      // infinity is NaN, which would fail the bound.
      if (ours != libc) {
        // 1.2e-7 is just over 2^-23, the largest relative size of a float ulp.
        EXPECT_LE(std::fabs(ours - libc), std::fabs(libc) * 1.2e-7f) << x << "^" << y;
      }
    }
  const double inf = std::numeric_limits<double>::infinity();
  // With the exponents below, these reach the rules for signs and limits: -2 cubed stays negative,
  // -2^2.5 is NaN, and anything to the power 0 is 1, infinities included.
  const double xs[] = {0.0, -0.0, -2.0, -0.5, 1.0, -1.0, inf, -inf, 3.0};
  const double ys[] = {0.0, 1.0, 2.0, 3.0, -3.0, 0.5, -0.5, 2.5, inf, -inf};
  for (double x : xs)
    for (double y : ys) {
      double ours = Pow(x, y), libc = std::pow(x, y);
      if (std::isnan(libc))
        EXPECT_TRUE(std::isnan(ours)) << x << "^" << y;
      else
        EXPECT_LE(UlpDistance(ours, libc), 4) << x << "^" << y << ": " << ours << " vs " << libc;
    }
}

// The remainder of two doubles is itself a double, so equality can be demanded. Computing x - y *
// trunc(x / y) would not do: 1e30 / 1e-300 already overflows.
TEST(PortableMath, FmodIsExact) {
  const double xs[] = {0.0, -0.0, 5.5, -5.5, 720.25, 1e30, -1e-300, 359.99999, 3.0e8};
  const double ys[] = {360.0, -1.5, 0.1, 1e-3, 7.0, 1e-300};
  for (double x : xs)
    for (double y : ys) {
      EXPECT_EQ(Fmod(x, y), std::fmod(x, y)) << x << " mod " << y;
      // The result takes the dividend's sign even when it is zero, which EXPECT_EQ cannot tell
      // apart.
      EXPECT_EQ(std::signbit(Fmod(x, y)), std::signbit(std::fmod(x, y))) << x << " mod " << y;
    }
  EXPECT_TRUE(std::isnan(Fmod(1.0, 0.0)));
  EXPECT_EQ(Fmod(2.0f, std::numeric_limits<float>::infinity()), 2.0f);
}

TEST(PortableMath, RotationHelpersMatchGlm) {
  const Vec3 axis = glm::normalize(Vec3(0.3f, -1, 0.5f));
  // Components are compared, so the sign of the whole quaternion counts too: 7 radians has a half
  // angle of 3.5, whose cosine is negative, and w must stay negative although the negated
  // quaternion is the same rotation.
  for (float a : {0.0f, 0.4f, -2.5f, 3.1f, 7.0f}) {
    Quat ours = AngleAxisRadians(a, axis), ref = glm::angleAxis(a, axis);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], ref[i], 2e-7f) << a;
  }
  Quat q1 = glm::angleAxis(0.3f, axis), q2 = glm::angleAxis(2.9f, Vec3(0, 1, 0));
  // q2 and -q2 are the same rotation, but one of them has a negative dot product with q1 and must
  // be flipped to take the short way. With q1 itself the angle between the ends is 0, where
  // dividing by its sine would break down.
  for (Quat b : {q2, -q2, q1})
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
      Quat ours = Slerp(q1, b, t), ref = glm::slerp(q1, b, t);
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], ref[i], 1e-6f) << t;
    }
}

}  // namespace
}  // namespace hf::math
