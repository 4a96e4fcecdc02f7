#include "platform/ui/ui_input_system.h"

#include <algorithm>

#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
// Pointers kept across frames may belong to components destroyed since.
template <class T>
T* StillThere(Engine& e, T* c) {
  if (!c) return nullptr;
  auto& all = e.scene.Registry<T>();
  // Compares addresses without dereferencing c, which may be dangling.
  return std::find(all.begin(), all.end(), c) != all.end() ? c : nullptr;
}
}  // namespace

void UiInputSystem::OnPointer(Engine& e) {
  const Input& in = e.input;
  const Vec2 p = in.pointerPosition();
  if (in.GetPointerDown()) {
    UiHit hit = tester_.HitTest(e, p);
    pressed_ = nullptr;
    scroll_ = hit.scroll;
    // A touch on a list in motion only stops it; one at rest presses what is under it.
    bool caught = scroll_ && scroll_->isActiveAndEnabled() && scroll_->moving();
    if (scroll_) scroll_->StopMovement();
    if (hit.button && !caught) {
      hit.button->HandleDown();
      if (hit.button->pressed()) pressed_ = hit.button;
    }
    dragging_ = false;
    downAt_ = p;
  }
  scroll_ = StillThere(e, scroll_);
  if (scroll_ && (in.GetPointer() || in.GetPointerUp())) {
    if (!dragging_ && glm::length(p - downAt_) >= dragThreshold && scroll_->isActiveAndEnabled()) {
      dragging_ = true;
      if (Button* b = StillThere(e, pressed_)) b->HandleUp(false);
      pressed_ = nullptr;
      scroll_->BeginDrag(downAt_);
    }
    if (dragging_) scroll_->Drag(p);
  }
  if (in.GetPointerUp()) Release(e, p);
}

void UiInputSystem::Release(Engine& e, Vec2 p) {
  if (dragging_ && scroll_) scroll_->EndDrag();
  if (Button* b = StillThere(e, pressed_)) {
    if (b->isActiveAndEnabled())
      b->HandleUp(tester_.HitTest(e, p).button == b);
    else
      b->CancelPress();  // hidden while held: it gets no events
  }
  pressed_ = nullptr;
  scroll_ = nullptr;
  dragging_ = false;
}

void UiInputSystem::OnLateFrame(Engine& e, float dt) {
  auto& scrolls = e.scene.Registry<ScrollRect>();
  for (size_t i = 0; i < scrolls.size(); ++i)
    if (scrolls[i]->isActiveAndEnabled()) scrolls[i]->Step(dt);
}

}  // namespace hf
