#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Measures a stretch of a stereo mix (left, right interleaved, -1..1).
struct MixMeter {
  std::vector<float> mix;

  std::size_t frames() const { return mix.size() / 2; }
  // Root mean square of one channel (0 left, 1 right) over frames [from, to).
  double Rms(int channel, std::size_t from = 0,
             std::size_t to = static_cast<std::size_t>(-1)) const {
    to = std::min(to, frames());
    if (from >= to) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
      const double value = mix[i * 2 + static_cast<std::size_t>(channel)];
      sum += value * value;
    }
    return std::sqrt(sum / static_cast<double>(to - from));
  }
  // Both channels together.
  double Rms(std::size_t from = 0, std::size_t to = static_cast<std::size_t>(-1)) const {
    return std::sqrt((Rms(0, from, to) * Rms(0, from, to) + Rms(1, from, to) * Rms(1, from, to)) /
                     2.0);
  }
  double Peak() const {
    double peak = 0.0;
    for (float value : mix) peak = std::max(peak, static_cast<double>(std::fabs(value)));
    return peak;
  }
  // Samples at or beyond full scale.
  int Clipped() const {
    return static_cast<int>(std::count_if(mix.begin(), mix.end(),
                                          [](float value) { return std::fabs(value) >= 0.999f; }));
  }
  double DcOffset() const {
    double sum = 0.0;
    for (float value : mix) sum += value;
    return mix.empty() ? 0.0 : sum / static_cast<double>(mix.size());
  }
  // Zero crossings per second of one channel: rises with the pitch of a steady tone.
  double Crossings(int channel, int sampleRate) const {
    int crossings = 0;
    for (std::size_t i = 1; i < frames(); ++i) {
      const float before = mix[(i - 1) * 2 + static_cast<std::size_t>(channel)];
      const float now = mix[i * 2 + static_cast<std::size_t>(channel)];
      if ((before < 0.0f) != (now < 0.0f)) ++crossings;
    }
    return frames() ? crossings * static_cast<double>(sampleRate) / static_cast<double>(frames())
                    : 0.0;
  }
  // The side signal (left minus right) over the middle (left plus right): 0 for a mix where
  // everything sits in the centre.
  double Width() const {
    double side = 0.0, middle = 0.0;
    for (std::size_t i = 0; i < frames(); ++i) {
      const double left = mix[i * 2], right = mix[i * 2 + 1];
      side += (left - right) * (left - right);
      middle += (left + right) * (left + right);
    }
    return middle > 0.0 ? std::sqrt(side / middle) : 0.0;
  }
  static double Db(double ratio) { return 20.0 * std::log10(std::max(ratio, 1e-9)); }
};
