// The web program: the game on the page's canvas (WebGL2), driven by the browser's animation
// frames. The page passes its query knobs as arguments with the desktop flags' names
// (?ads=never&seed=3 -> --ads=never --seed=3).
//
// The engine runs whole 1/60 s game frames from the real time elapsed between animation
// frames, so a 120 Hz phone plays at the same speed as a 60 Hz one.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/sim/session_driver.h"
#include "app/sim/sim_options.h"
#include "app/web/web_bridge.h"
#include "platform/core/frame_pacer.h"
#include "platform/core/log.h"
#include "platform/core/resolution_governor.h"
#include "platform/render/renderer.h"
#include "platform/ui/button_list.h"
#include "platform/window/window.h"

using namespace hf;
using namespace hf::app;

namespace {

struct WebHost {
  SimOptions options;
  Window window;
  std::unique_ptr<GameApp> app;
  Renderer renderer;
  std::unique_ptr<SessionDriver> bot;  // with ?autoplay: steers during runs, as on the desktop
  std::vector<ButtonInfo> buttons;
  FramePacer pacer;
  ResolutionGovernor governor;
  double lastFrame = -1;
  bool paused = false;
  bool running = false;
};

// A hidden page or a phone held sideways is the game going to the background: it hears so,
// no frames run until it is back, and the time away is not replayed as game frames.
void SetPaused(WebHost& h, bool paused) {
  if (paused == h.paused) return;
  h.paused = paused;
  h.app->SetPaused(paused);
  h.pacer.Reset();
  h.governor.Reset();
  h.lastFrame = -1;
}

// The screen stays awake from the start of a run to its game over.
void FollowRun(WebHost& h) {
  std::string screen = h.app->ScreenName();
  bool running = screen == "run" || screen == "revive" || screen == "countdown";
  if (running == h.running) return;
  h.running = running;
  web::WebBridge::NotifyRunning(running);
}

// Drawing that cannot keep up lowers the resolution, so game time keeps up with real time.
// Only the drawing buffer changes: the game's screen and layout stay as they are.
void GovernResolution(WebHost& h, double now) {
  if (h.lastFrame >= 0 && h.governor.OnFrame(now - h.lastFrame)) {
    h.window.SetResolutionScale(h.governor.scale());
    HF_DEBUG("drawing at %.0f%% resolution", 100.0 * h.governor.scale());
  }
  h.lastFrame = now;
}

void FitScreen(WebHost& h) {
  int w = h.window.framebufferWidth(), hgt = h.window.framebufferHeight();
  h.app->engine().input.SetSafeArea(web::WebBridge::SafeArea(w, hgt));
  h.app->OnScreenResized(w, hgt);
}

void Frame(void* user) {
  WebHost& h = *static_cast<WebHost*>(user);
  h.window.PollEvents();
  if (h.window.TakeResized()) FitScreen(h);
  if (h.paused) return;  // the last frame stays on screen
  double now = h.window.Time();
  GovernResolution(h, now);
  double elapsed = h.pacer.Tick(now);
  if (h.bot) h.bot->SteerDuringRuns(h.window.pointerHeld());
  h.app->Advance(elapsed);
  h.renderer.Render(h.app->engine(), h.window.drawableWidth(), h.window.drawableHeight());
  web::WebBridge::NotifyFirstFrame();
  FollowRun(h);
}

double Tenth(double v) { return std::round(v * 10) / 10; }

std::string ScreenJson(const Input& in, float resolutionScale) {
  ScreenRect a = in.safeArea();
  Vec2 p = in.pointerPosition();
  nlohmann::ordered_json j = {
      {"width", in.screenWidth()},
      {"height", in.screenHeight()},
      {"safeArea",
       {{"x", Tenth(a.x)},
        {"y", Tenth(a.y)},
        {"width", Tenth(a.width)},
        {"height", Tenth(a.height)}}},
      {"pointer", {{"held", in.GetPointer()}, {"x", Tenth(p.x)}, {"y", Tenth(p.y)}}},
      {"resolutionScale", std::round(resolutionScale * 1000) / 1000}};
  return j.dump();
}

// The buttons a tap could press now; rectangles in CSS pixels from the top-left, so a test
// taps their centres directly.
std::string ButtonsJson(WebHost& h) {
  ListPressableButtons(h.app->engine(), h.buttons);
  double toCss = h.window.framebufferWidth() > 0
                     ? web::WebBridge::CssWidth() / h.window.framebufferWidth()
                     : 1;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ButtonInfo& b : h.buttons) {
    const ScreenRect& r = b.pixelsTopLeft;
    list.push_back({{"name", b.name},
                    {"path", b.path},
                    {"x", Tenth(r.x * toCss)},
                    {"y", Tenth(r.y * toCss)},
                    {"width", Tenth(r.width * toCss)},
                    {"height", Tenth(r.height * toCss)},
                    {"reachable", b.reachable}});
  }
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int Fail(const std::string& message) {
  web::WebBridge::ShowFatal(message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  web::WebBridge::SetArguments(args);
  // ?debug: the engine's chatter (analytics events among it) on the console, at debug level.
  bool debug = std::find(args.begin(), args.end(), "--debug") != args.end();
  web::WebBridge::InstallConsoleLog(debug);
  args.erase(std::remove(args.begin(), args.end(), "--debug"), args.end());  // the page's own
  auto* h = new WebHost();  // lives as long as the page: the browser never returns from main
  SimOptions& o = h->options;
  o = ParseAddressKnobs(args);
  std::string error;
  // Sessions that read or write files, or run a fixed number of frames, are the headless
  // program's and the desktop's.
  if (o.frames >= 0 || !o.scriptPath.empty() || !o.replayPath.empty() || !o.recordPath.empty() ||
      o.trace) {
    HF_ERROR("frames, script, replay, record and trace are not for the web; ignored");
    o.frames = -1;
    o.scriptPath.clear();
    o.replayPath.clear();
    o.recordPath.clear();
    o.trace = false;
  }

  if (!h->window.Create(WindowOptions{}, &error)) return Fail(error + ".");

  GameAppOptions ao = ToGameAppOptions(o, HostKind::Web);
  ao.screenWidth = h->window.framebufferWidth();
  ao.screenHeight = h->window.framebufferHeight();
  h->app = std::make_unique<GameApp>(ao);
  h->window.AttachInput(&h->app->engine().input);
  if (!h->app->Start(&error)) return Fail(error);
  if (!h->renderer.Init(&error)) return Fail(error);
  if (o.autoplaySkill) {
    h->bot = std::make_unique<SessionDriver>(o, *h->app, stdout);
    h->bot->botStartsRuns = false;
    if (!h->bot->Run(&error))
      return Fail(error);  // sets up the bot; starting runs stays the player's
  }

  FitScreen(*h);
  web::WebBridge::SetPauseHandler([h](bool paused) { SetPaused(*h, paused); });
  web::WebBridge::SetStateProvider([h] { return h->app->StateJson(); });
  web::WebBridge::SetScreenProvider(
      [h] { return ScreenJson(h->app->engine().input, h->window.resolutionScale()); });
  web::WebBridge::SetButtonsProvider([h] { return ButtonsJson(*h); });
  emscripten_set_main_loop_arg(Frame, h, 0, false);  // 0: the browser's animation frames
  return 0;
}
