#pragma once
// DemoScene: a court, the hoop with its cloth net, balls in flight with their shadows, fire
// and sparks, the floating score and a little UI, built from engine classes only. The render
// demo, the screenshot test and the frame benchmark all draw it.
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/graphics/camera.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/cloth.h"

namespace hf {

class Font;

struct DemoScene {
  explicit DemoScene(Engine& engine);
  ~DemoScene();
  DemoScene(const DemoScene&) = delete;
  DemoScene& operator=(const DemoScene&) = delete;

  static constexpr Color kBackground{0.353f, 0.663f, 0.902f, 1};  // the sky blue of the court
  static constexpr Color kBallOrange{0.95f, 0.45f, 0.10f, 1};

  Engine& engine;
  RenderSettings settings;
  ClothSystem clothSystem;
  ParticleSystemRunner particleRunner;
  std::shared_ptr<Font> font;  // null when the font file is missing: no texts then
  Node* camera = nullptr;
  Node* hoop = nullptr;
  Node* skyCanvas = nullptr;  // the gradient behind the court
  std::vector<Node*> balls;

 private:
  void BuildUi(Camera& cam);
  Node* AddBox(Node* parent, Vec2 anchor, Vec2 pos, Vec2 size);
};

}  // namespace hf
