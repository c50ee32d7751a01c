#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/replay/ReplayFile.h"

namespace engine {

// Where a replayed run first left the recording.
struct ReplayMismatch {
  std::uint32_t second = 0;
  std::uint64_t frame = 0;
  std::string owner;  // the object, or "the run"
  std::string field;
  std::string text;  // all of it, for a person
};

// Plays a replay's frames into the running engine: before each frame the input changes and
// the actions taken between frames, inside it (through ReplayControls, where the player's
// controls sat) the controls' actions, then the frame time; after a frame that the recording
// checked, the state is checked against it. One at a time.
class ReplayPlayback {
 public:
  explicit ReplayPlayback(const Replay& replay);
  ~ReplayPlayback();
  ReplayPlayback(const ReplayPlayback&) = delete;
  ReplayPlayback& operator=(const ReplayPlayback&) = delete;

  // Puts back what the recording started from: the save's values, the settings, the
  // calendar's clock and the random state. After the run's own set-up, before its first frame.
  static void RestoreStart(const nlohmann::ordered_json& info);

  // Runs the next frame; false once there is none.
  bool Step();
  bool AtEnd() const { return next_ >= replay_.frames.size(); }
  std::size_t frame() const { return next_; }
  std::size_t frameCount() const { return replay_.frames.size(); }
  // The first check that did not hold; none while all did.
  const std::optional<ReplayMismatch>& mismatch() const { return mismatch_; }
  // Actions that found nothing to act on (a sign the run went its own way).
  int failedActions() const { return failedActions_; }
  // The final hash, once the last frame ran.
  bool FinalHashMatches() const;

  // The controls' actions of the frame under way; ReplayControls calls it.
  static void PerformControls();

 private:
  void Perform(PlayerAction::Phase phase);
  void Check(const StateCheck& recorded);

  const Replay& replay_;
  std::size_t next_ = 0;
  std::size_t nextCheck_ = 0;
  std::optional<ReplayMismatch> mismatch_;
  int failedActions_ = 0;
};

// Sits where the player's controls sat in the recorded run, and acts for them.
class ReplayControls : public Component {
 protected:
  void Update() override { ReplayPlayback::PerformControls(); }
};

}  // namespace engine
