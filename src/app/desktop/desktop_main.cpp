// hoopfall: the desktop game. A portrait GLFW window, OpenGL ES 3.0, OpenAL, the mouse as the
// finger. Flags share their names with hoopfall-sim and the web page's query string.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/desktop/desktop_watch.h"
#include "app/game_app.h"
#include "app/icons/app_icon.h"
#include "app/replay_session.h"
#include "app/sim/session_driver.h"
#include "app/sim/sim_options.h"
#include "gameplay/game_controller.h"
#include "platform/core/frame_pacer.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "ui/boards_screen.h"
#include "ui/run_screens.h"
#include "ui/ui_controller.h"

using namespace hf;
using namespace hf::app;

namespace {

const char* kUsage =
    "usage: hoopfall [options]\n"
    "  --autoplay[=SKILL]  the bot steers the runs you start; hold the mouse to take over\n"
    "  --frames N          quit after N game frames (one a drawn frame)\n"
    "  --script FILE       input from a script, as hoopfall-sim's (press NAME presses a button)\n"
    "  --screenshot FILE   write the last frame to FILE (PNG) before quitting\n"
    "  --settings PATH     settings folder (default: ~/.config/hoopfall)\n"
    "  --seed S            seed of the random source\n"
    "  --ads=host|always|never|after:N, --consent=yes|no, --video=SECONDS   publisher knobs\n"
    "  --time=server|device|offline|ahead:S, --time-server=URL, --time-ca=PATH   server time\n"
    "  --challenge N       start challenge N (1-42) through the challenge screen\n"
    "  --json              print the final state as one JSON object\n"
    "  --watch FILE        watch a recorded run (a .rec file) with the watch bar\n"
    "  --watch-speed=N     the speed a watch starts at (1, 2 or 4), a board row's too\n";

// SIGTERM and SIGINT end the session between two frames, as closing the window does: the
// settings are stored and --json still prints the state.
volatile std::sig_atomic_t gStopSignal = 0;
void OnStopSignal(int sig) { gStopSignal = sig; }

int Fail(int code, const std::string& msg) {
  std::fprintf(stderr, "hoopfall: %s\n", msg.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  int watchSpeed = 1;
  const std::string watch = TakeWatchArgument(args, &watchSpeed);
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  SimOptions o;
  int exitCode = 0;
  if (!ParseProgramArguments(int(argp.size()), argp.data(), "hoopfall", kUsage, &o, &exitCode))
    return exitCode;
  if (watchSpeed < 0) return Fail(2, "--watch-speed is 1, 2 or 4");
  if (!watch.empty()) return WatchOnDesktop(watch, watchSpeed, o);
  std::string error;
  if (!o.replayPath.empty() || !o.recordPath.empty() || o.trace || o.runsGiven)
    return Fail(2, "--replay, --record, --runs and --trace belong to hoopfall-sim");

  Window window;
  WindowOptions wo;
  if (!window.Create(wo, &error)) return Fail(1, error);
  {
    std::vector<std::shared_ptr<Texture>> icons;
    std::vector<IconImage> images;
    for (int size : {32, 64, 128}) {
      icons.push_back(icons::PaintAppIcon(size, icons::IconShape::Rounded));
      images.push_back({size, size, icons.back()->pixels.data()});
    }
    window.SetIcon(images);
  }

  GameAppOptions ao = ToGameAppOptions(o, HostKind::Desktop);
  ao.screenWidth = window.framebufferWidth();
  ao.screenHeight = window.framebufferHeight();
  GameApp app(ao);
  window.AttachInput(&app.engine().input);
  if (!app.Start(&error)) return Fail(1, error);

  Renderer renderer;
  if (!renderer.Init(&error)) return Fail(1, error);

  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
  SessionDriver runner(o, app, stdout);
  runner.botStartsRuns = false;
  FramePacer pacer;  // a vsync'd 60 Hz window runs one game frame per drawn frame
  // Iconified or hidden is the game going to the background, as a hidden tab is on the web;
  // on its return the time away is not replayed as game frames.
  window.onBackground = [&](bool background) {
    app.SetPaused(background);
    pacer.Reset();
  };
  // A window that loses the focus mid-run pauses it: the player went to another window. A run
  // the bot plays goes on: nobody at the keyboard is coming back to it.
  window.onFocus = [&](bool focused) {
    if (!focused && !o.autoplaySkill) app.RequestPause();
  };
  // Each ended run's replay lands where the player can find it (and pass it to
  // hoopfall-sim --replay), written at the game over, not during play.
  const std::string replays = ReplayFolder(o.settingsDir);
  int savedRuns = 0;
  auto saveLastRun = [&] {
    if (app.runsRecorded() == savedRuns) return;
    savedRuns = app.runsRecorded();
    std::string path, why;
    if (SaveLastRun(replays, app.LastRunReplay(), &path, &why))
      HF_LOG("replay of the last run: %s", path.c_str());
    else
      HF_ERROR("the last run's replay was not saved: %s", why.c_str());
  };
  const bool scripted = o.frames >= 0 || !o.scriptPath.empty();
  // A board row's watch button: the run plays in this window, then the boards come back. A
  // scripted session leaves the watch at the replay's end.
  auto watchBoardRun = [&] {
    std::vector<uint8_t> run;
    if (!app.TakeWatchRequest(&run)) return;
    std::string why;
    bool left = false;
    if (!WatchInWindow(window, run, o, watchSpeed, scripted, &left, &why)) {
      HF_ERROR("the run cannot be watched: %s", why.c_str());
      if (BoardsScreen* boards = app.scene().ui ? app.scene().ui->runScreens->boards : nullptr)
        boards->Say("The run cannot be watched: " + why);
    }
    window.AttachInput(&app.engine().input);
    pacer.Reset();
    if (app.engine().input.screenWidth() != window.framebufferWidth() ||
        app.engine().input.screenHeight() != window.framebufferHeight())
      app.OnScreenResized(window.framebufferWidth(), window.framebufferHeight());
  };
  auto present = [&] {
    saveLastRun();
    watchBoardRun();
    if (app.TakeShareRequest()) {  // the share button: the file, and where it is
      std::string path, why;
      if (SaveLastRun(replays, app.LastRunReplay(), &path, &why))
        app.ShowShareNote("Saved to " + path);
      else
        app.ShowShareNote("Not saved: " + why);
    }
    window.PollEvents();
    if (window.TakeResized())
      app.OnScreenResized(window.framebufferWidth(), window.framebufferHeight());
    renderer.Render(app.engine(), window.framebufferWidth(), window.framebufferHeight());
    window.SwapBuffers();
    return !window.ShouldClose() && gStopSignal == 0;
  };
  if (scripted) {
    // Frame-exact sessions (tests, screenshots): one game frame per drawn frame.
    runner.afterFrame = present;
    if (!runner.Run(&error)) return Fail(2, error);
  } else {
    if (!runner.Run(&error)) return Fail(2, error);  // sets up the bot
    while (present()) {
      runner.SteerDuringRuns(window.pointerHeld());
      app.Advance(pacer.Tick(window.Time()));
    }
  }
  if (!o.screenshotPath.empty()) {
    // The last frame again, into the back buffer, and read back before any swap.
    renderer.Render(app.engine(), window.framebufferWidth(), window.framebufferHeight());
    if (!ReadPixelsToPng(o.screenshotPath, window.framebufferWidth(), window.framebufferHeight()))
      return Fail(1, o.screenshotPath + ": the screenshot cannot be written");
  }
  if (o.json) std::printf("%s\n", app.StateJson().c_str());
  return 0;
}
