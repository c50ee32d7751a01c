/*
 * Renders the loaded scenes as one JSON string. DumpScenes gathers the persistent scene and then
 * the engine's scene list, DumpScene walks each scene's object trees, and DumpObject writes a
 * single object. Objects land in one flat array per scene, so the JSON itself isn't nested like
 * the trees.
 */
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/scenario/ObjectPath.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

nlohmann::json DumpObject(const GameObject& object) {
  nlohmann::json entry{{"path", PathOf(object)},
                       {"activeSelf", object.activeSelf()},
                       {"active", object.activeInHierarchy()}};
  // Each key from here on appears only when the object has that component, so a missing key
  // differs from a zero or false value.
  if (const auto* text = object.GetComponent<Text>()) entry["text"] = text->text;
  if (const auto* image = object.GetComponent<Image>()) entry["fill"] = image->fillAmount;
  if (const auto* slider = object.GetComponent<Slider>()) entry["slider"] = slider->value();
  if (const auto* button = object.GetComponent<Button>())
    entry["interactable"] = button->interactable;
  return entry;
}

nlohmann::json DumpScene(const Scene& scene) {
  // An explicit array keeps a scene without objects as [] instead of null.
  nlohmann::json objects = nlohmann::json::array();
  for (GameObject* root : scene.GetRootGameObjects())
    root->ForEachInTree([&](GameObject& object) { objects.push_back(DumpObject(object)); });
  return {{"name", scene.name()}, {"objects", objects}};
}

}  // namespace

std::string DumpScenes() {
  Engine& e = Engine::Current();
  nlohmann::json scenes = nlohmann::json::array();
  scenes.push_back(DumpScene(e.persistentScene()));
  for (const auto& scene : e.scenes()) scenes.push_back(DumpScene(*scene));
  // With no active scene its name is written as an empty string, so the key is present either way.
  const nlohmann::json snapshot{{"scenes", scenes},
                                {"activeScene", e.activeScene() ? e.activeScene()->name() : ""},
                                {"timeScale", Time::timeScale()},
                                {"time", e.time().time},
                                {"frame", e.time().frameCount}};
  return snapshot.dump();
}

}  // namespace engine
