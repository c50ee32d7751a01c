/*
 * Covers asynchronous scene loading, event listeners that change during a raise, and work posted
 * from another thread. The scene tests register a builder under a name, start a load, run frames,
 * and look for the object the builder creates to tell whether the scene was really opened.
 */
#include <atomic>
#include <thread>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SceneLoadTest : public EngineTest {};

TEST_F(SceneLoadTest, ProgressHoldsAtNineTenthsUntilActivationAllowed) {
  SceneManager::Register("GamePlay", [](Scene&) { GameObject::Create("level"); }, 1.0);
  auto operation = SceneManager::LoadSceneAsync("GamePlay");
  operation->allowSceneActivation = false;
  Seconds(3.0);
  EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
  EXPECT_FALSE(operation->isDone());
  // The builder has not run yet: the load waits at 0.9 with nothing of the scene created.
  EXPECT_EQ(FindGameObject("level"), nullptr);
  operation->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(operation->isDone());
  EXPECT_NE(FindGameObject("level"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsOpenScenesAndActiveScene) {
  SceneManager::Register("GamePlay", [](Scene&) { GameObject::Create("hud"); });
  SceneManager::Register("EnviornmentScene", [](Scene&) { GameObject::Create("arena"); });
  SceneManager::LoadScene("GamePlay");
  Frames(1);
  auto operation = SceneManager::LoadSceneAsync("EnviornmentScene", LoadSceneMode::Additive);
  Seconds(0.5);
  EXPECT_TRUE(operation->isDone());
  EXPECT_NE(FindGameObject("hud"), nullptr);
  EXPECT_NE(FindGameObject("arena"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
  EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
}

TEST_F(SceneLoadTest, UnknownSceneIsReportedAndNeverCompletes) {
  auto operation = SceneManager::LoadSceneAsync("Nowhere");
  Seconds(1.0);
  EXPECT_FALSE(operation->isDone());
  EXPECT_TRUE(Log::CapturedContains("Nowhere"));
}

TEST(EventTest, ListenersMayLeaveAndJoinDuringARaise) {
  Event<int> event;
  std::vector<int> seen;
  // Declared ahead of the first listener, which captures it by reference and reads the id only
  // when raised.
  ListenerId second = 0;
  event.AddListener([&](int v) {
    seen.push_back(v);
    event.RemoveListener(second);
    event.AddListener([&](int w) { seen.push_back(100 + w); });
  });
  second = event.AddListener([&](int v) { seen.push_back(-v); });
  event.Invoke(1);
  // The second listener is removed before its turn, so -1 is missing, and the one added during
  // this raise does not hear it. In the next raise that one adds 102, while the one added then
  // stays silent.
  EXPECT_EQ(seen, (std::vector<int>{1}));
  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

TEST_F(SceneLoadTest, MainThreadQueueRunsPostedWorkAtNextFrame) {
  std::atomic<int> ran{0};
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) engine->mainThread().Post([&] { ++ran; });
  });
  // Joining first means all 100 posts are queued, so the zero below shows that posting runs
  // nothing itself.
  worker.join();
  EXPECT_EQ(ran.load(), 0);
  Frames(1);
  EXPECT_EQ(ran.load(), 100);
}

}  // namespace
