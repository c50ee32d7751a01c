#pragma once

#include <map>
#include <vector>

#include "engine/ui/Slider.h"
#include "packages/indicator/Panel.h"

namespace game {

class VehicleDamage;

// The indicator panel of one tracked vehicle: the kit's two forms plus a health bar that
// follows the vehicle's hit points, and the transitions the kit runs on the forms.
class IndicatorPanel : public indicator::Panel {
 public:
  engine::Ref<engine::Slider> healthSlider;
  engine::Ref<VehicleDamage> damage;  // set when the kit makes the panel for a vehicle

  // The kit's panel-made hook: hands the tracked vehicle's damage to its panel.
  static void OnPanelCreated(engine::GameObject& target, indicator::Panel& panel);

  void StopTransitions(engine::Transform& target) override;
  void ResetForm(engine::Transform& form) override;
  void SlideTransition(engine::Transform& target, glm::vec3 startPos, glm::vec3 endPos,
                       float duration, bool DisableOnFinish) override;
  void FadeTransition(engine::Transform& target, int targetAlpha, float duration,
                      bool DisableOnFinish) override;
  void ScaleTransition(engine::Transform& target, glm::vec2 startSize, glm::vec3 endSize,
                       float duration, bool DisableOnFinish) override;
  void RotateTransition(engine::Transform& target, glm::quat startRotation, glm::quat endRotation,
                        float duration, bool DisableOnFinish) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine CoSlideTransition(engine::Ref<engine::GameObject> target, glm::vec3 startPos,
                                    glm::vec3 endPos, float duration, bool DisableOnFinish);
  engine::Routine CoFadeTransition(engine::Ref<engine::GameObject> target, int targetAlpha,
                                   float duration, bool DisableOnFinish);
  engine::Routine CoScaleTransition(engine::Ref<engine::GameObject> target, glm::vec3 startSize,
                                    glm::vec3 endSize, float duration, bool DisableOnFinish);
  engine::Routine CoRotateTransition(engine::Ref<engine::GameObject> target,
                                     glm::quat startRotation, glm::quat endRotation, float duration,
                                     bool DisableOnFinish);
  // The local position or scale stepped from start to end over the duration.
  engine::Routine CoStepTowards(engine::Ref<engine::GameObject> target,
                                engine::LocalVector engine::Transform::*value, glm::vec3 start,
                                glm::vec3 end, float duration);
  void Run(engine::Transform& target, engine::Routine routine);
  // How the form was when first touched, which a reset restores.
  struct Rest {
    glm::vec3 position;
    glm::vec3 scale;
    glm::quat rotation;
  };
  const Rest& RestOf(engine::Transform& form);
  bool AFormIsShown() const;
  void SetAlpha(engine::GameObject& target, float alpha);

  std::map<const engine::GameObject*, engine::RoutineHandle> running_;
  std::map<const engine::GameObject*, Rest> rest_;
  // Each graphic's own alpha, which a fade scales.
  std::map<const engine::Object*, float> baseAlpha_;
};

}  // namespace game
