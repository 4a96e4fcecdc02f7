/*
 * Walks the sorted canvases and their elements from last to first, keeps the usable buttons that
 * show on screen and tests whether a press would land on each. Rectangles are clipped in canvas
 * units first and scaled to pixels afterwards, so both inputs of the clip share one unit.
 */
#include "platform/ui/button_list.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_hit_tester.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
std::string PathOf(const Node& n, const Node& root) {
  // Stops at the canvas's node, or at a node without a parent, and includes that node's name.
  if (&n == &root || !n.parent()) return n.name();
  return PathOf(*n.parent(), root) + "/" + n.name();
}
}  // namespace

void ListPressableButtons(Engine& e, std::vector<ButtonInfo>& out) {
  out.clear();
  const int sw = e.input.screenWidth(), sh = e.input.screenHeight();
  std::vector<Canvas*> canvases;
  std::vector<UiElement> elements;
  UiHitTester tester;
  ui::SortCanvases(e.scene, canvases);
  for (size_t c = canvases.size(); c-- > 0;) {
    ui::CollectElements(*canvases[c], sw, sh, elements);
    for (size_t i = elements.size(); i-- > 0;) {
      const UiElement& el = elements[i];
      Button* b = el.node->GetComponent<Button>();
      if (!b || !b->isActiveAndEnabled() || !b->interactable) continue;
      Rect r = ui::Bounds(el.frame.toCanvas, el.frame.rect);
      // Inside a scroll view only the part within its viewport can be seen and pressed.
      if (el.clipped) r = ui::Intersect(r, el.clip);
      if (r.width <= 0 || r.height <= 0) continue;
      float s = el.frame.scaleFactor;
      ButtonInfo info;
      info.name = el.node->name();
      info.path = PathOf(*el.node, *canvases[c]->node());
      info.button = b;
      info.pixels = {r.x * s, r.y * s, r.width * s, r.height * s};
      info.pixelsTopLeft = ui::TopLeftOrigin(info.pixels, sh);
      // The centre of the visible part, not of the whole button, in lower-left pixels.
      Vec2 centre(info.pixels.x + info.pixels.width * 0.5f,
                  info.pixels.y + info.pixels.height * 0.5f);
      // False when the hit test finds another button or none at this point.
      info.reachable = tester.HitTest(e, centre).button == b;
      out.push_back(std::move(info));
    }
  }
}

}  // namespace hf
