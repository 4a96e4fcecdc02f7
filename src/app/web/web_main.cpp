// The web program: the game on the page's canvas (WebGL2), driven by the browser's animation
// frames. The page passes its query knobs as arguments with the desktop flags' names
// (?ads=never&seed=3 -> --ads=never --seed=3).
//
// The engine runs whole 1/60 s game frames from the real time elapsed between animation
// frames, so a 120 Hz phone plays at the same speed as a 60 Hz one.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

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
};

void FitScreen(WebHost& h) {
  int w = h.window.framebufferWidth(), hgt = h.window.framebufferHeight();
  h.app->engine().input.SetSafeArea(web::WebBridge::SafeArea(w, hgt));
  h.app->OnScreenResized(w, hgt);
}

void Frame(void* user) {
  WebHost& h = *static_cast<WebHost*>(user);
  h.window.PollEvents();
  if (h.window.TakeResized()) FitScreen(h);
  double elapsed = h.pacer.Tick(h.window.Time());
  if (h.bot) h.bot->SteerDuringRuns(h.window.pointerHeld());
  h.app->Advance(elapsed);
  h.renderer.Render(h.app->engine(), h.window.framebufferWidth(), h.window.framebufferHeight());
  web::WebBridge::NotifyFirstFrame();
}

double Tenth(double v) { return std::round(v * 10) / 10; }

std::string ScreenJson(const Input& in) {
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
      {"pointer", {{"held", in.GetPointer()}, {"x", Tenth(p.x)}, {"y", Tenth(p.y)}}}};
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
  // A hidden tab is the game going to the background: it hears so, and on its return the time
  // away is not replayed as game frames.
  h->window.onBackground = [h](bool background) {
    h->app->engine().SetPaused(background);
    h->pacer.Reset();
  };
  web::WebBridge::SetStateProvider([h] { return h->app->StateJson(); });
  web::WebBridge::SetScreenProvider([h] { return ScreenJson(h->app->engine().input); });
  web::WebBridge::SetButtonsProvider([h] { return ButtonsJson(*h); });
  emscripten_set_main_loop_arg(Frame, h, 0, false);  // 0: the browser's animation frames
  return 0;
}
