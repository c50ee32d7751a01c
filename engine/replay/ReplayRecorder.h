#pragma once

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/StateHash.h"

namespace engine {

// Records the running engine's frames from now on: the frame times, the input changes and
// the player's actions, and a state check after every whole second of real time. Made once
// the run is set up (its save, seed and settings are taken as they stand) and before its
// first frame; `info` says how the run was started, for the replay to start it the same way.
class ReplayRecorder : public FrameObserver {
 public:
  explicit ReplayRecorder(nlohmann::ordered_json info);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void BeforeFrame(float realDeltaSeconds) override;
  void AfterFrame() override;

  // The run so far, closed with the state hash as it stands.
  Replay Finish() const;

 private:
  Replay replay_;
  ReplayFrame frame_;
  InputSnapshot input_;
  std::uint32_t nextSecond_ = 1;
};

// The short per-field hashes a check keeps.
std::vector<std::uint16_t> ShortHashes(const std::vector<StateField>& fields);
// Takes a state check now.
StateCheck CheckState(std::uint64_t frame, std::uint32_t second);

}  // namespace engine
