#pragma once
// Behaviour: a component with hooks, run by the scene. A behaviour's hooks run only while it
// is enabled and its node is active in the hierarchy; a hidden node runs none of them.
//
// Hooks, in the order the engine calls them:
//   Awake      once, the first time the behaviour is active (after the scene is assembled,
//              or at once for a behaviour added or instantiated later);
//   OnEnable   each time it becomes active and enabled (right after Awake the first time);
//   Start      once, before its first Update;
//   Update     every frame, in creation order (the frame loop's per-frame step);
//   OnTriggerEnter / OnCollisionEnter  from the fixed physics steps;
//   OnDisable  each time it stops being active and enabled;
//   OnDestroy  when its node is destroyed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/small_function.h"

namespace hf {

class Collider;
struct Collision;
class WiringReport;

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Component(o) {}  // hooks state and invokables are not copied

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnApplicationPause(bool paused) {}
  // Names the references this behaviour cannot work without (see wiring.h); asked once, after
  // the scene is assembled.
  virtual void CheckWiring(WiringReport& report) const {}

  // Delayed invocation by method name, on game time. Methods are registered once (in Awake);
  // invoking a name that was never registered is a wiring fault and is logged.
  void RegisterMethod(std::string_view name, Callback method);
  void Invoke(std::string_view name, float delaySeconds);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();  // every pending invocation of this behaviour
  bool IsInvoking(std::string_view name) const;

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 protected:
  void OnAttach() override;
  void OnDetach() override;
  void OnActiveChanged(bool active) override;

 private:
  friend class Scene;
  int MethodIndex(std::string_view name) const;
  struct Method {
    std::string name;
    Callback fn;
  };
  std::vector<Method> methods_;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace hf
