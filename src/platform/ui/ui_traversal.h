#pragma once
// The order UI is drawn and hit in. Canvases go back to front: lower sortingOrder first; at
// equal order the larger planeDistance (farther from the camera) first; at equal distance in
// the order they were created. Within a canvas, nodes go in depth-first order: a parent
// before its children, earlier siblings before later ones, so later means in front.
// Only active nodes (and active, enabled root canvases) take part.
#include <vector>

#include "platform/ui/ui_layout.h"

namespace hf {

class Canvas;
class Scene;
class Node;
class Button;
class ScrollRect;

struct UiElement {
  Node* node = nullptr;
  UiFrame frame;
  Rect clip;  // canvas units, when clipped
  bool clipped = false;
};

namespace ui {

// Root canvases, back to front (the list is refilled, its storage reused).
void SortCanvases(Scene& scene, std::vector<Canvas*>& out);
// A canvas's active nodes, back to front, the canvas's node first.
void CollectElements(Canvas& canvas, int screenWidth, int screenHeight,
                     std::vector<UiElement>& out);

// The overlap of two rectangles (empty, at the nearer corner, when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

// Whether pointer hits stop at this node: an enabled Image or Text marked as a raycast
// target, or an enabled Button or ScrollRect.
bool IsRaycastTarget(const Node& node);
// The nearest active and enabled component of the type on the node or its ancestors.
Button* ButtonFor(Node* node);
ScrollRect* ScrollRectFor(Node* node);

}  // namespace ui
}  // namespace hf
