/*
 * Plays a recorded run in a window, either as the whole program or inside a game already running.
 * Both entry points read the replay, let Begin build a Showing from its header and hand that to
 * Play, which turns elapsed time into game frames, feeds in the recorded events and draws. A
 * restart makes Play swap the Showing for a new one, so callers read the final state through the
 * same pointer afterwards.
 */
#include "app/desktop/desktop_watch.h"

#include <algorithm>
#include <cstdio>

#include "app/desktop/watch_bar.h"
#include "app/game_app.h"
#include "app/replay_session.h"
#include "app/sim/replay_log.h"
#include "app/sim/replay_player.h"
#include "gameplay/game_controller.h"
#include "platform/core/frame_pacer.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "services/global_manager.h"

namespace hf::app {

namespace {
int Fail(const std::string& msg) {
  std::fprintf(stderr, "hoopfall: %s\n", msg.c_str());
  return 2;
}

// One showing of the run: a game started from the replay's header, its own renderer and the
// bar. Restart makes a new one, so the run starts again from exactly where it was recorded.
struct Showing {
  // Declared first so that it is destroyed last: the player is built on this game and the bar's
  // nodes live in its scene.
  std::unique_ptr<GameApp> app;
  std::unique_ptr<ReplayPlayer> player;
  std::unique_ptr<WatchBar> bar;
  Renderer renderer;
};

// On false *s may be half built, with no bar or player yet, so it must not be played.
bool Begin(const AnyReplay& r, const SimOptions& o, bool back, Showing* s, std::string* error) {
  const replay::ReplayHeader start = r.StartHeader();
  GameAppOptions ao = ToGameAppOptions(o, HostKind::Desktop);
  StartFromReplay(start, true, true, &ao);
  ao.watching = true;
  s->app = std::make_unique<GameApp>(ao);
  // The path comes from the app because its constructor fills in the default when the option is
  // empty. Checking here, before Start, refuses a run recorded under other rules without
  // assembling a scene.
  const uint32_t ours = RulesVersion(s->app->options().scenePath);
  if (start.rulesVersion != ours) {
    *error = RulesMismatch(start.rulesVersion, ours);
    return false;
  }
  if (!s->app->Start(error) || !s->renderer.Init(error)) return false;
  // Comes after Start, which assembles the scene and the font the bar draws with.
  s->bar = std::make_unique<WatchBar>(s->app->engine(), s->app->scene().font, back);
  s->player = std::make_unique<ReplayPlayer>(*s->app, r.bin);
  return true;
}

// A watch inside the running game is a second game in the process: the game's singletons are
// set aside while it plays (its own scene takes them, as a first game would) and given back
// to the game the player returns to.
class SingletonsSetAside {
 public:
  SingletonsSetAside() : game_(GameController::instance), global_(GlobalManager::instance) {
    GameController::instance = nullptr;
    GlobalManager::instance = nullptr;
  }
  ~SingletonsSetAside() {
    // Overwrites whatever the watch's game left here, so that game must already be destroyed.
    GameController::instance = game_;
    GlobalManager::instance = global_;
  }
  SingletonsSetAside(const SingletonsSetAside&) = delete;
  SingletonsSetAside& operator=(const SingletonsSetAside&) = delete;

 private:
  // Borrowed pointers, null when there was no game; they are put back and never deleted here.
  GameController* game_;
  GlobalManager* global_;
};

enum class End { Closed, Left, Ended };

// Plays until the window closes, the player leaves (with `back`) or, with `quitAtEnd`, the
// replay's end. The last frame is drawn and not yet swapped when it returns.
End Play(Window& window, const AnyReplay& r, const SimOptions& o, bool back, bool quitAtEnd,
         int speed, std::unique_ptr<Showing>* showing, std::string* error) {
  Input sink;  // the mouse goes here: nothing the viewer does changes the run
  // This input ends with Play, so a caller that keeps the window must attach its own again, as the
  // desktop main loop does.
  window.AttachInput(&sink);
  FramePacer pacer;
  bool paused = false;
  double accumulator = 0;
  while (!window.ShouldClose()) {
    // Fetched anew on each pass, because a restart replaces the object behind the pointer.
    Showing& s = **showing;
    window.PollEvents();
    sink.BeginFrame();
    const int w = window.framebufferWidth(), h = window.framebufferHeight();
    WatchBar::Press press = sink.GetPointerDown() ? s.bar->HitTest(sink.pointerPosition(), w, h)
                                                  : WatchBar::Press::None;
    // Later tests win within a frame: Space overrides Escape, and either overrides a press on the
    // bar.
    if (back && sink.GetKeyDown(Key::Escape)) press = WatchBar::Press::Back;
    if (sink.GetKeyDown(Key::Space)) press = WatchBar::Press::Pause;
    switch (press) {
      case WatchBar::Press::Pause:
        paused = !paused;
        break;
      case WatchBar::Press::Speed1:
        speed = 1;
        break;
      case WatchBar::Press::Speed2:
        speed = 2;
        break;
      case WatchBar::Press::Speed4:
        speed = 4;
        break;
      case WatchBar::Press::Back:
        return End::Left;
      case WatchBar::Press::Restart: {
        auto again = std::make_unique<Showing>();
        // The old showing is still in place if this fails, so the caller's pointer stays valid.
        // The text in *error is what tells this Closed from a window that was closed.
        if (!Begin(r, o, back, again.get(), error)) return End::Closed;
        showing->reset();
        *showing = std::move(again);
        // The pause and the time owed belonged to the old showing; the chosen speed carries over.
        // Resetting the pacer keeps the time spent building out of the playback.
        paused = false;
        accumulator = 0;
        pacer.Reset();
        continue;
      }
      case WatchBar::Press::None:
        break;
    }
    double elapsed = pacer.Tick(window.Time());
    // Speed scales the time owed, not the length of a game frame, so the run stays the same at any
    // pace. At speed 2, one frame's worth of time owes two game frames, and after a long stall at
    // most 16 are owed; the rest is dropped.
    if (!paused)
      accumulator = std::min(accumulator + elapsed * speed, 8 * speed * Time::kFrameSeconds);
    // The tiny allowance counts a frame that rounding left just short. ApplyDue is reached only
    // when a frame is owed, and it runs before RunFrame so the frame sees its recorded input.
    while (accumulator + 1e-9 >= Time::kFrameSeconds && s.player->ApplyDue()) {
      s.app->RunFrame();
      accumulator -= Time::kFrameSeconds;
    }
    // The guard shows the card once per showing. The score is the one the replayed game reached.
    if (s.player->ended() && !s.bar->cardShown()) {
      const GameController* g = s.app->scene().game;
      s.bar->ShowCard(g ? g->stats().score : 0);
    }
    s.bar->Show(paused, speed);
    s.renderer.Render(s.app->engine(), w, h);
    // Leaves before the swap, so the back buffer still holds the final frame for the screenshot.
    if (s.player->ended() && quitAtEnd) return End::Ended;
    window.SwapBuffers();
  }
  return End::Closed;
}
}  // namespace

// Taken arguments are erased so the general parser does not meet them. The index moves only past
// arguments that stay, since erasing brings the next one into its place; of repeated flags the
// last wins.
std::string TakeWatchArgument(std::vector<std::string>& args, int* speed) {
  std::string file;
  for (size_t i = 0; i < args.size();) {
    if (args[i].rfind("--watch-speed=", 0) == 0) {
      // 14 is the length of the prefix. Anything but 1, 2 or 4 becomes -1, which callers refuse;
      // without the flag *speed keeps the caller's value.
      const std::string v = args[i].substr(14);
      *speed = v == "2" ? 2 : v == "4" ? 4 : v == "1" ? 1 : -1;
      args.erase(args.begin() + long(i));
    } else if (args[i].rfind("--watch=", 0) == 0) {
      // "-" marks a flag without a file name, because an empty result means no flag at all.
      file = args[i].size() > 8 ? args[i].substr(8) : std::string("-");
      args.erase(args.begin() + long(i));
    } else if (args[i] == "--watch") {
      file = i + 1 < args.size() ? args[i + 1] : "-";
      // The bound matters when --watch is the last argument: at index 2 of 3 the end is min(4, 3)
      // = 3, and only the flag goes.
      args.erase(args.begin() + long(i), args.begin() + long(std::min(i + 2, args.size())));
    } else {
      ++i;
    }
  }
  return file;
}

int WatchOnDesktop(const std::string& file, int speed, const SimOptions& o) {
  if (file == "-") return Fail("--watch needs a replay file");
  if (speed < 0) return Fail("--watch-speed is 1, 2 or 4");
  AnyReplay r;
  std::string error;
  if (!AnyReplay::Load(file, &r, &error)) return Fail(error);
  if (!r.binary) return Fail(file + ": the older text form plays in hoopfall-sim --replay");

  Window window;
  if (!window.Create(WindowOptions{}, &error)) return 1;
  auto showing = std::make_unique<Showing>();
  if (!Begin(r, o, false, showing.get(), &error)) return Fail(file + ": " + error);
  const bool quitAtEnd = o.json || !o.screenshotPath.empty();
  if (Play(window, r, o, false, quitAtEnd, speed, &showing, &error) == End::Closed &&
      !error.empty())
    return Fail(file + ": " + error);
  if (!o.screenshotPath.empty() &&
      !ReadPixelsToPng(o.screenshotPath, window.framebufferWidth(), window.framebufferHeight()))
    return Fail(o.screenshotPath + ": the screenshot cannot be written");
  if (o.json) std::printf("%s\n", showing->app->StateJson().c_str());
  return 0;
}

// Success is judged by *error at the end, so the caller must pass it in empty.
bool WatchInWindow(Window& window, const std::vector<uint8_t>& bytes, const SimOptions& o,
                   int speed, bool quitAtEnd, bool* left, std::string* error) {
  *left = false;
  AnyReplay r;
  if (!AnyReplay::Parse(bytes, "the run", &r, error)) return false;
  if (!r.binary) {
    *error = "the run is in an older form";
    return false;
  }
  SingletonsSetAside aside;  // declared first: given back once the watch's game is gone
  auto showing = std::make_unique<Showing>();
  SimOptions watchOptions = o;
  watchOptions.json = false;
  watchOptions.screenshotPath.clear();
  if (!Begin(r, watchOptions, true, showing.get(), error)) return false;
  const End end = Play(window, r, watchOptions, true, quitAtEnd, speed, &showing, error);
  *left = end == End::Left;
  // Asks the caller's options, since json was switched off in the copy. After a failed restart
  // nothing is printed.
  if (o.json && error->empty()) std::printf("%s\n", showing->app->StateJson().c_str());
  return error->empty();
}

}  // namespace hf::app
