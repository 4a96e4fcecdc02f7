/*
 * The trigonometric, exponential and logarithmic functions settle special inputs first, shrink the
 * argument to a narrow range, run a polynomial there and rebuild the answer by quadrant, identity
 * or power of two. They lean on one another: Asin and Acos go through Atan2, Pow and Cbrt through
 * Exp and Log, Slerp through Acos and Sin. Nothing is kept between calls. The order of operations
 * is part of the result, so regrouping a sum that looks equal can change its last bits.
 */
#include "platform/core/portable_math.h"

#include <cmath>
#include <limits>

// Only IEEE-exact operations below: + - * /, sqrt, floor, frexp, ldexp, comparisons. The
// polynomials are plain Taylor series taken far enough that the first term left out is below
// a unit in the last place on the reduced range.
namespace hf::math {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPiD = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
// pi/2 in three pieces of 33 bits each, so k * piece is exact for |k| < 2^20.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
constexpr double kLn2Hi = 6.93147180369123816490e-01;  // ln 2 with its low bits zero
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kLn2 = 6.93147180559945286227e-01;

bool IsNaN(double x) { return x != x; }

// sin and cos of r in [-pi/4, pi/4].
double SinKernel(double r) {
  double z = r * r;
  double p = 1.0 / 355687428096000.0;  // 1/17!
  p = p * z - 1.0 / 1307674368000.0;   // 1/15!
  p = p * z + 1.0 / 6227020800.0;      // 1/13!
  p = p * z - 1.0 / 39916800.0;        // 1/11!
  p = p * z + 1.0 / 362880.0;          // 1/9!
  p = p * z - 1.0 / 5040.0;            // 1/7!
  p = p * z + 1.0 / 120.0;             // 1/5!
  p = p * z - 1.0 / 6.0;               // 1/3!
  return r + r * z * p;
}
double CosKernel(double r) {
  double z = r * r;
  double p = -1.0 / 6402373705728000.0;  // 1/18!
  p = p * z + 1.0 / 20922789888000.0;    // 1/16!
  p = p * z - 1.0 / 87178291200.0;       // 1/14!
  p = p * z + 1.0 / 479001600.0;         // 1/12!
  p = p * z - 1.0 / 3628800.0;           // 1/10!
  p = p * z + 1.0 / 40320.0;             // 1/8!
  p = p * z - 1.0 / 720.0;               // 1/6!
  p = p * z + 1.0 / 24.0;                // 1/4!
  double hz = 0.5 * z;
  double w = 1.0 - hz;
  // 1 - hz rounds; (1.0 - w) - hz recovers what that rounding lost and adds it back with the small
  // terms. Algebra would cancel it to zero and lose those bits.
  return w + (((1.0 - w) - hz) + z * z * p);
}

// x = k pi/2 + r with r in about [-pi/4, pi/4]; returns k mod 4.
int Reduce(double x, double* r) {
  // k is the nearest whole number of quarter turns. For x = 3 it is 2 and r is about -0.1416, so
  // Sin returns -SinKernel(r), about 0.1411.
  double k = std::floor(x * (2.0 / kPiD) + 0.5);
  *r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  // floor keeps the quadrant in 0..3 for negative k too: k = -1 gives -1 + 4 = 3.
  double q = k - 4.0 * std::floor(k * 0.25);
  return int(q);
}

// atan of |x| <= 1.
double AtanSmall(double x) {
  // atan x = 2 atan(x / (1 + sqrt(1 + x^2))), twice: |t| <= tan(pi/16).
  double t = x / (1.0 + std::sqrt(1.0 + x * x));
  t = t / (1.0 + std::sqrt(1.0 + t * t));
  double z = t * t;
  double p = 0;
  // The sign alternates with n / 2: n = 3 gives -1/3, n = 5 gives +1/5. The factor 4 below undoes
  // the two halvings of the angle.
  for (int n = 25; n >= 3; n -= 2) p = p * z + ((n / 2) % 2 ? -1.0 : 1.0) / n;
  return 4.0 * (t + t * z * p);
}

// e^r for |r| <= ln2 / 2.
double ExpKernel(double r) {
  double p = 1.0 / 6227020800.0;  // 1/13!
  const double inv[] = {479001600.0, 39916800.0, 3628800.0, 362880.0, 40320.0, 5040.0,
                        720.0,       120.0,      24.0,      6.0,      2.0,     1.0};
  // The last divisor is 1, so p ends as (e^r - 1) / r and the leading 1 is added only once, at the
  // end.
  for (double f : inv) p = p * r + 1.0 / f;
  return 1.0 + r * p;
}

// log of m in [sqrt(1/2), sqrt(2)).
double LogKernel(double m) {
  // log m = 2 atanh(s), and on this range |s| stays below 0.172, so the odd series converges fast.
  double s = (m - 1.0) / (m + 1.0);
  double z = s * s;
  double p = 0;
  for (int n = 27; n >= 3; n -= 2) p = p * z + 1.0 / n;
  return 2.0 * s + 2.0 * s * z * p;
}

// |x| = m 2^e with m in [sqrt(1/2), sqrt(2)).
double SplitMantissa(double x, int* e) {
  double m = std::frexp(x, e);
  // frexp gives m in [0.5, 1). Doubling the low part centres m on 1: x = 1 becomes m = 1, e = 0,
  // and its logarithm is exactly 0.
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    --*e;
  }
  return m;
}

bool IsOddInteger(double y) {
  if (std::fabs(y) >= 9007199254740992.0) return false;  // 2^53 and up are even
  return std::floor(y) == y && Fmod(y, 2.0) != 0;
}
}  // namespace

double Sin(double x) {
  if (IsNaN(x) || x == kInf || x == -kInf) return kNaN;
  // The cubic term is below the last bit here, and returning x keeps a negative zero.
  if (std::fabs(x) < 1e-9) return x;
  double r;
  switch (Reduce(x, &r)) {
    case 0:
      return SinKernel(r);
    case 1:
      return CosKernel(r);
    case 2:
      return -SinKernel(r);
    default:
      return -CosKernel(r);
  }
}

double Cos(double x) {
  if (IsNaN(x) || x == kInf || x == -kInf) return kNaN;
  double r;
  switch (Reduce(x, &r)) {
    case 0:
      return CosKernel(r);
    case 1:
      return -SinKernel(r);
    case 2:
      return -CosKernel(r);
    default:
      return SinKernel(r);
  }
}

double Tan(double x) {
  if (IsNaN(x) || x == kInf || x == -kInf) return kNaN;
  if (std::fabs(x) < 1e-9) return x;
  double r;
  int q = Reduce(x, &r);
  double s = SinKernel(r), c = CosKernel(r);
  // Tangent repeats every half turn, so only the low bit of the quadrant counts; an odd one turns
  // tan into -1 / tan.
  return (q & 1) ? -c / s : s / c;
}

double Atan(double x) {
  if (IsNaN(x)) return x;
  double a = std::fabs(x);
  // Above 1 the reciprocal keeps AtanSmall within its range.
  double r = a <= 1.0 ? AtanSmall(a) : (a == kInf ? kHalfPi : kHalfPi - AtanSmall(1.0 / a));
  return std::signbit(x) ? -r : r;
}

double Atan2(double y, double x) {
  if (IsNaN(x) || IsNaN(y)) return kNaN;
  bool neg = std::signbit(y);
  double ay = std::fabs(y), ax = std::fabs(x);
  double r;
  if (ay == 0) {
    r = std::signbit(x) ? kPiD : 0.0;
  } else if (ax == 0) {
    r = kHalfPi;
  } else if (ax == kInf) {
    r = ay == kInf ? kHalfPi / 2 : 0.0;
    if (x < 0) r = ay == kInf ? 3 * kHalfPi / 2 : kPiD;
  } else if (ay == kInf) {
    r = kHalfPi;
  } else {
    // The angle is found from the magnitudes, mirrored for negative x, and given the sign of y
    // last. For y = 1, x = -1 that is pi/4, then 3 pi/4.
    r = ay <= ax ? AtanSmall(ay / ax) : kHalfPi - AtanSmall(ax / ay);
    if (x < 0) r = kPiD - r;
  }
  if (ay == 0 && !std::signbit(x)) return y;  // the signed zero
  return neg ? -r : r;
}

double Asin(double x) {
  if (IsNaN(x) || std::fabs(x) > 1) return kNaN;
  if (std::fabs(x) < 1e-9) return x;
  // The product keeps its precision near x = 1 and -1, where 1 - x * x would cancel.
  return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
  if (IsNaN(x) || std::fabs(x) > 1) return kNaN;
  return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp(double x) {
  if (IsNaN(x)) return x;
  // Beyond these limits the result overflows or rounds to zero; they also keep k small enough for
  // int.
  if (x > 709.782712893384) return kInf;
  if (x < -745.1332191019412) return 0.0;
  double k = std::floor(x / kLn2 + 0.5);
  // k * kLn2Hi is exact thanks to its zero low bits, so the large parts cancel without error
  // before the small piece comes off.
  double r = (x - k * kLn2Hi) - k * kLn2Lo;
  return std::ldexp(ExpKernel(r), int(k));
}

double Exp2(double x) {
  if (IsNaN(x)) return x;
  if (x >= 1024) return kInf;
  if (x < -1075) return 0.0;
  double k = std::floor(x + 0.5);
  double r = x - k;  // exact
  // A whole x skips the kernel, so Exp2(10) is exactly 1024.
  return std::ldexp(r == 0 ? 1.0 : Exp(r * kLn2), int(k));
}

double Log(double x) {
  if (IsNaN(x) || x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (x == kInf) return x;
  int e;
  double m = SplitMantissa(x, &e);
  return double(e) * kLn2Hi + (double(e) * kLn2Lo + LogKernel(m));
}

double Log2(double x) {
  if (IsNaN(x) || x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (x == kInf) return x;
  int e;
  double m = SplitMantissa(x, &e);
  return double(e) + LogKernel(m) / kLn2;
}

double Pow(double x, double y) {
  // Tested before NaN on purpose: as in C, these two cases give 1 even when the other argument is
  // NaN.
  if (y == 0 || x == 1) return 1.0;
  if (IsNaN(x) || IsNaN(y)) return kNaN;
  if (y == 1) return x;
  if (y == 2) return x * x;
  if (y == 0.5 && x >= 0 && x != kInf) return std::sqrt(x);
  bool odd = IsOddInteger(y);
  if (x == 0) {
    // Returning x keeps the sign of zero for odd powers: -0 cubed is -0.
    if (y > 0) return odd ? x : 0.0;
    return odd && std::signbit(x) ? -kInf : kInf;
  }
  double ax = std::fabs(x);
  if (y == kInf || y == -kInf) {
    // Only x = -1 gets here, since x = 1 has already returned.
    if (ax == 1) return 1.0;
    return (ax > 1) == (y > 0) ? kInf : 0.0;
  }
  if (x == -kInf) return y > 0 ? (odd ? -kInf : kInf) : (odd ? -0.0 : 0.0);
  if (x < 0 && std::floor(y) != y) return kNaN;
  // Log needs a positive argument, so the magnitude is raised and the sign put back for odd y.
  double r = Exp(y * Log(ax));
  return x < 0 && odd ? -r : r;
}

double Cbrt(double x) {
  if (IsNaN(x) || x == 0 || x == kInf || x == -kInf) return x;
  double a = std::fabs(x);
  double y = Exp(Log(a) / 3.0);
  // The step removes most of the error left by Exp and Log; y is never zero here because zero
  // returned above.
  y = y - (y * y * y - a) / (3.0 * y * y);  // one Newton step
  return x < 0 ? -y : y;
}

double Fmod(double x, double y) {
  if (IsNaN(x) || IsNaN(y) || x == kInf || x == -kInf || y == 0) return kNaN;
  if (y == kInf || y == -kInf) return x;
  double ax = std::fabs(x), ay = std::fabs(y);
  // Long division by shifted copies of y; each subtraction is exact (Sterbenz).
  while (ax >= ay) {
    int ex, ey;
    std::frexp(ax, &ex);
    std::frexp(ay, &ey);
    // t is y scaled to the binary exponent of ax, halved if too big, so t <= ax < 2t. Fmod(7, 2)
    // takes off 4, then 2, and leaves 1.
    double t = std::ldexp(ay, ex - ey);
    if (t > ax) t = std::ldexp(ay, ex - ey - 1);
    ax -= t;
  }
  return std::signbit(x) ? -ax : ax;
}

Quat AngleAxisRadians(float radians, const Vec3& unitAxis) {
  // The axis must have length 1, or the result is not a unit quaternion.
  float s = Sin(radians * 0.5f);
  return Quat(Cos(radians * 0.5f), unitAxis * s);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  Quat z = b;
  float c = glm::dot(a, b);
  if (c < 0) {
    // b and -b are the same rotation; the flip picks the shorter arc.
    z = -b;
    c = -c;
  }
  // Near 1, Sin(angle) would be a division by almost zero, and rounding can push c past 1, where
  // Acos gives NaN.
  if (c > 1 - std::numeric_limits<float>::epsilon()) {
    return Quat(Lerp(a.w, z.w, t), Lerp(a.x, z.x, t), Lerp(a.y, z.y, t), Lerp(a.z, z.z, t));
  }
  float angle = Acos(c);
  return (Sin((1 - t) * angle) * a + Sin(t * angle) * z) / Sin(angle);
}

}  // namespace hf::math
