#pragma once
// WebBridge: what the page's script (web/shell.js) and the program tell each other.
//
// The page reads the game through exported functions, each returning a JSON text that
// window.hoopfall.state(), .buttons(), .screen() and .args() parse:
//   hf_state_json()    the game's state now ({screen, playing, score, bestScore, frame, ...})
//   hf_buttons_json()  the buttons a tap could press now, front to back: [{name, path, x, y,
//                      width, height (CSS pixels from the page's top-left), reachable}]
//   hf_screen_json()   the drawing buffer, its safe area and the pointer, in the game's
//                      pixels with the origin at the bottom-left
//                      ({width, height, safeArea: {x, y, width, height}, pointer: {held, x, y},
//                      resolutionScale: the drawing buffer's step below full resolution, 1 at
//                      full})
//   hf_args_json()     the arguments main() got
//   hf_replay_text()   the last ended run's replay, URL-safe base64 (window.hoopfall.replay()
//                      turns it into the bytes, a Uint8Array)
// (window.hoopfall.events() reads hf_events_json(), which the web analytics export.)
// The page's own start menu hands its press to the game with hf_press(name): the named
// button is pressed as a tap would, at the next frame, when a tap could press it then.
// The page calls hf_set_paused(1) when it is hidden or the phone is held sideways, and
// hf_set_paused(0) when the game is in view again.
// The host installs one provider per function; with none installed they answer the
// loading state and []. The program tells the page when its first frame is on screen
// (the loading indicator goes away) and when it cannot run (a message replaces it).
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/small_function.h"

namespace hf::web {

using JsonProvider = SmallFunction<std::string()>;
using PauseHandler = SmallFunction<void(bool)>;

class WebBridge {
 public:
  static void SetStateProvider(JsonProvider provider);
  static void SetButtonsProvider(JsonProvider provider);
  static void SetScreenProvider(JsonProvider provider);
  // Answers hf_replay_text (not JSON: the link text itself).
  static void SetReplayProvider(JsonProvider provider);
  // Takes the button name the page asked to press (hf_press), "" when none waits.
  static std::string TakePress();
  // The watch bar's presses (hf_watch_control): 0 pause or go on, 1, 2 or 4 the speed.
  static void SetWatchHandler(SmallFunction<void(int)> handler);
  // Shares the last run as a link through the page (window.hoopfall.share()); `done` hears
  // what came of it: "shared", "copied" or "failed".
  static void Share(SmallFunction<void(const std::string&)> done);
  // Opens the page's watch view on a replay's link text (a board row's run): the same path as
  // a #watch= link, with the way back to the game kept in the page's history.
  static void OpenWatch(const std::string& linkText);
  // The replay the page's address asks to watch (#watch=TEXT), "" without one.
  static std::string WatchText();
  // Called with the page's pauses; one set before the program is up hears the latest at once.
  static void SetPauseHandler(PauseHandler handler);
  static bool pageWantsPause();

  // A run is on (or over): the page holds the screen awake while it is.
  static void NotifyRunning(bool running);
  // The platform log goes to the page's console: debug lines (only with ?debug) as debug,
  // the game's messages as plain log lines, errors as warnings.
  static void InstallConsoleLog(bool debug);

  // The loading indicator goes away; call once a frame has been drawn (later calls are
  // ignored).
  static void NotifyFirstFrame();
  // A message for the player instead of the game (no WebGL2 context, a broken asset).
  static void ShowFatal(const std::string& message);

  // The part of a width x height drawing buffer clear of notches and rounded corners (the
  // page's safe-area insets), in pixels with the origin at the bottom-left.
  static ScreenRect SafeArea(int width, int height);

  // The canvas's width on the page, CSS pixels.
  static double CssWidth();

  // The command line the page passed (--ads=never, --seed=3, ...), as the program got it.
  static void SetArguments(std::vector<std::string> args);
  static const std::vector<std::string>& arguments();
};

}  // namespace hf::web
