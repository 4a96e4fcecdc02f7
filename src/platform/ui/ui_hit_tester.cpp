#include "platform/ui/ui_hit_tester.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
// A button that is shown but still growing in (or held down, a little smaller) takes presses
// on its resting rectangle: a finger going where the button stands is not refused while it
// pops in. One scaled to nothing stays unpressable.
Mat4 RestingFrame(const UiElement& el) {
  Vec3 s = el.node->localScale();
  if (!el.node->GetComponent<Button>() || !(s.x > 0 && s.x < 1 && s.y > 0 && s.y < 1))
    return el.frame.toCanvas;
  return el.frame.toCanvas * glm::scale(Mat4(1.0f), Vec3(1 / s.x, 1 / s.y, 1));
}
}  // namespace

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
      if (!ui::LocalPoint(RestingFrame(el), p, local) || !el.frame.rect.Contains(local)) continue;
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
