#include "platform/core/component.h"

#include "platform/core/node.h"

namespace hf {

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  bool active = isActiveAndEnabled();
  if (node_ && active != lastActive_) {
    lastActive_ = active;
    OnActiveChanged(active);
  }
}

Scene* Component::scene() const { return node_ ? node_->scene() : nullptr; }

}  // namespace hf
