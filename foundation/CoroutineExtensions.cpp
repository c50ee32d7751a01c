/*
 * Runs callbacks later by starting one coroutine per request on this component. Each routine waits
 * for a time, a dark enough fade image or ad consent, then invokes its callback if one is set.
 * There is no cancel handle and no timeout on the two polled conditions.
 */
#include "foundation/CoroutineExtensions.h"

#include <utility>

#include "engine/ui/Image.h"
#include "foundation/ActionExtentions.h"
#include "foundation/ConsentGate.h"
#include "foundation/GameDebugExtensions.h"

namespace game {
namespace {

constexpr float kBlackAlpha = 0.95f;

// Arguments are taken by value because the coroutine frame must own them after the starting method
// has returned.
engine::Routine CallAfter(engine::WaitRequest wait, std::function<void()> callback) {
  co_await std::move(wait);
  ActionExtentions::SafeInvoke(callback);
}

engine::Routine CallWhenBlack(engine::Ref<engine::Image> image, std::function<void()> callback) {
  while (image && image->color.a < kBlackAlpha) co_await engine::Wait::FixedStep();
  // The loop ends either when the image is black enough or when it is gone; in the second case the
  // callback is dropped.
  if (!image) {
    GameDebugExtensions::LogWarning("The screen fade image was destroyed before it went black",
                                    true);
    co_return;
  }
  ActionExtentions::SafeInvoke(callback);
}

engine::Routine CallWhenConsentAllowsAds(std::function<void()> callback) {
  while (!ConsentGate::CanRequestAds()) co_await engine::Wait::EndOfFrame();
  ActionExtentions::SafeInvoke(callback);
}

}  // namespace

void CoroutineExtensions::ReturnEventAfterTime(float timeToWait, std::function<void()> callback) {
  StartCoroutine(CallAfter(engine::Wait::Seconds(timeToWait), std::move(callback)));
}

void CoroutineExtensions::ReturnEventAfterTime_RealTime(float timeToWait,
                                                        std::function<void()> callback) {
  StartCoroutine(CallAfter(engine::Wait::RealSeconds(timeToWait), std::move(callback)));
}

void CoroutineExtensions::ReturnEventWhenScreenIsBlack(engine::Image& screenFadeImage,
                                                       std::function<void()> callback) {
  StartCoroutine(CallWhenBlack(screenFadeImage, std::move(callback)));
}

void CoroutineExtensions::WaitUntilConsentIsTaken(std::function<void()> callback) {
  StartCoroutine(CallWhenConsentAllowsAds(std::move(callback)));
}

}  // namespace game
