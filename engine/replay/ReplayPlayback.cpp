/*
 * Drives the running engine through a recorded replay and notes where its state first departs from
 * the recording. RestoreStart puts back the save, settings, clock, time steps and random state
 * before the first frame. Step then applies a frame's input changes and actions, ticks the engine
 * with the recorded time and compares the state checks now due. During that tick ReplayControls
 * reaches the current playback through `playing`, so the frame index must hold still until the
 * tick is over.
 */
#include "engine/replay/ReplayPlayback.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Static.h"
#include "engine/platform/WallClock.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/StateHash.h"

namespace engine {
namespace {

Static<ReplayPlayback*> playing{nullptr};

// Each entry is a triple as SaveValues writes it: key, kind, value. The value's JSON type picks
// the setter, so 5 goes to SetInt and 0.5 to SetFloat. The store is emptied even when `save` is
// not an array; entries of another shape are skipped.
void RestoreSave(const nlohmann::ordered_json& save) {
  PersistentStore& store = Engine::Current().store();
  store.DeleteAll();
  if (!save.is_array()) return;
  for (const auto& entry : save) {
    if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string()) continue;
    const std::string key = entry[0].get<std::string>();
    const auto& value = entry[2];
    if (value.is_number_integer())
      store.SetInt(key, value.get<std::int32_t>());
    else if (value.is_number())
      store.SetFloat(key, value.get<float>());
    else if (value.is_string())
      store.SetString(key, value.get<std::string>());
  }
}

void Apply(const InputChange& change) {
  switch (change.kind) {
    case InputChange::Kind::Key:
      Input::SetKey(change.name, change.down);
      break;
    case InputChange::Kind::Button:
      Input::SetButton(change.name, change.down);
      break;
    case InputChange::Kind::PadButton:
      Input::SetPadButton(change.name, change.down);
      break;
    case InputChange::Kind::Axis:
      Input::SetAxis(change.name, change.x);
      break;
    case InputChange::Kind::Mouse:
      Input::SetMousePosition({change.x, change.y});
      break;
    case InputChange::Kind::MouseButton:
      // The button travels as text: "2" gives '2' - '0' = 2, and an empty name gives -1.
      Input::SetMouseButton(change.name.empty() ? -1 : change.name[0] - '0', change.down);
      break;
  }
}

}  // namespace

ReplayPlayback::ReplayPlayback(const Replay& replay) : replay_(replay) {
  PlayerActions::RegisterWidgets();
  playing = this;
}

ReplayPlayback::~ReplayPlayback() {
  // Another playback may have taken over `playing` since; only the one still registered clears it.
  if (Engine::HasCurrent() && playing.get() == this) playing = nullptr;
}

void ReplayPlayback::RestoreStart(const nlohmann::ordered_json& info) {
  RestoreSave(info.value("save", nlohmann::ordered_json::array()));
  if (const auto settings = info.find("settings"); settings != info.end() && settings->is_object())
    for (const auto& [key, value] : settings->items())
      if (value.is_string()) Settings::Set(key, value.get<std::string>());
  if (const auto clock = WallClock::FromIso(info.value("clock", std::string())))
    WallClock::Set(*clock);
  TimeState& time = Engine::Current().time();
  time.fixedDeltaTime = info.value("fixed_delta_time", time.fixedDeltaTime);
  time.maximumDeltaTime = info.value("maximum_delta_time", time.maximumDeltaTime);
  Random::InitState(info.value("seed", std::uint64_t{0}));
  // Must follow the seeding: it moves the fresh sequence past the draws made before the recording
  // began.
  Random::Skip(info.value("random_draws", std::uint64_t{0}));
}

bool ReplayPlayback::Step() {
  if (AtEnd()) return false;
  const ReplayFrame& frame = replay_.frames[next_];
  for (const InputChange& change : frame.input) Apply(change);
  Perform(PlayerAction::Phase::BetweenFrames);
  Engine::Current().Tick(frame.seconds);
  // Advanced only after Tick, since PerformControls reads frames[next_] during it. From here next_
  // counts frames run, as a check's `frame` does: one taken after the 60th frame is due when next_
  // reaches 60.
  ++next_;
  for (; nextCheck_ < replay_.checks.size() && replay_.checks[nextCheck_].frame <= next_;
       ++nextCheck_)
    Check(replay_.checks[nextCheck_]);
  return true;
}

void ReplayPlayback::Perform(PlayerAction::Phase phase) {
  for (const PlayerAction& action : replay_.frames[next_].actions) {
    if (action.phase != phase || PlayerActions::Perform(action)) continue;
    if (failedActions_++ == 0)
      Log::Warning("Replay: frame " + std::to_string(next_ + 1) + ": '" + action.name +
                   "' found nothing to act on at '" + action.path + "'");
  }
}

void ReplayPlayback::PerformControls() {
  if (ReplayPlayback* playback = playing.get(); playback && !playback->AtEnd())
    playback->Perform(PlayerAction::Phase::Controls);
}

void ReplayPlayback::Check(const StateCheck& recorded) {
  // Later checks are passed over once one has failed, so the mismatch stays the first.
  if (mismatch_) return;
  const std::vector<StateField> fields = StateHash::Fields();
  if (StateHash::Total(fields) == recorded.total) return;
  ReplayMismatch found{recorded.second, recorded.frame, "the run", "object count", {}};
  const std::vector<std::uint16_t> hashes = ShortHashes(fields);
  const std::size_t common = std::min(hashes.size(), recorded.fields.size());
  std::size_t at = 0;
  while (at < common && hashes[at] == recorded.fields[at]) ++at;
  // When all shared hashes agree, `at` stops at the shorter length. With 3 fields recorded and 5
  // here, fields[3] is named; with fewer here than recorded, the defaults "the run" and "object
  // count" stand.
  if (at < fields.size()) {
    found.owner = StateHash::Owner(fields[at]);
    found.field = fields[at].field;
  }
  found.text = "second " + std::to_string(found.second) + " (frame " + std::to_string(found.frame) +
               ") differs: first at " + found.owner + ", " + found.field;
  if (at == common && hashes.size() != recorded.fields.size())
    found.text += " (the recording holds " + std::to_string(recorded.fields.size()) +
                  " fields there, this run " + std::to_string(hashes.size()) + ")";
  mismatch_ = std::move(found);
}

bool ReplayPlayback::FinalHashMatches() const {
  return AtEnd() && StateHash::Now() == replay_.finalHash;
}

}  // namespace engine
