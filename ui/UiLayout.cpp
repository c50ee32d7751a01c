/*
 * Builds a tree of game objects from a JSON layout. The constructor reads the file and BuildNode
 * works down from each root, adding the components a node asks for and pulling in included files.
 * What the layout can't do itself, such as click actions and game components, is noted in
 * requests_. AttachComponents serves the component requests once the tree stands, so an attach
 * function can Find objects anywhere in it.
 */
#include "ui/UiLayout.h"

#include "engine/Resources.h"
#include "engine/Translation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/WaitAndDisable.h"
#include "ui/HoldButton.h"
#include "ui/RotateUI.h"
#include "ui/RotatingUI.h"
#include "ui/SteeringWheelControl.h"
#include "ui/TextGradient1.h"

namespace game {
namespace {

// Each fallback is the transform's present value, so a node without a "rect", or with part of one,
// keeps the defaults for the rest.
void Layout(const ContentEntry& rect, engine::RectTransform& transform) {
  transform.anchorMin = rect.Vector2("anchorMin", transform.anchorMin);
  transform.anchorMax = rect.Vector2("anchorMax", transform.anchorMax);
  transform.pivot = rect.Vector2("pivot", transform.pivot);
  transform.anchoredPosition = rect.Vector2("position", transform.anchoredPosition);
  transform.sizeDelta = rect.Vector2("size", transform.sizeDelta);
}

// Buttons and other widgets built on an image stop taps as a panel does; "raycastTarget" in the
// node overrides that either way.
void AddImage(const ContentEntry& node, engine::GameObject& object) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = node.Text("sprite", "");
  image.color = node.Colour("colour", image.color);
  // A panel stops taps to what lies behind it; a picture on a screen lets them through.
  image.raycastTarget = node.Flag("raycastTarget", node.Text("widget", "empty") != "image");
  // The key's presence decides, not its value: a bar that starts full needs "fillAmount": 1 to be
  // of the type that can be drained later.
  if (node.Has("fillAmount")) {
    image.type = engine::Image::Type::Filled;
    image.fillAmount = node.Number("fillAmount", 1.0f);
  }
}

void AddText(const ContentEntry& node, engine::GameObject& object) {
  auto& text = object.AddComponent<engine::Text>();
  // Translated once, as the widget is built, so the component holds the translated text and not
  // the original.
  text.text = engine::Tr(node.Text("text", ""));
  text.color = node.Colour("colour", engine::Color::White());
  text.fontSize = node.Integer("fontSize", text.fontSize);
}

void AddSlider(const ContentEntry& node, engine::GameObject& object) {
  auto& slider = object.AddComponent<engine::Slider>();
  slider.SetValueWithoutNotify(node.Number("value", 1.0f));
}

void AddParticles(const ContentEntry& node, engine::GameObject& object) {
  auto& particles = object.AddComponent<engine::ParticleSystem>();
  particles.playOnAwake = node.Flag("playOnAwake", false);
  particles.loop = node.Flag("loop", false);
  particles.duration = node.Number("duration", 2.0f);
}

// "gradient": {"horizontal": bool, "offset": x, "start": colour, "end": colour}.
void AddGradient(const ContentEntry& gradient, engine::GameObject& object) {
  auto& effect = object.AddComponent<TextGradient1>();
  effect.GradientType = gradient.Flag("horizontal", false) ? TextGradient1::Type::Horizontal
                                                           : TextGradient1::Type::Vertical;
  effect.Offset = gradient.Number("offset", effect.Offset);
  effect.StartColor = gradient.Colour("start", effect.StartColor);
  effect.EndColor = gradient.Colour("end", effect.EndColor);
}

// "turn" degrees a frame that pause stops, "spin" degrees a frame that it does not.
void AddTurning(const ContentEntry& node, engine::GameObject& object) {
  // A node may have both, and the turns then add up. A value of the wrong kind still adds its
  // component: a bad "turn" stands still, a bad "spin" goes at 0.1.
  if (node.Has("turn")) object.AddComponent<RotateUI>().speed = node.Number("turn", 0.0f);
  if (node.Has("spin")) object.AddComponent<RotatingUI>().rotationSpeed = node.Number("spin", 0.1f);
}

// Walks up the parents, and counts an object as within itself.
bool Within(const engine::GameObject& object, const engine::GameObject* root) {
  for (const engine::GameObject* at = &object; at; at = at->parent())
    if (at == root) return true;
  return false;
}

}  // namespace

// A layout that can't be read comes back as an empty object, so it has no roots and builds
// nothing, and the constructor still finishes.
UiLayout::UiLayout(const std::string& name) : name_("ui/" + name) {
  layout_ = Read(name);
  for (const ContentEntry& root : settings().List("roots")) BuildNode(root, nullptr);
}

// Gives back an object in every case and logs both kinds of failure: a file that could not be
// read, and JSON such as a list, which has no error text of its own.
nlohmann::json UiLayout::Read(const std::string& name) {
  std::string error;
  auto read = engine::Resources::ReadJsonFile(
      engine::Resources::AssetsDir() / "ui" / (name + ".json"), error);
  if (read && read->is_object()) return std::move(*read);
  GameDebugExtensions::LogError(
      "The layout ui/" + name + " could not be read: " + (read ? "not an object" : error), true);
  return nlohmann::json::object();
}

// A panel kept in a file of its own ("include": "menu/settings") brings that file's roots in
// as its children, so each screen's widgets can live with the screen.
void UiLayout::BuildIncluded(const ContentEntry& node, engine::GameObject& parent) {
  const std::string file = node.Text("include", "");
  if (file.empty()) return;
  // Stored before it is read, because entries point into the JSON and requests_ keeps some of them
  // after the build. The stored documents must also keep their addresses as nested includes add
  // more.
  included_.push_back(Read(file));
  const ContentEntry included(included_.back(), "ui/" + file);
  for (const ContentEntry& root : included.List("roots")) BuildNode(root, &parent);
}

// Works depth first: an object is complete with its own components before its children are made,
// and listed children come before included ones.
engine::GameObject& UiLayout::BuildNode(const ContentEntry& node, engine::GameObject* parent) {
  auto& object = engine::GameObject::Create(node.Text("name", "Unnamed"), parent);
  // Noted before the children, so built_ has parents ahead of their descendants, the order in
  // which Find searches.
  built_.push_back(&object);
  auto& layout = object.AddComponent<engine::RectTransform>();
  Layout(node.Child("rect"), layout);
  layout.sitsOn = node.Texts("sitsOn");
  object.transform().SetLocalEulerAngles({0.0f, 0.0f, node.Number("rotation", 0.0f)});
  AddWidget(node, object);
  if (node.Flag("animator", false)) object.AddComponent<engine::Animator>();
  if (node.Has("gradient")) AddGradient(node.Child("gradient"), object);
  AddTurning(node, object);
  // Without this key the object gets no timer; "realtime" alone does nothing.
  if (node.Has("disableAfter")) {
    auto& timer = object.AddComponent<WaitAndDisable>();
    timer.waitTime = node.Number("disableAfter", 2.0f);
    timer.isRealtime = node.Flag("realtime", false);
  }
  NoteRequests(node, object);
  for (const ContentEntry& child : node.List("children")) BuildNode(child, &object);
  BuildIncluded(node, object);
  // Done last, so a node that starts hidden has its whole subtree built before it is switched off.
  object.SetActive(node.Flag("active", true));
  return object;
}

// A node without "widget" counts as "empty" and is a bare container. An unknown kind is logged,
// but its object stays and its children are still built.
void UiLayout::AddWidget(const ContentEntry& node, engine::GameObject& object) {
  const std::string widget = node.Text("widget", "empty");
  if (widget == "canvas") {
    object.AddComponent<engine::Canvas>().sortingOrder = node.Integer("sortingOrder", 0);
  } else if (widget == "panel" || widget == "image") {
    AddImage(node, object);
  } else if (widget == "text") {
    AddText(node, object);
  } else if (widget == "button") {
    AddImage(node, object);
    object.AddComponent<engine::Button>();
  } else if (widget == "holdButton") {
    AddImage(node, object);
    object.AddComponent<HoldButton>();
  } else if (widget == "steeringWheel") {
    AddImage(node, object);
    object.AddComponent<SteeringWheelControl>();
  } else if (widget == "inputField") {
    AddImage(node, object);
    object.AddComponent<engine::InputField>();
  } else if (widget == "slider") {
    AddSlider(node, object);
  } else if (widget == "particles") {
    AddParticles(node, object);
  } else if (widget != "empty") {
    GameDebugExtensions::LogError(node.where() + ": unknown widget '" + widget + "'", true);
  }
}

// Makes one request for each action: "onClick": ["A", "B"] gives two, and a plain "A" gives one.
// These carry the whole node, whereas a component request carries just its "component" object, so
// attach code reads its settings straight from there.
void UiLayout::NoteRequests(const ContentEntry& node, engine::GameObject& object) {
  for (const char* event : {"onClick", "onDown", "onUp", "onEnable"})
    for (const std::string& action : node.Texts(event))
      requests_.push_back({&object, event, action, node});
  // A missing "component" reads as an empty entry, which has no "type" and so makes no request.
  const ContentEntry component = node.Child("component");
  if (component.Has("type"))
    requests_.push_back({&object, "component", component.Text("type", ""), component});
}

// Goes in build order, parents before children, and passes over the event requests. An unknown
// name is logged and the rest are still attached. Each call attaches again, so a second one would
// repeat the work.
void UiLayout::AttachComponents(const std::map<std::string, Attach>& table) const {
  for (const Request& request : requests_) {
    if (request.kind != "component") continue;
    const auto attach = table.find(request.value);
    if (attach != table.end())
      attach->second(*this, request);
    else
      GameDebugExtensions::LogError(
          "'" + request.object->name + "' asks for an unknown component '" + request.value + "'",
          true);
  }
}

// Names may repeat: the first object built wins, and within narrows the search to one subtree, its
// root included. Hidden objects are found too. A miss is logged and gives null, which callers must
// check.
engine::GameObject* UiLayout::Find(std::string_view name, const engine::GameObject* within) const {
  for (engine::GameObject* object : built_)
    if (object->name == name && (!within || Within(*object, within))) return object;
  GameDebugExtensions::LogError(name_ + " has no object named '" + std::string(name) + "'" +
                                    (within ? " under '" + within->name + "'" : ""),
                                true);
  return nullptr;
}

}  // namespace game
