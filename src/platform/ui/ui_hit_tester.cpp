#include "platform/ui/ui_hit_tester.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace hf {

UiHit UiHitTester::HitTest(Engine& e, Vec2 px) {
  UiHit hit;
  const int sw = e.input.screenWidth(), sh = e.input.screenHeight();
  ui::SortCanvases(e.scene, canvases_);
  for (size_t c = canvases_.size(); c-- > 0;) {
    ui::CollectElements(*canvases_[c], sw, sh, elements_);
    if (elements_.empty()) continue;
    Vec2 p = px / elements_[0].frame.scaleFactor;
    for (size_t i = elements_.size(); i-- > 0;) {
      const UiElement& el = elements_[i];
      if (!ui::IsRaycastTarget(*el.node) || el.frame.rect.width <= 0 || el.frame.rect.height <= 0)
        continue;
      if (el.clipped && !el.clip.Contains(p)) continue;
      Vec2 local;
      if (!ui::LocalPoint(el.frame.toCanvas, p, local) || !el.frame.rect.Contains(local)) continue;
      hit.target = el.node;
      hit.button = ui::ButtonFor(el.node);
      hit.scroll = ui::ScrollRectFor(el.node);
      hit.canvas = canvases_[c];
      return hit;
    }
  }
  return hit;
}

}  // namespace hf
