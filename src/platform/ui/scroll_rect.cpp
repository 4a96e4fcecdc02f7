/*
 * Slides a content node under a drag, then lets it glide or spring back. Measure first resolves
 * view and content into canvas-unit rectangles; when it fails, nothing moves. Offset then tells
 * how far a proposed move would leave the content out of bounds. Content positions and velocity_
 * are in the content parent's units, so g.unit converts between the two. BeginDrag must come
 * before Drag, and Step samples the velocity during the drag that the glide later starts from.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/node.h"
#include "platform/core/portable_math.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"

namespace hf {

namespace {

// How far an overdrag of `over` shows: always less than the viewport, ever harder to pull.
float Rubber(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a view of 1000, an overdrag of 100 shows as about 52 and one of 1000 as about 355.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target that takes about smoothTime to settle.
float SpringTowards(float current, float target, float& speed, float smoothTime, float dt) {
  // Keeps omega finite when elasticity is zero.
  smoothTime = std::max(smoothTime, 1e-4f);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x), so a long frame still decays smoothly.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // never overshoot
    out = target;
    speed = 0;
  }
  return out;
}

// Whether `target` is in the subtree below `root`, found without touching `target` (it may
// name a node destroyed since it was wired).
bool Below(const Node& root, const Node* target) {
  for (size_t i = 0; i < root.childCount(); ++i) {
    const Node* c = root.child(i);
    if (c == target || Below(*c, target)) return true;
  }
  return false;
}

}  // namespace

void ScrollRect::OnAttach() { scene()->Register(this); }
void ScrollRect::OnDetach() { scene()->Unregister(this); }

bool ScrollRect::Measure(Geometry& g) const {
  // These checks come before any use of the pointers, since Below compares addresses only. It does
  // not count the root itself, hence the separate test for a viewport that is this node.
  if (!content || !node() || !Below(*node(), content) ||
      (viewport && viewport != node() && !Below(*node(), viewport)))
    return false;
  UiFrame view, box, parent;
  if (!ui::Resolve(viewport ? *viewport : *node(), view) || !ui::Resolve(*content, box) ||
      !ui::Resolve(*content->parent(), parent))
    return false;
  g.view = ui::Bounds(view.toCanvas, view.rect);
  g.content = ui::Bounds(box.toCanvas, box.rect);
  g.unit = Vec2(glm::length(Vec3(parent.toCanvas[0])), glm::length(Vec3(parent.toCanvas[1])));
  // A parent scaled to zero would otherwise cause a division by zero in the callers.
  g.unit = glm::max(g.unit, Vec2(1e-6f));
  g.scaleFactor = view.scaleFactor;
  // Content smaller than the view counts as view-sized, grown around its pivot.
  RectTransform* rt = content->GetComponent<RectTransform>();
  Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
  // A content 500 high in a view of 800 has an excess of 300; with pivot y 1 its bottom drops by
  // 300 and its top stays, so a short list rests against that edge.
  Vec2 excess =
      glm::max(Vec2(g.view.width - g.content.width, g.view.height - g.content.height), Vec2(0));
  g.content.x -= excess.x * pivot.x;
  g.content.y -= excess.y * pivot.y;
  g.content.width += excess.x;
  g.content.height += excess.y;
  return true;
}

Vec2 ScrollRect::Offset(const Geometry& g, Vec2 delta) const {
  Vec2 offset(0);
  Vec2 cmin = g.content.min() + delta, cmax = g.content.max() + delta;
  for (int a = 0; a < 2; ++a) {
    if (Axes()[a] == 0) continue;
    // The small tolerance turns rounding noise into an exact zero, which Step needs to see the
    // content at rest.
    if (cmax[a] < g.view.max()[a] - 1e-3f)
      offset[a] = g.view.max()[a] - cmax[a];
    else if (cmin[a] > g.view.min()[a] + 1e-3f)
      offset[a] = g.view.min()[a] - cmin[a];
  }
  return offset;
}

Vec2 ScrollRect::ContentPosition() const {
  if (RectTransform* rt = content->GetComponent<RectTransform>()) return rt->anchoredPosition();
  return Vec2(content->localPosition());
}

void ScrollRect::SetContentPosition(Vec2 p) {
  if (RectTransform* rt = content->GetComponent<RectTransform>())
    rt->SetAnchoredPosition(p);
  else
    content->SetLocalPosition(Vec3(p, content->localPosition().z));
}

void ScrollRect::BeginDrag(Vec2 px) {
  Geometry g;
  if (!Measure(g)) return;
  dragging_ = true;
  velocity_ = Vec2(0);
  pointerStart_ = px / g.scaleFactor;
  contentStart_ = previous_ = ContentPosition();
}

void ScrollRect::Drag(Vec2 px) {
  Geometry g;
  if (!dragging_ || !Measure(g)) return;
  Vec2 moved = (px / g.scaleFactor - pointerStart_) / g.unit * Axes();
  Vec2 current = ContentPosition();
  Vec2 pos = contentStart_ + moved;
  // The geometry holds the content where it is now, so the move is taken from current, not from
  // contentStart_.
  Vec2 offset = Offset(g, (pos - current) * g.unit) / g.unit;
  pos += offset;
  // The position is at the bound by now; elastic mode lets part of the overdrag back out. Pulled
  // 100 too far in a view of 1000, the content shows about 52 past its bound.
  if (elastic)
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0)
        pos[a] -= Rubber(offset[a] * g.unit[a], a ? g.view.height : g.view.width) / g.unit[a];
  SetContentPosition(pos);
}

void ScrollRect::EndDrag() { dragging_ = false; }

void ScrollRect::ScrollIntoView(const Node& child) {
  Geometry g;
  UiFrame f;
  if (dragging_ || !Measure(g) || !ui::Resolve(child, f)) return;
  Rect r = ui::Bounds(f.toCanvas, f.rect);
  Vec2 delta(0);
  for (int a = 0; a < 2; ++a) {
    if (Axes()[a] == 0) continue;
    // A child larger than the view gets its lower or left edge aligned when both edges stick out.
    if (r.min()[a] < g.view.min()[a])
      delta[a] = g.view.min()[a] - r.min()[a];
    else if (r.max()[a] > g.view.max()[a])
      delta[a] = g.view.max()[a] - r.max()[a];
  }
  if (delta == Vec2(0)) return;
  delta += Offset(g, delta);  // never past the content's ends
  velocity_ = Vec2(0);
  SetContentPosition(ContentPosition() + delta / g.unit);
}

void ScrollRect::Step(float dt) {
  Geometry g;
  if (dt <= 0 || !Measure(g)) return;
  Vec2 current = ContentPosition();
  speed_ = 0;
  if (dragging_) {
    // Smooths the velocity over about a tenth of a second: a 0.02 s step weighs the newest sample
    // by 0.2.
    if (inertia)
      velocity_ = glm::mix(velocity_, (current - previous_) / dt, std::min(dt * 10, 1.0f));
    previous_ = current;
    return;
  }
  Vec2 offset = Offset(g, Vec2(0)) / g.unit;
  if (offset != Vec2(0) || velocity_ != Vec2(0)) {
    Vec2 pos = current;
    for (int a = 0; a < 2; ++a) {
      if (Axes()[a] == 0) {
        velocity_[a] = 0;
      } else if (elastic && offset[a] != 0) {
        pos[a] = SpringTowards(pos[a], pos[a] + offset[a], velocity_[a], elasticity, dt);
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: 0.135 leaves 13.5%
        // of the speed after one second, however many steps it took.
        velocity_[a] *= math::Pow(decelerationRate, dt);
        if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
        pos[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (!elastic) pos += Offset(g, (pos - current) * g.unit) / g.unit;
    SetContentPosition(pos);
    speed_ = glm::length((pos - current) * g.unit) / dt;
  }
  previous_ = ContentPosition();
}

}  // namespace hf
