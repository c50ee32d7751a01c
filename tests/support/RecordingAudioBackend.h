#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

// Keeps every call that reaches the back end, with the volume that would be heard.
class RecordingAudioBackend : public engine::AudioBackend {
 public:
  struct Call {
    std::string what;  // "play", "stop", "oneShot" or "volume"
    const void* source;
    std::string clip;
    float volume;
    bool loop;
  };

  std::vector<Call> calls;

  // The calls of one kind, of one clip when given.
  std::vector<Call> Calls(const std::string& what, const std::string& clip = {}) const {
    std::vector<Call> matching;
    for (const auto& call : calls)
      if (call.what == what && (clip.empty() || call.clip == clip)) matching.push_back(call);
    return matching;
  }

 protected:
  void StartClip(const void* source, const std::string& clip, const Voice& voice) override {
    calls.push_back({"play", source, clip, voice.heard(), voice.loop});
  }
  void StopClip(const void* source) override { calls.push_back({"stop", source, "", 0.0f, false}); }
  void StartOneShot(const std::string& clip, const Voice& voice) override {
    calls.push_back({"oneShot", nullptr, clip, voice.heard(), false});
  }
  void ChangeVolume(const void* source, const Voice& voice) override {
    calls.push_back({"volume", source, "", voice.heard(), false});
  }
};
