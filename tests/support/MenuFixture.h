/*
 * Loads the main menu and lets a test press, query and read its widgets by name. Lookups go
 * through Find afresh on each call, so no widget pointer is kept between frames; OpenMenu comes
 * before them.
 */
#pragma once

#include <string>

#include "apps/GameScenes.h"
#include "engine/Scene.h"
#include "engine/scenario/ObjectPath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/menu/MainMenu.h"
#include "support/EngineFixture.h"

// The real menu scene on a fresh engine, with its widgets found by name as a player sees them.
class MenuTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGameScenes();
  }

  void OpenMenu() {
    engine::SceneManager::LoadScene("MainMenu");
    Frames(2);
  }

  // Dereferences the instance unchecked, so the menu must exist by now.
  static game::MainMenu& menu() { return *game::MainMenu::Instance(); }
  static engine::GameObject* Find(const std::string& name) {
    auto found = engine::ResolveObjectPath(name);
    // A lookup that yields anything but an object becomes null, which the helpers below report as
    // false or "<missing>".
    auto** object = std::get_if<engine::GameObject*>(&found);
    return object ? *object : nullptr;
  }
  static bool Shown(const std::string& name) {
    engine::GameObject* object = Find(name);
    return object && object->activeInHierarchy();
  }
  static bool Interactable(const std::string& name) {
    engine::GameObject* object = Find(name);
    return object && object->GetComponent<engine::Button>()->interactable;
  }
  // The frame runs even after a refused press; the result is taken before it.
  bool Press(const std::string& name) {
    engine::GameObject* object = Find(name);
    const bool pressed = object && object->GetComponent<engine::Button>()->Press();
    Frames(1);
    return pressed;
  }
  static std::string TextOf(const std::string& name) {
    engine::GameObject* object = Find(name);
    return object ? object->GetComponent<engine::Text>()->text : "<missing>";
  }
};
