#pragma once
// hoopfall --watch FILE: a recorded run played in the game's window at its own pace. The mouse
// reaches nothing of the game (a click pauses and goes on); the settings, the best score and
// the events are left as they were; the program prints the final state with --json and quits
// at the replay's end with --json or --screenshot, else stays on the last frame until closed.
#include <string>

#include "app/sim/sim_options.h"

namespace hf::app {

// Takes --watch FILE (or --watch=FILE) out of args; "" without one.
std::string TakeWatchArgument(std::vector<std::string>& args);
int WatchOnDesktop(const std::string& file, const SimOptions& options);

}  // namespace hf::app
