// hoopfall-render-demo: opens the window, draws the demo scene for a number of frames and
// writes the last one as a PNG.
//   hoopfall-render-demo [--frames N] [--out file.png]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/render/demo/demo_scene.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

int main(int argc, char** argv) {
  int frames = 90;
  std::string out = "render-demo.png";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--out file.png]\n", argv[0]);
      return 2;
    }
  }
  if (frames < 1) frames = 1;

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
              window.framebufferWidth(), window.framebufferHeight(), s.drawCalls, s.triangles, s.particles, s.glyphs);
  return 0;
}
