#pragma once
// Component: a piece of data or behaviour that lives on a Node. Engine facilities (physics,
// rendering, audio, UI) find the components they serve through the scene's registries, which
// components join when they are attached to a node and leave when they are destroyed.
#include <memory>
#include <unordered_map>

namespace hf {

class Node;
class Scene;
class Component;

// Maps originals to copies while a subtree is instantiated, so that references inside the
// copied subtree point at the copies and references outside it stay as they were.
class CloneContext {
 public:
  void Add(const void* original, void* copy) { map_[original] = copy; }
  template <class T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    auto it = map_.find(original);
    return it == map_.end() ? original : static_cast<T*>(it->second);
  }

 private:
  std::unordered_map<const void*, void*> map_;
};

class Component {
 public:
  Component() = default;
  // Copies carry the data only; they belong to no node until attached.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on a node that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // A copy of this component's data (Instantiate); then RemapReferences on the copy once the
  // whole subtree exists.
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void RemapReferences(const CloneContext& ctx) {}

 protected:
  friend class Node;
  friend class Scene;
  // The component joined a node that belongs to a scene: register with facilities here.
  virtual void OnAttach() {}
  // The component is being destroyed: leave the registries.
  virtual void OnDetach() {}
  // isActiveAndEnabled changed.
  virtual void OnActiveChanged(bool active) {}

  Scene* scene() const;

 private:
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool lastActive_ = false;
};

// Stops the program with a message naming `type`: a component that is one of a kind in the
// scene (a controller, or a part of one such as a drum of the prize machine) was asked for a
// copy.
[[noreturn]] void AbortNeverCloned(const char* type);

// Implements Clone() for a component with a usable copy constructor.
#define HF_COMPONENT_CLONE(Type) \
  std::unique_ptr<::hf::Component> Clone() const override { return std::make_unique<Type>(*this); }

// Implements Clone() for a component that is never copied: no remap list to keep in step with
// its fields, and a copy asked for by mistake stops at once with the type's name.
#define HF_COMPONENT_NEVER_CLONED(Type) \
  std::unique_ptr<::hf::Component> Clone() const override { ::hf::AbortNeverCloned(#Type); }

}  // namespace hf
