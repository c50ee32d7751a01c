/*
 * Samples ranges many times, because one draw says little about bounds, and reseeds to check that
 * a sequence repeats.
 */
#include "engine/Random.h"

#include <set>

#include "support/EngineFixture.h"

using engine::Random;

namespace {

class RandomTest : public EngineTest {};

TEST_F(RandomTest, IntegerPicksExcludeTheUpperBound) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(3, 7));
  // With four possible values and 2000 draws, exact set equality checks both that 3 and 6 turn up
  // and that 7 does not.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST_F(RandomTest, FloatPicksStayInTheClosedRange) {
  for (int i = 0; i < 2000; ++i) {
    const float pick = Random::Range(-1.5f, 2.5f);
    EXPECT_GE(pick, -1.5f);
    EXPECT_LE(pick, 2.5f);
  }
}

TEST_F(RandomTest, SameSeedReplaysTheSamePicks) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);
}

}  // namespace
