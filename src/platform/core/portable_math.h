#pragma once
// The math functions of everything that decides a catch (rules, physics, cloth, particles,
// tweens, the UI a finger presses through), written here from + - * / and sqrt, which IEEE
// makes exact on every host. The C libraries of the browser build and of the desktop round
// their last bits differently, so a run computed with them plays out differently in each;
// with these a recording replays to the same frame anywhere. Accurate to a few units in the
// last place of a double (the float overloads round that once), not identical to any libm.
// Drawing may keep std's functions: what is only seen may differ.
#include "platform/core/math.h"

namespace hf::math {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Asin(double x);
double Acos(double x);
double Atan(double x);
double Atan2(double y, double x);
double Exp(double x);
double Exp2(double x);
double Log(double x);
double Log2(double x);
double Pow(double x, double y);
double Cbrt(double x);
double Fmod(double x, double y);  // exact, as IEEE defines it

inline float Sin(float x) { return float(Sin(double(x))); }
inline float Cos(float x) { return float(Cos(double(x))); }
inline float Tan(float x) { return float(Tan(double(x))); }
inline float Asin(float x) { return float(Asin(double(x))); }
inline float Acos(float x) { return float(Acos(double(x))); }
inline float Atan(float x) { return float(Atan(double(x))); }
inline float Atan2(float y, float x) { return float(Atan2(double(y), double(x))); }
inline float Exp(float x) { return float(Exp(double(x))); }
inline float Exp2(float x) { return float(Exp2(double(x))); }
inline float Log(float x) { return float(Log(double(x))); }
inline float Log2(float x) { return float(Log2(double(x))); }
inline float Pow(float x, float y) { return float(Pow(double(x), double(y))); }
inline float Cbrt(float x) { return float(Cbrt(double(x))); }
inline float Fmod(float x, float y) { return float(Fmod(double(x), double(y))); }

// glm's rotation helpers call the C library; these are the same rotations through the above.
Quat AngleAxisRadians(float radians, const Vec3& unitAxis);
// Spherical interpolation along the shorter arc (linear when the two nearly coincide).
Quat Slerp(const Quat& a, const Quat& b, float t);

}  // namespace hf::math
