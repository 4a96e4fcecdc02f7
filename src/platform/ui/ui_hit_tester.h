#pragma once
// Pointer hits on the UI, front to back across canvases (ui_traversal.h): the front-most
// raycast target under a screen point stops the search, and the press goes to the nearest
// button on it or its ancestors (none: the hit is blocked). A node scaled to nothing, or a
// point outside a clipping mask, is not hit; a button scaled below 1 (popping in, held down)
// is hit on its full-size rectangle.
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui_traversal.h"

namespace hf {

class Engine;

struct UiHit {
  Node* target = nullptr;        // the front-most raycast target, if any
  Button* button = nullptr;      // who takes the press
  ScrollRect* scroll = nullptr;  // who takes a drag
  Canvas* canvas = nullptr;
};

class UiHitTester {
 public:
  // Screen pixels, origin lower-left; the engine's screen size.
  UiHit HitTest(Engine& engine, Vec2 px);

 private:
  std::vector<Canvas*> canvases_;
  std::vector<UiElement> elements_;
};

}  // namespace hf
