#pragma once
// A scroll view: the content node slides inside the viewport (this node, or `viewport`) as
// the pointer drags it, keeps gliding after release (inertia, slowed by decelerationRate per
// second), and is pulled back within the viewport: elastically (an overdrag stretches like a
// rubber band and springs back over about `elasticity` seconds) or clamped hard.
//
// The content (and the viewport, when given) must lie below this node; one that does not,
// or that was destroyed, leaves the view still. The content moves through its anchored
// position, in its parent's units. The UI input
// system drives the drag and steps the motion after the frame's behaviours.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace hf {

class Node;

class ScrollRect : public Component {
 public:
  HF_COMPONENT_CLONE(ScrollRect)
  Node* content = nullptr;
  Node* viewport = nullptr;  // none: this node's rectangle
  bool horizontal = false;
  bool vertical = true;
  bool elastic = true;  // false: clamped
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

  // Canvas units per second under which a gliding or springing list counts as at rest.
  static constexpr float kRestingSpeed = 50;

  Vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  // Gliding or springing back faster than kRestingSpeed since the last step: a finger that
  // lands now only catches the list, as on a phone.
  bool moving() const { return !dragging_ && speed_ > kRestingSpeed; }
  void StopMovement() {
    velocity_ = Vec2(0);
    speed_ = 0;
  }

  // Pointer in screen pixels.
  void BeginDrag(Vec2 pointerPx);
  void Drag(Vec2 pointerPx);
  void EndDrag();
  void Step(float dt);
  // Slides the content (at once, within its bounds) until `child`, a node of the content,
  // shows whole in the viewport: for a keyboard's focus moving down a list.
  void ScrollIntoView(const Node& child);

  void RemapReferences(const CloneContext& ctx) override {
    content = ctx.Map(content);
    viewport = ctx.Map(viewport);
  }

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  struct Geometry {
    Rect view, content;  // canvas units
    Vec2 unit{1};        // canvas units per content-parent unit
    float scaleFactor = 1;
  };
  bool Measure(Geometry& g) const;
  // The move (canvas units) that brings the content back inside after moving it by delta.
  Vec2 Offset(const Geometry& g, Vec2 delta) const;
  Vec2 ContentPosition() const;
  void SetContentPosition(Vec2 p);
  Vec2 Axes() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }

  bool dragging_ = false;
  Vec2 pointerStart_{0}, contentStart_{0};
  Vec2 velocity_{0};
  Vec2 previous_{0};
  float speed_ = 0;  // canvas units per second, of the last step
};

}  // namespace hf
