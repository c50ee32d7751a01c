#pragma once

#include <optional>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace adnetwork {

// What the simulated networks put on screen: the full-screen ad with its countdown and close
// button, and the banners. Its frame also runs both networks, so it lives across scenes.
class AdScreen : public engine::Component {
 public:
  // Made on first use, persistent.
  static AdScreen& Ensure();

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Build();

  engine::GameObject* fullScreen_ = nullptr;
  engine::Text* countdown_ = nullptr;
  engine::Text* label_ = nullptr;
  engine::Button* close_ = nullptr;
  engine::GameObject* banners_[2][2] = {};  // network, slot
  engine::Text* bannerLabels_[2][2] = {};
  std::optional<bool> personalised_[2];  // what the banner labels say, per network
};

}  // namespace adnetwork
