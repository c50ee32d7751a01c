#pragma once

#include <list>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "ui/ContentEntry.h"

namespace game {

// The widget trees of a screen, read from a layout file in assets/ui/: canvases, panels,
// texts, images, buttons, sliders and effects with their RectTransform layout. A node names
// the operations its button (or its timed switch-off, "onEnable") runs and the game component
// it carries; the screen's builder attaches both. Objects are found again by name, which the layout
// gives each after the field that points at it.
class UiLayout {
 public:
  // What a node asks of the builder: an operation for one of its button's events, or a
  // component with the node's settings.
  struct Request {
    engine::GameObject* object;
    std::string kind;  // "onClick", "onDown", "onUp", "onEnable" or "component"
    std::string value;
    ContentEntry settings;
  };

  // Reads assets/ui/<name>.json and builds its "roots" in the scene being built. A layout
  // that cannot be read is logged and builds nothing. A node with "include": "<file>" gets
  // the roots of assets/ui/<file>.json as further children.
  explicit UiLayout(const std::string& name);
  UiLayout(const UiLayout&) = delete;
  UiLayout& operator=(const UiLayout&) = delete;

  // The first object of that name in `within` (anywhere when null), logged when missing.
  engine::GameObject* Find(std::string_view name, const engine::GameObject* within = nullptr) const;
  template <class T>
  T* FindComponent(std::string_view name, const engine::GameObject* within = nullptr) const {
    engine::GameObject* object = Find(name, within);
    return object ? object->GetComponent<T>() : nullptr;
  }
  const std::vector<Request>& requests() const { return requests_; }
  // Adds the components the nodes ask for, each by its attach function in `table` (by type);
  // an unknown type is logged.
  using Attach = void (*)(const UiLayout&, const Request&);
  void AttachComponents(const std::map<std::string, Attach>& table) const;
  // The layout's own top-level values.
  ContentEntry settings() const { return ContentEntry(layout_, name_); }

 private:
  static nlohmann::json Read(const std::string& name);
  void BuildIncluded(const ContentEntry& node, engine::GameObject& parent);
  engine::GameObject& BuildNode(const ContentEntry& node, engine::GameObject* parent);
  void AddWidget(const ContentEntry& node, engine::GameObject& object);
  void NoteRequests(const ContentEntry& node, engine::GameObject& object);

  std::string name_;
  nlohmann::json layout_;
  std::list<nlohmann::json> included_;      // the requests' settings point into these
  std::vector<engine::GameObject*> built_;  // in build order; valid while the scene is built
  std::vector<Request> requests_;
};

}  // namespace game
