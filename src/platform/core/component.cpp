/*
 * Works out whether a component is active from its own flag and its node's state, and passes on
 * changes of that result.
 */
#include "platform/core/component.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/node.h"

namespace hf {

void AbortNeverCloned(const char* type) {
  HF_ERROR("%s is one of a kind in the scene, or part of one, and cannot be copied", type);
  std::abort();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && node_ && node_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  bool active = isActiveAndEnabled();
  // Enabling a component under an inactive node changes enabled_ but not the result, so no hook
  // runs.
  if (node_ && active != lastActive_) {
    lastActive_ = active;
    OnActiveChanged(active);
  }
}

Scene* Component::scene() const { return node_ ? node_->scene() : nullptr; }

}  // namespace hf
