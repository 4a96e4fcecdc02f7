/*
 * Ties a behaviour to its scene's list and runs registered methods by name after a delay. Invoke
 * turns the name into an index in methods_ and schedules a delayed call on the engine's tweens,
 * tagged with this behaviour and the name's hash. CancelInvoke and IsInvoking find the call again
 * by that same pair. OnDetach kills whatever still targets the behaviour, because the scheduled
 * call holds a raw this.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"

namespace hf {

namespace {
uint32_t NameId(std::string_view name) {  // FNV-1a
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
  return h | 1u;  // never 0, the id of untagged tweens
}
}  // namespace

void Behaviour::OnAttach() {
  if (Scene* s = scene()) s->AddBehaviour(this);
}

void Behaviour::OnDetach() {
  // A behaviour that never woke gets no OnDestroy; the flag is set first, so a repeated detach
  // cannot run the hook twice.
  if (awoken_ && !destroyed_) {
    destroyed_ = true;
    OnDestroy();
  }
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(this);
  if (Scene* s = scene()) s->RemoveBehaviour(this);
}

void Behaviour::OnActiveChanged(bool active) {
  Scene* s = scene();
  if (active) {
    if (!s || !s->loaded()) return;  // woken by Scene::Load
    s->Wake(this);
  } else if (awoken_) {
    OnDisable();
  }
}

void Behaviour::RegisterMethod(std::string_view name, Callback method) {
  int i = MethodIndex(name);
  if (i >= 0) {
    // Replaced in place, so indices held by pending calls stay valid and those calls run the new
    // callback.
    methods_[size_t(i)].fn = std::move(method);
    return;
  }
  methods_.push_back({std::string(name), std::move(method)});
}

int Behaviour::MethodIndex(std::string_view name) const {
  for (size_t i = 0; i < methods_.size(); ++i)
    if (methods_[i].name == name) return int(i);
  return -1;
}

void Behaviour::Invoke(std::string_view name, float delaySeconds) {
  int i = MethodIndex(name);
  if (i < 0) {
    HF_ERROR("Invoke: %s has no method %.*s", node() ? node()->name().c_str() : "?",
             int(name.size()), name.data());
    return;
  }
  Engine::Get()
      .tweens
      .DelayedCall(
          delaySeconds, [this, i] { methods_[size_t(i)].fn(); }, TimeBase::Game)
      .SetTarget(this)
      .SetId(NameId(name));
}

void Behaviour::CancelInvoke(std::string_view name) {
  if (Engine* e = Engine::TryGet()) e->tweens.KillById(this, NameId(name));
}

void Behaviour::CancelInvoke() {
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(this);
}

bool Behaviour::IsInvoking(std::string_view name) const {
  Engine* e = Engine::TryGet();
  return e && e->tweens.HasId(this, NameId(name));
}

}  // namespace hf
