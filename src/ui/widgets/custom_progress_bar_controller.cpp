/*
 * Turns a count and its total into label text, fill width and shadow colour in one pass, keeping
 * nothing between calls.
 */
#include "ui/widgets/custom_progress_bar_controller.h"

#include <algorithm>

#include "platform/core/node.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace hf {

void CustomProgressBarController::Refresh(int current, int total) {
  if (total <= 0) return;  // callers always pass a count; a zero would divide by it
  auto* rt = node()->GetComponent<RectTransform>();
  Vec2 size = rt ? rt->size() : Vec2(0);
  if (Node* label = node()->child(1))
    if (auto* t = label->GetComponent<Text>())
      t->SetText(header + std::to_string(current) + "/" + std::to_string(total));
  float a = float(current) / float(total);
  // A 400 by 40 bar at 1 of 50 takes max(0.02, 0.1) = 0.1, so the right edge moves in by 360; zero
  // stays empty.
  float b = a == 0 ? 0 : (size.x > 0 ? std::max(a, size.y / size.x) : a);
  if (Node* fill = node()->child(0))
    if (auto* frt = fill->GetComponent<RectTransform>())
      frt->SetOffsetMax(Vec2(-size.x * (1 - b), 0));
  if (auto* sh = node()->GetComponent<Shadow>())
    sh->effectColor = LerpClamped(defaultShadowColor, completedShadowColor, a);
}

}  // namespace hf
