// hoopfall-render-demo: opens the window, draws the demo scene for a number of frames and
// writes the last one as a PNG.
//   hoopfall-render-demo [--frames N] [--out file.png]
// On the web it draws the scene into the page's canvas, frame after frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/render/demo/demo_scene.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// Holds what a frame needs from one call to the next, since the browser calls WebFrame afresh for
// each frame. last is the Time() of the previous call.
struct WebDemo {
  hf::Window window;
  hf::Renderer renderer;
  hf::Engine engine;
  std::unique_ptr<hf::DemoScene> scene;
  double last = 0;
};

// The step is the time since the previous call, so the scene's pace does not depend on the refresh
// rate. There is no buffer swap: the browser shows the canvas once the callback returns.
void WebFrame(void* arg) {
  auto* d = static_cast<WebDemo*>(arg);
  d->window.PollEvents();
  double now = d->window.Time();
  d->engine.Advance(now - d->last);
  d->last = now;
  d->renderer.Render(d->engine, d->window.framebufferWidth(), d->window.framebufferHeight());
}
}  // namespace

int main() {
  auto* d = new WebDemo;  // lives as long as the page
  std::string error;
  // Init needs the GL context that Create makes, so the order of the two tests matters.
  if (!d->window.Create(hf::WindowOptions{}, &error) || !d->renderer.Init(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  d->window.AttachInput(&d->engine.input);
  d->scene = std::make_unique<hf::DemoScene>(d->engine);
  std::printf("render demo running\n");
  // 0 leaves the pace to the browser's animation timing; 1 makes the call never return, so main's
  // end is not reached.
  emscripten_set_main_loop_arg(WebFrame, d, 0, 1);
  return 0;
}
#else

int main(int argc, char** argv) {
  int frames = 90;
  std::string out = "render-demo.png";
  for (int i = 1; i < argc; ++i) {
    // The i + 1 test sends a flag without a value to the usage message.
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--out file.png]\n", argv[0]);
      return 2;
    }
  }
  // atoi gives 0 for text that is not a number; one frame is the least that still yields a
  // picture.
  if (frames < 1) frames = 1;

  // Locals are destroyed in reverse order: the scene before the engine it refers to, and the
  // renderer, with its GL objects, before the window.
  hf::Window window;
  std::string error;
  if (!window.Create(hf::WindowOptions{}, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  hf::Renderer renderer;
  if (!renderer.Init(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  hf::Engine engine;
  window.AttachInput(&engine.input);
  hf::DemoScene scene(engine);
  for (int f = 0; f < frames && !window.ShouldClose(); ++f) {
    window.PollEvents();
    engine.RunFrame();
    renderer.Render(engine, window.framebufferWidth(), window.framebufferHeight());
    // Read before the swap, as the back buffer's content is undefined after it.
    if (f + 1 == frames) {
      if (!hf::ReadPixelsToPng(out, window.framebufferWidth(), window.framebufferHeight())) {
        std::fprintf(stderr, "Cannot write %s\n", out.c_str());
        return 1;
      }
    }
    window.SwapBuffers();
  }
  const hf::RenderStats& s = renderer.stats();
  std::printf("%s: %dx%d, %d draw calls, %d triangles, %d particles, %d glyphs\n", out.c_str(),
              window.framebufferWidth(), window.framebufferHeight(), s.drawCalls, s.triangles,
              s.particles, s.glyphs);
  return 0;
}
#endif
