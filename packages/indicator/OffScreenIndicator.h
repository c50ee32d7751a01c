#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "packages/indicator/Panel.h"
#include "packages/indicator/Target.h"

namespace indicator {

// Tracks every enabled Target: makes one panel per target from `panelTemplate` on its own
// canvas ("Indicator_Canvas"), shows the panel's on-screen form over a target the camera
// sees and its off-screen form at the screen edge toward one it does not, and runs the
// panel's transitions when a form comes or goes. It places the panels at the end of every
// frame, once the camera has moved. A panel never covers the widgets in `keepClearOf`: one
// that would is moved toward the screen centre along its line to the target, in its
// off-screen form, so it still points the way.
class OffScreenIndicator : public engine::Component {
 public:
  static constexpr const char* kCanvasName = "Indicator_Canvas";

  engine::Ref<engine::GameObject> panelTemplate;
  engine::Ref<engine::Camera> targetCamera;  // the main camera when empty
  float edgeDistance = 0.08f;                // off-screen markers, as a share of the screen
  Transition enableTransition = Transition::Scale;
  Transition disableTransition = Transition::Fade;
  float transitionDuration = 0.25f;
  int canvasSortingOrder = 1;
  // HUD widgets the panels keep off while the widgets are shown.
  std::vector<engine::Ref<engine::RectTransform>> keepClearOf;
  // Rows of HUD widgets that markers at the screen edge keep off as one area, the box round
  // a row's shown widgets, so none sits in a gap between two buttons.
  std::vector<std::vector<engine::Ref<engine::RectTransform>>> edgeKeepsClearOf;
  // The HUD the panels belong to, when set: they show only while it does, and only inside
  // its rectangle (the whole window otherwise).
  engine::Ref<engine::RectTransform> hud;

  // Raised once for each panel made, with the tracked object, before its first placing.
  engine::Event<engine::GameObject&, Panel&> onPanelCreated;
  // Raised when the viewer wakes and makes its canvas.
  engine::Event<engine::GameObject&> onCanvasCreated;

  engine::GameObject* canvas() const { return canvas_.get(); }
  // The panel shown for this target, or null.
  Panel* PanelOf(const engine::GameObject& target) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  enum class Form { Hidden, On, Off };
  struct Tracked {
    engine::Ref<Target> target;
    engine::Ref<Panel> panel;
    Form form = Form::Hidden;
  };

  engine::Routine PlaceEveryFrame();
  void Refresh();
  void DropLostTargets();
  void AddNewTargets();
  // This frame's window, how the canvas sits in it and where no panel's middle may go.
  struct Screen {
    glm::vec2 window{0.0f};
    glm::vec2 canvasOffset{0.0f};
    glm::vec2 canvasSize{1.0f};
    float canvasScale = 1.0f;
    bool hudShown = true;
    engine::Rect bounds;                      // window pixels, where panels may go
    std::vector<engine::Rect> blocked;        // window pixels
    std::vector<engine::Rect> blockedAtEdge;  // those, and the boxes of the rows
  };

  const Screen& ScreenNow();
  void Place(Tracked& tracked, const engine::Camera* camera, const Screen& screen);
  void Show(Panel& panel, Form from, Form to, bool animated = true);
  void Enter(Panel& panel, engine::GameObject& form);
  void Leave(Panel& panel, engine::GameObject& form);

  engine::Ref<engine::GameObject> canvas_;
  std::vector<Tracked> tracked_;
  Screen screen_;
};

}  // namespace indicator
