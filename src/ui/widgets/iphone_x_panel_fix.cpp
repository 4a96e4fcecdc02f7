#include "ui/widgets/iphone_x_panel_fix.h"

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace hf {

void iPhoneXPanelFix::Awake() { Fit(); }
// A hidden panel runs no frames: it catches up with the screen when it is shown again.
void iPhoneXPanelFix::OnEnable() { Fit(); }
void iPhoneXPanelFix::Update() { Fit(); }

void iPhoneXPanelFix::Fit() {
  const Input& in = Engine::Get().input;
  auto* rt = node()->GetComponent<RectTransform>();
  if (!rt || in.screenHeight() <= 0) return;
  ScreenRect safe = in.safeArea();
  if (in.screenWidth() == fitWidth_ && in.screenHeight() == fitHeight_ && safe.y == fitSafe_.y &&
      safe.height == fitSafe_.height)
    return;
  fitWidth_ = in.screenWidth();
  fitHeight_ = in.screenHeight();
  fitSafe_ = safe;
  float h = float(in.screenHeight());
  rt->anchorMin = Vec2(0, safe.y / h);
  rt->anchorMax = Vec2(1, (safe.y + safe.height) / h);
}

}  // namespace hf
