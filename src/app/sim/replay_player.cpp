/*
 * Applies a binary replay's events just before the frame they are stamped for; next_ is the first
 * event not yet applied, and the list is read in order.
 */
#include "app/sim/replay_player.h"

namespace hf::app {

bool ReplayPlayer::ended() const { return app_.engine().time.frameCount >= replay_.endFrame; }

bool ReplayPlayer::ApplyDue() {
  if (ended()) return false;
  const int64_t coming = app_.engine().time.frameCount + 1;
  while (next_ < replay_.events.size() && replay_.events[next_].frame <= coming)
    app_.ApplyRecorded(replay_.events[next_++]);
  return true;
}

}  // namespace hf::app
