/*
 * Averages the frame rate over short stretches of real time and shows it in a label that Awake
 * creates. Update counts frames and refreshes the text only when an interval has passed, while
 * Start sets the point the first interval is measured from.
 */
#include "frontend/settings/ShowFps.h"

#include <algorithm>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

// The number with at most `decimals` places and no trailing zeros ("0.####").
std::string Trimmed(float value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
  std::string text = buffer;
  // Without a decimal point the zeros are significant: "100" must not become "1".
  if (text.find('.') == std::string::npos) return text;
  // "60.0" loses its zero here and its point on the next line, leaving "60".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string ShowFps::Format(float framesPerSecond) {
  // The floor keeps the division finite when the rate is 0.
  return Trimmed(1000.0f / std::max(framesPerSecond, 0.00001f), 4) + " ms\n" +
         Trimmed(framesPerSecond, 1) + " fps";
}

void ShowFps::Awake() {
  auto& object = engine::GameObject::Create("fpsLabel", &gameObject());
  auto& rect = object.AddComponent<engine::RectTransform>();
  // Anchor and pivot share the top-left corner, so the offset below runs right and down from it.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};
  rect.anchoredPosition = {10.0f, -10.0f};
  rect.sizeDelta = {400.0f, 40.0f};
  auto& text = object.AddComponent<engine::Text>();
  text.alignment = engine::TextAnchor::MiddleLeft;
  text.color = engine::Color::White();
  label_ = &text;
}

void ShowFps::Start() {
  lastInterval = engine::Time::realtimeSinceStartup();
  frames = 0;
}

void ShowFps::Update() {
  ++frames;
  timeNow = engine::Time::realtimeSinceStartup();
  if (timeNow > lastInterval + updateInterval) {
    // 15 frames over 0.25 seconds give 60.
    fps = static_cast<float>(frames) / (timeNow - lastInterval);
    fpsText = Format(fps);
    frames = 0;
    lastInterval = timeNow;
  }
  if (engine::Text* text = label_.get()) text->text = fpsText;
}

}  // namespace game
