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
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/sim/sim_options.h"
#include "app/web/web_bridge.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

using namespace hf;
using namespace hf::app;

namespace {

struct WebHost {
  Window window;
  std::unique_ptr<GameApp> app;
  Renderer renderer;
  double lastTime = -1;
};

// Animation frames come every 1/60 s give or take a millisecond; taken literally, that jitter
// makes a 60 Hz display alternate between zero and two game frames. Intervals close to whole
// game frames count as exactly that many.
double SteadyElapsed(double seconds) {
  double frames = seconds / Time::kFrameSeconds;
  double whole = std::round(frames);
  if (whole >= 1 && std::fabs(frames - whole) < 0.1) return whole * Time::kFrameSeconds;
  return seconds;
}

// A hidden tab is the game going to the background: it hears so, and on its return the time
// away is not replayed as game frames.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  WebHost& h = *static_cast<WebHost*>(user);
  h.app->engine().SetPaused(e->hidden);
  h.lastTime = -1;
  return EM_FALSE;
}

void FitScreen(WebHost& h) {
  int w = h.window.framebufferWidth(), hgt = h.window.framebufferHeight();
  h.app->OnScreenResized(w, hgt);
  h.app->engine().input.SetSafeArea(web::WebBridge::SafeArea(w, hgt));
}

void Frame(void* user) {
  WebHost& h = *static_cast<WebHost*>(user);
  h.window.PollEvents();
  if (h.window.TakeResized()) FitScreen(h);
  double now = h.window.Time();
  double elapsed = h.lastTime >= 0 ? now - h.lastTime : 0.0;
  h.lastTime = now;
  h.app->Advance(SteadyElapsed(elapsed));
  h.renderer.Render(h.app->engine(), h.window.framebufferWidth(), h.window.framebufferHeight());
  web::WebBridge::NotifyFirstFrame();
}

std::string ScreenJson(const Input& in) {
  ScreenRect a = in.safeArea();
  Vec2 p = in.pointerPosition();
  char buf[256];
  std::snprintf(buf, sizeof buf,
                R"({"width":%d,"height":%d,"safeArea":{"x":%.1f,"y":%.1f,"width":%.1f,"height":%.1f},)"
                R"("pointer":{"held":%s,"x":%.1f,"y":%.1f}})",
                in.screenWidth(), in.screenHeight(), a.x, a.y, a.width, a.height,
                in.GetPointer() ? "true" : "false", p.x, p.y);
  return buf;
}

int Fail(const std::string& message) {
  web::WebBridge::ShowFatal(message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  web::WebBridge::SetArguments(args);
  // The knobs come from an address anyone can edit and links decorate (?fbclid=...): one the
  // game does not know, or a bad value, is reported on the console and left out.
  std::vector<std::string> usable;
  for (const std::string& a : args) {
    SimOptions alone;
    std::string why;
    if (ParseSimOptions({a}, &alone, &why)) {
      usable.push_back(a);
    } else {
      HF_ERROR("ignoring %s from the address: %s", a.c_str(), why.c_str());
    }
  }
  SimOptions o;
  std::string error;
  if (!ParseSimOptions(usable, &o, &error)) HF_ERROR("ignoring the address's knobs: %s", error.c_str());

  auto* h = new WebHost();  // lives as long as the page: the browser never returns from main
  if (!h->window.Create(WindowOptions{}, &error)) return Fail(error + ".");

  GameAppOptions ao;
  ao.host = HostKind::Web;
  ao.seed = o.seedGiven ? o.seed : uint64_t(emscripten_get_now() * 1000.0) ^ 0x5eedull;
  ao.screenWidth = h->window.framebufferWidth();
  ao.screenHeight = h->window.framebufferHeight();
  if (!o.ads.empty()) ao.ads = o.ads;
  if (!o.consent.empty()) ao.consent = o.consent;
  if (o.video >= 0) ao.videoSeconds = o.video;
  h->app = std::make_unique<GameApp>(ao);
  h->window.AttachInput(&h->app->engine().input);
  if (!h->app->Start(&error)) return Fail(error);
  if (!h->renderer.Init(&error)) return Fail(error);

  FitScreen(*h);
  emscripten_set_visibilitychange_callback(h, false, OnVisibility);
  web::WebBridge::SetStateProvider([h] { return h->app->StateJson(); });
  web::WebBridge::SetScreenProvider([h] { return ScreenJson(h->app->engine().input); });
  emscripten_set_main_loop_arg(Frame, h, 0, false);  // 0: the browser's animation frames
  return 0;
}
