#pragma once
// The --script input: one command a line, so any situation of the rules can be set up by hand.
//   start      begin a default run as the menu's start area does (first waiting for the menu)
//   down X     primary pointer pressed at X, a fraction 0..1 of the screen width
//   move X     pointer moved to X
//   up         pointer released
//   restart    the game-over screen's restart button
//   press NAME press and release the button named NAME (as listed by the UI), at its centre
//   wait N     run N frames
//   until S [N] run frames until the screen is S ("menu", "run", "revive", "gameover", ...),
//              at most N (default 3600); not getting there stops the script with an error.
//              S may also be "connected" or "ready": the countdown timer of the scene is
//              connected to a server time, or has run out (an error when there is none)
//   until S ready [N] as until S, then on until the screen takes presses: its buttons can be
//              pressed and have stopped moving (a cover fading, a list sliding in), so a
//              `press` right after it lands
//   background the application leaves the foreground (as the host's event does)
//   foreground it returns
//   clock +S   the device clock moves S seconds forward (clock -S: back), as a player does
//   resize W H the screen becomes W x H pixels (a turned phone, a resized window)
//   # ...      a comment; blank lines are ignored
#include <string>
#include <vector>

namespace hf::app {

struct ScriptCommand {
  enum Kind {
    Start,
    Down,
    Move,
    Up,
    Restart,
    Wait,
    Press,
    Until,
    Background,
    Foreground,
    Clock,
    Resize
  } kind = Start;
  float x = 0;
  double seconds = 0;  // clock
  std::string name;
  long long frames = 0;
  bool whenReady = false;     // until S ready
  int width = 0, height = 0;  // resize
  int line = 0;
};

// False with "FILE:LINE: problem" in *error for a bad line or an unreadable file.
bool ParseInputScript(const std::string& text, const std::string& file,
                      std::vector<ScriptCommand>* out, std::string* error);
bool LoadInputScript(const std::string& path, std::vector<ScriptCommand>* out, std::string* error);

}  // namespace hf::app
