#pragma once
// FramePacer: turns the times of the display's frames into the real time the engine should
// advance by (Engine::Advance runs whole 1/60 s game frames from it).
//
// Animation frames come every 1/60 s give or take a millisecond or two; taken literally,
// that jitter makes a 60 Hz display alternate between zero and two game frames, which shows
// as stutter. So an interval within a tenth of a game frame of a whole number of game frames
// counts as exactly that many. Other rates (90, 120, 144 Hz) pass through unchanged and the
// engine's accumulator spreads them. The web and desktop hosts both pace their vsync'd
// loops with it.
namespace hf {

class FramePacer {
 public:
  // `now`: seconds on the host's monotonic clock. Returns the seconds to advance; 0 on the
  // first tick and after Reset().
  double Tick(double now);
  // The next tick starts afresh: time away (a hidden tab) is not replayed.
  void Reset() { last_ = -1; }

  static constexpr double kSnap = 0.1;  // of a game frame

 private:
  double last_ = -1;
};

}  // namespace hf
