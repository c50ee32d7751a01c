/*
 * Checks the settable wall clock, its reading and writing of ISO times, and store transactions
 * around preference writes. The clock tests set an instant, let time pass or shift it, and compare
 * the result as UTC text. The transaction test opens scopes around Prefs writes and reads the
 * values back afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/platform/WallClock.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreTransaction.h"
#include "support/EngineFixture.h"

using engine::WallClock;
using namespace std::chrono;

namespace {

using WallClockTest = EngineTest;

TEST_F(WallClockTest, ASetClockRunsOnWithRealTimeAndMovesBothWays) {
  WallClock::Set(*WallClock::FromIso("2026-12-31T23:59:30Z"));
  // 45 seconds after 23:59:30 is 00:00:15, which also carries the day, month and year over.
  Seconds(45.0);
  EXPECT_EQ(WallClock::ToIso(WallClock::Now()), "2027-01-01T00:00:15Z");
  WallClock::Advance(-hours(25));
  EXPECT_EQ(WallClock::ToIso(WallClock::Now()), "2026-12-30T23:00:15Z");
}

TEST_F(WallClockTest, LocalTimeIsUtcPlusTheOffset) {
  seconds offset{};
  // The text's own offset comes back through the second argument, while the returned instant is in
  // UTC: 23:30 at +02:00 is 21:30Z.
  WallClock::Set(*WallClock::FromIso("2026-03-31T23:30:00+02:00", &offset));
  WallClock::SetUtcOffset(offset);
  EXPECT_EQ(offset, hours(2));
  EXPECT_EQ(WallClock::ToIso(WallClock::Now()), "2026-03-31T21:30:00Z");
  const auto local = WallClock::LocalNow();
  // The local day count is rewrapped as sys_days without shifting it, so the date printed is the
  // local one.
  EXPECT_EQ(WallClock::ToIsoDate(sys_days(floor<days>(local).time_since_epoch())), "2026-03-31");
  EXPECT_EQ(WallClock::FromLocal(local), WallClock::Now());
}

struct IsoCase {
  const char* name;
  const char* text;
  const char* utc;  // nullptr: refused
};

class IsoTest : public EngineTest, public ::testing::WithParamInterface<IsoCase> {};

TEST_P(IsoTest, ReadsOnlyWellFormedTimes) {
  const auto read = WallClock::FromIso(GetParam().text);
  // A refused text yields an empty optional, so the case must end before the value is
  // dereferenced.
  if (!GetParam().utc) {
    EXPECT_FALSE(read);
    return;
  }
  ASSERT_TRUE(read);
  EXPECT_EQ(WallClock::ToIso(*read), GetParam().utc);
}

// An offset behind UTC is added to reach it: 20:00 at -05:30 becomes 01:30 on the next day.
// February 29 exists in 2028 but not in 2026.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsoTest,
    ::testing::Values(IsoCase{"Utc", "2026-12-24T03:00:00Z", "2026-12-24T03:00:00Z"},
                      IsoCase{"Behind", "2026-12-31T20:00:00-05:30", "2027-01-01T01:30:00Z"},
                      IsoCase{"LeapDay", "2028-02-29T12:00:00Z", "2028-02-29T12:00:00Z"},
                      IsoCase{"NoLeapDay", "2026-02-29T12:00:00Z", nullptr},
                      IsoCase{"NoZone", "2026-12-24T03:00:00", nullptr},
                      IsoCase{"Hour24", "2026-12-24T24:00:00Z", nullptr},
                      IsoCase{"Trailing", "2026-12-24T03:00:00Zjunk", nullptr},
                      IsoCase{"Words", "tomorrow", nullptr}, IsoCase{"Empty", "", nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(WallClockTest, ATransactionLandsWholeOrNotAtAll) {
  {
    // Leaving the scope without Commit drops both writes.
    engine::StoreTransaction step;
    engine::Prefs::SetInt("a", 1);
    engine::Prefs::SetInt("b", 2);
  }
  EXPECT_FALSE(engine::Prefs::HasKey("a"));
  EXPECT_FALSE(engine::Prefs::HasKey("b"));
  {
    engine::StoreTransaction step;
    engine::Prefs::SetInt("a", 1);
    {
      engine::StoreTransaction inner;
      engine::Prefs::SetInt("b", 2);
      // The inner commit must not end the outer step; both values are read only after the outer
      // one commits too.
      inner.Commit();
    }
    step.Commit();
  }
  EXPECT_EQ(engine::Prefs::GetInt("a"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("b"), 2);
  engine::Prefs::SetInt("c", 3);
  EXPECT_EQ(engine::Prefs::GetInt("c"), 3);
}

}  // namespace
