/*
 * Keeps the node tree, the components' active state and the cached world matrices in step. A
 * parent, or the scene for a root, owns its nodes through unique_ptr lists, so reparenting and
 * reordering move the pointer and node addresses stay valid. Activity flows down through
 * RefreshActive, which notifies components whose effective state differs from the last one
 * reported. Transform setters store local values and mark the subtree dirty; localToWorld rebuilds
 * a matrix when it is next asked for.
 */
#include "platform/core/node.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace hf {

Node::Node(Scene* scene, std::string name) : name_(std::move(name)), scene_(scene) {}

Node::~Node() {
  // TryGet, because Get would abort when a node is destroyed with no current engine.
  if (Engine* e = Engine::TryGet()) e->tweens.Kill(this);
}

int Node::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return int(i);
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int cur = siblingIndex();
  if (cur < 0) return;
  // The index is the final position, as the node is taken out before it is inserted: in [A, B, C],
  // moving A to 2 gives [B, C, A].
  index = std::clamp(index, 0, int(list.size()) - 1);
  auto self = std::move(list[size_t(cur)]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  // Moving a node under itself or a descendant would make a cycle cut off from the roots, so it is
  // refused.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // Read before parent_ changes; afterwards these would be worked out under the new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  std::unique_ptr<Node> self;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      self = std::move(*it);
      from.erase(it);
      break;
    }
  if (!self) return;
  parent_ = parent;
  auto& to = parent ? parent->children_ : scene_->roots_;
  to.push_back(std::move(self));
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // A world scale of 6 under a parent scale of 2 gives a local 3. A parent axis of 0 divides by
    // 1 instead, which avoids infinities.
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
    SetLocalScale(Vec3(ws.x / (ps.x != 0 ? ps.x : 1), ws.y / (ps.y != 0 ? ps.y : 1),
                       ws.z / (ps.z != 0 ? ps.z : 1)));
  }
  // Without worldPositionStays no setter has run, and the subtree would keep matrices made under
  // the old parent.
  MarkDirty();
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

Node* Node::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Node* Node::Find(std::string_view path) const {
  // An empty path gives this node, and a trailing slash changes nothing: "a/" finds the same child
  // as "a".
  const Node* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    cur = cur->FindChild(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(cur);
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  // A node that stays active is still checked, since a component's own state may have changed.
  if (changed || now) {
    // Components of this node first, then the children, like a depth-first walk.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      bool a = c->isActiveAndEnabled();
      if (a != c->lastActive_) {
        // Stored before the callback, so a callback that leads back here does not report the same
        // change twice.
        c->lastActive_ = a;
        c->OnActiveChanged(a);
      }
    }
  }
  // Children take nothing but this result from above, so an unchanged one ends the walk. Switching
  // a node under an inactive parent therefore notifies nobody until the parent becomes active.
  if (changed)
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(now);
}

void Node::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->node_ = this;
  components_.push_back(std::move(c));
  // The component has its node and its owner by now, so OnAttach can use both. Activation follows
  // attachment; RemoveComponent undoes them in the opposite order, then destroys the component.
  raw->OnAttach();
  bool a = raw->isActiveAndEnabled();
  if (a) {
    raw->lastActive_ = true;
    raw->OnActiveChanged(true);
  }
}

void Node::RemoveComponent(Component* c) {
  for (auto it = components_.begin(); it != components_.end(); ++it)
    if (it->get() == c) {
      if (c->lastActive_) {
        c->lastActive_ = false;
        c->OnActiveChanged(false);
      }
      c->OnDetach();
      components_.erase(it);
      return;
    }
}

void Node::DetachAll() {
  for (auto& ch : children_) ch->DetachAll();
  // All of this node's components are deactivated before the first is detached, so a deactivation
  // callback still finds its siblings attached.
  for (auto& c : components_) {
    if (c->lastActive_) {
      c->lastActive_ = false;
      c->OnActiveChanged(false);
    }
  }
  for (auto& c : components_) c->OnDetach();
}

// ---- transform ----------------------------------------------------------------

void Node::MarkDirty() {
  worldDirty_ = true;
  for (auto& c : children_) c->MarkDirty();
}

const Mat4& Node::localToWorld() const {
  if (worldDirty_) {
    Mat4 local = ComposeTRS(lp_, lr_, ls_);
    // The parent refreshes its own matrix first if needed, so the rebuild climbs as far as the
    // dirty ancestors go.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

void Node::SetLocalPosition(const Vec3& p) {
  lp_ = p;
  MarkDirty();
}
void Node::SetLocalRotation(const Quat& r) {
  lr_ = glm::normalize(r);
  MarkDirty();
}
void Node::SetLocalScale(const Vec3& s) {
  ls_ = s;
  MarkDirty();
}

void Node::SetPosition(const Vec3& p) {
  if (parent_) {
    // Needs an invertible parent matrix, so no ancestor scale may be 0 on an axis.
    SetLocalPosition(Vec3(glm::inverse(parent_->localToWorld()) * Vec4(p, 1)));
  } else {
    SetLocalPosition(p);
  }
}

Quat Node::rotation() const { return parent_ ? parent_->rotation() * lr_ : lr_; }

void Node::SetRotation(const Quat& r) {
  // Solves parent * local = r, the product rotation() forms.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

// Multiplies axis by axis and ignores rotation, so it is inexact when a rotated node sits under a
// non-uniform scale.
Vec3 Node::lossyScale() const { return parent_ ? parent_->lossyScale() * ls_ : ls_; }

}  // namespace hf
