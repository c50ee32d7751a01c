/*
 * Captures a live run as a Replay. The constructor writes the starting point into `info`, takes a
 * first input snapshot and hooks itself up as action listener and frame observer; from then on
 * actions gather in `frame_` as they happen. BeforeFrame adds the frame time and the input
 * differences since the last snapshot. AfterFrame files the frame and, once a new whole second is
 * reached, a state check. Finish works on a copy, so recording can go on after it.
 */
#include "engine/replay/ReplayRecorder.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/platform/WallClock.h"
#include "engine/replay/StateHash.h"

namespace engine {
namespace {

nlohmann::ordered_json SaveValues() {
  nlohmann::ordered_json values = nlohmann::ordered_json::array();
  for (const StoredValue& entry : Engine::Current().store().List()) {
    nlohmann::ordered_json value;
    // The stored value is a variant; visiting it hands JSON the plain number or text, whose type
    // later picks the setter in playback.
    std::visit([&value](const auto& v) { value = v; }, entry.value);
    values.push_back({entry.key, static_cast<int>(entry.kind()), value});
  }
  return values;
}

// The settings a replay may be shown to anyone with: never the secret ones.
nlohmann::ordered_json PlainSettings() {
  nlohmann::ordered_json settings = nlohmann::ordered_json::object();
  for (const std::string& key : Settings::Keys())
    if (!Settings::IsSecret(key)) settings[key] = Settings::Get(key);
  return settings;
}

void AddChanges(const InputSnapshot& before, const InputSnapshot& now,
                std::vector<InputChange>& changes) {
  using Kind = InputChange::Kind;
  // Compares two sets of held names: one gone from `is` is a release, one new in it a press. Held
  // {A, B} followed by {B, C} gives A up, then C down.
  const auto sets = [&changes](Kind kind, const std::set<std::string>& was,
                               const std::set<std::string>& is) {
    for (const std::string& name : was)
      if (!is.contains(name)) changes.push_back({kind, name, 0, 0, false});
    for (const std::string& name : is)
      if (!was.contains(name)) changes.push_back({kind, name, 0, 0, true});
  };
  sets(Kind::Key, before.keys, now.keys);
  sets(Kind::Button, before.buttons, now.buttons);
  sets(Kind::PadButton, before.padButtons, now.padButtons);
  for (const auto& [name, value] : now.axes) {
    const auto was = before.axes.find(name);
    if (was == before.axes.end() || was->second != value)
      changes.push_back({Kind::Axis, name, value, 0, false});
  }
  if (now.mouse != before.mouse) changes.push_back({Kind::Mouse, {}, now.mouse.x, now.mouse.y});
  for (std::size_t i = 0; i < now.mouseButtons.size(); ++i)
    if (now.mouseButtons[i] != before.mouseButtons[i])
      changes.push_back({Kind::MouseButton, std::to_string(i), 0, 0, now.mouseButtons[i]});
}

}  // namespace

std::vector<std::uint16_t> ShortHashes(const std::vector<StateField>& fields) {
  std::vector<std::uint16_t> hashes;
  hashes.reserve(fields.size());
  // Keeps the low 16 bits, so 0x12345678 becomes 0x5678. Equal short hashes do not prove equal
  // fields, which is why the full total decides whether a check holds.
  for (const StateField& field : fields) hashes.push_back(static_cast<std::uint16_t>(field.hash));
  return hashes;
}

StateCheck CheckState(std::uint64_t frame, std::uint32_t second) {
  const std::vector<StateField> fields = StateHash::Fields();
  return {frame, second, StateHash::Total(fields), ShortHashes(fields)};
}

ReplayRecorder::ReplayRecorder(nlohmann::ordered_json info) {
  Engine& engine = Engine::Current();
  // The calendar runs on the game's own clock from here, so a replay sees the same dates.
  const WallClock::TimePoint now = WallClock::Now();
  WallClock::Set(now);
  replay_.info = std::move(info);
  replay_.info["format"] = Replay::kFormatVersion;
  replay_.info["seed"] = Random::Seed();
  replay_.info["random_draws"] = Random::Draws();
  replay_.info["clock"] = WallClock::ToIso(now);
  replay_.info["fixed_delta_time"] = engine.time().fixedDeltaTime;
  replay_.info["maximum_delta_time"] = engine.time().maximumDeltaTime;
  replay_.info["settings"] = PlainSettings();
  replay_.info["save"] = SaveValues();
  input_ = Input::Snapshot();
  PlayerActions::Record([this](const PlayerAction& action) { frame_.actions.push_back(action); });
  engine.SetFrameObserver(this);
}

ReplayRecorder::~ReplayRecorder() {
  if (!Engine::HasCurrent()) return;
  Engine::Current().SetFrameObserver(nullptr);
  PlayerActions::Record(nullptr);
}

void ReplayRecorder::BeforeFrame(float realDeltaSeconds) {
  frame_.seconds = realDeltaSeconds;
  const InputSnapshot now = Input::Snapshot();
  AddChanges(input_, now, frame_.input);
  input_ = now;
}

void ReplayRecorder::AfterFrame() {
  // Filed before the check is taken, so frames.size() counts the frame just run, and playback
  // compares at the same count.
  replay_.frames.push_back(std::move(frame_));
  frame_ = {};
  const double realtime = Engine::Current().time().realtime;
  if (realtime < nextSecond_) return;
  const auto second = static_cast<std::uint32_t>(std::floor(realtime));
  replay_.checks.push_back(CheckState(replay_.frames.size(), second));
  // A long frame may pass several seconds but gives one check: going from 1.9 to 4.2 records
  // second 4 and next waits for 5.
  nextSecond_ = second + 1;
}

// Actions gathered since the last AfterFrame are still in `frame_` and do not go into the copy.
Replay ReplayRecorder::Finish() const {
  Replay replay = replay_;
  replay.finalHash = StateHash::Now();
  return replay;
}

}  // namespace engine
