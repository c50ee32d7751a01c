#pragma once

#include <memory>
#include <string>

#include "audio/AudioPlayer.h"
#include "engine/audio/AudioBackend.h"
#include "gameplay/content/PrefabsContainer.h"
#include "support/RecordingAudioBackend.h"

// Sound as a level hears it: a recording back end, the named-effect player of the game's data
// and one win and one fail stinger.
struct LevelSound {
  std::shared_ptr<RecordingAudioBackend> backend = std::make_shared<RecordingAudioBackend>();

  void Install(game::PrefabsContainer& prefabs) {
    engine::AudioBackend::SetCurrent(backend);
    game::AudioPlayer::CreatePersistent();
    prefabs.levelWinSounds = {"win_stinger"};
    prefabs.levelFailSounds = {"fail_stinger"};
  }

  // Whether the clip was started and nothing has stopped it since.
  bool StillPlaying(const std::string& clip) const {
    const auto plays = backend->Calls("play", clip);
    if (plays.empty()) return false;
    for (const auto& stop : backend->Calls("stop"))
      if (stop.source == plays.back().source) return false;
    return true;
  }

  // Times the clip started, looping or one-shot.
  int Played(const std::string& clip) const {
    return static_cast<int>(backend->Calls("play", clip).size() +
                            backend->Calls("oneShot", clip).size());
  }
};
