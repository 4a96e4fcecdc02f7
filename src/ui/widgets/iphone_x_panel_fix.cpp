#include "ui/widgets/iphone_x_panel_fix.h"

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace hf {

void iPhoneXPanelFix::Awake() {
  const Input& in = Engine::Get().input;
  auto* rt = node()->GetComponent<RectTransform>();
  if (!rt || in.screenHeight() <= 0) return;
  ScreenRect safe = in.safeArea();
  float h = float(in.screenHeight());
  rt->anchorMin = Vec2(0, safe.y / h);
  rt->anchorMax = Vec2(1, (safe.y + safe.height) / h);
}

}  // namespace hf
