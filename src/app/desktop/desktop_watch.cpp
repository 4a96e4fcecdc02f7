#include "app/desktop/desktop_watch.h"

#include <cstdio>

#include "app/game_app.h"
#include "app/replay_session.h"
#include "app/sim/replay_log.h"
#include "app/sim/replay_player.h"
#include "platform/core/frame_pacer.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

namespace hf::app {

namespace {
int Fail(const std::string& msg) {
  std::fprintf(stderr, "hoopfall: %s\n", msg.c_str());
  return 2;
}
}  // namespace

std::string TakeWatchArgument(std::vector<std::string>& args) {
  std::string file;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].rfind("--watch=", 0) == 0) {
      file = args[i].substr(8);
      args.erase(args.begin() + long(i));
      return file.empty() ? "-" : file;
    }
    if (args[i] == "--watch") {
      file = i + 1 < args.size() ? args[i + 1] : "-";
      args.erase(args.begin() + long(i), args.begin() + long(std::min(i + 2, args.size())));
      return file;
    }
  }
  return "";
}

int WatchOnDesktop(const std::string& file, const SimOptions& o) {
  if (file == "-") return Fail("--watch needs a replay file");
  AnyReplay r;
  std::string error;
  if (!AnyReplay::Load(file, &r, &error)) return Fail(error);
  if (!r.binary) return Fail(file + ": the older text form plays in hoopfall-sim --replay");
  const replay::ReplayHeader start = r.StartHeader();

  Window window;
  if (!window.Create(WindowOptions{}, &error)) return 1;
  GameAppOptions ao = ToGameAppOptions(o, HostKind::Desktop);
  StartFromReplay(start, true, true, &ao);
  ao.watching = true;
  GameApp app(ao);
  if (start.rulesVersion != RulesVersion(app.options().scenePath))
    return Fail(file + ": " +
                RulesMismatch(start.rulesVersion, RulesVersion(app.options().scenePath)));
  Input sink;  // the mouse goes here: nothing the viewer does changes the run
  window.AttachInput(&sink);
  if (!app.Start(&error)) return Fail(error);
  Renderer renderer;
  if (!renderer.Init(&error)) return Fail(error);

  ReplayPlayer player(app, r.bin);
  FramePacer pacer;
  bool paused = false;
  const bool quitAtEnd = o.json || !o.screenshotPath.empty();
  double accumulator = 0;
  while (!window.ShouldClose()) {
    window.PollEvents();
    sink.BeginFrame();
    if (sink.GetPointerDown()) paused = !paused;
    double elapsed = pacer.Tick(window.Time());
    if (!paused) accumulator = std::min(accumulator + elapsed, 4 * Time::kFrameSeconds);
    while (accumulator + 1e-9 >= Time::kFrameSeconds && player.ApplyDue()) {
      app.RunFrame();
      accumulator -= Time::kFrameSeconds;
    }
    renderer.Render(app.engine(), window.framebufferWidth(), window.framebufferHeight());
    if (player.ended() && quitAtEnd) break;
    window.SwapBuffers();
  }
  if (!o.screenshotPath.empty() &&
      !ReadPixelsToPng(o.screenshotPath, window.framebufferWidth(), window.framebufferHeight()))
    return Fail(o.screenshotPath + ": the screenshot cannot be written");
  if (o.json) std::printf("%s\n", app.StateJson().c_str());
  return 0;
}

}  // namespace hf::app
