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
#include "app/replay_session.h"
#include "app/sim/replay_player.h"
#include "app/sim/session_driver.h"
#include "app/sim/sim_options.h"
#include "app/web/web_bridge.h"
#include "platform/core/frame_pacer.h"
#include "platform/core/log.h"
#include "platform/core/resolution_governor.h"
#include "platform/render/renderer.h"
#include "platform/ui/button_list.h"
#include "platform/ui/widgets.h"
#include "platform/window/window.h"
#include "replay/replay_link.h"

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
  // Watching a replay (#watch=...): the game plays it at the viewer's pace; the page's finger
  // goes to a sink and reaches nothing of the game.
  struct Watch {
    AnyReplay replay;
    replay::ReplayHeader start;
    std::unique_ptr<ReplayPlayer> player;
    Input sink;
    double speed = 1, accumulator = 0;
    bool paused = false;
  };
  std::unique_ptr<Watch> watch;
};

// Whole frames of the replay at the chosen speed, a few at most per animation frame.
void AdvanceWatch(WebHost& h, double elapsed) {
  WebHost::Watch& w = *h.watch;
  if (w.paused || w.player->ended()) return;
  w.accumulator = std::min(w.accumulator + elapsed * w.speed, 8 * Time::kFrameSeconds);
  while (w.accumulator + 1e-9 >= Time::kFrameSeconds && w.player->ApplyDue()) {
    h.app->RunFrame();
    w.accumulator -= Time::kFrameSeconds;
  }
}

// The game's state with the watch's beside it (spliced into the text: no second JSON tree).
std::string WatchStateJson(WebHost& h) {
  std::string j = h.app->StateJson();
  const WebHost::Watch& w = *h.watch;
  char watch[160];
  std::snprintf(watch, sizeof watch,
                ",\"watch\":{\"paused\":%s,\"speed\":%g,\"ended\":%s,\"endFrame\":%lld}}",
                w.paused ? "true" : "false", w.speed, w.player->ended() ? "true" : "false",
                (long long)w.player->endFrame());
  if (!j.empty() && j.back() == '}') j.pop_back();
  return j + watch;
}

// A hidden page or a phone held sideways is the game going to the background: it hears so,
// no frames run until it is back, and the time away is not replayed as game frames.
void SetPaused(WebHost& h, bool paused) {
  if (paused == h.paused) return;
  h.paused = paused;
  if (!h.watch) h.app->SetPaused(paused);  // a watched run hears only what was recorded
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
  if (h.watch) return;  // the replay keeps the screen it was recorded on
  int w = h.window.framebufferWidth(), hgt = h.window.framebufferHeight();
  h.app->engine().input.SetSafeArea(web::WebBridge::SafeArea(w, hgt));
  h.app->OnScreenResized(w, hgt);
}

// The page's start menu took a press before the game could: the named button is pressed as a
// tap would press it, if one could now (the page asks again while it cannot).
void TakePagePress(WebHost& h) {
  std::string name = web::WebBridge::TakePress();
  if (name.empty()) return;
  ListPressableButtons(h.app->engine(), h.buttons);
  for (const ButtonInfo& b : h.buttons) {
    if (b.name != name || !b.reachable) continue;
    b.button->HandleDown();
    b.button->HandleUp(true);
    return;
  }
}

void Frame(void* user) {
  WebHost& h = *static_cast<WebHost*>(user);
  h.window.PollEvents();
  if (h.window.TakeResized()) FitScreen(h);
  if (h.paused) return;  // the last frame stays on screen
  double now = h.window.Time();
  GovernResolution(h, now);
  double elapsed = h.pacer.Tick(now);
  if (h.watch) {
    AdvanceWatch(h, elapsed);
  } else {
    if (h.app->TakeShareRequest()) {
      GameApp* app = h.app.get();
      web::WebBridge::Share([app](const std::string& how) {
        app->ShowShareNote(how == "copied"   ? "Link copied"
                           : how == "shared" ? "Shared"
                                             : "Could not share");
      });
    }
    // A board row's run opens the page's watch view; the game here is left as it is.
    if (std::vector<uint8_t> run; h.app->TakeWatchRequest(&run))
      web::WebBridge::OpenWatch(replay::ToLinkText(run));
    if (h.bot) h.bot->SteerDuringRuns(h.window.pointerHeld());
    TakePagePress(h);
    h.app->Advance(elapsed);
  }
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
  if (std::string text = web::WebBridge::WatchText(); !text.empty()) {
    h->watch = std::make_unique<WebHost::Watch>();
    WebHost::Watch& w = *h->watch;
    std::vector<uint8_t> bytes;
    if (!replay::FromLinkText(text, &bytes)) return Fail("This replay link is damaged.");
    if (!AnyReplay::Parse(bytes, "replay", &w.replay, &error))
      return Fail("This replay cannot be played: " + error + ".");
    if (!w.replay.binary) return Fail("This replay cannot be played: an older form.");
    w.start = w.replay.StartHeader();
    StartFromReplay(w.start, true, true, &ao);
    ao.watching = true;
    o.autoplaySkill.reset();
  }
  h->app = std::make_unique<GameApp>(ao);
  h->window.AttachInput(h->watch ? &h->watch->sink : &h->app->engine().input);
  if (h->watch && h->watch->start.rulesVersion != RulesVersion(h->app->options().scenePath))
    return Fail(
        "This replay cannot be played: it was " +
        RulesMismatch(h->watch->start.rulesVersion, RulesVersion(h->app->options().scenePath)) +
        ".");
  if (!h->app->Start(&error)) return Fail(error);
  if (h->watch) {
    h->watch->player = std::make_unique<ReplayPlayer>(*h->app, h->watch->replay.bin);
    web::WebBridge::SetWatchHandler([h](int op) {
      if (op == 0) h->watch->paused = !h->watch->paused;
      if (op == 1 || op == 2 || op == 4) h->watch->speed = op;
    });
  }
  if (!h->renderer.Init(&error)) return Fail(error);
  if (o.autoplaySkill) {
    h->bot = std::make_unique<SessionDriver>(o, *h->app, stdout);
    h->bot->botStartsRuns = false;
    if (!h->bot->Run(&error))
      return Fail(error);  // sets up the bot; starting runs stays the player's
  }

  FitScreen(*h);
  web::WebBridge::SetPauseHandler([h](bool paused) { SetPaused(*h, paused); });
  web::WebBridge::SetStateProvider(
      [h] { return h->watch ? WatchStateJson(*h) : h->app->StateJson(); });
  web::WebBridge::SetScreenProvider(
      [h] { return ScreenJson(h->app->engine().input, h->window.resolutionScale()); });
  web::WebBridge::SetButtonsProvider([h] { return ButtonsJson(*h); });
  web::WebBridge::SetReplayProvider([h] { return replay::ToLinkText(h->app->LastRunReplay()); });
  emscripten_set_main_loop_arg(Frame, h, 0, false);  // 0: the browser's animation frames
  return 0;
}
