#pragma once
// CustomSkinInfo: marks a node as a skin object (a ball, hoop or net skin) and says how the
// skin is unlocked. The node's name is the skin id.
//
// Scene wiring: unlockType.
#include "customization/skin_types.h"
#include "platform/core/component.h"

namespace hf {

class CustomSkinInfo : public Component {
 public:
  HF_COMPONENT_CLONE(CustomSkinInfo)
  SkinUnlockType unlockType = SkinUnlockType::REGULAR;
};

}  // namespace hf
