#pragma once
// A screen-space canvas drawn by a camera at a plane distance: canvases nearer than the 3D
// scene's content draw in front of it, farther ones behind. Scales its reference resolution
// to the screen, matching width (0), height (1) or a blend (in log space, so a match of 0.5
// is the geometric mean of the two scales).
//
// The canvas's node is the root of its UI tree; its own RectTransform, if any, is ignored:
// the canvas always spans the screen. A Canvas below another canvas has no effect of its own
// (its nodes belong to the outer canvas). Between canvases, a higher sortingOrder is in
// front; at equal order the smaller planeDistance is; at equal distance the later one.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

class Camera;

class Canvas : public Component {
 public:
  HF_COMPONENT_CLONE(Canvas)
  Camera* worldCamera = nullptr;
  float planeDistance = 100;
  int sortingOrder = 0;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0 width, 1 height

  // Screen pixels per canvas unit for a screen, and the canvas size in canvas units
  // (screen size / ScaleFactor).
  float ScaleFactor(int screenWidth, int screenHeight) const;
  Vec2 Size(int screenWidth, int screenHeight) const;
  void RemapReferences(const CloneContext& ctx) override { worldCamera = ctx.Map(worldCamera); }

 protected:
  void OnAttach() override;
  void OnDetach() override;
};

}  // namespace hf
