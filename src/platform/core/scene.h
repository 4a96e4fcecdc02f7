#pragma once
// Scene: owns the root nodes, runs behaviours' hooks, and keeps the registries through which
// engine facilities find their components. Destruction is deferred to the end of the frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/node.h"

namespace hf {

class Behaviour;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new node, active, at the origin, appended to parent's children (or the roots).
  Node* CreateNode(std::string name, Node* parent = nullptr);
  // Deep copy of a subtree: nodes, components and behaviours; references inside the subtree
  // are pointed at the copies. The copy's behaviours wake at once (when the scene is live).
  Node* Instantiate(const Node& original, Node* parent = nullptr);
  // Deferred: the node and its subtree are removed at the end of the frame.
  void Destroy(Node* node);
  // At once; not to be called from a hook of the node's own behaviours.
  void DestroyImmediate(Node* node);
  // Destroys every node at once.
  void Clear();

  size_t rootCount() const { return roots_.size(); }
  Node* root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
  Node* Find(std::string_view path) const;  // "root/child/grandchild"

  // While loading (the default), added behaviours wait; Load() wakes them all in creation
  // order. Afterwards behaviours wake as soon as they are active.
  void Load();
  bool loaded() const { return loaded_; }

  // The per-frame step: Start for behaviours that have not started, then Update, in creation
  // order, for active and enabled behaviours present at the start of the step.
  void UpdateBehaviours();
  void FlushDestroyed();
  void BroadcastApplicationPause(bool paused);
  // Asks every behaviour of the scene, shown or hidden, for its required wiring; one line per
  // missing reference, each also logged as an error. Empty: the scene is wired.
  std::vector<std::string> CheckWiring() const;

  // Registries: every component of type T attached in this scene, in attach order.
  template <class T>
  std::vector<T*>& Registry() {
    size_t id = TypeSlot<T>();
    if (id >= registries_.size()) registries_.resize(id + 1);
    if (!registries_[id]) registries_[id] = std::make_unique<RegistryOf<T>>();
    return static_cast<RegistryOf<T>*>(registries_[id].get())->items;
  }
  template <class T>
  void Register(T* c) {
    Registry<T>().push_back(c);
  }
  template <class T>
  void Unregister(T* c) {
    auto& v = Registry<T>();
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == c) {
        v.erase(v.begin() + long(i));
        return;
      }
  }

 private:
  friend class Node;
  friend class Behaviour;
  struct RegistryBase {
    virtual ~RegistryBase() = default;
  };
  template <class T>
  struct RegistryOf : RegistryBase {
    std::vector<T*> items;
  };
  static size_t NextTypeSlot();
  template <class T>
  static size_t TypeSlot() {
    static const size_t slot = NextTypeSlot();
    return slot;
  }

  void AddBehaviour(Behaviour* b);
  void RemoveBehaviour(Behaviour* b);
  void Wake(Behaviour* b);
  void CopyInto(const Node& src, Node* dst, CloneContext& ctx, std::vector<Component*>& copies);
  void DestroyNow(Node* node);

  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Behaviour*> behaviours_;  // creation order; nulls compacted after each step
  bool behavioursHaveHoles_ = false;
  std::vector<Node*> pendingDestroy_;
  std::vector<std::unique_ptr<RegistryBase>> registries_;
  bool loaded_ = false;
  int updateDepth_ = 0;
};

}  // namespace hf
