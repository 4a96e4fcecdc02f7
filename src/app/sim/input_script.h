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
//   key K down|up    a key goes down or up: Left Right Up Down A D Space Enter Escape
//                    Backspace P Tab M F11 F (input_script_keys.cpp)
//   pad B down|up    a game pad button: A B X Y Back Start DpadLeft DpadRight DpadUp DpadDown
//   pad stick X [Y]  the pad's left stick, each axis -1..1 (x right, y up); stays until moved
//   # ...      a comment; blank lines are ignored
#include <string>
#include <string_view>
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
    Resize,
    Key,
    PadButton,
    PadStick
  } kind = Start;
  float x = 0;
  double seconds = 0;  // clock
  std::string name;
  long long frames = 0;
  bool whenReady = false;     // until S ready
  int width = 0, height = 0;  // resize
  int code = 0;               // key, pad: the hf::Key or hf::PadButton
  bool down = false;          // key, pad
  float y = 0;                // pad stick (x above)
  int line = 0;
};

// False with "FILE:LINE: problem" in *error for a bad line or an unreadable file.
bool ParseInputScript(const std::string& text, const std::string& file,
                      std::vector<ScriptCommand>* out, std::string* error);
// `key` and `pad` lines (their words, the command first); false with the problem in *why.
bool ParseKeyCommand(const std::vector<std::string_view>& words, ScriptCommand* c,
                     std::string* why);
bool LoadInputScript(const std::string& path, std::vector<ScriptCommand>* out, std::string* error);

}  // namespace hf::app
