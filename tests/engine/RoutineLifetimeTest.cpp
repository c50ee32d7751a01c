#include <ostream>
#include <string>

#include "engine/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Counts its lives and catches a second destruction of the same object: a compiler that
// mishandles a local or temporary kept across a wait shows up here, sanitizer or not.
struct Tracked {
  static inline int live = 0;
  static inline int faults = 0;
  static constexpr unsigned kAlive = 0xA11CEu;

  Tracked() : text(48, 't') { ++live; }
  Tracked(const Tracked& other) : text(other.text) { ++live; }
  Tracked& operator=(const Tracked&) = default;
  ~Tracked() {
    if (state != kAlive) ++faults;
    state = 0;
    --live;
  }
  bool Ok() const { return state == kAlive && text.size() == 48; }

  std::string text;  // on the heap, so a double free is also a sanitizer finding
  unsigned state = kAlive;
};

// The shapes our routines use, each looping over waits.
Routine LocalInALoop(int& steps) {
  for (int i = 0; i < 3; ++i) {
    Tracked local;
    co_await Wait::Frame();
    if (local.Ok()) ++steps;
  }
}

Routine LocalKeptAcrossAContinue(int& steps) {
  int round = 0;
  while (round < 4) {
    Tracked local;
    co_await Wait::Frame();
    if (++round % 2 == 0) continue;
    co_await Wait::Seconds(0.01);
    if (local.Ok()) ++steps;
  }
}

// A condition that owned its copy was destroyed twice by gcc 12, so only conditions that own
// nothing compile.
static_assert(!WaitCondition<decltype([copy = Tracked()] { return copy.Ok(); })>);
static_assert(WaitCondition<decltype([copy = static_cast<Tracked*>(nullptr)] { return !copy; })>);

Routine PointerInAWaitCondition(int& steps) {
  for (int i = 0; i < 3; ++i) {
    Tracked local;
    co_await Wait::Until([seen = &local] { return seen->Ok(); });
    ++steps;
  }
}

Routine TakesItsCopy(Tracked copy, int& steps) {
  co_await Wait::Frame();
  if (copy.Ok()) ++steps;
}

Routine NestedWithATemporaryArgument(int& steps) {
  for (int i = 0; i < 3; ++i) co_await TakesItsCopy(Tracked(), steps);
}

Routine LocalAliveWhenStopped(int& steps) {
  Tracked local;
  for (;;) {
    Tracked each;
    co_await Wait::Frame();
    if (local.Ok() && each.Ok()) ++steps;
  }
}

struct ShapeCase {
  const char* name;
  Routine (*body)(int&);
  int steps;  // counted once the routine is over or stopped
};

void PrintTo(const ShapeCase& shape, std::ostream* out) { *out << shape.name; }

class RoutineLifetimeTest : public EngineTest, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Tracked::live = 0;
    Tracked::faults = 0;
  }
};

TEST_P(RoutineLifetimeTest, LocalsAndTemporariesAcrossWaitsDieOnce) {
  auto& runner = GameObject::Create("runner").AddComponent<Component>();
  int steps = 0;
  RoutineHandle handle = runner.StartCoroutine(GetParam().body(steps));
  Frames(10);
  handle.Stop();
  Frames(1);
  EXPECT_EQ(steps, GetParam().steps);
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(Tracked::faults, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RoutineLifetimeTest,
    ::testing::Values(ShapeCase{"LocalInALoop", LocalInALoop, 3},
                      ShapeCase{"LocalKeptAcrossAContinue", LocalKeptAcrossAContinue, 2},
                      ShapeCase{"PointerInAWaitCondition", PointerInAWaitCondition, 3},
                      ShapeCase{"NestedWithATemporaryArgument", NestedWithATemporaryArgument, 3},
                      ShapeCase{"LocalAliveWhenStopped", LocalAliveWhenStopped, 10}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return param.param.name; });

}  // namespace
