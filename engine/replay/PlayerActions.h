#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

// What the player does to the game, kept where it happens so a replay can do it again at
// the same point of the same frame. The player acts between frames (the window's events, a
// pilot's taps) and inside the updates of the player's controls (keys, gamepad, the bot);
// everything the game itself does in answer is not the player's, and is not kept.
struct PlayerAction {
  enum class Phase : std::uint8_t { BetweenFrames, Controls };
  Phase phase = Phase::BetweenFrames;
  std::string name;      // a registered handler: "Button.Press", "Drive" ...
  std::string path;      // the object acted on (IndexPath), empty for none
  std::string argument;  // bytes the handler reads
};

class PlayerActions {
 public:
  using Sink = std::function<void(const PlayerAction&)>;
  using Handler = std::function<bool(GameObject* on, std::string_view argument)>;

  // Every action the player takes from now on goes to the sink, random draws of the controls
  // among them ("Random.Skip"); an empty sink stops.
  static void Record(Sink sink);
  static bool Recording();

  // How a replay does an action again; false when the name is unknown or the object is
  // gone.
  static void Register(const std::string& name, Handler handler);
  static bool Perform(const PlayerAction& action);

  // Inside Tick only the player's controls act for the player: they open and close this.
  static void OpenControls();
  static void CloseControls();
  // Engine::Tick marks the frame; between frames the player is the one acting.
  static void EnterFrame();
  static void LeaveFrame();

  // True while an action is being done (kept or replayed): what it sets off is its own.
  static bool Acting();

  // A path of child indexes from a scene root that finds the same object in a replay of the
  // same run ("1/4/0/2": scene 1, root 4, ...; scene 0 is the persistent one).
  static std::string IndexPath(const GameObject& object);
  static GameObject* FindByIndexPath(std::string_view path);

  // A float as an argument, the same to the last bit when read back.
  static std::string Number(float value);
  static std::optional<float> ReadNumber(std::string_view text);

  // The engine's widgets: buttons, toggles, sliders, scroll bars, text fields.
  static void RegisterWidgets();
};

// Marks an action for its length: kept when the player takes it, and whatever it sets off
// is not kept again.
class PlayerAct {
 public:
  PlayerAct(const char* name, const Component& on, std::string argument = {});
  PlayerAct(const char* name, const GameObject* on, std::string argument = {});
  ~PlayerAct();
  PlayerAct(const PlayerAct&) = delete;
  PlayerAct& operator=(const PlayerAct&) = delete;
};

}  // namespace engine
