/*
 * Builds the screen that rebinds the controls and runs its wait for a new input. Build copies one
 * template row per action and lists its cells, whose buttons call Capture with the cell's index.
 * Capture notes that index in waiting_ and starts the engine's capture; Update passes what was
 * pressed to Take, which binds it, clears the slot, gives up or waits on. Refresh draws the texts
 * from ControlBindings, so the screen keeps no copy of the bindings, and it must follow each
 * change to them or to waiting_ that should show.
 */
#include "frontend/settings/ControlsScreen.h"

#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "engine/Translation.h"
#include "engine/ui/RectTransform.h"
#include "frontend/settings/ControlBindings.h"
#include "frontend/settings/ScreenButtons.h"
#include "ui/UiLayout.h"

namespace game {
namespace {

// What the screen says, {1} being an action (or a key) and {2} the actions bound to it.
constexpr const char* kChoose = engine::TrMark("Click a key or a gamepad button to change it");
constexpr const char* kPressKey =
    engine::TrMark("Press a key for {1}  (Escape: keep, Backspace: clear)");
constexpr const char* kPressPad =
    engine::TrMark("Press a gamepad button for {1}  (Escape: keep, Backspace: clear)");
constexpr const char* kConflict = engine::TrMark("{1} is bound to {2}");
constexpr const char* kWaiting = "...";
constexpr const char* kNone = "-";

const ControlBindings::Action* Bound(const std::string& action) {
  return ControlBindings::Find(action);
}

// An action without a binding entry shows under its raw, untranslated name.
std::string LabelOf(const std::string& action) {
  const ControlBindings::Action* bound = Bound(action);
  return bound ? engine::Tr(bound->label) : action;
}

// The row of one action: its label and its three cells, named after the action so that each
// can be found ("Forward_key0", "Forward_pad").
void AddRow(ControlsScreen& screen, engine::GameObject& original,
            const ControlBindings::Action& action, glm::vec2 at) {
  engine::GameObject& row = engine::Instantiate(original, original.parent());
  row.name = action.action + "_row";
  if (auto* rect = row.GetComponent<engine::RectTransform>()) rect->anchoredPosition = at;
  if (engine::GameObject* label = row.FindChild("actionLabel"))
    if (auto* text = label->GetComponent<engine::Text>()) text->text = engine::Tr(action.label);
  for (int slot = 0; slot <= ControlsScreen::kPadSlot; ++slot) {
    const std::string part =
        slot == ControlsScreen::kPadSlot ? "pad" : "key" + std::to_string(slot);
    // The copy still has the template's part names here ("key0", "key1", "pad"); the cell takes
    // its own name only once it is found.
    engine::GameObject* cell = row.FindChild(part);
    if (!cell) continue;
    cell->name = action.action + "_" + part;
    auto* button = cell->GetComponent<engine::Button>();
    // Taken before the push, so it is the new cell's own index. The listener keeps the index, not
    // a pointer, because `cells` may move its elements as it grows. The order of `cells` must
    // therefore stay fixed after Build.
    const std::size_t index = screen.cells.size();
    screen.cells.push_back(
        {action.action, slot, button, cell->GetComponentInChildren<engine::Text>(true)});
    if (button)
      button->onClick.AddListener([ref = engine::Ref<ControlsScreen>(&screen), index] {
        PlayButtonClick();
        if (ControlsScreen* target = ref.get()) target->Capture(index);
      });
  }
  // Each row is switched on itself, so the template can stay hidden.
  row.SetActive(true);
}

const std::map<std::string, std::function<void(ControlsScreen&)>>& Operations() {
  static const std::map<std::string, std::function<void(ControlsScreen&)>> operations{
      {"RestoreDefaults", &ControlsScreen::RestoreDefaults}, {"Close", &ControlsScreen::Close}};
  return operations;
}

}  // namespace

ControlsScreen& ControlsScreen::Build(engine::GameObject& panel) {
  // OnEnable calls Refresh, which needs the texts and cells set up below. The panel is therefore
  // off during the build and gets its earlier state back at the end.
  const bool shown = panel.activeSelf();
  panel.SetActive(false);
  const UiLayout layout("menu/controls");
  if (engine::GameObject* root = layout.Find("controlsScreen")) root->SetParent(&panel, false);
  auto& screen = panel.AddComponent<ControlsScreen>();
  screen.prompt = layout.FindComponent<engine::Text>("controlsPrompt");
  screen.conflicts = layout.FindComponent<engine::Text>("controlsConflicts");
  const ContentEntry settings = layout.settings();
  if (engine::GameObject* original = layout.Find("controlRow")) {
    const glm::vec2 columns = settings.Vector2("columnX", {-470.0f, 470.0f});
    const float top = settings.Number("firstRowY", 250.0f);
    const float step = settings.Number("rowStep", 64.0f);
    // At least 1, because the row index is taken modulo this number.
    const std::size_t perColumn =
        static_cast<std::size_t>(std::max(settings.Integer("rowsPerColumn", 9), 1));
    const auto& actions = ControlBindings::All();
    // With the fallback settings, action 10 goes to the right column (10 is not below 9) in row 10
    // % 9 = 1, at x 470 and y 250 - 64 = 186.
    for (std::size_t i = 0; i < actions.size(); ++i)
      AddRow(
          screen, *original, actions[i],
          {i < perColumn ? columns.x : columns.y, top - step * static_cast<float>(i % perColumn)});
  }
  WireScreenButtons(layout, screen, Operations());
  panel.SetActive(shown);
  return screen;
}

// Clicking another cell during a wait moves the wait there, and Refresh puts the first cell's text
// back.
void ControlsScreen::Capture(std::size_t cell) {
  if (cell >= cells.size()) return;
  waiting_ = cell;
  engine::Input::StartCapture();
  Refresh();
}

void ControlsScreen::RestoreDefaults() {
  waiting_.reset();
  engine::Input::StopCapture();
  ControlBindings::RestoreDefaults();
  Refresh();
}

// The wait ends before the panel is hidden, so OnDisable finds nothing left to do.
void ControlsScreen::Close() {
  waiting_.reset();
  engine::Input::StopCapture();
  gameObject().SetActive(false);
}

// Covers a panel hidden by other means than Close, so that no capture goes on for a screen that is
// off.
void ControlsScreen::OnDisable() {
  if (!waiting_) return;
  waiting_.reset();
  engine::Input::StopCapture();
}

void ControlsScreen::Update() {
  if (!waiting_) return;
  if (const auto pressed = engine::Input::TakeCaptured())
    Take(*pressed);
  else if (!engine::Input::Capturing())
    engine::Input::StartCapture();  // something else ended it; this screen still waits
}

// Escape keeps the binding and Backspace clears it, for keys and pad buttons alike; a pad
// cell ignores other keys and a key cell ignores pad buttons, and both wait on.
void ControlsScreen::Take(const engine::Input::Pressed& pressed) {
  // Needs waiting_ to be set, which Update checks before it calls. The reference stays good
  // because binding an input does not touch `cells`.
  const Cell& cell = cells[*waiting_];
  const bool key = pressed.kind == engine::Input::Pressed::Kind::Key;
  const bool padCell = cell.slot == kPadSlot;
  // Escape and Backspace are handled before the binding branch, so this screen cannot bind either
  // of them to an action.
  if (key && pressed.name == "Escape") {
    waiting_.reset();
  } else if (key && pressed.name == "Backspace") {
    if (padCell)
      ControlBindings::SetPad(cell.action, "");
    else
      ControlBindings::SetKey(cell.action, static_cast<std::size_t>(cell.slot), "");
    waiting_.reset();
  } else if (key != padCell) {
    // key and padCell differ exactly when input and cell match: a key (true) for a key cell
    // (false), or a pad button (false) for a pad cell (true).
    if (padCell)
      ControlBindings::SetPad(cell.action, pressed.name);
    else
      ControlBindings::SetKey(cell.action, static_cast<std::size_t>(cell.slot), pressed.name);
    waiting_.reset();
  } else {
    // The input was of the wrong kind: waiting_ stays set and a new capture replaces the one just
    // used up.
    engine::Input::StartCapture();
  }
  Refresh();
}

// What the cell binds, as a conflict names it.
std::tuple<std::string, bool, std::string> ControlsScreen::Input(const Cell& cell) {
  const ControlBindings::Action* bound = Bound(cell.action);
  const bool pad = cell.slot == kPadSlot;
  if (!bound) return {cell.action, pad, ""};
  // Has the same shape as the entries Refresh collects. An empty slot gives an empty name, which
  // Conflicts leaves out, so it is not coloured as a clash.
  return {cell.action, pad, pad ? bound->pad : bound->keys[static_cast<std::size_t>(cell.slot)]};
}

std::string ControlsScreen::Shown(const Cell& cell) const {
  const ControlBindings::Action* bound = Bound(cell.action);
  if (!bound) return kNone;
  if (cell.slot == kPadSlot) {
    std::string shown = bound->pad.empty() ? "" : engine::Input::PadButtonLabel(bound->pad);
    // The stick is shown after the button with " / " between them, or alone when no button is
    // bound.
    if (!bound->stick.empty()) shown += (shown.empty() ? "" : " / ") + bound->stick;
    return shown.empty() ? kNone : shown;
  }
  const std::string& key = bound->keys[static_cast<std::size_t>(cell.slot)];
  return key.empty() ? kNone : engine::Input::KeyLabel(key);
}

void ControlsScreen::Refresh() {
  const std::vector<ControlBindings::Conflict> found = ControlBindings::Conflicts();
  // The action is part of the entry so that only the clashing cell is coloured. If "Forward" and
  // "Fire1" share the key W, both their W cells match, while Forward's other key stays normal.
  std::set<std::tuple<std::string, bool, std::string>> clashing;  // action, pad, name
  std::string lines;
  for (const ControlBindings::Conflict& conflict : found) {
    std::string names;
    for (const std::string& action : conflict.actions) {
      names += (names.empty() ? "" : ", ") + LabelOf(action);
      clashing.insert({action, conflict.pad, conflict.name});
    }
    lines +=
        (lines.empty() ? "" : "   ") + engine::Fill(engine::Tr(kConflict), {conflict.input, names});
  }
  if (engine::Text* text = conflicts.get()) text->text = lines;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    engine::Text* text = cells[i].text.get();
    if (!text) continue;
    // An empty waiting_ equals no index, so this is false for each cell when nothing is awaited.
    const bool waitingHere = waiting_ == i;
    text->text = waitingHere ? kWaiting : Shown(cells[i]);
    // Waiting wins over a clash, so the cell being changed stands out even if its old input
    // conflicts.
    text->color = waitingHere                          ? waitingColour
                  : clashing.contains(Input(cells[i])) ? conflictColour
                                                       : normalColour;
  }
  if (engine::Text* text = prompt.get()) {
    const char* pattern = !waiting_                           ? kChoose
                          : cells[*waiting_].slot == kPadSlot ? kPressPad
                                                              : kPressKey;
    // kChoose has no placeholder, so the empty name given when nothing is awaited does not show.
    text->text =
        engine::Fill(engine::Tr(pattern), {waiting_ ? LabelOf(cells[*waiting_].action) : ""});
  }
}

}  // namespace game
