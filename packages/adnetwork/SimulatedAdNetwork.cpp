/*
 * Imitates an ad network by turning each request into a callback with a due time. Requests queue
 * it in due_, Update moves what is due to work_, and the worker thread runs it while Update
 * blocks. The mutex guards only work_ and running_; the remaining state is also changed by
 * callbacks, which works because the thread calling Update stands still meanwhile. A callback must
 * therefore not wait for that thread, or neither would go on.
 */
#include "packages/adnetwork/SimulatedAdNetwork.h"

#include <algorithm>

#include "engine/Static.h"
#include "engine/Time.h"

namespace adnetwork {
namespace {

engine::Static<std::shared_ptr<SimulatedAdNetwork>> first{};
engine::Static<std::shared_ptr<SimulatedAdNetwork>> mediation{};
engine::Static<bool> autoClose{true};

SimulatedAdNetwork& Made(engine::Static<std::shared_ptr<SimulatedAdNetwork>>& network,
                         const char* name) {
  if (!network.get()) network = std::make_shared<SimulatedAdNetwork>(name);
  return *network.get();
}

}  // namespace

// The thread starts inside the initialiser list. It is the last member declared, so the mutex,
// conditions and queue that Work uses exist before it runs and outlive it on destruction.
SimulatedAdNetwork::SimulatedAdNetwork(std::string name)
    : name_(std::move(name)), thread_([this](std::stop_token stop) { Work(stop); }) {}

// The join happens in the jthread's own destructor, after this body.
SimulatedAdNetwork::~SimulatedAdNetwork() {
  thread_.request_stop();
  wake_.notify_all();
}

SimulatedAdNetwork& SimulatedAdNetwork::First() { return Made(first, "first"); }
SimulatedAdNetwork& SimulatedAdNetwork::Mediation() { return Made(mediation, "mediation"); }
void SimulatedAdNetwork::SetAutoClose(bool value) { autoClose = value; }
bool SimulatedAdNetwork::AutoClose() { return autoClose; }

double SimulatedAdNetwork::Now() const { return engine::Time::realtimeSinceStartup(); }

// Nothing runs at once: even a delay of 0 waits for an Update.
void SimulatedAdNetwork::After(double seconds, std::function<void()> callback) {
  due_.push_back({Now() + seconds, std::move(callback)});
}

void SimulatedAdNetwork::Initialize(std::function<void(bool)> done) {
  After(behaviour.initSeconds, [this, done] {
    // Read when the answer falls due, so a switch flipped during the delay still counts.
    initialized_ = !behaviour.failInitialisation;
    done(initialized_);
  });
}

void SimulatedAdNetwork::GatherConsent(std::function<void(std::string)> done) {
  if (behaviour.consentFormFails) {
    After(behaviour.initSeconds, [done] { done("consent form unavailable"); });
    return;
  }
  consentForms_.push_back(std::move(done));
  // Tests whether an answer exists, not whether it was yes; an earlier "no" also answers the form.
  if (personalised_) AnswerConsentForms();
}

void SimulatedAdNetwork::SetUserConsent(bool personalised) {
  personalised_ = personalised;
  AnswerConsentForms();
}

void SimulatedAdNetwork::AnswerConsentForms() {
  for (auto& done : consentForms_)
    After(behaviour.initSeconds, [this, done = std::move(done)] {
      // Either answer allows requests; a "no" only makes the ads non-personalised.
      canRequestAds_ = true;
      done({});
    });
  consentForms_.clear();
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string& unitId,
                              std::function<void(std::string)> done) {
  ++loadsRequested_;
  // Drawn at request time from a fixed seed, so the same sequence of loads gives the same fills.
  // The draw is below 1, so a rate of 1 always fills and 0 never does.
  const bool fills = std::uniform_real_distribution<double>(0.0, 1.0)(random_) < behaviour.fillRate;
  After(behaviour.loadSeconds, [this, format, fills, empty = unitId.empty(), done] {
    if (!initialized_) return done("network not initialised");
    if (empty) return done("no ad unit id");
    if (!fills) return done("No fill");
    loadedUntil_[format] = Now() + behaviour.expirySeconds;
    done({});
  });
}

// An ad on screen makes every format unready, so two never overlap in one network.
bool SimulatedAdNetwork::IsReady(AdFormat format) const {
  const auto loaded = loadedUntil_.find(format);
  return initialized_ && !showing_ && loaded != loadedUntil_.end() && Now() < loaded->second;
}

bool SimulatedAdNetwork::Show(AdFormat format, ShowCallbacks callbacks) {
  if (!IsReady(format)) return false;
  loadedUntil_.erase(format);
  ++shows_;
  ++showsOf_[format];
  // While paused, the end is counted from the start of the pause, because resuming adds the whole
  // pause. Paused at 100 and shown at 103 for 5 seconds, it ends at 105; resuming at 110 moves
  // that to 115, leaving the full 5.
  showing_ =
      Showing{format, pausedAt_.value_or(Now()) + behaviour.showSeconds, std::move(callbacks)};
  if (showing_->callbacks.displayed) After(0.0, showing_->callbacks.displayed);
  return true;
}

double SimulatedAdNetwork::SecondsLeft() const {
  return showing_ ? std::max(0.0, showing_->endsAt - pausedAt_.value_or(Now())) : 0.0;
}

void SimulatedAdNetwork::SetAppPaused(bool paused) {
  // A repeated call is ignored, so a second pause cannot overwrite the time the first began.
  if (paused == pausedAt_.has_value()) return;
  if (paused) {
    pausedAt_ = Now();
    return;
  }
  if (showing_) showing_->endsAt += Now() - *pausedAt_;
  pausedAt_.reset();
}

bool SimulatedAdNetwork::Close() {
  if (!showing_ || SecondsLeft() > 0.0) return false;
  Showing ended = std::move(*showing_);
  showing_.reset();
  Complete(std::move(ended));
  return true;
}

// Only queues the callbacks. Duplicates repeat the whole sequence, not each call in turn, and
// hidden is still reported when completions are dropped.
void SimulatedAdNetwork::Complete(Showing ended) {
  const int copies = behaviour.duplicateCallbacks ? 2 : 1;
  for (int i = 0; i < copies; ++i) {
    if (!behaviour.dropCompletions) {
      if (ended.format == AdFormat::RewardedInterstitial && ended.callbacks.rewarded)
        After(0.0, ended.callbacks.rewarded);
      if (ended.callbacks.revenuePaid) After(0.0, ended.callbacks.revenuePaid);
    }
    if (ended.callbacks.hidden) After(0.0, ended.callbacks.hidden);
  }
}

void SimulatedAdNetwork::Destroy(AdFormat format) { loadedUntil_.erase(format); }

void SimulatedAdNetwork::CreateBanner(int slot, BannerPosition position) {
  banners_[slot] = {false, position};
}

BannerPosition SimulatedAdNetwork::PositionOf(int slot) const {
  const auto banner = banners_.find(slot);
  if (banner != banners_.end() && banner->second.position) return *banner->second.position;
  return slot == 1 ? BannerPosition::TopLeft : BannerPosition::TopRight;
}

// Creates a missing entry without a position, which PositionOf answers with the slot's default.
void SimulatedAdNetwork::ShowBanner(int slot) { banners_[slot].shown = true; }
void SimulatedAdNetwork::HideBanner(int slot) { banners_[slot].shown = false; }
void SimulatedAdNetwork::DestroyBanner(int slot) { banners_.erase(slot); }
bool SimulatedAdNetwork::IsBannerShown(int slot) const {
  const auto banner = banners_.find(slot);
  return banner != banners_.end() && banner->second.shown;
}

void SimulatedAdNetwork::Update() {
  // Closing before due_ is taken lets the ad's final callbacks run in this same Update.
  if (showing_ && autoClose.get() && SecondsLeft() <= 0.0) Close();
  const double now = Now();
  std::vector<std::function<void()>> batch;
  // Callbacks may schedule more; those wait for a later frame.
  std::vector<Due> pending;
  pending.swap(due_);
  for (auto& due : pending) {
    // Callbacks due in the same frame run in the order they were queued, not by due time.
    if (due.at <= now)
      batch.push_back(std::move(due.callback));
    else
      due_.push_back(std::move(due));
  }
  if (!batch.empty()) RunOnNetworkThread(std::move(batch));
}

void SimulatedAdNetwork::RunOnNetworkThread(std::vector<std::function<void()>> batch) {
  std::unique_lock lock(mutex_);
  for (auto& callback : batch) work_.push_back(std::move(callback));
  wake_.notify_one();
  // Waiting keeps a frame's callbacks in that frame, so the same inputs give the same run.
  idle_.wait(lock, [this] { return work_.empty() && running_ == 0; });
}

void SimulatedAdNetwork::Work(std::stop_token stop) {
  while (true) {
    std::function<void()> callback;
    {
      std::unique_lock lock(mutex_);
      // Returns false only when a stop is requested and the queue is empty, so work already queued
      // is still run.
      if (!wake_.wait(lock, stop, [this] { return !work_.empty(); })) return;
      callback = std::move(work_.front());
      work_.pop_front();
      // Counted under the same lock as the pop; otherwise the waiting thread could see an empty
      // queue and leave before the callback had run.
      ++running_;
    }
    callback();
    {
      std::lock_guard lock(mutex_);
      --running_;
    }
    idle_.notify_all();
  }
}

}  // namespace adnetwork
