#pragma once
// The 2D layout of a UI node inside its parent's rectangle: anchors (fractions of the parent),
// a pivot (fraction of its own size), an anchored position (pivot relative to the anchor
// reference point) and a size delta. The node's own scale and rotation apply around the pivot.
//
// The node's localPosition and anchoredPosition3D are the same value: the offset of the pivot
// from the anchor reference point (the point between the anchors picked by the pivot), in the
// parent's units. Either may be written (a tween of localPosition moves the rectangle); the
// layout reconciles them the next time it resolves the node, the node's side winning when both
// changed. Where the anchor reference lies on the parent's pivot (centred anchors in a centred
// parent, the usual case) this is exactly the parent-relative local position.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class RectTransform : public Component {
 public:
  HF_COMPONENT_CLONE(RectTransform)
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec3 anchoredPosition3D{0};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const { return Vec2(CurrentPosition()); }
  void SetAnchoredPosition(Vec2 p);
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Both anchors at once with zero offsets, the usual "stretch between these fractions".
  void SetAnchorsStretched(Vec2 min, Vec2 max);

  // This rectangle in its parent's local units (relative to the parent's pivot), given the
  // parent's rectangle size and pivot; the node's own scale and rotation are not applied.
  Rect LocalRect(Vec2 parentSize, Vec2 parentPivot = {0.5f, 0.5f}) const;
  // The same, given the parent's rectangle in the parent's local units.
  Rect LocalRectIn(const Rect& parentRect) const;
  // Size in canvas units (resolved against the parent chain for the engine's screen).
  Vec2 size() const;
  // This node's own rectangle in its local units (pivot at the origin), resolved.
  Rect rect() const;

  // The layout's reconciliation of localPosition and anchoredPosition3D (see above).
  Vec3 SyncPosition();

 private:
  Vec3 CurrentPosition() const;
  Vec3 synced_{0};
};

}  // namespace hf
