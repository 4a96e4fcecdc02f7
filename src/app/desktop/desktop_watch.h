#pragma once
// hoopfall --watch FILE, and a board row's run: a recorded run played in the game's window at
// the pace the viewer picks on the watch bar (pause, x1 / x2 / x4, restart, and back when the
// watch came from the boards). The mouse reaches nothing of the game; the settings, the best
// score and the events are left as they were, and nothing is submitted. The run ends on a card
// with the recorded score. With --json or --screenshot the program prints the final state and
// quits at the replay's end, else it stays on the card until closed.
#include <memory>
#include <string>
#include <vector>

#include "app/sim/sim_options.h"

namespace hf {
class Window;
}

namespace hf::app {

// Takes --watch FILE (or --watch=FILE) and --watch-speed=N (1, 2 or 4: the speed the watch
// starts at) out of args; the file "" without one.
std::string TakeWatchArgument(std::vector<std::string>& args, int* speed);
int WatchOnDesktop(const std::string& file, int speed, const SimOptions& options);

// A replay's bytes played in `window` until the player leaves it (*left: the back control or
// Escape), the window closes or, with `quitAtEnd` (scripted sessions), the replay ends; with
// --json the watch's last state is printed then. False with one line in *error for a replay
// this build cannot play.
bool WatchInWindow(Window& window, const std::vector<uint8_t>& replay, const SimOptions& options,
                   int speed, bool quitAtEnd, bool* left, std::string* error);

}  // namespace hf::app
