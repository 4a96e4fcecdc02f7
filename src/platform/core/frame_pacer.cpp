/*
 * Measures each interval against the previous tick, and snaps those near a whole number of game
 * frames to exactly that number.
 */
#include "platform/core/frame_pacer.h"

#include <cmath>

#include "platform/core/time.h"

namespace hf {

double FramePacer::Tick(double now) {
  double elapsed = last_ >= 0 && now > last_ ? now - last_ : 0.0;
  last_ = now;
  double frames = elapsed / Time::kFrameSeconds;
  double whole = std::round(frames);
  // An interval of 0.0160 s is 0.96 frames and returns 1/60 s; 0.0111 s is about 0.67 frames and
  // passes through.
  if (whole >= 1 && std::fabs(frames - whole) < kSnap) return whole * Time::kFrameSeconds;
  return elapsed;
}

}  // namespace hf
