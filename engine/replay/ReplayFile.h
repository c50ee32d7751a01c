#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/replay/PlayerActions.h"

namespace engine {

// A change of engine::Input made before a frame (the window's keys, mouse and gamepad).
struct InputChange {
  enum class Kind : std::uint8_t { Key, Button, Axis, Mouse, MouseButton, PadButton };
  Kind kind = Kind::Key;
  std::string name;  // the key, button, pad button or axis; the mouse button's number
  float x = 0.0f;    // the axis value, the mouse's x
  float y = 0.0f;    // the mouse's y
  bool down = false;
};

struct ReplayFrame {
  float seconds = 0.0f;  // the frame time Engine::Tick was told
  std::vector<InputChange> input;
  std::vector<PlayerAction> actions;  // in the order the player took them
};

// The state hash after a frame whose real time passed a whole second: the whole of it and a
// short hash of each object's field, in the order the simulation lists them, to tell which
// one went wrong first.
struct StateCheck {
  std::uint64_t frame = 0;  // frames run when it was taken
  std::uint32_t second = 0;
  std::uint64_t total = 0;
  std::vector<std::uint16_t> fields;
};

// A recorded run: what started it (info: format, build, seed, settings, save, command) and
// everything the player did, frame by frame, with the state checks to verify it by.
struct Replay {
  static constexpr std::uint32_t kFormatVersion = 1;

  nlohmann::ordered_json info = nlohmann::ordered_json::object();
  std::vector<ReplayFrame> frames;
  std::vector<StateCheck> checks;
  std::uint64_t finalHash = 0;

  // The file: "CCREPLAY", the format version, then one zstd frame.
  std::string Encode() const;
  // Null with the reason in `error` for a file that is not a whole replay of this format.
  static std::optional<Replay> Decode(std::string_view bytes, std::string* error);

  bool Write(const std::filesystem::path& file, std::string* error) const;
  static std::optional<Replay> Read(const std::filesystem::path& file, std::string* error);
};

}  // namespace engine
