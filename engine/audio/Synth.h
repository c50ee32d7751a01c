#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Makes the game's sounds from oscillators and noise, so no recorded audio has to ship.
// Output is a pure function of the clip name: every build writes the same bytes.
class Synth {
 public:
  static constexpr int kSampleRate = 44100;
  using Samples = std::vector<std::int16_t>;

  // Every clip the game plays, by the name it asks for.
  static const std::vector<std::string>& ClipNames();
  // 16-bit mono samples of one clip; empty, with a warning, for a name it doesn't know.
  static Samples Render(const std::string& name);
  // Its length in seconds; music is not rendered to tell (its loops are long).
  static float Seconds(const std::string& name);
  // A complete PCM WAV file (RIFF header and data) of the samples.
  static std::vector<std::uint8_t> EncodeWav(const Samples& samples);
};

}  // namespace engine
