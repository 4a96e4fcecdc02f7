#pragma once
// A camera: perspective or orthographic, looking along its node's forward axis (+z local).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

// What a camera clears before drawing: the first camera clears to its background colour,
// cameras drawn over it usually keep the picture and clear depth only.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  HF_COMPONENT_CLONE(Camera)
  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  float nearClip = 0.3f;
  float farClip = 1000;
  Color backgroundColor{0.2f, 0.3f, 0.5f, 1};
  int depth = 0;  // cameras draw in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;

  // Projection for an aspect ratio (width / height), OpenGL clip conventions.
  Mat4 ProjectionMatrix(float aspect) const;
  // World to view, with the left-handed world flipped into OpenGL's right-handed view space.
  Mat4 ViewMatrix() const;
  // A world point to viewport coordinates: x, y in [0, 1] from the bottom-left, z the
  // distance in front of the camera (negative behind it).
  Vec3 WorldToViewportPoint(const Vec3& world, float aspect) const;
  // The ray through a viewport point (x, y in [0, 1] from the bottom-left), in world space.
  void ViewportPointToRay(Vec2 viewport, float aspect, Vec3& origin, Vec3& direction) const;

 protected:
  void OnAttach() override;
  void OnDetach() override;
};

class Engine;

// Scene-wide look: fog and ambient light, and the one directional light. The host owns one
// and installs it as the engine's service; effects (the background flash) change it there.
struct RenderSettings {
  static RenderSettings* Of(Engine& e);  // nullptr when the host installed none

  bool fog = true;
  Color fogColor{0.2f, 0.3f, 0.5f, 1};
  float fogStart = 20;
  float fogEnd = 60;
  Color ambientLight{0.45f, 0.45f, 0.5f, 1};
  Vec3 lightDirection{-0.3f, -1.0f, 0.4f};  // towards which the light shines
  Color lightColor{1, 0.96f, 0.9f, 1};
  float lightIntensity = 0.8f;
};

}  // namespace hf
