#pragma once
// The screens' fields are named as the scene file names them: "UIController.field".
#include "platform/core/node.h"
#include "platform/core/wiring.h"
#include "platform/ui/canvas.h"

#define HF_UI_REQUIRE(report, field) (report).Require("UIController." #field, field)

namespace hf {

// A screen's controller, wired directly or sitting on the screen's canvas; none without either.
template <class C>
const C* WiredOrOnCanvas(const C* wired, const Canvas* canvas) {
  if (wired || !canvas) return wired;
  return canvas->node()->GetComponent<C>();
}

}  // namespace hf
