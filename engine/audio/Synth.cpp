/*
 * Synthesises the game's clips as 16-bit mono samples and packs them as WAV data. A clip name
 * looks up a recipe, which adds tones and noises to a float Track and finishes with ToSamples,
 * where DC is removed and peaks are limited. Music goes through the same Track: a Song's sections
 * are walked bar by bar, and each sixteenth step adds its bass, arpeggio, lead and drum notes.
 * Noise comes from fixed seeds, so a recipe gives the same samples on each call. Looping recipes
 * need whole cycles over the track and must ask ToSamples for loop handling.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr float kRate = static_cast<float>(Synth::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

enum class Wave { Square, Pulse, Triangle, Saw, Sine };

// The correction that rounds off a step of height 2 at phase 0, spread over one sample either
// side (PolyBLEP): band-limits the edges of square, pulse and saw waves, which naive jumps
// would alias back down into the audible band.
float PolyBlep(float phase, float step) {
  // Just after the step the correction climbs from -1 to 0, and just before it from 0 to 1. A wave
  // jumping from -1 to 1 therefore meets at 0 on both sides. A step of 0 takes neither branch, so
  // nothing divides by zero.
  if (phase < step) {
    const float t = phase / step;
    return t + t - t * t - 1.0f;
  }
  if (phase > 1.0f - step) {
    const float t = (phase - 1.0f) / step;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// floor rather than truncation, so a negative phase wraps too: -0.25 becomes 0.75, which Rectangle
// relies on.
float Wrap(float phase) { return phase - std::floor(phase); }

// A rectangle high for `duty` of the cycle, shifted to average zero and scaled to peak at 1.
float Rectangle(float phase, float step, float duty) {
  const float naive = phase < duty ? 1.0f : -1.0f;
  // The rise at phase 0 adds the correction; the fall at `duty` is the opposite step, so it is
  // subtracted with the phase measured from there.
  const float edges = naive + PolyBlep(phase, step) - PolyBlep(Wrap(phase - duty), step);
  const float mean = 2.0f * duty - 1.0f;
  // With a duty of 0.25 the mean is -0.5, so the high part becomes 1.5 / 1.5 = 1 and the low part
  // -0.5 / 1.5 = -0.33, which average to zero over the cycle.
  return (edges - mean) / (1.0f + std::fabs(mean));
}

// `step` is the phase advance per sample (frequency / sample rate).
float Oscillate(Wave wave, float phase, float step) {
  switch (wave) {
    case Wave::Square:
      return Rectangle(phase, step, 0.5f);
    case Wave::Pulse:
      return Rectangle(phase, step, 0.25f);
    case Wave::Triangle:
      // Its harmonics fall as 1/n², so what folds back stays far below hearing.
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Saw:
      // The saw jumps down from 1 to -1 at phase 0, hence the minus sign.
      return 2.0f * phase - 1.0f - PolyBlep(phase, step);
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
  }
  return 0.0f;
}

// Note 69 is 440 Hz and every 12 notes double it, so 81 gives 880 Hz.
float NoteHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// Xorshift rather than std::rand or <random> distributions, whose output may differ
// between standard libraries.
class NoiseSource {
 public:
  // A zero state would stay zero through every shift and give no noise, so seed 0 is replaced by
  // 1.
  explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Maps the low 16 bits to -1..1: 0 gives -1 and 65535 gives 1.
    return static_cast<float>(state_ & 0xFFFFu) / 32767.5f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// One pitched note. Recipes fill it by position, so reordering the fields would silently change
// the sounds.
struct Tone {
  Wave wave;
  float fromHz;
  float toHz;  // the pitch glides linearly to here
  float gain;
  float decay = 0.0f;  // seconds to fall to 1/e; 0 holds
  // The short default ramps keep a note from clicking as it starts and ends; loops set both to 0
  // so the level doesn't dip at the seam.
  float attack = 0.004f;
  float release = 0.02f;
};

// One burst of filtered noise, also filled by position. The order differs from Tone's: decay comes
// second, and the seed sits between attack and release.
struct Noise {
  float gain;
  float decay;           // seconds to fall to 1/e
  float fromBrightness;  // one-pole low-pass coefficient, 0 dull .. 1 white
  float toBrightness;
  float attack = 0.002f;
  std::uint32_t seed = 1u;
  float release = 0.01f;
};

// A mono mix in floats, rendered to 16 bits at the end.
class Track {
 public:
  // The mix starts silent and its length is fixed here; whatever is added past the end is cut off.
  explicit Track(float seconds) : mix_(static_cast<std::size_t>(seconds * kRate)) {}

  float length() const { return static_cast<float>(mix_.size()) / kRate; }

  // Mixes the note on top of what is already there. The phase is accumulated sample by sample
  // because the pitch may glide: working it out from the current pitch and time would make the
  // wave jump.
  void Add(float start, float seconds, const Tone& tone) {
    float phase = 0.0f;
    Each(start, seconds, [&](float t, float& out) {
      const float hz = tone.fromHz + (tone.toHz - tone.fromHz) * (t / seconds);
      const float step = hz / kRate;
      out += tone.gain * Envelope(t, seconds, tone.attack, tone.release, tone.decay) *
             Oscillate(tone.wave, phase, step);
      phase = Wrap(phase + step);
    });
  }

  void Add(float start, float seconds, const Noise& noise) {
    NoiseSource source(noise.seed);
    float filtered = 0.0f;
    Each(start, seconds, [&](float t, float& out) {
      const float brightness =
          noise.fromBrightness + (noise.toBrightness - noise.fromBrightness) * (t / seconds);
      // Moves a fraction of the way to the new noise value: a brightness of 1 passes the noise
      // unchanged, 0.03 follows only its slow drift.
      filtered += brightness * (source.Next() - filtered);
      out += noise.gain * Envelope(t, seconds, noise.attack, noise.release, noise.decay) * filtered;
    });
  }

  // Tremolo over the whole track, in whole cycles so loops stay seamless.
  void Tremolo(int cycles, float depth) {
    for (std::size_t i = 0; i < mix_.size(); ++i) {
      const float phase =
          static_cast<float>(cycles) * static_cast<float>(i) / static_cast<float>(mix_.size());
      // The gain swings between 1 - depth and 1, so a depth of 0.3 moves it between 0.7 and 1 and
      // can't raise a peak.
      mix_[i] *= 1.0f - depth * 0.5f * (1.0f + std::sin(kTwoPi * phase));
    }
  }

  // Clean 16-bit output: DC removed (a loop's filter is run over it twice so its end meets
  // its start), then a soft knee that keeps every peak below full scale.
  Synth::Samples ToSamples(bool loops = false) {
    // DC goes first because removing it shifts the peaks the limiter has to catch. The filter
    // rewrites the mix in place, so a second ToSamples on the same track would filter it again.
    BlockDc(loops);
    Synth::Samples samples;
    samples.reserve(mix_.size());
    // SoftLimit stays within 0.891, so samples reach about 29195 at most and fit in 16 bits.
    for (float value : mix_)
      samples.push_back(static_cast<std::int16_t>(std::lround(SoftLimit(value) * 32767.0f)));
    return samples;
  }

 private:
  // Level of a note at `t` seconds after its start. The lower of the attack and release ramps
  // counts where they overlap in a short note, and the decay multiplies the result. An attack or
  // release of 0 skips its branch, so neither divides by zero.
  static float Envelope(float t, float seconds, float attack, float release, float decay) {
    float level = 1.0f;
    if (t < attack) level = t / attack;
    if (t > seconds - release) level = std::min(level, (seconds - t) / release);
    if (decay > 0.0f) level *= std::exp(-t / decay);
    return std::max(level, 0.0f);
  }

  // One-pole high-pass at about 20 Hz.
  void BlockDc(bool loops) {
    constexpr float kPole = 1.0f - kTwoPi * 20.0f / kRate;
    float lastIn = 0.0f;
    float lastOut = 0.0f;
    // Both passes share lastIn and lastOut. The first, without writing, only warms them up, so the
    // second starts as if the loop had just played through.
    const auto pass = [&](bool write) {
      for (float& value : mix_) {
        const float out = value - lastIn + kPole * lastOut;
        // Keeps the unfiltered input, so it must be read before `value` is overwritten below.
        lastIn = value;
        lastOut = out;
        if (write) value = out;
      }
    };
    if (loops) pass(false);
    pass(true);
  }

  // Linear up to the knee, then bending smoothly toward the ceiling (-1 dBFS), never past it.
  static float SoftLimit(float value) {
    constexpr float kCeiling = 0.891f;
    constexpr float kKnee = 0.6f;
    const float size = std::fabs(value);
    if (size <= kKnee) return value;
    // The curve leaves the knee with a slope of 1, so there is no audible corner. An input of 1.0
    // comes out at about 0.86.
    const float bent = kKnee + (kCeiling - kKnee) * std::tanh((size - kKnee) / (kCeiling - kKnee));
    return std::copysign(bent, value);
  }

  // Calls `fn` with the time since `start` and the mix sample there, for each sample of the note
  // that lies inside the track. `start` must not be negative, as it is converted to an unsigned
  // index. The gameplay song's closing open hat lasts 0.18 s but starts 0.1 s before the end, so
  // its tail is dropped.
  template <class Fn>
  void Each(float start, float seconds, Fn&& fn) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < count && first + i < mix_.size(); ++i)
      fn(static_cast<float>(i) / kRate, mix_[first + i]);
  }

  std::vector<float> mix_;
};

// --- Music: a sixteenth-note step sequencer, one chord per bar, in sections. ---

struct Chord {
  int root;  // midi note
  bool minor;
};

// Bars that share a texture. Patterns have one character per sixteenth of a bar.
struct Section {
  std::vector<Chord> bars;
  // Must hold 16 characters, since AddBar indexes it by step.
  const char* drums;  // k kick, s snare, h hat, o open hat, . rest
  // Either empty or 16 characters. The dashes after an x lengthen its note; any other character
  // leaves a gap.
  const char* lead;   // x a melody note, - rest ("" for none)
  int arpEvery = 0;   // an arpeggio note every n steps; 0 for none
  bool pad = false;   // the chord held under the bar
  bool bass = true;
};

struct Song {
  // A step of 0.125 s makes a bar of 16 steps last 2 s.
  float stepSeconds;
  std::vector<Section> sections;  // in order; the loop goes back to the first
  float leadGain;
  float arpGain;
  std::uint32_t seed;  // picks the melody's motifs
};

constexpr int kStepsPerBar = 16;

// Loop length without rendering it, so measuring a clip stays cheap.
float SongSeconds(const Song& song) {
  // The menu song has 4 + 8 + 8 + 8 + 4 = 32 bars of 2 s, so 64 s.
  std::size_t bars = 0;
  for (const Section& section : song.sections) bars += section.bars.size();
  return song.stepSeconds * static_cast<float>(bars * kStepsPerBar);
}

// Each drum rings for its own length, whatever the step's, so hits overlap in a fast song. `seed`
// varies the noise from hit to hit; a kick has none and ignores it.
void AddDrum(Track& track, float at, char hit, std::uint32_t seed) {
  switch (hit) {
    case 'k':
      track.Add(at, 0.15f, Tone{Wave::Sine, 150.0f, 40.0f, 0.55f, 0.06f});
      break;
    case 's':
      track.Add(at, 0.14f, Noise{0.35f, 0.045f, 0.55f, 0.35f, 0.002f, seed});
      track.Add(at, 0.08f, Tone{Wave::Triangle, 220.0f, 160.0f, 0.2f, 0.03f});
      break;
    case 'h':
      track.Add(at, 0.04f, Noise{0.12f, 0.012f, 1.0f, 1.0f, 0.001f, seed});
      break;
    case 'o':
      track.Add(at, 0.18f, Noise{0.1f, 0.06f, 1.0f, 0.9f, 0.001f, seed});
      break;
    default:
      break;
  }
}

// A melody as steps through the chord: each motif is a run of chord-tone indices, made once
// per section from the song's seed and replayed over every bar's chord, the fourth bar of
// each four ending a tone higher so phrases answer one another.
class Melody {
 public:
  explicit Melody(std::uint32_t seed) : noise_(seed) {}

  std::vector<int> Motif(std::size_t notes) {
    std::vector<int> motif;
    // Starts on the fifth, entry 2 of the tables in Note.
    int degree = 2;
    for (std::size_t i = 0; i < notes; ++i) {
      // Each note moves at most two places from the last, and the clamp keeps it within the seven
      // entries Note can play.
      degree = std::clamp(degree + static_cast<int>(std::lround(noise_.Next() * 2.0f)), 0, 6);
      motif.push_back(degree);
    }
    return motif;
  }

  static int Note(const Chord& chord, int degree) {
    // Chord tones and the steps between them, two octaves from the root.
    static const int kMajor[] = {0, 4, 7, 9, 12, 16, 19};
    static const int kMinor[] = {0, 3, 7, 10, 12, 15, 19};
    // AddBar may raise the top degree from 6 to 7; the clamp then leaves that note where it was
    // instead of reading past the table.
    const std::size_t at = degree <= 0 ? 0u : degree >= 6 ? 6u : static_cast<std::size_t>(degree);
    // For a minor chord on 69, degree 2 gives 69 + 12 + 7 = 88.
    return chord.root + 12 + (chord.minor ? kMinor : kMajor)[at];
  }

 private:
  NoiseSource noise_;
};

void AddPad(Track& track, float at, float seconds, const Chord& chord) {
  // Root, third and fifth an octave down: a minor chord on 69 gives 57, 60 and 64.
  const int notes[] = {chord.root - 12, chord.root - 12 + (chord.minor ? 3 : 4), chord.root - 5};
  for (int note : notes)
    for (float detune : {0.997f, 1.003f}) {
      // Two saws 0.6% apart beat slowly against each other: at 220 Hz, about 1.3 times a second.
      const float hz = NoteHz(note) * detune;
      // Six saws sound at once, hence the low gain. Attack and release each take 30% of the bar,
      // so a chord swells and fades instead of switching at the bar line.
      track.Add(at, seconds, Tone{Wave::Saw, hz, hz, 0.028f, 0.0f, seconds * 0.3f, seconds * 0.3f});
    }
}

// Adds one bar. `bar` counts from the start of the song and sets the time and the drum seeds;
// `barInSection` picks the chord and the place in the phrase.
void AddBar(Track& track, const Song& song, const Section& section, const std::vector<int>& motif,
            int bar, int barInSection) {
  const Chord& chord = section.bars[static_cast<std::size_t>(barInSection)];
  const float barStart = song.stepSeconds * static_cast<float>(bar * kStepsPerBar);
  if (section.pad) AddPad(track, barStart, song.stepSeconds * kStepsPerBar, chord);
  const int tones[] = {0, chord.minor ? 3 : 4, 7, 12};
  std::size_t hit = 0;
  for (int step = 0; step < kStepsPerBar; ++step) {
    const float at = barStart + song.stepSeconds * static_cast<float>(step);
    // The step's number within the whole song, used as a drum seed so repeated hits don't share
    // the same noise.
    const int index = bar * kStepsPerBar + step;
    if (section.bass && step % 2 == 0) {
      // Bass plays on even steps and alternates octaves: root - 24 at step 0, root - 12 at step 2,
      // root - 24 again at step 4.
      const int bassNote = chord.root - 24 + ((step / 2) % 2 == 1 ? 12 : 0);
      track.Add(at, song.stepSeconds * 1.8f,
                Tone{Wave::Triangle, NoteHz(bassNote), NoteHz(bassNote), 0.3f});
    }
    if (section.arpEvery > 0 && step % section.arpEvery == 0) {
      // Cycles through root, third, fifth and octave. With a note every 4 steps that is one pass a
      // bar; with one every 2 steps, two.
      const int note = chord.root + tones[(step / section.arpEvery) % 4];
      track.Add(at, song.stepSeconds * 0.9f * static_cast<float>(section.arpEvery),
                Tone{Wave::Pulse, NoteHz(note), NoteHz(note), song.arpGain, 0.25f});
    }
    // The test for an empty pattern must come first, since "" has no character at later steps.
    if (section.lead[0] != '\0' && section.lead[step] == 'x' && !motif.empty()) {
      // The motif holds one note for each x in the pattern, so every bar plays it exactly once
      // from its start.
      int degree = motif[hit++ % motif.size()];
      // `hit` has already advanced, so it equals the size on the bar's last note. Bars 3 and 7 of
      // a section, counted from 0, end one degree higher.
      if (barInSection % 4 == 3 && hit == motif.size()) degree += 1;
      // Counts the dashes after the x: "x---" lasts four steps. The count stops at the end of the
      // bar, so a note doesn't run into the next chord.
      int length = 1;
      while (step + length < kStepsPerBar && section.lead[step + length] == '-') ++length;
      const float hz = NoteHz(Melody::Note(chord, degree));
      const float seconds = song.stepSeconds * static_cast<float>(length);
      track.Add(at, seconds,
                Tone{Wave::Square, hz, hz, song.leadGain, seconds * 0.8f, 0.01f, 0.04f});
      // Doubles the lead an octave lower at 60% of its gain.
      track.Add(at, seconds,
                Tone{Wave::Triangle, hz * 0.5f, hz * 0.5f, song.leadGain * 0.6f, seconds * 0.8f,
                     0.01f, 0.04f});
    }
    AddDrum(track, at, section.drums[step], 1000u + static_cast<std::uint32_t>(index));
  }
}

Synth::Samples RenderSong(const Song& song) {
  Track track(SongSeconds(song));
  // One Melody serves the whole song and its noise runs on from section to section. Changing the
  // number of x's in one section therefore changes the motifs of those after it; a section without
  // a lead draws nothing.
  Melody melody(song.seed);
  int bar = 0;
  for (const Section& section : song.sections) {
    const std::size_t hits =
        std::count(section.lead, section.lead + std::strlen(section.lead), 'x');
    const std::vector<int> motif = melody.Motif(hits);
    for (int inSection = 0; inSection < static_cast<int>(section.bars.size()); ++inSection)
      AddBar(track, song, section, motif, bar++, inSection);
  }
  // Songs loop, so the DC filter is warmed up over the whole track first.
  return track.ToSamples(true);
}

// Repeats a progression to fill a section of `bars`.
std::vector<Chord> Bars(std::vector<Chord> progression, std::size_t bars) {
  std::vector<Chord> out;
  // Two chords over four bars play 1 2 1 2. The progression must not be empty, as its size is the
  // divisor.
  for (std::size_t i = 0; i < bars; ++i) out.push_back(progression[i % progression.size()]);
  return out;
}

// About a minute each: intro, verses, a break and a return, so a loop doesn't wear thin.
const Song& MenuSong() {
  // After the two patterns, a section lists arpEvery, pad and bass. The opening turns the bass off
  // and rests the drums, leaving only pad and arpeggio. Being static, the song stays at one
  // address, which Synth::Seconds relies on when it keeps a pointer.
  static const Song song{
      0.125f,
      {
          {Bars({{69, true}, {65, false}}, 4), "................", "", 4, true, false},
          {Bars({{69, true}, {65, false}, {72, false}, {67, false}}, 8), "k...h...s...h...", "", 2},
          {Bars({{65, false}, {67, false}, {64, true}, {69, true}}, 8), "k..hh...s..hh.k.",
           "x-x-x---x-x-x---", 0},
          {Bars({{69, true}, {65, false}, {72, false}, {67, false}}, 8), "k...h.k.s...h..h",
           "x--x--x-x-------", 4},
          {Bars({{62, true}, {64, true}, {65, false}, {67, false}}, 4), "h.h.h.h.h.h.h.ho", "", 0,
           true},
      },
      0.1f,
      0.12f,
      101u};
  return song;
}

const Song& GameplaySong() {
  // 40 bars of 1.6 s, so 64 s. Only the second-last section combines a lead with an arpeggio note
  // on every step.
  static const Song song{
      0.1f,
      {
          {Bars({{64, true}, {60, false}}, 4), "k...k...k...k...", "", 2, true},
          {Bars({{64, true}, {60, false}, {62, false}, {59, true}}, 8), "k.h.s.hkk.h.s.hh", "", 1},
          {Bars({{60, false}, {62, false}, {64, true}, {64, true}}, 8), "k.h.s.hkk.h.s.ho",
           "x.x.x-x.x.x.x---", 2},
          {Bars({{57, true}, {57, true}, {60, false}, {62, false}}, 8), "k.......s.......",
           "x---x---x-x-x---", 0, true},
          {Bars({{64, true}, {60, false}, {62, false}, {59, true}}, 8), "k.hhs.hkk.hhs.hh",
           "x.x-x.x-x.x-xx--", 1},
          {Bars({{60, false}, {62, false}}, 4), "kkhhskhhkkhhskso", "", 2},
      },
      0.08f,
      0.1f,
      202u};
  return song;
}

const Song& ResultSong() {
  // 26 bars of 2.4 s, so 62.4 s. The last section's six bars stop after the second chord of the
  // repeat, and only its fourth bar gets the raised ending.
  static const Song song{
      0.15f,
      {
          {Bars({{72, false}, {77, false}}, 4), "................", "", 4, true, false},
          {Bars({{72, false}, {77, false}, {69, true}, {67, false}}, 8), "k.......s.......", "", 2,
           true},
          {Bars({{65, false}, {67, false}, {72, false}, {72, false}}, 8), "k...h...s...h...",
           "x---x-x-x-------", 0, true},
          {Bars({{72, false}, {77, false}, {69, true}, {67, false}}, 6), "k.......s...h...",
           "x-x-x---x-------", 4},
      },
      0.1f,
      0.12f,
      303u};
  return song;
}

const Song& CoinRunSong() {
  // 36 bars of 1.76 s, so about 63.4 s.
  static const Song song{0.11f,
                         {
                             {Bars({{67, false}, {62, false}}, 4), "k...h...k...h...", "", 2},
                             {Bars({{67, false}, {62, false}, {64, true}, {60, false}}, 8),
                              "k.h.s.h.k.h.s.hh", "x-x-x-x-x---x---", 0},
                             {Bars({{60, false}, {62, false}, {67, false}, {67, false}}, 8),
                              "k.hhs.h.k.hhs.ho", "", 1, true},
                             {Bars({{64, true}, {60, false}, {67, false}, {62, false}}, 8),
                              "k.h.s.hkk.h.s.hh", "x.x.x-x.x.x.x---", 2},
                             {Bars({{67, false}, {62, false}, {64, true}, {60, false}}, 8),
                              "k.hhs.hkk.hhs.hh", "x-x-x-x-xx-x----", 0},
                         },
                         0.08f,
                         0.1f,
                         404u};
  return song;
}

// --- Effects ---

Synth::Samples Arpeggio(const std::vector<int>& notes, float noteSeconds, float lastSeconds,
                        Wave wave) {
  // Needs at least one note, or size() - 1 wraps around. Four notes 0.06 s apart with a last one
  // of 0.3 s take 0.48 s.
  Track track(noteSeconds * static_cast<float>(notes.size() - 1) + lastSeconds);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    const float hz = NoteHz(notes[i]);
    // Only the last note dies away, to 1/e at 40% of its length; the others hold until their
    // release.
    track.Add(noteSeconds * static_cast<float>(i), last ? lastSeconds : noteSeconds,
              Tone{wave, hz, hz, 0.45f, last ? lastSeconds * 0.4f : 0.0f});
  }
  return track.ToSamples();
}

Synth::Samples Click() {
  Track track(0.04f);
  track.Add(0.0f, 0.04f, Tone{Wave::Square, 1400.0f, 900.0f, 0.4f, 0.008f, 0.001f, 0.005f});
  return track.ToSamples();
}

Synth::Samples Coin() {
  Track track(0.35f);
  track.Add(0.0f, 0.07f, Tone{Wave::Square, NoteHz(83), NoteHz(83), 0.35f});
  // Starts exactly where the first note ends, five semitones higher, and fills the rest of the
  // track.
  track.Add(0.07f, 0.28f, Tone{Wave::Square, NoteHz(88), NoteHz(88), 0.35f, 0.1f});
  return track.ToSamples();
}

// Decay times scale with the length: at 1.4 s the noise falls to 1/e in 0.42 s, under a low sine
// that lasts half the track. Their gains may add up past full scale, which SoftLimit bends back.
Synth::Samples Explosion(float seconds, float gain) {
  Track track(seconds);
  track.Add(0.0f, seconds, Noise{gain, seconds * 0.3f, 0.6f, 0.03f, 0.002f, 7u});
  track.Add(0.0f, seconds * 0.5f, Tone{Wave::Sine, 90.0f, 30.0f, gain * 0.8f, seconds * 0.15f});
  return track.ToSamples();
}

Synth::Samples EngineLoop() {
  // Whole cycles of every partial in the two seconds, so the loop has no seam.
  Track track(2.0f);
  // Over two seconds 55, 110 and 27.5 Hz make 110, 220 and 55 cycles. Any new pitch here must be a
  // multiple of 0.5 Hz to keep that.
  track.Add(0.0f, 2.0f, Tone{Wave::Saw, 55.0f, 55.0f, 0.3f, 0.0f, 0.0f, 0.0f});
  track.Add(0.0f, 2.0f, Tone{Wave::Square, 110.0f, 110.0f, 0.12f, 0.0f, 0.0f, 0.0f});
  track.Add(0.0f, 2.0f, Tone{Wave::Sine, 27.5f, 27.5f, 0.25f, 0.0f, 0.0f, 0.0f});
  track.Tremolo(24, 0.3f);
  return track.ToSamples(true);
}

// The noise holds its level and brightens as the saw climbs, so the sound builds instead of dying
// away.
Synth::Samples Nitrous() {
  Track track(1.4f);
  track.Add(0.0f, 1.4f, Noise{0.5f, 0.0f, 0.15f, 0.8f, 0.15f, 11u});
  track.Add(0.0f, 1.4f, Tone{Wave::Saw, 220.0f, 660.0f, 0.08f, 0.8f, 0.1f, 0.3f});
  return track.ToSamples();
}

Synth::Samples EnemyKilled() {
  Track track(0.7f);
  track.Add(0.0f, 0.7f, Noise{0.5f, 0.2f, 0.5f, 0.05f, 0.002f, 23u});
  track.Add(0.0f, 0.3f, Tone{Wave::Square, 880.0f, 110.0f, 0.25f, 0.15f});
  return track.ToSamples();
}

Synth::Samples Perfect() {
  Track track(0.6f);
  // The second note is seven semitones above this one, joined by a quieter triangle an octave
  // above this one.
  track.Add(0.0f, 0.1f, Tone{Wave::Pulse, NoteHz(84), NoteHz(84), 0.35f});
  track.Add(0.1f, 0.5f, Tone{Wave::Pulse, NoteHz(91), NoteHz(91), 0.35f, 0.18f});
  track.Add(0.1f, 0.5f, Tone{Wave::Triangle, NoteHz(96), NoteHz(96), 0.2f, 0.12f});
  return track.ToSamples();
}

Synth::Samples Stunt() {
  Track track(0.6f);
  track.Add(0.0f, 0.6f, Tone{Wave::Square, 300.0f, 1500.0f, 0.3f, 0.0f, 0.01f, 0.15f});
  track.Add(0.0f, 0.6f, Noise{0.12f, 0.3f, 0.3f, 0.9f, 0.01f, 31u});
  return track.ToSamples();
}

// Holds its level with no decay, so it sounds for its full length and ends in a 20 ms release.
Synth::Samples Beep(int note, float seconds) {
  Track track(seconds);
  track.Add(0.0f, seconds,
            Tone{Wave::Square, NoteHz(note), NoteHz(note), 0.35f, 0.0f, 0.003f, 0.02f});
  return track.ToSamples();
}

Synth::Samples Gunshot() {
  Track track(0.2f);
  // The half-millisecond attack keeps the crack sharp; the default of 2 ms would soften a sound
  // that decays in 35 ms.
  track.Add(0.0f, 0.2f, Noise{0.7f, 0.035f, 0.95f, 0.2f, 0.0005f, 41u});
  track.Add(0.0f, 0.12f, Tone{Wave::Sine, 190.0f, 55.0f, 0.5f, 0.035f, 0.001f});
  track.Add(0.0f, 0.03f, Tone{Wave::Square, 2400.0f, 700.0f, 0.15f, 0.008f, 0.0005f, 0.005f});
  return track.ToSamples();
}

Synth::Samples MissileLaunch() {
  Track track(0.7f);
  track.Add(0.0f, 0.7f, Noise{0.6f, 0.3f, 0.15f, 0.7f, 0.03f, 43u});
  track.Add(0.0f, 0.7f, Tone{Wave::Saw, 140.0f, 420.0f, 0.12f, 0.35f, 0.02f, 0.1f});
  track.Add(0.0f, 0.15f, Tone{Wave::Sine, 120.0f, 50.0f, 0.4f, 0.05f});
  return track.ToSamples();
}

// A steady rocket hiss, held without fades so it loops while a missile flies.
Synth::Samples MissileFlight() {
  Track track(1.0f);
  // Release has to be given as 0 here, since the default would fade the last 10 ms and leave a dip
  // on each loop.
  track.Add(0.0f, 1.0f, Noise{0.45f, 0.0f, 0.3f, 0.3f, 0.0f, 47u, 0.0f});
  track.Add(0.0f, 1.0f, Tone{Wave::Triangle, 330.0f, 330.0f, 0.08f, 0.0f, 0.0f, 0.0f});
  track.Tremolo(9, 0.25f);
  return track.ToSamples(true);
}

Synth::Samples BulletHit() {
  Track track(0.14f);
  track.Add(0.0f, 0.14f, Noise{0.55f, 0.025f, 0.9f, 0.3f, 0.0005f, 53u});
  track.Add(0.0f, 0.1f, Tone{Wave::Triangle, 1900.0f, 1500.0f, 0.3f, 0.025f, 0.0005f});
  return track.ToSamples();
}

// The shooter's tick when a shot lands: short and high, clear over the guns.
Synth::Samples HitMarker() {
  Track track(0.06f);
  track.Add(0.0f, 0.05f, Tone{Wave::Square, 2600.0f, 2200.0f, 0.25f, 0.015f, 0.0005f, 0.01f});
  return track.ToSamples();
}

// Tyres scrubbing: rough noise and a wavering squeal, whole cycles in one second for the loop.
Synth::Samples Skid() {
  Track track(1.0f);
  track.Add(0.0f, 1.0f, Noise{0.35f, 0.0f, 0.45f, 0.45f, 0.0f, 59u, 0.0f});
  track.Add(0.0f, 1.0f, Tone{Wave::Triangle, 950.0f, 950.0f, 0.2f, 0.0f, 0.0f, 0.0f});
  track.Add(0.0f, 1.0f, Tone{Wave::Sine, 1430.0f, 1430.0f, 0.08f, 0.0f, 0.0f, 0.0f});
  // Whole cycles again: 950, 1430 and 7 in the one second.
  track.Tremolo(7, 0.4f);
  return track.ToSamples(true);
}

Synth::Samples Impact() {
  Track track(0.4f);
  track.Add(0.0f, 0.4f, Noise{0.7f, 0.07f, 0.5f, 0.05f, 0.0005f, 61u});
  track.Add(0.0f, 0.3f, Tone{Wave::Sine, 120.0f, 45.0f, 0.6f, 0.08f, 0.001f});
  // A second, brighter burst 20 ms after the first, with a seed of its own so it isn't a copy of
  // it.
  track.Add(0.02f, 0.2f, Noise{0.3f, 0.04f, 0.8f, 0.4f, 0.001f, 67u});
  return track.ToSamples();
}

Synth::Samples Thump() {
  Track track(0.3f);
  track.Add(0.0f, 0.3f, Tone{Wave::Sine, 95.0f, 38.0f, 0.7f, 0.07f, 0.002f});
  track.Add(0.0f, 0.2f, Noise{0.3f, 0.04f, 0.2f, 0.05f, 0.001f, 71u});
  return track.ToSamples();
}

// Unlike Nitrous, the noise decays, and a short sine gives the start a kick.
Synth::Samples NitrousBurst() {
  Track track(0.9f);
  track.Add(0.0f, 0.9f, Noise{0.6f, 0.35f, 0.3f, 0.9f, 0.02f, 73u});
  track.Add(0.0f, 0.9f, Tone{Wave::Saw, 300.0f, 900.0f, 0.08f, 0.4f, 0.02f, 0.2f});
  track.Add(0.0f, 0.12f, Tone{Wave::Sine, 140.0f, 70.0f, 0.35f, 0.05f});
  return track.ToSamples();
}

// Quick coin ticks, whole in one second so it loops while a tally counts.
Synth::Samples CoinsCounting() {
  Track track(1.0f);
  // Ticks alternate between notes 88 and 91. Twelve is even, so the alternation carries on across
  // the loop, and the last tick ends at about 0.97 s, before the seam.
  for (int tick = 0; tick < 12; ++tick)
    track.Add(
        static_cast<float>(tick) / 12.0f, 0.05f,
        Tone{Wave::Square, NoteHz(88 + tick % 2 * 3), NoteHz(88 + tick % 2 * 3), 0.25f, 0.02f});
  return track.ToSamples(true);
}

// Clip names to the functions that render them. An entry here is enough for ClipNames and Render;
// a new song should also go into the table in Synth::Seconds, or measuring it renders it whole.
const std::map<std::string, std::function<Synth::Samples()>>& Recipes() {
  static const std::map<std::string, std::function<Synth::Samples()>> recipes = {
      {"click", Click},
      {"claim",
       [] {
         return Arpeggio({76, 83}, 0.06f, 0.2f, Wave::Triangle);
       }},
      {"bip", [] { return Beep(72, 0.12f); }},
      {"beep", [] { return Beep(84, 0.35f); }},
      {"coins_counting", CoinsCounting},
      {"coin", Coin},
      {"purchase",
       [] {
         return Arpeggio({72, 76, 79, 84}, 0.06f, 0.3f, Wave::Square);
       }},
      {"explosion", [] { return Explosion(1.4f, 0.8f); }},
      {"engine_loop", EngineLoop},
      {"nitrous", Nitrous},
      {"gunshot", Gunshot},
      {"missile_launch", MissileLaunch},
      {"missile_flight", MissileFlight},
      {"bullet_hit", BulletHit},
      {"hit_marker", HitMarker},
      {"skid", Skid},
      {"impact", Impact},
      {"thump", Thump},
      {"nitrous_burst", NitrousBurst},
      {"music_menu", [] { return RenderSong(MenuSong()); }},
      {"music_gameplay", [] { return RenderSong(GameplaySong()); }},
      {"music_result", [] { return RenderSong(ResultSong()); }},
      {"music_coinrun", [] { return RenderSong(CoinRunSong()); }},
      {"win_stinger",
       [] {
         return Arpeggio({72, 76, 79, 84, 88}, 0.1f, 0.9f, Wave::Pulse);
       }},
      {"fail_stinger",
       [] {
         return Arpeggio({67, 66, 65, 64}, 0.25f, 1.0f, Wave::Triangle);
       }},
      {"EnemyKilled", EnemyKilled},
      {"Perfect", Perfect},
      {"Stunt", Stunt},
      {"Success",
       [] {
         return Arpeggio({79, 84, 88}, 0.08f, 0.35f, Wave::Square);
       }},
  };
  return recipes;
}

// Low byte first, as WAV wants, whatever the machine's own order: 0x1234 is written as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFu));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFFu);
  PutU16(out, value >> 16);
}

// Takes exactly four letters, since the array of five includes the terminator, which isn't
// written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

// Songs are measured from their bars. Other clips are rendered in full just to count samples, so a
// caller should keep the result. An unknown name gets Render's warning and a length of 0.
float Synth::Seconds(const std::string& name) {
  static const std::map<std::string, const Song*> songs = {{"music_menu", &MenuSong()},
                                                           {"music_gameplay", &GameplaySong()},
                                                           {"music_result", &ResultSong()},
                                                           {"music_coinrun", &CoinRunSong()}};
  if (const auto song = songs.find(name); song != songs.end()) return SongSeconds(*song->second);
  return static_cast<float>(Render(name).size()) / kRate;
}

// Collected once from the recipes, in the map's order, which puts capitals before lower case.
const std::vector<std::string>& Synth::ClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& [name, recipe] : Recipes()) all.push_back(name);
    return all;
  }();
  return names;
}

// Renders afresh on each call, keeping nothing; an unknown name gives an empty result.
Synth::Samples Synth::Render(const std::string& name) {
  const auto found = Recipes().find(name);
  if (found == Recipes().end()) {
    Log::Warning("No sound recipe named '" + name + "'");
    return {};
  }
  return found->second();
}

// Writes a 44-byte header, then the samples: 12 bytes for RIFF and WAVE, 24 for the format chunk
// and 8 to open the data chunk.
std::vector<std::uint8_t> Synth::EncodeWav(const Samples& samples) {
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size()) * kBytesPerSample;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts all that follows this field, so the header adds 44 - 8 = 36.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);  // PCM format chunk size
  PutU16(out, 1);   // PCM
  PutU16(out, 1);   // mono
  PutU32(out, kSampleRate);
  PutU32(out, kSampleRate * kBytesPerSample);
  PutU16(out, kBytesPerSample);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  // The cast keeps the sample's bits, so -1 is written as FF FF.
  for (std::int16_t sample : samples) PutU16(out, static_cast<std::uint16_t>(sample));
  return out;
}

}  // namespace engine
