#pragma once
// Node: a scene object. It has a name and a tag, ordered children, an active flag and a
// transform (local position, rotation and scale; world values derived and cached), and
// carries components. Children are owned by their parent, root nodes by the scene.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

class Scene;

class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  // Identity.
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  Scene* scene() const { return scene_; }

  // Hierarchy.
  Node* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  // Moves this node under a new parent (nullptr: a root). With worldPositionStays the world
  // pose is kept; otherwise the local values are.
  void SetParent(Node* parent, bool worldPositionStays = false);
  Node* FindChild(std::string_view name) const;  // direct children only
  Node* Find(std::string_view path) const;       // "a/b/c" below this node
  bool IsChildOf(const Node* ancestor) const;

  // Activation.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Transform, local.
  const Vec3& localPosition() const { return lp_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& localRotation() const { return lr_; }
  void SetLocalRotation(const Quat& r);
  const Vec3& localScale() const { return ls_; }
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerFromQuat(lr_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  // Transform, world.
  Vec3 position() const { return Vec3(localToWorld()[3]); }
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& r);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  Vec3 lossyScale() const;
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 TransformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first, this node included; inactive nodes are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Removes and destroys a component at once (not during that component's own hook).
  void RemoveComponent(Component* c);

  bool destroyed() const { return destroyPending_; }

 private:
  friend class Scene;
  Node(Scene* scene, std::string name);
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);
  void MarkDirty();
  void DetachAll();

  std::string name_;
  std::string tag_;
  Scene* scene_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;

  Vec3 lp_{0, 0, 0};
  Quat lr_{1, 0, 0, 0};
  Vec3 ls_{1, 1, 1};
  mutable Mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
};

}  // namespace hf
