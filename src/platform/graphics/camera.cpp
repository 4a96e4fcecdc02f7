/*
 * Turns a camera's settings and its node's pose into projection and view matrices, and maps points
 * between world and viewport. Both mappings are built on those two matrices, so a change to either
 * matrix carries over to them. The camera registers with its scene on attach and unregisters on
 * detach.
 */
#include "platform/graphics/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"

namespace hf {

RenderSettings* RenderSettings::Of(Engine& e) { return e.Service<RenderSettings>(); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // Written as a negation so that NaN, like zero or a negative ratio, falls back to 1.
  if (!(aspect > 0)) aspect = 1;
  float n = nearClip > 0 ? nearClip : 0.01f;
  // The planes must stay apart because the projection divides by f - n; near 5 with far 2 gives
  // far 6.
  float f = farClip > n ? farClip : n + 1;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, n, f);
  }
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad;
  return glm::perspective(fov, aspect, n, f);
}

Mat4 Camera::ViewMatrix() const {
  Vec3 pos = node() ? node()->position() : Vec3(0);
  Quat rot = node() ? node()->rotation() : Quat(1, 0, 0, 0);
  // Scale is ignored: a camera sees the same whatever its node's scale.
  Mat4 worldToCamera = glm::inverse(ComposeTRS(pos, glm::normalize(rot), Vec3(1)));
  // Forward is +z in the left-handed world and -z in GL's view space.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * worldToCamera;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, float aspect) const {
  Vec4 view = ViewMatrix() * Vec4(world, 1);
  Vec4 clip = ProjectionMatrix(aspect) * view;
  float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

void Camera::ViewportPointToRay(Vec2 viewport, float aspect, Vec3& origin, Vec3& direction) const {
  // Unprojecting depths -1 and 1 gives points on the near and far planes, so the ray starts on the
  // near plane in both projections.
  Mat4 inv = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
  Vec2 ndc = viewport * 2.0f - 1.0f;
  Vec4 a = inv * Vec4(ndc, -1, 1);
  Vec4 b = inv * Vec4(ndc, 1, 1);
  Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
  origin = pa;
  direction = glm::normalize(pb - pa);
}

void Camera::OnAttach() { scene()->Register(this); }
void Camera::OnDetach() { scene()->Unregister(this); }

}  // namespace hf
