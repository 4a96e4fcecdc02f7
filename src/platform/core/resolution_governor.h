#pragma once
// ResolutionGovernor: keeps the game on real time where drawing cannot keep up. The engine
// catches up at most a few game frames per drawn frame, so a device drawing too slowly would
// play in slow motion (countdowns and videos lasting twice as long). Fed the real time between
// drawn frames, it lowers the drawing resolution a step when frames stay slow, and raises it
// again after a long stretch of quick ones (waiting longer each time a raise had to be undone,
// so it settles instead of see-sawing).
namespace hf {

class ResolutionGovernor {
 public:
  // The scales of the drawing buffer it steps through, full first.
  static constexpr float kSteps[] = {1.0f, 0.85f, 0.7f, 0.55f, 0.4f};
  static constexpr int kStepCount = sizeof(kSteps) / sizeof(kSteps[0]);
  // A drawn frame slower than this counts against the resolution: below about 28 frames a
  // second, four game frames per drawn frame no longer make up the time, and a display that
  // runs at 30 Hz by design is not pushed down.
  static constexpr double kSlowFrame = 1.0 / 28;
  // Frames quicker than this leave room to draw more pixels.
  static constexpr double kQuickFrame = 1.0 / 50;
  static constexpr double kDownAfter = 0.5;  // seconds of slow frames
  static constexpr double kUpAfter = 4.0;    // seconds of quick frames, doubled per undone raise
  // Longer gaps are stalls (a hidden tab, a breakpoint, a garbage collection), not drawing.
  static constexpr double kStall = 0.5;

  // The device's pixel ratio as the drawing buffer uses it: a phone's 3x is drawn at 2x, which
  // the eye cannot tell apart at arm's length and which costs half the pixels.
  static constexpr double kMaxPixelRatio = 2.0;
  static double CappedPixelRatio(double devicePixelRatio);

  // `seconds` between this drawn frame and the last; true when scale() changed.
  bool OnFrame(double seconds);
  // After a pause: the slow and quick stretches start over (the resolution stays).
  void Reset();

  float scale() const { return kSteps[step_]; }
  int step() const { return step_; }

 private:
  int step_ = 0;
  double slow_ = 0, quick_ = 0;
  double sinceDown_ = 1e9;  // seconds since the last step down
  int undoneRaises_ = 0;
  bool raisedLast_ = false;
};

}  // namespace hf
