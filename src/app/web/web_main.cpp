// The web program's entry: a WebGL2 canvas filling the page, driven by the browser's
// animation frames. The engine runs whole 1/60 s game frames from the real time elapsed
// between animation frames, so a 120 Hz phone shows the same game speed as a 60 Hz one.
//
// For now this host draws the background only; the game (scene assembly, rendering, audio,
// services) plugs into Frame() and the WebBridge providers.
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/web/web_bridge.h"
#include "app/web/web_canvas.h"
#include "app/web/web_pointer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

struct WebHost {
  hf::Engine engine;
  hf::web::WebCanvas canvas;
  hf::web::WebPointer pointer{engine.input, canvas};
  GLFWwindow* window = nullptr;
  double lastMs = 0;
};

WebHost* g_host = nullptr;  // lives for the page's lifetime; the browser never returns

void Frame() {
  WebHost& h = *g_host;
  double now = emscripten_get_now();
  double elapsed = h.lastMs > 0 ? (now - h.lastMs) / 1000.0 : 0.0;
  h.lastMs = now;

  if (h.canvas.Sync()) h.engine.input.SetScreenSize(h.canvas.width(), h.canvas.height());
  h.engine.Advance(elapsed);

  glViewport(0, 0, h.canvas.width(), h.canvas.height());
  glClearColor(0.07f, 0.09f, 0.16f, 1.0f);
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

  if (!glfwInit()) {
    hf::web::WebBridge::ShowFatal("The game could not start its window.");
    return 1;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  GLFWwindow* window = glfwCreateWindow(390, 844, "Hoopfall", nullptr, nullptr);
  if (!window) {
    hf::web::WebBridge::ShowFatal("This browser cannot show the game: WebGL 2 is not available.");
    return 1;
  }
  glfwMakeContextCurrent(window);

  g_host = new WebHost();
  g_host->window = window;
  g_host->canvas.Sync();
  g_host->engine.input.SetScreenSize(g_host->canvas.width(), g_host->canvas.height());
  hf::web::WebBridge::SetStateProvider([] { return StateJson(); });

  emscripten_set_main_loop(Frame, 0, false);  // 0: the browser's animation frames
  return 0;
}
