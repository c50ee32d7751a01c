/*
 * Pins down what happens when an Event's list of listeners changes while the event is being
 * raised, including removal, addition, nested raises and destruction of the event itself.
 * Listeners append to a vector or bump a counter, so the order and number of calls show which of
 * them each raise reached. The last test covers what copies of an event share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"

using namespace engine;

namespace {

TEST(EventTest, AListenerThatRemovesItselfFinishesItsCall) {
  Event<> event;
  std::vector<std::string> seen;
  // Captured by reference because the id is only known once AddListener has returned.
  ListenerId self = 0;
  // The captured string outlives the removal only if the raise holds the listener.
  self = event.AddListener([&, tag = std::string(64, 'x')] {
    event.RemoveListener(self);
    seen.push_back(tag);
  });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{std::string(64, 'x')}));
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(EventTest, AnEventDestroyedByItsListenerEndsTheRaiseSafely) {
  auto owned = std::make_unique<Event<int>>();
  std::vector<int> seen;
  owned->AddListener([&](int v) {
    seen.push_back(v);
    owned.reset();
  });
  // Still called after the first listener has destroyed the event, so a raise must not depend on
  // the Event object staying alive.
  owned->AddListener([&](int v) { seen.push_back(-v); });
  owned->Invoke(3);
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(seen, (std::vector<int>{3, -3}));
}

TEST(EventTest, ANestedRaiseSeesChangesMadeBeforeIt) {
  Event<int> event;
  std::vector<int> seen;
  ListenerId last = 0;
  event.AddListener([&](int v) {
    seen.push_back(v);
    if (v != 1) return;
    event.AddListener([&](int w) { seen.push_back(100 + w); });
    event.Invoke(2);  // calls the one just added, and removes `last`
  });
  event.AddListener([&](int v) {
    seen.push_back(10 + v);
    if (v == 2) event.RemoveListener(last);
  });
  last = event.AddListener([&](int v) { seen.push_back(20 + v); });
  event.Invoke(1);
  // The outer raise gives 1, the nested one gives 2, 12 and 102, and the outer one then finishes
  // with 11. There is no 21 or 22 because `last` was removed before its turn, and no 101 because a
  // raise skips listeners added after it began.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 12, 102, 11}));
  EXPECT_EQ(event.ListenerCount(), 3u);
  seen.clear();
  event.Invoke(3);
  EXPECT_EQ(seen, (std::vector<int>{3, 13, 103}));
}

TEST(EventTest, ListenersRemovedDuringARaiseAreNotCountedOrCalledAgain) {
  Event<> event;
  int calls = 0;
  std::size_t countInside = 0;
  ListenerId second = 0;
  event.AddListener([&] {
    event.RemoveAllListeners();
    countInside = event.ListenerCount();
    // Added in the middle of a raise, so it waits for the next one. By then it is the only
    // listener left, which makes the final count 1.
    event.AddListener([&] { ++calls; });
  });
  second = event.AddListener([&] { calls += 100; });
  event.Invoke();
  EXPECT_EQ(countInside, 0u);
  EXPECT_EQ(calls, 0);
  event.RemoveListener(second);  // already gone: no effect
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(EventTest, ACopyCallsTheSameListenersButKeepsItsOwnList) {
  Event<> original;
  int calls = 0;
  const ListenerId id = original.AddListener([&] { ++calls; });
  Event<> copy = original;
  copy.AddListener([&] { calls += 10; });
  original.Invoke();
  EXPECT_EQ(calls, 1);
  copy.Invoke();
  // The copy calls both the shared listener and its own, so the total goes from 1 to 1 + 1 + 10 =
  // 12.
  EXPECT_EQ(calls, 12);
  copy.RemoveListener(id);  // the shared slot: the original stops calling it too
  original.Invoke();
  EXPECT_EQ(calls, 12);
}

}  // namespace
