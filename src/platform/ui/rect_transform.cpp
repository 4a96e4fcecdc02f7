/*
 * Turns anchors, pivot, position and size delta into rectangles, and keeps the node's
 * localPosition and anchoredPosition3D equal through a third copy, synced_, the value both had
 * when last reconciled. A side that differs from synced_ has been written since. The const getters
 * use CurrentPosition, which reads a move made through the node without storing it; the setters
 * and the layout use SyncPosition, which stores it.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/node.h"
#include "platform/ui/ui_layout.h"

namespace hf {

Vec3 RectTransform::CurrentPosition() const {
  Node* n = node();
  if (n && n->localPosition() != synced_) return n->localPosition();
  return anchoredPosition3D;
}

Vec3 RectTransform::SyncPosition() {
  Node* n = node();
  if (!n) return anchoredPosition3D;
  if (n->localPosition() != synced_)
    anchoredPosition3D = n->localPosition();  // moved through the node (a tween, a script)
  else if (anchoredPosition3D != synced_)
    n->SetLocalPosition(anchoredPosition3D);
  synced_ = anchoredPosition3D;
  return anchoredPosition3D;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  // The first sync takes in a move made through the node, which would otherwise win over p in the
  // second; the second passes p on to the node.
  SyncPosition();
  anchoredPosition3D = Vec3(p, anchoredPosition3D.z);
  SyncPosition();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta * pivot; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta * (Vec2(1) - pivot); }

void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  // The size shrinks by d and the pivot moves by its share, which leaves offsetMax in place: with
  // pivot 0.5 and d = 10, the width drops by 10 and the position rises by 5.
  sizeDelta -= d;
  SetAnchoredPosition(anchoredPosition() + d * (Vec2(1) - pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta += d;
  SetAnchoredPosition(anchoredPosition() + d * pivot);
}

void RectTransform::SetAnchorsStretched(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
  SetOffsetMin(Vec2(0));
  SetOffsetMax(Vec2(0));
}

Rect RectTransform::LocalRectIn(const Rect& parent) const {
  Vec2 psize(parent.width, parent.height);
  Vec2 a0 = parent.min() + anchorMin * psize;
  Vec2 a1 = parent.min() + anchorMax * psize;
  // A parent 200 wide with anchors 0 and 1 and a size delta of -20 gives 180; a negative sum
  // becomes 0.
  Vec2 size = glm::max(a1 - a0 + sizeDelta, Vec2(0));
  Vec2 pivotAt = glm::mix(a0, a1, pivot) + anchoredPosition();
  Vec2 lowerLeft = pivotAt - pivot * size;
  return {lowerLeft.x, lowerLeft.y, size.x, size.y};
}

Rect RectTransform::LocalRect(Vec2 parentSize, Vec2 parentPivot) const {
  Vec2 ll = -parentPivot * parentSize;
  return LocalRectIn({ll.x, ll.y, parentSize.x, parentSize.y});
}

Rect RectTransform::rect() const {
  UiFrame f;
  if (node() && ui::Resolve(*node(), f)) return f.rect;
  // Outside any canvas: against a reference-sized parent.
  Rect r = LocalRect(Vec2(1080, 1920));
  return {-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
}

Vec2 RectTransform::size() const {
  Rect r = rect();
  return {r.width, r.height};
}

}  // namespace hf
