/*
 * Records bot runs into a temporary directory, runs them again from the file and compares exit
 * codes, JSON output and error text. Record and Verify each wrap a command into a Result, while
 * Load and Save let a test alter a recording in between. For Verify, code 0 means the states
 * match, 1 that they differ and 2 that the file was refused. The remaining tests damage raw bytes,
 * or encode and decode a replay in memory without running the game.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/CareerCommand.h"
#include "apps/PlayCommand.h"
#include "apps/ReplayCommand.h"
#include "engine/replay/ReplayFile.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/TestNames.h"

namespace {

using namespace storefiles;

struct Result {
  int code = 0;
  std::string out;
  std::string err;
  // Throws if `out` is empty, as it is for a refused file, so the exit code should be checked
  // before calling this.
  nlohmann::json line() const { return nlohmann::json::parse(out); }
};

// Takes the options by value because it overwrites two of them. The fixed default seed and the
// fresh in-memory store give every recording the same starting point.
Result Record(PlayOptions play, const fs::path& file, std::uint64_t seed = 5) {
  RunOptions run;
  run.seed = seed;
  play.bot = true;
  play.record = file.string();
  std::ostringstream out, err;
  const int code = RunPlay(engine::PersistentStore::InMemory(), run, play, out, err);
  return {code, out.str(), err.str()};
}

Result Verify(const fs::path& file, bool force = false) {
  std::ostringstream out, err;
  const int code = RunReplay({file, true, force}, out, err);
  return {code, out.str(), err.str()};
}

// A function that returns a value cannot use ASSERT, so a failed read is noted as a failure and an
// empty replay comes back. The caller goes on with no frames and no checks.
engine::Replay Load(const fs::path& file) {
  std::string error;
  std::optional<engine::Replay> replay = engine::Replay::Read(file, &error);
  EXPECT_TRUE(replay) << error;
  return replay ? std::move(*replay) : engine::Replay{};
}

// A failing ASSERT leaves this function only, so the caller continues even if the file was not
// written.
void Save(const engine::Replay& replay, const fs::path& file) {
  std::string error;
  ASSERT_TRUE(replay.Write(file, &error)) << error;
}

struct RunCase {
  const char* name;
  PlayOptions play;
};

class RecordedRunTest : public ::testing::TestWithParam<RunCase> {};

// Recorded by the bot, run again from the file alone: every second's state and the final one
// are the same, and the bot's line names that final state.
TEST_P(RecordedRunTest, VerifiesBitForBit) {
  TempDir dir;
  const Result recorded = Record(GetParam().play, dir / "run.ccreplay");
  // Only 2 stops the test. Other codes, such as the 3 expected of the short runs below, still
  // leave a recording that can be verified.
  ASSERT_NE(recorded.code, 2) << recorded.err;
  const Result verified = Verify(dir / "run.ccreplay");
  ASSERT_EQ(verified.code, 0) << verified.err << verified.out;
  EXPECT_EQ(verified.line()["state_hash"], recorded.line()["state_hash"]);
  // Guards against an empty success: a replay with hardly any checks would match without proving
  // much.
  EXPECT_GT(verified.line()["checks"].get<int>(), 10);
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordedRunTest,
                         ::testing::Values(RunCase{"level", {0, 1, 2, 3, true, 60.0}},
                                           RunCase{"survival", {1, 0, 0, 10, true, 45.0}},
                                           RunCase{"coinRun", {3, 0, 0, 0, true, 45.0}}),
                         [](const auto& param) { return TestName(param.param.name); });

// The first Drive action at least `after` frames in.
std::pair<std::size_t, engine::PlayerAction*> DriveAfter(engine::Replay& replay,
                                                         std::size_t after) {
  // The search includes frame `after` itself, so an action in that very frame is found.
  for (std::size_t f = after; f < replay.frames.size(); ++f)
    for (auto& action : replay.frames[f].actions)
      if (action.name == "Drive") return {f, &action};
  // The null pointer is the sign that nothing was found; the frame number 0 means nothing then. A
  // pointer that was found leads into `replay` and is good only while its frames and actions are
  // not resized.
  return {0, nullptr};
}

// One input flipped in the middle of a run: verify names the first second whose state the
// flip reached, and a field of the player's car.
TEST(ReplayTest, AFlippedInputIsFoundAtItsSecond) {
  TempDir dir;
  ASSERT_EQ(Record({0, 0, 1, 0, true, 30.0}, dir / "run.ccreplay").code, 3);
  engine::Replay replay = Load(dir / "run.ccreplay");
  // Just after a check, so the next one is the first the flip can reach.
  const engine::StateCheck& tenth = replay.checks.at(10);
  // Throughout this test `frame` is an index into the replay's frames, the same count that a
  // check's `frame` uses.
  auto [frame, drive] = DriveAfter(replay, tenth.frame);
  ASSERT_TRUE(drive);
  const engine::StateCheck* reached = nullptr;
  // `!reached` keeps the first match. The check must lie more than two frames past the flip: for a
  // flip at frame 605, a check at 607 is passed over and one at 608 is taken.
  for (const auto& check : replay.checks)
    if (!reached && check.frame > frame + 2) reached = &check;
  ASSERT_TRUE(reached);
  // Keeps the flip clear of the next check, taking 60 frames to a second. With a check at frame
  // 600, a flip up to frame 657 is accepted. From 658 on, the two-frame margin could pass over the
  // check at 660 and the expected second would be wrong.
  ASSERT_LT(frame + 2, tenth.frame + 60) << "a drive change within the second after the check";
  // Written through the pointer into `replay` itself, so the Save below stores the changed input.
  drive->argument = "1 0 -1 0 1";  // full throttle, full left, nitrous
  Save(replay, dir / "tampered.ccreplay");

  const Result verified = Verify(dir / "tampered.ccreplay");
  EXPECT_EQ(verified.code, 1) << verified.err;
  const auto line = verified.line();
  EXPECT_EQ(line["result"], "differs");
  EXPECT_EQ(line["second"], reached->second) << verified.err;
  // The report has to name a particular object; "the run" would say only that something differed.
  EXPECT_NE(line["object"], "the run") << verified.err;
  EXPECT_NE(verified.err.find("second " + std::to_string(reached->second)), std::string::npos)
      << verified.err;
}

TEST(ReplayTest, AnotherBuildIsRefusedUnlessForced) {
  TempDir dir;
  ASSERT_EQ(Record({0, 0, 0, 0, true, 5.0}, dir / "run.ccreplay").code, 3);
  engine::Replay replay = Load(dir / "run.ccreplay");
  // Only the build text changes. Frames and checks stay as recorded, so the forced run at the end
  // must still match with code 0.
  replay.info["build"] = "carcombat 0.0.1 (Clang 99, Debug)";
  Save(replay, dir / "other.ccreplay");

  const Result refused = Verify(dir / "other.ccreplay");
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("was made by carcombat 0.0.1 (Clang 99, Debug)"), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(Verify(dir / "other.ccreplay", true).code, 0);
}

struct DamageCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything. It takes the
  // bytes of a good recording and returns the damaged ones.
  std::string (*damage)(std::string bytes);
  // Text that must occur in the error output, so a refusal for some other reason fails the test.
  const char* says;
};

class DamagedReplayTest : public ::testing::TestWithParam<DamageCase> {};

// A damaged file is an error with its reason, never a crash or a run of half a replay.
TEST_P(DamagedReplayTest, IsRefusedWithItsReason) {
  TempDir dir;
  ASSERT_EQ(Record({0, 0, 0, 0, true, 5.0}, dir / "run.ccreplay").code, 3);
  WriteBytes(dir / "bad.ccreplay", GetParam().damage(ReadBytes(dir / "run.ccreplay")));
  const Result verified = Verify(dir / "bad.ccreplay");
  EXPECT_EQ(verified.code, 2);
  EXPECT_NE(verified.err.find(GetParam().says), std::string::npos) << verified.err;
  // No result line may be printed for a refused file, or a reader of the output could take it for
  // a finished run.
  EXPECT_TRUE(verified.out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedReplayTest,
    ::testing::Values(
        DamageCase{"empty", [](std::string) { return std::string(); }, "not a replay file"},
        DamageCase{"notAReplay", [](std::string) { return std::string("{\"mode\": 0}"); },
                   "not a replay file"},
        DamageCase{"cutInHalf", [](std::string b) { return b.substr(0, b.size() / 2); }, "damaged"},
        DamageCase{"lastByteGone", [](std::string b) { return b.substr(0, b.size() - 1); },
                   "damaged"},
        DamageCase{"newerFormat",
                   [](std::string b) {
                     // The byte at index 8 holds the format number, so 7 here has to come back in
                     // the message. The complaint is about the format, not about damage.
                     b[8] = 7;
                     return b;
                   },
                   "replay format 7"},
        DamageCase{"bitsFlipped",
                   [](std::string b) {
                     // Flips bits in eight bytes from a third of the way in: bytes 300 to 307 of a
                     // 900-byte file. XOR with a non-zero mask changes every byte it touches, so
                     // the damage cannot cancel out.
                     for (std::size_t i = b.size() / 3; i < b.size() / 3 + 8; ++i) b[i] ^= 0x5a;
                     return b;
                   },
                   "damaged"}),
    [](const auto& param) { return TestName(param.param.name); });

// Every entry read back as written: frame times, input, both phases of actions, checks.
TEST(ReplayFileTest, ReadsBackWhatItWrote) {
  engine::Replay replay;
  replay.info = {{"build", "b"}, {"seed", 9}};
  // All 130 frames start out equal and empty; the entries set below are sparse, so each must come
  // back at its own index.
  replay.frames.resize(130, engine::ReplayFrame{1.0f / 60.0f, {}, {}});
  replay.frames[3].input.push_back({engine::InputChange::Kind::Axis, "Steer", -0.25f, 0, false});
  replay.frames[3].input.push_back({engine::InputChange::Kind::Key, "W", 0, 0, true});
  // The frame time changes at frame 70 and returns to 1/60 at frame 72, so both the change and the
  // way back must survive.
  replay.frames[70].seconds = 0.0213f;
  replay.frames[71].seconds = 0.0213f;
  replay.frames[70].actions.push_back(
      {engine::PlayerAction::Phase::Controls, "Drive", "1/0/2", "0.5 0 -0.125 0 1"});
  replay.frames[70].actions.push_back(
      {engine::PlayerAction::Phase::BetweenFrames, "Button.Press", "2/3", ""});
  // The total needs more than 32 bits and 65535 is the largest 16-bit field, so any narrowing on
  // the way would show. The next check covers an empty field list.
  replay.checks.push_back({60, 1, 0x1234567890abcdefull, {1, 2, 65535}});
  replay.checks.push_back({130, 2, 42, {}});
  replay.finalHash = 77;

  std::string error;
  const std::optional<engine::Replay> back = engine::Replay::Decode(replay.Encode(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->info, replay.info);
  // Must stop the test on a mismatch, because the loop indexes the decoded frames by the original
  // count.
  ASSERT_EQ(back->frames.size(), replay.frames.size());
  for (std::size_t f = 0; f < replay.frames.size(); ++f) {
    // Compared exactly, not within a tolerance: a rounded frame time could lead a repeated run to
    // a different state.
    EXPECT_EQ(back->frames[f].seconds, replay.frames[f].seconds) << f;
    ASSERT_EQ(back->frames[f].input.size(), replay.frames[f].input.size()) << f;
    ASSERT_EQ(back->frames[f].actions.size(), replay.frames[f].actions.size()) << f;
  }
  EXPECT_EQ(back->frames[3].input[0].x, -0.25f);
  EXPECT_EQ(back->frames[3].input[1].name, "W");
  EXPECT_EQ(back->frames[70].actions[0].argument, "0.5 0 -0.125 0 1");
  EXPECT_EQ(back->frames[70].actions[1].phase, engine::PlayerAction::Phase::BetweenFrames);
  ASSERT_EQ(back->checks.size(), 2u);
  EXPECT_EQ(back->checks[0].total, 0x1234567890abcdefull);
  EXPECT_EQ(back->checks[0].fields, (std::vector<std::uint16_t>{1, 2, 65535}));
  EXPECT_EQ(back->checks[1].frame, 130u);
  EXPECT_EQ(back->finalHash, 77u);
}

// A career is recorded from the menu on: its taps between frames and the bot's level.
TEST(ReplayTest, ACareerVerifies) {
  TempDir dir;
  RunOptions run;
  run.seed = 2;
  CareerOptions career;
  career.levels = 1;
  career.record = (dir / "career.ccreplay").string();
  std::ostringstream out, err;
  // Record drives only the play command, so the career is recorded here directly. Unlike the short
  // plays above, it is expected to end with code 0.
  ASSERT_EQ(RunCareer(engine::PersistentStore::InMemory(), run, career, out, err), 0) << err.str();
  const Result verified = Verify(dir / "career.ccreplay");
  EXPECT_EQ(verified.code, 0) << verified.err << verified.out;
}

}  // namespace
