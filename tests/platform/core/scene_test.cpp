// Scene graph: activation and hooks, transforms with Euler degrees, Instantiate, Destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

using namespace hf;

namespace {

struct Recorder : Behaviour {
  HF_COMPONENT_CLONE(Recorder)
  std::vector<std::string>* log = nullptr;
  Node* target = nullptr;  // a reference remapped by Instantiate
  void RemapReferences(const CloneContext& ctx) override { target = ctx.Map(target); }
  void Say(const char* what) {
    if (log) log->push_back(node()->name() + ":" + what);
  }
  void Awake() override { Say("awake"); }
  void OnEnable() override { Say("enable"); }
  void Start() override { Say("start"); }
  void Update() override { Say("update"); }
  void OnDisable() override { Say("disable"); }
  void OnDestroy() override { Say("destroy"); }
};

}  // namespace

TEST(SceneGraph, HooksFollowActivation) {
  std::vector<std::string> log;  // outlives the engine: hooks run while it tears down
  Engine engine;
  Node* a = engine.scene.CreateNode("a");
  Node* b = engine.scene.CreateNode("b", a);
  a->AddComponent<Recorder>().log = &log;
  b->AddComponent<Recorder>().log = &log;
  b->SetActive(false);
  EXPECT_TRUE(log.empty());  // nothing wakes before the scene is loaded
  engine.scene.Load();
  engine.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update"}));

  log.clear();
  b->SetActive(true);  // showing a hidden node runs its enable hook (and, the first time, Awake)
  engine.RunFrame();
  EXPECT_EQ(log,
            (std::vector<std::string>{"b:awake", "b:enable", "a:update", "b:start", "b:update"}));

  log.clear();
  a->SetActive(false);  // hiding a parent hides the subtree: no hook runs
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
  engine.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "b:disable"}));
}

TEST(SceneGraph, EulerDegreesRoundTripAndCompose) {
  Engine engine;
  Node* n = engine.scene.CreateNode("n");
  struct Case {
    Vec3 e;
  };
  for (Vec3 e : {Vec3(90, 0, 0), Vec3(10, 20, 0), Vec3(-78.85f, -15.5f, 0), Vec3(0, 0, 180),
                 Vec3(30, 200, 45)}) {
    n->SetLocalEulerAngles(e);
    Vec3 back = n->localEulerAngles();
    Quat q1 = QuatFromEuler(e), q2 = QuatFromEuler(back);
    EXPECT_GT(std::abs(glm::dot(q1, q2)), 0.9999f) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  // Yaw 90 turns forward (+z) to +x and right (+x) to -z: the game camera looking down the court.
  n->SetLocalEulerAngles(Vec3(0, 90, 0));
  EXPECT_NEAR(glm::length(n->forward() - Vec3(1, 0, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::length(n->right() - Vec3(0, 0, -1)), 0, 1e-5);
  // A positive pitch looks down.
  n->SetLocalEulerAngles(Vec3(20, 0, 0));
  EXPECT_LT(n->forward().y, 0);
}

TEST(SceneGraph, WorldTransformsFollowParents) {
  Engine engine;
  Node* p = engine.scene.CreateNode("p");
  Node* c = engine.scene.CreateNode("c", p);
  p->SetLocalPosition(Vec3(1, 2, 3));
  p->SetLocalScale(Vec3(2));
  c->SetLocalPosition(Vec3(1, 0, 0));
  EXPECT_NEAR(glm::length(c->position() - Vec3(3, 2, 3)), 0, 1e-5);
  c->SetPosition(Vec3(0, 0, 0));
  EXPECT_NEAR(glm::length(c->localPosition() - Vec3(-0.5f, -1, -1.5f)), 0, 1e-5);
  p->SetLocalPosition(Vec3(0));
  EXPECT_NEAR(glm::length(c->position() - Vec3(-1, -2, -3)), 0, 1e-5);
  c->SetParent(nullptr, /*worldPositionStays=*/true);
  EXPECT_NEAR(glm::length(c->position() - Vec3(-1, -2, -3)), 0, 1e-5);
  EXPECT_NEAR(glm::length(c->localScale() - Vec3(2)), 0, 1e-5);
}

TEST(SceneGraph, InstantiateCopiesTheSubtreeAndRemapsReferences) {
  std::vector<std::string> log;  // outlives the engine: hooks run while it tears down
  Engine engine;
  Node* outside = engine.scene.CreateNode("outside");
  Node* skin = engine.scene.CreateNode("Ball");
  Node* shadow = engine.scene.CreateNode("Shadow", skin);
  auto& r = skin->AddComponent<Recorder>();
  r.log = &log;
  r.target = shadow;
  auto& r2 = shadow->AddComponent<Recorder>();
  r2.target = outside;
  skin->SetTag("Ball");
  skin->SetLocalPosition(Vec3(5, 0, 0));
  engine.scene.Load();
  log.clear();

  Node* copy = engine.scene.Instantiate(*skin);
  ASSERT_NE(copy, skin);
  EXPECT_EQ(copy->name(), "Ball");
  EXPECT_EQ(copy->tag(), "Ball");
  EXPECT_EQ(copy->localPosition(), Vec3(5, 0, 0));
  ASSERT_EQ(copy->childCount(), 1u);
  auto* rc = copy->GetComponent<Recorder>();
  ASSERT_NE(rc, nullptr);
  EXPECT_NE(rc, &r);
  EXPECT_EQ(rc->target, copy->child(0));  // inside the subtree: the copy
  EXPECT_EQ(copy->child(0)->GetComponent<Recorder>()->target, outside);  // outside: unchanged
  // The copy wakes at once, with its references already in place.
  EXPECT_EQ(log, (std::vector<std::string>{"Ball:awake", "Ball:enable"}));
}

TEST(SceneGraph, DestroyIsDeferredToTheEndOfTheFrame) {
  std::vector<std::string> log;  // outlives the engine: hooks run while it tears down
  Engine engine;
  Node* a = engine.scene.CreateNode("a");
  Node* child = engine.scene.CreateNode("child", a);
  child->AddComponent<Recorder>().log = &log;
  struct Killer : Behaviour {
    HF_COMPONENT_CLONE(Killer)
    Node* victim = nullptr;
    bool sawVictimAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      node()->scene()->Destroy(victim);
      node()->scene()->Destroy(victim->child(0));  // also pending with its parent: fine
      sawVictimAfterDestroy = victim->childCount() == 1;
      victim = nullptr;
    }
  };
  Node* k = engine.scene.CreateNode("k");
  auto& killer = k->AddComponent<Killer>();
  killer.victim = a;
  engine.scene.Load();
  engine.RunFrame();
  EXPECT_TRUE(killer.sawVictimAfterDestroy);
  EXPECT_EQ(engine.scene.Find("a"), nullptr);
  EXPECT_EQ(log.back(), "child:destroy");
  EXPECT_EQ(engine.scene.rootCount(), 1u);
}

TEST(SceneGraph, LookupsByTypeAndPath) {
  Engine engine;
  Node* root = engine.scene.CreateNode("Root");
  Node* mid = engine.scene.CreateNode("Mid", root);
  Node* leaf = engine.scene.CreateNode("Leaf", mid);
  leaf->AddComponent<Recorder>();
  EXPECT_EQ(engine.scene.Find("Root/Mid/Leaf"), leaf);
  EXPECT_EQ(root->Find("Mid/Leaf"), leaf);
  EXPECT_EQ(root->Find("Mid/Nope"), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
}
