/*
 * Records what the player does as named actions and performs them again from a replay. A PlayerAct
 * enters an action on construction and leaves it on destruction; an action goes to the sink if it
 * is the outermost one and the player's side is active, which means between frames or while the
 * controls are open. Random draws made on that side outside actions are recorded as skips, to keep
 * the generator in step. Perform looks up a registered handler, finds the object by its index path
 * and runs the handler at raised depth, so nothing it sets off is recorded again. All of this
 * shares one static state.
 */
#include "engine/replay/PlayerActions.h"

#include <charconv>
#include <map>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Static.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// The flags inFrame and controlsOpen say whose turn it is, and depth counts nested actions,
// whether recorded or replayed.
struct ActionsState {
  PlayerActions::Sink sink;
  std::map<std::string, PlayerActions::Handler, std::less<>> handlers;
  bool inFrame = false;
  bool controlsOpen = false;
  int depth = 0;
  std::uint64_t drawsKept = 0;  // random draws already accounted for
};
Static<ActionsState> state;

bool PlayerIsActing() {
  return state->sink && state->depth == 0 && (!state->inFrame || state->controlsOpen);
}

// Both flags may be set while controls run, so inFrame alone decides the phase.
PlayerAction::Phase CurrentPhase() {
  return state->inFrame ? PlayerAction::Phase::Controls : PlayerAction::Phase::BetweenFrames;
}

// Draws the player's side made outside any action (the bot's own choices) are kept as a
// skip, so a replay draws as many at the same point.
void KeepDraws() {
  // With 100 draws accounted for and 103 made, this sends a skip of "3" and moves the mark to 103.
  const std::uint64_t draws = Random::Draws();
  if (draws == state->drawsKept) return;
  state->sink({CurrentPhase(), "Random.Skip", {}, std::to_string(draws - state->drawsKept)});
  state->drawsKept = draws;
}

// Moves the mark past draws made while the player was not acting; the game makes those again by
// itself in a replay.
void StartActing() {
  if (state->sink) state->drawsKept = Random::Draws();
}

void StopActing() {
  if (PlayerIsActing()) KeepDraws();
}

void Enter(const char* name, const GameObject* on, std::string argument) {
  if (PlayerIsActing()) {
    // Pending draws go out before the action, so that a replay skips them before it runs the
    // handler.
    KeepDraws();
    state->sink({CurrentPhase(), name, on ? PlayerActions::IndexPath(*on) : std::string(),
                 std::move(argument)});
  }
  // Raised even when nothing is recorded, because Acting() and nested actions depend on it.
  ++state->depth;
}

// Draws made inside an outermost action are left out of the next skip, since performing the action
// again repeats them.
void Leave() {
  const bool playerSide = !state->inFrame || state->controlsOpen;
  if (--state->depth == 0 && state->sink && playerSide) state->drawsKept = Random::Draws();
}

}  // namespace

void PlayerActions::Record(Sink sink) {
  state->sink = std::move(sink);
  StartActing();
}

bool PlayerActions::Recording() { return static_cast<bool>(state->sink); }

void PlayerActions::Register(const std::string& name, Handler handler) {
  // Registering a name a second time replaces its earlier handler.
  state->handlers[name] = std::move(handler);
}

// Returns false without running anything if the name is unknown or a given path finds no object.
// Random.Skip is dealt with here and needs no handler; its argument must be a whole number with
// nothing after it.
bool PlayerActions::Perform(const PlayerAction& action) {
  if (action.name == "Random.Skip") {
    std::uint64_t count = 0;
    const auto& text = action.argument;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    Random::Skip(count);
    return true;
  }
  const auto handler = state->handlers.find(action.name);
  if (handler == state->handlers.end()) return false;
  GameObject* on = action.path.empty() ? nullptr : FindByIndexPath(action.path);
  if (!action.path.empty() && !on) return false;
  ++state->depth;
  const bool done = handler->second(on, action.argument);
  --state->depth;
  return done;
}

void PlayerActions::OpenControls() {
  state->controlsOpen = true;
  StartActing();
}

void PlayerActions::CloseControls() {
  // Must come before the flag is cleared: once the controls are closed inside a frame,
  // PlayerIsActing is false and the remaining draws would go unrecorded.
  StopActing();
  state->controlsOpen = false;
}

void PlayerActions::EnterFrame() {
  // Runs while inFrame is still false, so leftover draws are recorded under the BetweenFrames
  // phase.
  StopActing();
  state->inFrame = true;
}

void PlayerActions::LeaveFrame() {
  state->inFrame = false;
  // Closes the controls too, in case they were left open during the frame.
  state->controlsOpen = false;
  StartActing();
}

bool PlayerActions::Acting() { return state->depth > 0; }

// Gathers indexes from the object upwards and writes them in reverse: steps 2, 0, 4, 1 become
// "1/4/0/2". The path holds positions, not names, so it finds the same object only while scenes,
// roots and children keep their order.
std::string PlayerActions::IndexPath(const GameObject& object) {
  std::vector<std::size_t> steps;
  const GameObject* at = &object;
  for (; at->parent(); at = at->parent()) {
    const auto& siblings = at->parent()->children();
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == at) steps.push_back(i);
  }
  Engine& engine = Engine::Current();
  const Scene* scene = at->scene();
  std::size_t sceneIndex = 0;
  for (std::size_t i = 0; i < engine.scenes().size(); ++i)
    if (engine.scenes()[i].get() == scene) sceneIndex = i + 1;
  // An index of 0 means the scene was not among the loaded ones and is taken as the persistent
  // scene; loaded scenes are therefore numbered from 1.
  const Scene& home = sceneIndex == 0 ? engine.persistentScene() : *engine.scenes()[sceneIndex - 1];
  for (std::size_t i = 0; i < home.roots().size(); ++i)
    if (home.roots()[i].get() == at) steps.push_back(i);
  steps.push_back(sceneIndex);
  std::string path;
  for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    path += (path.empty() ? "" : "/") + std::to_string(*step);
  return path;
}

GameObject* PlayerActions::FindByIndexPath(std::string_view path) {
  std::vector<std::size_t> steps;
  // Running up to and including the text's size makes an empty piece fail: "1/" reaches a last
  // round with no digits and returns null, as does an empty path.
  for (std::size_t from = 0; from <= path.size();) {
    const std::size_t to = std::min(path.find('/', from), path.size());
    std::size_t step = 0;
    const auto [end, error] = std::from_chars(path.data() + from, path.data() + to, step);
    if (error != std::errc() || end != path.data() + to) return nullptr;
    steps.push_back(step);
    from = to + 1;
  }
  // A scene and a root are the least that can name an object.
  if (steps.size() < 2) return nullptr;
  Engine& engine = Engine::Current();
  if (steps[0] > engine.scenes().size()) return nullptr;
  const Scene& scene = steps[0] == 0 ? engine.persistentScene() : *engine.scenes()[steps[0] - 1];
  if (steps[1] >= scene.roots().size()) return nullptr;
  GameObject* at = scene.roots()[steps[1]].get();
  for (std::size_t i = 2; i < steps.size(); ++i) {
    if (steps[i] >= at->childCount()) return nullptr;
    at = &at->GetChild(steps[i]);
  }
  return at;
}

// Without a precision, to_chars gives the shortest text that reads back as the same float,
// whatever the locale; 0.1f becomes "0.1".
std::string PlayerActions::Number(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::optional<float> PlayerActions::ReadNumber(std::string_view text) {
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over after the number makes the whole argument invalid.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

namespace {

// Wraps a plain function, so the lambdas passed in cannot capture. A missing object, or one
// without the widget, makes the handler return false.
template <class Widget>
PlayerActions::Handler On(bool (*act)(Widget&, std::string_view)) {
  return [act](GameObject* on, std::string_view argument) {
    Widget* widget = on ? on->GetComponent<Widget>() : nullptr;
    return widget && act(*widget, argument);
  };
}

// The result tells whether the argument could be read, not whether the widget's value changed.
bool SetNumber(auto& widget, std::string_view argument) {
  const std::optional<float> value = PlayerActions::ReadNumber(argument);
  if (value) widget.SetValue(*value);
  return value.has_value();
}

}  // namespace

// These names are stored in recordings, so renaming one makes Perform refuse actions recorded
// under the old name.
void PlayerActions::RegisterWidgets() {
  Register("Button.Press", On<Button>([](Button& b, std::string_view) { return b.Press(); }));
  Register("Toggle.Press", On<Toggle>([](Toggle& t, std::string_view) { return t.Press(); }));
  Register("Slider.SetValue",
           On<Slider>([](Slider& s, std::string_view a) { return SetNumber(s, a); }));
  Register("Scrollbar.SetValue",
           On<Scrollbar>([](Scrollbar& s, std::string_view a) { return SetNumber(s, a); }));
  Register("InputField.Type", On<InputField>([](InputField& f, std::string_view a) {
             return f.Type(std::string(a));
           }));
  Register("InputField.SetText", On<InputField>([](InputField& f, std::string_view a) {
             f.SetText(std::string(a));
             return true;
           }));
  Register("InputField.EndEdit",
           On<InputField>([](InputField& f, std::string_view) { return f.EndEdit(); }));
}

PlayerAct::PlayerAct(const char* name, const Component& on, std::string argument)
    : PlayerAct(name, &on.gameObject(), std::move(argument)) {}

PlayerAct::PlayerAct(const char* name, const GameObject* on, std::string argument) {
  Enter(name, on, std::move(argument));
}

PlayerAct::~PlayerAct() { Leave(); }

}  // namespace engine
