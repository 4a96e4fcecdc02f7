#pragma once
// Renderer: draws a frame of an engine's scene with OpenGL ES 3.0 / WebGL2.
//
// A frame: the nets' meshes follow their cloth and the UI's draw list is built; then every
// enabled camera in increasing depth clears to its background colour and draws the opaque
// meshes (lit or unlit), then everything see-through in one list sorted back to front:
// transparent and additive meshes (the ball shadows, the net), particle systems, 3D texts,
// and the canvases placed on this camera, each at its plane distance and depth-tested there
// (a ball nearer than the canvas passes in front of it). Canvases without a camera are drawn
// last over everything. Meshes, particles and texts placed under a canvas belong to the UI
// and are left to it. Fog and the light come from the engine's RenderSettings service.
// Once the buffers have grown to the scene, a frame allocates nothing.
//
// The host calls Render after the frame's RunFrame (or Advance), with the framebuffer size.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/graphics/camera.h"

namespace hf {

class Engine;

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;
  int meshes = 0;
  int particleSystems = 0;
  int particles = 0;
  int glyphs = 0;
  int canvasQuads = 0;
  int uploads = 0;  // meshes and textures sent to the GPU this frame
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs the GL context current. False, with the reason, when the shaders do not build.
  bool Init(std::string* error);
  void Shutdown();
  bool ready() const { return ready_; }

  // Draws every camera of the engine's scene into the current framebuffer of w x h pixels.
  void Render(Engine& engine, int width, int height);
  const RenderStats& stats() const { return stats_; }

  // Used when the host installed no RenderSettings service.
  RenderSettings defaultSettings;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
  bool ready_ = false;
};

// Reads the current framebuffer (w x h from the bottom-left) and writes it as a PNG, top row
// first. False when the file cannot be written.
bool ReadPixelsToPng(const std::string& path, int w, int h);

}  // namespace hf
