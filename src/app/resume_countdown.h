#pragma once
// ResumeCountdown: a run in play that comes back from the background (a hidden page, the phone
// turned back upright, an iconified window, a pause) resumes after a 3-2-1 count in the
// revive counter's look. Until the count ends the world stands still: the host runs no game
// frame, so no ball moves, no throw comes and the clocks wait; it keeps drawing, so the count
// shows. One piece for every host and for any screen that pauses a run.
#include "platform/core/math.h"

namespace hf {
class Text;
}

namespace hf::app {

class ResumeCountdown {
 public:
  static constexpr double kSeconds = 3;

  // Starts the count on `counter` (shown, "3"); a count already running starts over.
  void Start(Text* counter);
  // Real time passing; false once the count is over (the counter hidden again).
  bool Step(double seconds);
  void Cancel();
  bool holding() const { return counter_ != nullptr; }

 private:
  void Show();
  Text* counter_ = nullptr;
  double left_ = 0;
  int shown_ = 0;
  Vec3 scale_{1};
};

}  // namespace hf::app
