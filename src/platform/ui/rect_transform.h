#pragma once
// The 2D layout of a UI node inside its parent's rectangle: anchors (fractions of the parent),
// a pivot (fraction of its own size), an anchored position (pivot relative to the anchor
// reference point) and a size delta. The node's own scale and rotation apply around the pivot.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
 public:
  HF_COMPONENT_CLONE(RectTransform)
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec3 anchoredPosition3D{0};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const { return Vec2(anchoredPosition3D); }
  void SetAnchoredPosition(Vec2 p) { anchoredPosition3D = Vec3(p, anchoredPosition3D.z); }
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // This rectangle in its parent's local units (relative to the parent's pivot), given the
  // parent's rectangle size.
  Rect LocalRect(Vec2 parentSize) const;
  // Size in canvas units (resolved against the parent chain).
  Vec2 size() const;
};

}  // namespace hf
