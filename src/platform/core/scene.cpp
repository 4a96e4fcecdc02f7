/*
 * Builds, copies, finds and deletes node trees and runs the hooks of their behaviours. Behaviours
 * sit in one flat list; a removed one leaves a null slot, and UpdateBehaviours closes the holes
 * after its pass, so indices hold while hooks add or remove entries. Destroy only queues a node,
 * and FlushDestroyed deletes the queue. A behaviour must be awoken, by Load or Wake, before it
 * gets updates.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/wiring.h"

namespace hf {

Scene::Scene() {
  behaviours_.reserve(1024);
  pendingDestroy_.reserve(64);
}

Scene::~Scene() { Clear(); }

// The counter is shared by all scenes and never goes back, so no number is handed out twice in a
// run.
size_t Scene::NextTypeSlot() {
  static size_t next = 0;
  return next++;
}

Node* Scene::CreateNode(std::string name, Node* parent) {
  auto n = std::unique_ptr<Node>(new Node(this, std::move(name)));
  Node* raw = n.get();
  raw->parent_ = parent;
  raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  (parent ? parent->children_ : roots_).push_back(std::move(n));
  return raw;
}

// Fills dst, which already hangs in the tree, and recurses into the children. Each original is
// paired with its copy in ctx, and copies collects the components for the remapping that
// Instantiate does afterwards. Name and active flag are left to the caller.
void Scene::CopyInto(const Node& src, Node* dst, CloneContext& ctx,
                     std::vector<Component*>& copies) {
  ctx.Add(&src, dst);
  dst->tag_ = src.tag_;
  dst->lp_ = src.lp_;
  dst->lr_ = src.lr_;
  dst->ls_ = src.ls_;
  dst->MarkDirty();
  for (auto& c : src.components_) {
    std::unique_ptr<Component> copy = c->Clone();
    ctx.Add(c.get(), copy.get());
    copies.push_back(copy.get());
    dst->Attach(std::move(copy));
  }
  for (auto& ch : src.children_) {
    auto n = std::unique_ptr<Node>(new Node(this, ch->name_));
    Node* raw = n.get();
    raw->parent_ = dst;
    raw->activeSelf_ = ch->activeSelf_;
    // Held inactive whatever the original was, until RefreshActive in Instantiate works out the
    // real state.
    raw->activeInHierarchy_ = false;
    dst->children_.push_back(std::move(n));
    CopyInto(*ch, raw, ctx, copies);
  }
}

Node* Scene::Instantiate(const Node& original, Node* parent) {
  // Built inactive, references remapped, then switched on: every copied behaviour wakes
  // with its wiring already pointing into the copy.
  auto n = std::unique_ptr<Node>(new Node(this, original.name_));
  Node* root = n.get();
  root->parent_ = parent;
  root->activeSelf_ = false;
  root->activeInHierarchy_ = false;
  (parent ? parent->children_ : roots_).push_back(std::move(n));
  CloneContext ctx;
  std::vector<Component*> copies;
  CopyInto(original, root, ctx, copies);
  // Waits for the whole tree, since a component may refer to a node that is copied after it.
  for (Component* c : copies) c->RemapReferences(ctx);
  root->activeSelf_ = original.activeSelf_;
  root->RefreshActive(parent ? parent->activeInHierarchy_ : true);
  return root;
}

void Scene::Destroy(Node* node) {
  // The flag keeps a node from entering the queue, and so from being deleted, twice.
  if (!node || node->destroyPending_) return;
  node->destroyPending_ = true;
  pendingDestroy_.push_back(node);
}

void Scene::DestroyImmediate(Node* node) {
  if (!node) return;
  DestroyNow(node);
}

void Scene::DestroyNow(Node* node) {
  // Runs while the node is still linked to its parent and owned by the list.
  node->DetachAll();
  auto& list = node->parent_ ? node->parent_->children_ : roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == node) {
      list.erase(it);  // deletes the subtree
      return;
    }
}

void Scene::FlushDestroyed() {
  if (pendingDestroy_.empty()) return;
  // Drop entries that go with a pending ancestor, while every pointer is still valid.
  std::vector<Node*> todo;
  // Whatever is queued during the deletions lands in the emptied member list and waits for the
  // next flush.
  todo.swap(pendingDestroy_);
  size_t w = 0;
  for (Node* n : todo) {
    bool ancestorPending = false;
    for (Node* p = n->parent_; p; p = p->parent_)
      if (p->destroyPending_) {
        ancestorPending = true;
        break;
      }
    // If a node and its child are both pending, only the node is kept; deleting it takes the child
    // along, and a second delete would use a dead pointer.
    if (!ancestorPending) todo[w++] = n;
  }
  todo.resize(w);
  for (Node* n : todo) DestroyNow(n);
  todo.clear();
  if (pendingDestroy_.empty()) pendingDestroy_.swap(todo);  // keep the capacity
}

void Scene::Clear() {
  // These pointers die with the trees below, so they go first.
  pendingDestroy_.clear();
  while (!roots_.empty()) DestroyNow(roots_.back().get());
}

Node* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_)
    if (r->name_ == first) {
      if (slash == std::string_view::npos) return r.get();
      // Only the first root with a matching name is searched: for "a/b", a second root named "a"
      // is not tried.
      return r->Find(path.substr(slash + 1));
    }
  return nullptr;
}

void Scene::AddBehaviour(Behaviour* b) { behaviours_.push_back(b); }

void Scene::RemoveBehaviour(Behaviour* b) {
  for (auto& e : behaviours_)
    if (e == b) {
      // Erasing here would shift the entries under a loop that is running over them.
      e = nullptr;
      behavioursHaveHoles_ = true;
      return;
    }
}

void Scene::Wake(Behaviour* b) {
  if (!b->awoken_) {
    // Set before the call, so waking again from inside Awake cannot run it twice.
    b->awoken_ = true;
    b->Awake();
    // Awake may have switched the behaviour off, and then OnEnable must not follow.
    if (!b->isActiveAndEnabled()) return;
  }
  b->OnEnable();
}

void Scene::Load() {
  if (loaded_) return;
  loaded_ = true;
  // The count is taken up front, so behaviours added by a hook are not visited in this pass.
  // Indexing survives the list growing, which iterators would not.
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->awoken_ && b->isActiveAndEnabled()) Wake(b);
  }
}

void Scene::UpdateBehaviours() {
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->awoken_ || !b->isActiveAndEnabled()) continue;
    if (!b->started_) {
      b->started_ = true;
      b->Start();
      // Start may remove or disable its own behaviour. The slot is compared first, so b is not
      // touched once it has been removed.
      if (behaviours_[i] != b || !b->isActiveAndEnabled()) continue;
    }
    b->Update();
  }
  if (behavioursHaveHoles_) {
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                      behaviours_.end());
    behavioursHaveHoles_ = false;
  }
}

std::vector<std::string> Scene::CheckWiring() const {
  WiringReport report;
  for (const Behaviour* b : behaviours_) {
    // A behaviour switched off (a shop showcase's copy of a ball) never runs: it trusts nothing.
    if (!b || !b->node() || !b->enabled()) continue;
    report.SetNode(b->node()->name());
    b->CheckWiring(report);
  }
  for (const std::string& line : report.missing()) HF_ERROR("Scene wiring: %s", line.c_str());
  return report.missing();
}

void Scene::BroadcastApplicationPause(bool paused) {
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->awoken_ && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
  }
}

}  // namespace hf
