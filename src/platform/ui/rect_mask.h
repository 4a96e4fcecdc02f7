#pragma once
// Clips the drawing and the pointer hits of a node's descendants to the node's rectangle
// (the viewport of a scroll view).
#include "platform/core/component.h"

namespace hf {

class RectMask : public Component {
 public:
  HF_COMPONENT_CLONE(RectMask)
};

}  // namespace hf
