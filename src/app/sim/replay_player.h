#pragma once
// ReplayPlayer: feeds a binary replay into a game, frame by frame. Before each frame the
// caller runs, ApplyDue puts in the inputs and commands recorded for it; the game started
// from the replay's header then computes the recorded session again, bit for bit. The
// headless program plays it as fast as it can, the watch view at the pace the viewer picks.
#include <cstddef>

#include "app/game_app.h"
#include "replay/replay.h"

namespace hf::app {

class ReplayPlayer {
 public:
  ReplayPlayer(GameApp& app, const replay::Replay& replay) : app_(app), replay_(replay) {}
  // Applies what the next frame needs; false once the replay has no frame left.
  bool ApplyDue();
  bool ended() const;
  int64_t endFrame() const { return replay_.endFrame; }

 private:
  GameApp& app_;
  const replay::Replay& replay_;
  size_t next_ = 0;
};

}  // namespace hf::app
