/*
 * Checks the synthesised sounds through the static Synth calls: the list of clip names, the
 * samples rendered for a name and the WAV bytes encoded from them. Plain fixture tests cover the
 * file header, folded harmonics, repeatability and the music loops, while a parameterised suite
 * renders one clip per case and measures its level. The helpers at the top read numbers and tags
 * out of the WAV bytes without a range check, so the total size is asserted before they are used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/audio/Synth.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

using engine::Synth;

namespace {

// Low byte first: 0x44 followed by 0xAC reads as 0xAC44, which is 44100. The index isn't checked,
// so at + 1 must lie inside the vector.
std::uint32_t U16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return U16(bytes, at) | (U16(bytes, at + 2) << 16);
}

std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

float LengthSeconds(const Synth::Samples& samples) {
  return static_cast<float>(samples.size()) / Synth::kSampleRate;
}

class SynthTest : public EngineTest {};

TEST_F(SynthTest, ShipsEverySoundTheGameAsksFor) {
  const std::vector<std::string> asked = {
      "click",        "coin",        "purchase",       "explosion",    "engine_loop",
      "nitrous",      "music_menu",  "music_gameplay", "music_result", "win_stinger",
      "fail_stinger", "EnemyKilled", "Perfect",        "Stunt",        "Success"};
  for (const auto& name : asked)
    EXPECT_NE(std::find(Synth::ClipNames().begin(), Synth::ClipNames().end(), name),
              Synth::ClipNames().end())
        << name;
}

TEST_F(SynthTest, EveryClipIsAMonoPcmWavOfItsSamples) {
  for (const auto& name : Synth::ClipNames()) {
    SCOPED_TRACE(name);
    const auto samples = Synth::Render(name);
    ASSERT_FALSE(samples.empty());
    const auto wav = Synth::EncodeWav(samples);
    // The header takes 44 bytes and each 16-bit sample two more. This is an ASSERT because the
    // reads below index straight into the bytes.
    ASSERT_EQ(wav.size(), 44 + 2 * samples.size());
    EXPECT_EQ(Tag(wav, 0), "RIFF");
    // RIFF counts what follows its own tag and size field, hence the 8 bytes less than the whole
    // file.
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    EXPECT_EQ(Tag(wav, 8), "WAVE");
    EXPECT_EQ(Tag(wav, 12), "fmt ");
    EXPECT_EQ(U32(wav, 16), 16u);
    EXPECT_EQ(U16(wav, 20), 1u) << "PCM";
    EXPECT_EQ(U16(wav, 22), 1u) << "mono";
    EXPECT_EQ(U32(wav, 24), 44100u);
    // 44100 samples a second times 2 bytes for the single channel.
    EXPECT_EQ(U32(wav, 28), 88200u) << "byte rate";
    EXPECT_EQ(U16(wav, 32), 2u) << "block align";
    EXPECT_EQ(U16(wav, 34), 16u);
    EXPECT_EQ(Tag(wav, 36), "data");
    EXPECT_EQ(U32(wav, 40), 2 * samples.size());
    // Little-endian, two's complement: the loudest sample decodes back exactly.
    const auto loudest = std::max_element(samples.begin(), samples.end(),
                                          [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    // The sample's index becomes a byte offset: sample 10 starts at 44 + 20 = 64.
    const auto at = 44 + 2 * static_cast<std::size_t>(loudest - samples.begin());
    EXPECT_EQ(static_cast<std::int16_t>(U16(wav, at)), *loudest);
  }
}

// Every clip, rendered once per case.
class SynthClipTest : public EngineTest, public testing::WithParamInterface<std::string> {
 protected:
  static constexpr double kFullScale = 32768.0;
};

TEST_P(SynthClipTest, IsAudibleCentredAndNeverClips) {
  const auto samples = Synth::Render(GetParam());
  ASSERT_FALSE(samples.empty());
  double sum = 0.0;
  int peak = 0;
  for (std::int16_t sample : samples) {
    sum += sample;
    // Widened to int before taking the absolute value, since 32768, the magnitude of the lowest
    // sample, doesn't fit in 16 bits.
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  const double dcOffset = sum / static_cast<double>(samples.size()) / kFullScale;
  EXPECT_GT(peak, 3000) << "too quiet to hear";
  // The limit is 0.9 of 32768, so a peak of 29491 still passes and 29492 fails.
  EXPECT_LT(peak / kFullScale, 0.9) << "no headroom: peaks must stay below -1 dBFS";
  // The mean may stray from zero by 0.002 of full scale, about 65 sample steps either way.
  EXPECT_LT(std::abs(dcOffset), 0.002) << "DC offset";
}

INSTANTIATE_TEST_SUITE_P(Clips, SynthClipTest, testing::ValuesIn(Synth::ClipNames()),
                         [](const testing::TestParamInfo<std::string>& clip) {
                           return TestName(clip.param);
                         });

// A steady square tone: its harmonics above half the sample rate fold back to frequencies
// between its own harmonics; band-limited edges keep those far below the tone.
TEST_F(SynthTest, ASquareToneFoldsNoHarmonicsBackIntoHearing) {
  const auto samples = Synth::Render("beep");
  // Note 84 lies 15 semitones above note 69 (440 Hz), which gives about 1046.5 Hz.
  const double hz = 440.0 * std::pow(2.0, (84 - 69) / 12.0);
  // Goertzel's single-bin power over the steady middle of the tone.
  const auto level = [&](double frequency) {
    const std::size_t from = samples.size() / 4;
    const std::size_t to = samples.size() * 3 / 4;
    const double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / Synth::kSampleRate);
    double previous = 0.0, older = 0.0;
    for (std::size_t i = from; i < to; ++i) {
      const double next = samples[i] + coefficient * previous - older;
      older = previous;
      previous = next;
    }
    // The square root turns power into amplitude, so the ratio below takes 20 log10. The value
    // grows with the number of samples, which cancels out because the tone and the folds use the
    // same window.
    return std::sqrt(previous * previous + older * older - coefficient * previous * older);
  };
  const double tone = level(hz);
  double worstFold = 0.0;
  // A square wave holds odd harmonics only, hence the step of two.
  for (int harmonic = 1; harmonic < 60; harmonic += 2) {
    const double above = harmonic * hz;
    if (above <= Synth::kSampleRate / 2.0) continue;
    // Harmonic 23 at about 24070 Hz is the first above 22050 and lands at 44100 - 24070 = 20030
    // Hz. Harmonic 43 at about 45000 Hz passes the full rate and lands near 900 Hz.
    const double folded = std::fmod(above, Synth::kSampleRate);
    worstFold = std::max(worstFold, level(std::min(folded, Synth::kSampleRate - folded)));
  }
  EXPECT_LT(20.0 * std::log10(worstFold / tone), -35.0) << "dB below the tone";
}

TEST_F(SynthTest, RendersTheSameBytesEveryTime) {
  // Two separate renders are compared, so state carried over from one render to the next, such as
  // a noise generator that runs on, would show up here.
  for (const auto& name : Synth::ClipNames())
    EXPECT_EQ(Synth::EncodeWav(Synth::Render(name)), Synth::EncodeWav(Synth::Render(name))) << name;
}

// A minute or more per context, so the loop doesn't wear thin, told without rendering.
TEST_F(SynthTest, EveryMusicLoopRunsAMinuteAndItsEndMeetsItsStart) {
  for (const std::string name : {"music_menu", "music_gameplay", "music_result", "music_coinrun"}) {
    SCOPED_TRACE(name);
    const auto samples = Synth::Render(name);
    EXPECT_GE(LengthSeconds(samples), 60.0f);
    EXPECT_LE(LengthSeconds(samples), 90.0f);
    // The length given by name alone must agree with the rendered one to a millisecond, about 44
    // samples.
    EXPECT_NEAR(Synth::Seconds(name), LengthSeconds(samples), 1e-3f);
    EXPECT_LT(std::abs(samples.back() - samples.front()), 1500) << "no click at the seam";
  }
}

TEST_F(SynthTest, UnknownNameWarnsAndGivesNoSamples) {
  EXPECT_TRUE(Synth::Render("kazoo").empty());
  EXPECT_TRUE(engine::Log::CapturedContains("No sound recipe named 'kazoo'"));
}

}  // namespace
