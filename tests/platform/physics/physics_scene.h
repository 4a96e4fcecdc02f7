#pragma once
// A small court for the physics suites: an engine with its physics world, balls that record
// the events they receive, and builders for the rim, boxes and triggers.
#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/physics.h"

namespace hf::test {

class EventRecorder : public Behaviour {
 public:
  HF_COMPONENT_CLONE(EventRecorder)
  int collisions = 0;
  int triggers = 0;
  Collision lastCollision;
  Collider* lastTrigger = nullptr;
  bool hideOnTrigger = false;
  void OnCollisionEnter(const Collision& c) override {
    ++collisions;
    lastCollision = c;
  }
  void OnTriggerEnter(Collider& other) override {
    ++triggers;
    lastTrigger = &other;
    if (hideOnTrigger) node()->SetActive(false);
  }
};

constexpr float kStep = 1.0f / 120.0f;
constexpr float kRimMajor = 1.0f;
constexpr float kRimMinor = 0.04f;  // a 0.08 thick tube

class PhysicsScene : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld world{engine};

  void SetUp() override {
    world.gravity = Vec3(0);
    engine.scene.Load();
  }

  // A game ball: radius 0.25 scaled by 2.
  Node* Ball(Vec3 pos, Vec3 velocity, float radius = 0.25f, float scale = 2.0f) {
    Node* n = engine.scene.CreateNode("Ball");
    n->SetPosition(pos);
    n->SetLocalScale(Vec3(scale));
    n->AddComponent<SphereCollider>().radius = radius;
    auto& body = n->AddComponent<RigidBody>();
    body.velocity = velocity;
    body.SetCollisionDetection(CollisionDetection::Continuous);
    n->AddComponent<EventRecorder>();
    return n;
  }
  Node* Rim(Vec3 pos) {
    Node* n = engine.scene.CreateNode("Rim");
    n->SetTag("Hoop");
    n->SetPosition(pos);
    auto& t = n->AddComponent<TorusCollider>();
    t.majorRadius = kRimMajor;
    t.minorRadius = kRimMinor;
    return n;
  }
  Node* Box(Vec3 pos, Vec3 size, bool trigger, const char* tag = "Untagged") {
    Node* n = engine.scene.CreateNode(tag);
    n->SetTag(tag);
    n->SetPosition(pos);
    auto& b = n->AddComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return n;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.OnFixedStep(engine, kStep);
  }
  static RigidBody& Body(Node* n) { return *n->GetComponent<RigidBody>(); }
  static EventRecorder& Events(Node* n) { return *n->GetComponent<EventRecorder>(); }
  // Distance from a point to the rim's core circle (rim axis = world y).
  static float DistanceToRimCore(const Vec3& p, const Vec3& rimCentre) {
    Vec3 l = p - rimCentre;
    float radial = std::sqrt(l.x * l.x + l.z * l.z);
    return std::sqrt((radial - kRimMajor) * (radial - kRimMajor) + l.y * l.y);
  }
};

}  // namespace hf::test
