// The web program's entry: the page's canvas with a WebGL2 context, driven by the browser's
// animation frames. The engine runs whole 1/60 s game frames from the real time elapsed
// between animation frames, so a 120 Hz phone shows the same game speed as a 60 Hz one.
//
// For now this host draws the background only; the game (scene assembly, rendering, audio,
// services) plugs into Frame() and the WebBridge providers.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/web/web_bridge.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/window/window.h"

namespace {

struct WebHost {
  hf::Engine engine;
  hf::Window window;
  double lastTime = -1;
};

WebHost* g_host = nullptr;  // lives as long as the page; the browser never returns from main

void Frame() {
  WebHost& h = *g_host;
  h.window.PollEvents();
  double now = h.window.Time();
  double elapsed = h.lastTime >= 0 ? now - h.lastTime : 0.0;
  h.lastTime = now;
  h.engine.Advance(elapsed);

  glViewport(0, 0, h.window.framebufferWidth(), h.window.framebufferHeight());
  glClearColor(0.353f, 0.663f, 0.902f, 1.0f);  // the court's sky, until the game draws it
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  hf::web::WebBridge::NotifyFirstFrame();
}

std::string StateJson() {
  char buf[160];
  std::snprintf(buf, sizeof buf,
                R"({"screen":"loading","playing":false,"score":0,"bestScore":0,"frame":%lld})",
                static_cast<long long>(g_host->engine.time.frameCount));
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  hf::web::WebBridge::SetArguments(std::vector<std::string>(argv + 1, argv + argc));
  for (int i = 1; i < argc; ++i) HF_DEBUG("argument %s", argv[i]);

  g_host = new WebHost();
  std::string error;
  if (!g_host->window.Create(hf::WindowOptions{}, &error)) {
    hf::web::WebBridge::ShowFatal(error + ".");
    return 1;
  }
  g_host->window.AttachInput(&g_host->engine.input);
  hf::web::WebBridge::SetStateProvider([] { return StateJson(); });

  emscripten_set_main_loop(Frame, 0, false);  // 0: the browser's animation frames
  return 0;
}
