/*
 * Carries calls both ways between the program and the page's script through one process-wide
 * Bridge. The setters store providers and handlers there; the exported C functions at the end look
 * them up, and either return text from a shared buffer or pass the page's request on. Calls
 * towards the page run short pieces of JavaScript, which test for optional Module hooks such as
 * hfRunning before using them.
 */
#include "app/web/web_bridge.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/log.h"

namespace hf::web {

namespace {

// Providers and handlers start out empty and may be called for before the host installs them, so
// each use tests them first.
struct Bridge {
  JsonProvider state, buttons, screen, replay;
  PauseHandler pause;
  SmallFunction<void(int)> watch;
  SmallFunction<void(const std::string&)> shared;
  bool paused = false;
  std::string reply;  // the text handed to the page; valid until the next call
  std::vector<std::string> args;
  std::string press;  // a button the page's start menu asked to press
  bool firstFrameSent = false;
};

Bridge& TheBridge() {
  // Built on first use, so setters and exports may come in either order.
  static Bridge bridge;
  return bridge;
}

const char* Answer(const JsonProvider& provider, const char* fallback) {
  Bridge& b = TheBridge();
  // All the text exports share this one buffer: the pointer from hf_state_json goes stale once
  // hf_buttons_json is called, so the page has to copy the text first.
  b.reply = provider ? provider() : std::string(fallback);
  return b.reply.c_str();
}

}  // namespace

void WebBridge::SetStateProvider(JsonProvider provider) { TheBridge().state = std::move(provider); }
void WebBridge::SetButtonsProvider(JsonProvider provider) {
  TheBridge().buttons = std::move(provider);
}

void WebBridge::SetScreenProvider(JsonProvider provider) {
  TheBridge().screen = std::move(provider);
}
void WebBridge::SetReplayProvider(JsonProvider provider) {
  TheBridge().replay = std::move(provider);
}
// The exchange empties the slot, so a press is handed out once. There is a single slot: a second
// hf_press before this call replaces the first.
std::string WebBridge::TakePress() { return std::exchange(TheBridge().press, std::string()); }
void WebBridge::SetWatchHandler(SmallFunction<void(int)> handler) {
  TheBridge().watch = std::move(handler);
}

// (No regular expressions in these: the preprocessor spaces them out.)
void WebBridge::Share(SmallFunction<void(const std::string&)> done) {
  // Stored before the page is asked, because the answer comes back later through hf_share_done.
  // Another Share before then replaces this callback.
  TheBridge().shared = std::move(done);
  // Quoted names: the minifier renames the others.
  EM_ASM({
    window["hoopfall"]["share"]().then(function(how) {
      // hf_share_done turns these numbers back into words, so the two mappings must change
      // together.
      Module["_hf_share_done"](how == "shared" ? 1 : how == "copied" ? 2 : 0);
    });
  });
}

void WebBridge::OpenWatch(const std::string& linkText) {
  // UTF8ToString makes a JavaScript string during the call, so the page doesn't depend on linkText
  // afterwards.
  EM_ASM({ window["hoopfall"]["openWatch"](UTF8ToString($0)); }, linkText.c_str());
}

// (String calls, not a regular expression: the formatter would space one out.)
std::string WebBridge::WatchText() {
  // The length is in UTF-8 bytes after the seven characters of "#watch=": "#watch=abc" gives 3. No
  // such prefix gives -1, which keeps it apart from an empty text, 0.
  int n = EM_ASM_INT({
    var h = location.hash || "";
    return h.indexOf("#watch=") == 0 ? lengthBytesUTF8(h.substring(7)) : -1;
  });
  if (n < 0) return "";
  // One byte more than the text, for the zero stringToUTF8 writes at the end; the returned string
  // leaves it out.
  std::vector<char> text(size_t(n) + 1, '\0');
  EM_ASM(
      {
        var h = location.hash || "";
        stringToUTF8(h.indexOf("#watch=") == 0 ? h.substring(7) : "", $0, $1);
      },
      text.data(), n + 1);
  return std::string(text.data(), size_t(n));
}

void WebBridge::SetPauseHandler(PauseHandler handler) {
  Bridge& b = TheBridge();
  b.pause = std::move(handler);
  // Passes on a pause that arrived before the handler did. Nothing is sent when unpaused, as that
  // is the starting state.
  if (b.pause && b.paused) b.pause(true);
}

bool WebBridge::pageWantsPause() { return TheBridge().paused; }

void WebBridge::NotifyRunning(bool running) {
  EM_ASM(
      {
        if (Module["hfRunning"]) Module["hfRunning"](!!$0);
      },
      running);
}

namespace {
class ConsoleSink : public LogSink {
 public:
  void Write(LogLevel level, const char* line) override {
    EM_ASM(
        {
          if (Module["hfConsole"]) Module["hfConsole"]($0, UTF8ToString($1));
        },
        int(level), line);
  }
};
}  // namespace

void WebBridge::InstallConsoleLog(bool debug) {
  // Static, so the address given to the log stays valid after this returns.
  static ConsoleSink sink;
  log::SetSink(&sink);
  log::SetMinLevel(debug ? LogLevel::Debug : LogLevel::Info);
}

void WebBridge::NotifyFirstFrame() {
  Bridge& b = TheBridge();
  if (b.firstFrameSent) return;
  b.firstFrameSent = true;
  EM_ASM({
    if (Module["hfFirstFrame"]) Module["hfFirstFrame"]();
  });
}

void WebBridge::ShowFatal(const std::string& message) {
  HF_ERROR("%s", message.c_str());
  EM_ASM(
      {
        if (Module["hfFatal"]) Module["hfFatal"](UTF8ToString($0));
      },
      message.c_str());
}

ScreenRect WebBridge::SafeArea(int width, int height) {
  // Insets in CSS pixels (0 top, 1 right, 2 bottom, 3 left), measured by the page.
  double inset[4];
  for (int i = 0; i < 4; ++i)
    inset[i] = EM_ASM_DOUBLE({ return Module["hfSafeInset"] ? Module["hfSafeInset"]($0) : 0; }, i);
  double cssWidth = CssWidth();
  // Buffer pixels per CSS pixel: a 1170 pixel buffer on a 390 pixel wide canvas gives 3, so an
  // inset of 47 becomes 141. A width of 0 (no canvas) falls back to 1.
  double scale = cssWidth > 0 ? width / cssWidth : 1.0;
  float top = float(inset[0] * scale), right = float(inset[1] * scale);
  float bottom = float(inset[2] * scale), left = float(inset[3] * scale);
  // The origin is at the bottom-left, so the bottom inset becomes y, and the top one only shortens
  // the height.
  ScreenRect r{left, bottom, float(width) - left - right, float(height) - top - bottom};
  // Insets that leave no area give the whole buffer instead of an empty rectangle.
  if (r.width <= 0 || r.height <= 0) return {0, 0, float(width), float(height)};
  return r;
}

double WebBridge::CssWidth() {
  return EM_ASM_DOUBLE({ return Module["canvas"] ? Module["canvas"].clientWidth : 0; });
}

void WebBridge::SetArguments(std::vector<std::string> args) { TheBridge().args = std::move(args); }
const std::vector<std::string>& WebBridge::arguments() { return TheBridge().args; }

}  // namespace hf::web

// The page calls these by name (Module._hf_state_json and friends).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* hf_state_json() {
  return hf::web::Answer(
      hf::web::TheBridge().state,
      R"({"screen":"loading","playing":false,"score":0,"bestScore":0,"frame":0})");
}

EMSCRIPTEN_KEEPALIVE const char* hf_buttons_json() {
  return hf::web::Answer(hf::web::TheBridge().buttons, "[]");
}

EMSCRIPTEN_KEEPALIVE void hf_set_paused(int paused) {
  hf::web::Bridge& b = hf::web::TheBridge();
  // Repeats are dropped, so the handler hears changes only. The new value is stored before the
  // handler runs, so pageWantsPause() already agrees inside it.
  if (b.paused == (paused != 0)) return;
  b.paused = paused != 0;
  if (b.pause) b.pause(b.paused);
}

// The last ended run's replay as URL-safe base64 ("" before a run has ended).
EMSCRIPTEN_KEEPALIVE const char* hf_replay_text() {
  return hf::web::Answer(hf::web::TheBridge().replay, "");
}

EMSCRIPTEN_KEEPALIVE void hf_press(const char* name) {
  // A null name clears a waiting press.
  hf::web::TheBridge().press = name ? name : "";
}

EMSCRIPTEN_KEEPALIVE void hf_share_done(int how) {
  hf::web::Bridge& b = hf::web::TheBridge();
  if (b.shared) b.shared(how == 1 ? "shared" : how == 2 ? "copied" : "failed");
}

EMSCRIPTEN_KEEPALIVE void hf_watch_control(int op) {
  hf::web::Bridge& b = hf::web::TheBridge();
  if (b.watch) b.watch(op);
}

EMSCRIPTEN_KEEPALIVE const char* hf_screen_json() {
  return hf::web::Answer(hf::web::TheBridge().screen, "null");
}

// The arguments main() got, so a test can see the page's knobs arrived.
EMSCRIPTEN_KEEPALIVE const char* hf_args_json() {
  hf::web::Bridge& b = hf::web::TheBridge();
  // Bytes that are not valid UTF-8 are replaced; the default error handler would throw on them.
  b.reply = nlohmann::json(b.args).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return b.reply.c_str();
}

}  // extern "C"
