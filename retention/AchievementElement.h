/*
 * Declares a list row that holds its record's id and references to the widgets showing it. Whoever
 * fills the list sets the id and the animation flag; the flag has to be set before Start, which
 * reads it once.
 */
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

// One row of the achievements list; its claim button pays the row's record.
class AchievementElement : public engine::Component {
 public:
  std::string animatorTriggerFadeAnimationName = "Fade";
  bool playAnimationInStart = false;
  // Looked up again by Fade on each call, which replaces an assigned value.
  engine::Ref<engine::Animator> animator;
  // Read at click time, so a later change redirects the claim.
  int achievementID = 0;
  engine::Ref<engine::Text> header;
  engine::Ref<engine::Text> state;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Slider> progressBar;
  // May be empty or lack a Button; Start then adds no listener.
  engine::Ref<engine::GameObject> claimButton;

  int GetAchievementID() const { return achievementID; }
  int SetAchievementID(int id) { return achievementID = id; }
  bool SetAnimationState(bool play) { return playAnimationInStart = play; }
  void Fade();
  void OnAchivementClaimed();

 protected:
  void Start() override;
};

}  // namespace game
