/*
 * Tests how pooled copies of a template are created, handed out, taken back and destroyed. A small
 * counting component on the template shows when copies wake and how often they are enabled, which
 * tells a reused copy from a new one. The pool treats a switched-off copy as free, so most tests
 * follow the active state of the copies along with the pool's counts. The last test fires a real
 * gun through the global pool to show that bullets are reused in play.
 */
#include <gtest/gtest.h>

#include <set>

#include "WeaponsFixture.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "packages/weapons/ObjectPool.h"
#include "packages/weapons/PooledObject.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using weapons::ObjectPool;

namespace {

// Counts wake-ups and activations: a reused copy keeps one awake but gains an enable each time it
// goes out.
class WakeCounter : public engine::Component {
 public:
  int awakes = 0;
  int enables = 0;

 protected:
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
};

class ObjectPoolTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The template is owned by the test and does not turn up in object searches, so searches find
    // only the copies.
    spark = GameObject::CreateTemplate("Spark");
    spark->AddComponent<WakeCounter>();
    pool = &GameObject::Create("Pools").AddComponent<ObjectPool>();
  }
  void TearDown() override {
    // The template is released before the base fixture tears down.
    spark.reset();
    EngineTest::TearDown();
  }

  std::unique_ptr<GameObject> spark;
  ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, PrewarmedCopiesStayOffAndDoNotWake) {
  // The number is a target total and not an addition, so the later call asking for 2 leaves the
  // count at 3.
  pool->Prewarm(*spark, 3);
  EXPECT_EQ(pool->CountAll(*spark), 3);
  EXPECT_EQ(pool->CountFree(*spark), 3);
  // Passing true includes inactive objects; without it the switched-off copies would not be found.
  const auto counters = engine::FindObjectsOfType<WakeCounter>(true);
  ASSERT_EQ(counters.size(), 3u);
  for (WakeCounter* counter : counters) {
    EXPECT_FALSE(counter->gameObject().activeSelf());
    EXPECT_EQ(counter->gameObject().parent(), nullptr);
    EXPECT_EQ(counter->awakes, 0);
  }
  pool->Prewarm(*spark, 2);  // already enough
  EXPECT_EQ(pool->CountAll(*spark), 3);
}

TEST_F(ObjectPoolTest, GetPlacesAFreeCopyAndReleaseMakesItReusable) {
  pool->Prewarm(*spark, 1);
  GameObject& first = pool->Get(*spark, {1.0f, 2.0f, 3.0f}, glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(first.activeInHierarchy());
  EXPECT_EQ(first.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
  // Awake runs at the first activation, not when the copy is made, so the count goes from 0 to 1
  // here.
  EXPECT_EQ(first.GetComponent<WakeCounter>()->awakes, 1);
  // All out: the pool grows.
  GameObject& second = pool->Get(*spark, {}, glm::quat(1, 0, 0, 0));
  EXPECT_NE(&second, &first);
  EXPECT_EQ(pool->CountAll(*spark), 2);
  pool->Release(first);
  EXPECT_FALSE(first.activeSelf());
  GameObject& again = pool->Get(*spark, {5.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.transform().position(), glm::vec3(5.0f, 0.0f, 0.0f));
  // Reuse must not wake the copy again: awakes stays at 1 while enables reaches 2.
  EXPECT_EQ(again.GetComponent<WakeCounter>()->awakes, 1);
  EXPECT_EQ(again.GetComponent<WakeCounter>()->enables, 2);
  EXPECT_EQ(pool->CountAll(*spark), 2);
}

// A copy switched off by anyone is free again, and the oldest free copy goes out first, so a
// run takes the same copies whatever order they came back in.
TEST_F(ObjectPoolTest, CopiesSwitchedOffByAnyoneComeBackOldestFirst) {
  std::vector<GameObject*> out;
  for (int i = 0; i < 3; ++i) out.push_back(&pool->Get(*spark, {}, glm::quat(1, 0, 0, 0)));
  // The copies come back in the order 2, 0, 1, but are expected out as 0, 1, 2, the order of their
  // creation.
  out[2]->SetActive(false);
  pool->Release(*out[0]);
  out[1]->SetActive(false);
  EXPECT_EQ(pool->CountFree(*spark), 3);
  for (GameObject* expected : out)
    EXPECT_EQ(&pool->Get(*spark, {}, glm::quat(1, 0, 0, 0)), expected);
  EXPECT_EQ(pool->CountAll(*spark), 3);
}

TEST_F(ObjectPoolTest, ReleasingAnObjectFromElsewhereIsRefused) {
  GameObject& stranger = GameObject::Create("Stranger");
  pool->Release(stranger);
  EXPECT_TRUE(stranger.activeSelf());
  EXPECT_TRUE(engine::Log::CapturedContains("'Stranger' was not taken from the pool"));
  // Sharing the template is not enough: a copy belongs to the pool that made it, and another pool
  // leaves it active.
  auto& other = GameObject::Create("OtherPools").AddComponent<ObjectPool>();
  GameObject& theirs = other.Get(*spark, {}, glm::quat(1, 0, 0, 0));
  pool->Release(theirs);
  EXPECT_TRUE(theirs.activeSelf());
}

TEST_F(ObjectPoolTest, CopyDestroyedElsewhereIsReplaced) {
  GameObject& copy = pool->Get(*spark, {}, glm::quat(1, 0, 0, 0));
  pool->Release(copy);
  engine::Destroy(copy);
  // Destruction takes effect during the frame, after which the pool no longer counts the copy.
  Frames(1);
  EXPECT_EQ(pool->CountAll(*spark), 0);
  GameObject& fresh = pool->Get(*spark, {}, glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(fresh.activeInHierarchy());
}

TEST_F(ObjectPoolTest, DestroyedPoolTakesItsFreeCopiesAndCopiesInUseGoOnRelease) {
  pool->Prewarm(*spark, 2);
  // One of the two prewarmed copies is now in use and one is free. Destroying the pool removes
  // only the free one.
  GameObject& inUse = pool->Get(*spark, {}, glm::quat(1, 0, 0, 0));
  engine::Ref<GameObject> inUseRef(&inUse);
  engine::Destroy(pool->gameObject());
  Frames(1);
  EXPECT_EQ(engine::FindObjectsOfType<WakeCounter>(true).size(), 1u);
  ASSERT_TRUE(inUseRef);
  EXPECT_TRUE(inUse.activeSelf());
  // With its pool gone the copy has nowhere to return to, so releasing it destroys it.
  inUse.GetComponent<weapons::PooledObject>()->Release();
  Frames(1);
  EXPECT_FALSE(inUseRef);
}

TEST_F(ObjectPoolTest, LifetimeSendsACopyBackByItself) {
  // The lifetime is set on the template before the first Get, so the copies carry it.
  spark->AddComponent<weapons::PooledObject>().lifetime = 0.5f;
  GameObject& effect = pool->Get(*spark, {}, glm::quat(1, 0, 0, 0));
  Seconds(0.4);
  EXPECT_TRUE(effect.activeSelf());
  // 0.4 + 0.2 = 0.6 seconds is past the lifetime of 0.5.
  Seconds(0.2);
  EXPECT_FALSE(effect.activeSelf());
  EXPECT_EQ(pool->CountFree(*spark), 1);
  // A second use gets the full lifetime again.
  EXPECT_EQ(&pool->Get(*spark, {}, glm::quat(1, 0, 0, 0)), &effect);
  Seconds(0.4);
  EXPECT_TRUE(effect.activeSelf());
}

TEST_F(ObjectPoolTest, GlobalPoolIsMadeOnceAndGoneInANewEngine) {
  EXPECT_EQ(ObjectPool::Global(), nullptr);
  ObjectPool& global = ObjectPool::GetOrCreateGlobal();
  EXPECT_EQ(ObjectPool::Global(), &global);
  EXPECT_EQ(&ObjectPool::GetOrCreateGlobal(), &global);
  // An ordinary pool made later does not take over the global role.
  auto& second = GameObject::Create("Second").AddComponent<ObjectPool>();
  EXPECT_EQ(ObjectPool::Global(), &global);
  (void)second;
  // The old engine goes before the new one is made, and the global pool must not be left pointing
  // into it.
  engine.reset();
  engine = std::make_unique<engine::Engine>();
  EXPECT_EQ(ObjectPool::Global(), nullptr);
}

TEST_F(WeaponsTest, ManyShotsReuseTheSamePooledBullets) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  DamageLog* target = MakeBox("Target", {0.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 0.5f});
  // A clip of 100 covers the 60 shots without a reload.
  car.gun->clipSize = 100;
  car.gun->shotsLeft = 100;
  car.gun->fireInterval = 0.03f;  // a bullet takes 0.06 s to the target: two or three in flight
  std::set<GameObject*> seen;
  int shots = 0;
  // 200 ticks of 0.02 s make 4 s, while 60 shots at 0.03 s need at least 1.8 s. The limit ends the
  // loop if the gun stops firing.
  for (int i = 0; i < 200 && shots < 60; ++i) {
    engine->Tick(0.02f);
    if (!car.gun->TryFire()) continue;
    ++shots;
    for (auto* flying : engine::FindObjectsOfType<weapons::Bullet>())
      seen.insert(&flying->gameObject());
  }
  // Leaves time for the last bullets to hit and return, so that all copies are free at the end.
  Seconds(0.5);
  ASSERT_EQ(shots, 60);
  EXPECT_EQ(target->records.size(), 60u);
  ObjectPool* pool = ObjectPool::Global();
  ASSERT_NE(pool, nullptr);
  // The total still equals the prewarmed number, so the pool never had to grow.
  EXPECT_EQ(pool->CountAll(*bullet), car.gun->prewarmCount);
  EXPECT_LE(seen.size(), static_cast<std::size_t>(car.gun->prewarmCount));
  EXPECT_EQ(pool->CountFree(*bullet), pool->CountAll(*bullet));
}

}  // namespace
