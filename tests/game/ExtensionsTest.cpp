/*
 * Checks the small helper functions for numbers, vectors, scene objects, arrays, layer masks and
 * callbacks, mostly by running tables of inputs against expected results. The weight lies on the
 * edges: range ends, NaN, integer limits, null pointers and empty callbacks. Tests that read the
 * log use a fixture derived from EngineTest, which provides the captured messages; the pure
 * functions run without one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/ActionExtentions.h"
#include "foundation/ArrayExtentions.h"
#include "foundation/MaskExtentions.h"
#include "foundation/MathExtentions.h"
#include "foundation/OtherExtentions.h"
#include "foundation/VectorExtentions.h"
#include "support/EngineFixture.h"

namespace math = game::MathExtentions;
using engine::GameObject;

namespace {

// ---- MathExtentions ----

struct IntRepeatCase {
  int value, minValue, maxValue, expected;
};

TEST(MathExtentionsTest, IntRepeatWrapsIntoTheInclusiveRange) {
  // Both ends belong to the range, so its length is max - min + 1. For 7 in 1..4 that is 4: the
  // offset 6 leaves a remainder of 2, giving 1 + 2 = 3. Negative offsets have to wrap upward, so
  // -11 in 0..9 becomes 9, and a range of one value always gives that value.
  const IntRepeatCase cases[] = {
      {12, 0, 9, 2},
      {-1, 0, 9, 9},
      {0, 0, 9, 0},
      {9, 0, 9, 9},
      {10, 0, 9, 0},
      {-10, 0, 9, 0},
      {-11, 0, 9, 9},
      {25, 0, 9, 5},
      {5, 3, 3, 3},
      {0, -3, -1, -3},
      {1000003, 0, 9, 3},
      {7, 1, 4, 3},
      {std::numeric_limits<int>::min(), 0, 9, 2},  // -2147483648 = -214748365 * 10 + 2
  };
  for (const auto& c : cases)
    EXPECT_EQ(math::Repeat(c.value, c.minValue, c.maxValue), c.expected)
        << c.value << " in " << c.minValue << ".." << c.maxValue;
}

struct FloatRepeatCase {
  float value, minValue, maxValue, expected;
};

TEST(MathExtentionsTest, FloatRepeatWrapsIntoTheHalfOpenRange) {
  // Here the upper end is excluded: 10 in [0, 10) becomes 0, and 190 in [-180, 180) loses 360 to
  // become -170. An exact negative multiple such as -20 has to land on the lower end, not the
  // upper.
  const FloatRepeatCase cases[] = {
      {10.0f, 0.0f, 10.0f, 0.0f},         {0.0f, 0.0f, 10.0f, 0.0f},
      {-0.5f, 0.0f, 10.0f, 9.5f},         {25.0f, 0.0f, 10.0f, 5.0f},
      {-20.0f, 0.0f, 10.0f, 0.0f},        {190.0f, -180.0f, 180.0f, -170.0f},
      {-190.0f, -180.0f, 180.0f, 170.0f}, {370.0f, 0.0f, 360.0f, 10.0f},
      {9.999f, 0.0f, 10.0f, 9.999f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(math::Repeat(c.value, c.minValue, c.maxValue), c.expected)
        << c.value << " in [" << c.minValue << ", " << c.maxValue << ")";
}

TEST(MathExtentionsTest, FloatRepeatOfAFarValueEndsInRange) {
  // Far beyond the span a float loses the span in rounding; stepping would never finish.
  const float wrapped = math::Repeat(1e12f, 0.0f, 1.0f);
  EXPECT_GE(wrapped, 0.0f);
  EXPECT_LT(wrapped, 1.0f);
  // Adding 10 to such a tiny negative number rounds to exactly 10 in a float, which is the
  // excluded end, so the function has to catch that case.
  EXPECT_LT(math::Repeat(-1e-9f, 0.0f, 10.0f), 10.0f);
}

class MathLogTest : public EngineTest {};

// Each of the three calls has to log once. Equal bounds are empty for the float version because
// its upper end is excluded, whereas the integer version accepts them; RemapValue has an old range
// of no width and returns the new minimum.
TEST_F(MathLogTest, EmptyRangesAreLoggedAndGiveTheLowerBound) {
  EXPECT_EQ(math::Repeat(5, 9, 0), 9);
  EXPECT_FLOAT_EQ(math::Repeat(5.0f, 3.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(math::RemapValue(5.0f, 2.0f, 2.0f, 10.0f, 20.0f), 10.0f);
  EXPECT_EQ(engine::Log::Captured().size(), 3u);
  EXPECT_TRUE(engine::Log::CapturedContains("RemapValue"));
}

TEST(MathExtentionsTest, AbsClampAndAbsClamp) {
  EXPECT_FLOAT_EQ(math::Abs(-2.5f), 2.5f);
  EXPECT_FLOAT_EQ(math::Abs(2.5f), 2.5f);
  EXPECT_EQ(math::Abs(-7), 7);
  // The positive counterpart of the smallest int does not fit in an int, so the result stops at
  // the largest one.
  EXPECT_EQ(math::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::max());

  struct ClampCase {
    float value, expectedClamp01, expectedAbsClamp01;
  };
  // With no bounds given, both functions use 0..1. AbsClamp drops the sign before limiting, so -3
  // becomes 3 and then 1, where Clamp gives 0.
  for (const ClampCase& c : {ClampCase{-0.5f, 0.0f, 0.5f}, ClampCase{0.25f, 0.25f, 0.25f},
                             ClampCase{1.5f, 1.0f, 1.0f}, ClampCase{-3.0f, 0.0f, 1.0f}}) {
    EXPECT_FLOAT_EQ(math::Clamp(c.value), c.expectedClamp01) << c.value;
    EXPECT_FLOAT_EQ(math::AbsClamp(c.value), c.expectedAbsClamp01) << c.value;
  }
  EXPECT_FLOAT_EQ(math::Clamp(7.0f, 2.0f, 5.0f), 5.0f);
  EXPECT_FLOAT_EQ(math::Clamp(-7.0f, 2.0f, 5.0f), 2.0f);
  EXPECT_FLOAT_EQ(math::AbsClamp(-7.0f, 2.0f, 5.0f), 5.0f);
  EXPECT_FLOAT_EQ(math::AbsClamp(-3.0f, 2.0f, 5.0f), 3.0f);
  // The magnitude 1 lies under the lower bound and is raised to 2.
  EXPECT_FLOAT_EQ(math::AbsClamp(-1.0f, 2.0f, 5.0f), 2.0f);
}

TEST(MathExtentionsTest, ToIntRoundsHalvesToEven) {
  struct Case {
    float value;
    int expected;
  };
  // A half goes to the even neighbour, so 1.5 and 2.5 both give 2. Values too large for an int
  // stop at its limits, and NaN gives 0; a plain cast would be undefined for these.
  const Case cases[] = {{0.5f, 0},
                        {1.5f, 2},
                        {2.5f, 2},
                        {-0.5f, 0},
                        {-1.5f, -2},
                        {-2.5f, -2},
                        {2.49f, 2},
                        {2.51f, 3},
                        {-2.51f, -3},
                        {7.0f, 7},
                        {1e10f, std::numeric_limits<int>::max()},
                        {-1e10f, std::numeric_limits<int>::min()},
                        {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(math::ToInt(c.value), c.expected) << c.value;
}

TEST(MathExtentionsTest, ToByte01AndBack) {
  struct Case {
    float value;
    int expected;
  };
  // The expected bytes follow value * 128 + 128 with the fraction dropped and the result held to
  // 0..255. So 0.004 gives 128.512 and then 128, 0.0079 passes 129, and 1.0 would be 256 but stops
  // at 255. NaN gets the byte of zero.
  const Case cases[] = {{-1.0f, 0},
                        {0.0f, 128},
                        {1.0f, 255},
                        {-5.0f, 0},
                        {5.0f, 255},
                        {0.5f, 192},
                        {-0.5f, 64},
                        {0.999f, 255},
                        {-0.999f, 0},
                        {0.004f, 128},
                        {-0.9961f, 0},
                        {0.0079f, 129},
                        {std::numeric_limits<float>::quiet_NaN(), 128}};
  for (const auto& c : cases) EXPECT_EQ(int{math::ToByte01(c.value)}, c.expected) << c.value;

  // The way back is (byte - 128) / 128. Zero survives the round trip exactly, but 1.0 returns as
  // 127 / 128 = 0.9921875.
  EXPECT_FLOAT_EQ(math::ToFloat01(128), 0.0f);
  EXPECT_FLOAT_EQ(math::ToFloat01(0), -1.0f);
  EXPECT_FLOAT_EQ(math::ToFloat01(255), 0.9921875f);
  EXPECT_FLOAT_EQ(math::ToFloat01(192), 0.5f);
}

TEST(MathExtentionsTest, RemapValueMapsLinearlyAndExtrapolates) {
  struct Case {
    float value, oldMin, oldMax, newMin, newMax, expected;
  };
  // Values outside the old range are not clamped: 20 in 0..10 maps to 2 in 0..1. Either range may
  // run backwards: 3 in 10..0 lies 0.7 of the way along and gives 70.
  const Case cases[] = {{5, 0, 10, 0, 100, 50}, {0, -1, 1, 0, 1, 0.5f},   {2, 0, 10, 10, 0, 8},
                        {20, 0, 10, 0, 1, 2},   {-5, 0, 10, 0, 1, -0.5f}, {3, 10, 0, 0, 100, 70},
                        {15, 10, 20, -1, 1, 0}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(math::RemapValue(c.value, c.oldMin, c.oldMax, c.newMin, c.newMax), c.expected)
        << c.value;
}

// ---- VectorExtentions ----

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  // Compares axis by axis with a small tolerance, since the expected values come from
  // exponentials.
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(VectorExtentionsTest, ZeroHeightDropsOnlyY) {
  ExpectNear(game::VectorExtentions::ZeroHeight({1.5f, -7.0f, 3.0f}), {1.5f, 0.0f, 3.0f});
}

// The arguments are the follower, the target's old and new positions, the time and the speed. With
// a still target the gap shrinks by exp(-time * speed), here exp(-1), so about 37 percent of it
// remains.
TEST(VectorExtentionsTest, SuperSmoothLerpFollowsAStillTargetExponentially) {
  const glm::vec3 target{10.0f, 0.0f, -4.0f};
  const glm::vec3 start{0.0f, 2.0f, 0.0f};
  const float decay = std::exp(-1.0f);
  ExpectNear(game::VectorExtentions::SuperSmoothLerp(start, target, target, 0.5f, 2.0f),
             target + (start - target) * decay);
}

TEST(VectorExtentionsTest, SuperSmoothLerpLagsAMovingTargetByItsSpeed) {
  // After a long time the follower trails the target by its step over time x speed.
  const glm::vec3 result =
      game::VectorExtentions::SuperSmoothLerp({0, 0, 0}, {0, 0, 0}, {4, 0, 0}, 10.0f, 2.0f);
  // Time times speed is 20, so the starting gap has faded to nothing and only the lag is left: 4 -
  // 4 / 20 = 3.8.
  ExpectNear(result, {4.0f - 4.0f / 20.0f, 0.0f, 0.0f});
  const glm::vec3 oneStep =
      game::VectorExtentions::SuperSmoothLerp({1, 0, 0}, {0, 0, 0}, {4, 0, 0}, 0.5f, 1.0f);
  const float d = 0.5f;
  // The full formula for a short step, where the starting gap still counts: 4 - 8 + 9 * exp(-0.5),
  // about 1.46.
  ExpectNear(oneStep, {4.0f - 4.0f / d + (1.0f + 4.0f / d) * std::exp(-d), 0.0f, 0.0f});
}

TEST(VectorExtentionsTest, SuperSmoothLerpWithNoTimeStaysPut) {
  // A paused frame: time 0 would otherwise divide by zero.
  const glm::vec3 result =
      game::VectorExtentions::SuperSmoothLerp({1, 2, 3}, {0, 0, 0}, {4, 0, 0}, 0.0f, 5.0f);
  ExpectNear(result, {1.0f, 2.0f, 3.0f});
}

// ---- OtherExtentions ----

class OtherExtentionsTest : public EngineTest {};

TEST_F(OtherExtentionsTest, SetActiveSwitchesTheComponentsObject) {
  auto& component = GameObject::Create("panel").AddComponent<engine::Component>();
  game::OtherExtentions::SetActive(&component, false);
  EXPECT_FALSE(component.gameObject().activeSelf());
  game::OtherExtentions::SetActive(&component, true);
  EXPECT_TRUE(component.gameObject().activeSelf());
  // A null component is reported in the log and otherwise ignored.
  game::OtherExtentions::SetActive(nullptr, true);
  EXPECT_TRUE(engine::Log::CapturedContains("SetActive"));
}

TEST_F(OtherExtentionsTest, SetLayerRecursivelyReachesEveryDescendant) {
  GameObject& car = GameObject::Create("car");
  GameObject& body = GameObject::Create("body", &car);
  GameObject& wheel = GameObject::Create("wheel", &body);
  GameObject& hidden = GameObject::Create("hidden", &car);
  // Switched-off children must be reached as well, or they would appear on the old layer once
  // activated.
  hidden.SetActive(false);
  game::OtherExtentions::SetLayerRecursively(car, 9);
  for (const GameObject* object : {&car, &body, &wheel, &hidden}) EXPECT_EQ(object->layer, 9);

  // Layers run from 0 to 31, so 32 is refused with a message and the layer set before stays.
  game::OtherExtentions::SetLayerRecursively(car, 32);
  EXPECT_EQ(wheel.layer, 9);
  EXPECT_TRUE(engine::Log::CapturedContains("layer 32"));
}

// ---- ArrayExtentions ----

TEST(ArrayExtentionsTest, AddAppendsToACopy) {
  // The input is const and is compared again afterwards, as the result has to be a separate
  // vector.
  const std::vector<int> original{3, 1, 2};
  const std::vector<int> grown = game::ArrayExtentions::Add(original, 7);
  EXPECT_EQ(grown, (std::vector<int>{3, 1, 2, 7}));
  EXPECT_EQ(original, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(game::ArrayExtentions::Add(std::vector<std::string>{}, "only"),
            (std::vector<std::string>{"only"}));
}

TEST(ArrayExtentionsTest, AbsentArrayGivesOneElement) {
  // The pointer form treats null as an empty array, so callers need no check before the first
  // element.
  const std::vector<std::string>* absent = nullptr;
  EXPECT_EQ(game::ArrayExtentions::Add(absent, "first"), (std::vector<std::string>{"first"}));
  const std::vector<std::string> present{"a"};
  EXPECT_EQ(game::ArrayExtentions::Add(&present, "b"), (std::vector<std::string>{"a", "b"}));
}

// ---- MaskExtentions ----

TEST(MaskExtentionsTest, LayerInMaskReadsTheLayersBit) {
  struct Case {
    int mask, layer;
    bool expected;
  };
  // A mask of -1 has every bit set, and the smallest int has just bit 31, the sign bit, which must
  // count like the others.
  const Case cases[] = {{0b1, 0, true},    {0b1, 1, false},
                        {0b1010, 3, true}, {0b1010, 2, false},
                        {-1, 31, true},    {1 << 30, 30, true},
                        {0, 31, false},    {std::numeric_limits<int>::min(), 31, true}};
  for (const auto& c : cases)
    EXPECT_EQ(game::MaskExtentions::LayerInMask(c.mask, c.layer), c.expected)
        << c.mask << " layer " << c.layer;
}

class MaskLogTest : public EngineTest {};

TEST_F(MaskLogTest, LayerOutsideTheMaskWidthIsInNoMask) {
  // Even a mask with all bits set has to answer no: shifting an int by 32 or by a negative count
  // is undefined in C++, so the layer must be checked first.
  EXPECT_FALSE(game::MaskExtentions::LayerInMask(-1, 32));
  EXPECT_FALSE(game::MaskExtentions::LayerInMask(-1, -1));
  EXPECT_TRUE(engine::Log::CapturedContains("LayerInMask"));
}

// ---- ActionExtentions ----

TEST(ActionExtentionsTest, SafeInvokeCallsOnlyASetCallback) {
  int calls = 0;
  game::ActionExtentions::SafeInvoke(std::function<void()>([&] { ++calls; }));
  // Calling an empty std::function directly throws std::bad_function_call; the helper has to skip
  // it quietly.
  game::ActionExtentions::SafeInvoke(std::function<void()>());
  EXPECT_EQ(calls, 1);

  std::string seen;
  const std::function<void(const std::string&)> one = [&](const std::string& s) { seen = s; };
  game::ActionExtentions::SafeInvoke(one, "coins");
  game::ActionExtentions::SafeInvoke(std::function<void(const std::string&)>(), "lost");
  EXPECT_EQ(seen, "coins");

  int sum = 0;
  // The weighting exposes the argument order: 4 and 2 give 42, swapped they would give 24.
  const std::function<void(int, int)> two = [&](int a, int b) { sum = a * 10 + b; };
  game::ActionExtentions::SafeInvoke(two, 4, 2);
  game::ActionExtentions::SafeInvoke(std::function<void(int, int)>(), 9, 9);
  EXPECT_EQ(sum, 42);
}

TEST(ActionExtentionsTest, SafeInvokePassesReferencesThrough) {
  int counter = 0;
  const std::function<void(int&)> bump = [](int& n) { ++n; };
  // Were the argument copied on its way through, the callback would raise the copy and counter
  // would stay 0.
  game::ActionExtentions::SafeInvoke(bump, counter);
  EXPECT_EQ(counter, 1);
}

}  // namespace
