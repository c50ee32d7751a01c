#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace adnetwork {

enum class AdFormat { Banner, Interstitial, RewardedInterstitial, AppOpen };
enum class BannerPosition { TopLeft, TopCenter, TopRight };

// How a simulated network behaves; tests and scenarios change it while the game runs.
struct NetworkBehaviour {
  double fillRate = 1.0;            // share of loads that bring an ad
  double loadSeconds = 0.5;         // real seconds from a load request to its answer
  double initSeconds = 0.2;         // real seconds to initialise
  double showSeconds = 5.0;         // length of a full-screen ad (its countdown)
  double expirySeconds = 3600.0;    // a loaded ad can be shown for this long
  bool failInitialisation = false;  // initialisation completes without a status
  bool duplicateCallbacks = false;  // every completion callback arrives twice
  bool dropCompletions = false;     // reward and revenue callbacks never arrive
  bool consentFormFails = false;    // the consent form cannot be shown
};

// What a full-screen show reports, in this order: displayed, then when the ad ends the
// reward (rewarded formats only) and the revenue, then hidden.
struct ShowCallbacks {
  std::function<void()> displayed;
  std::function<void()> rewarded;
  std::function<void()> revenuePaid;
  std::function<void()> hidden;
};

// An ad network of our own for a game without a real one: loads fill, fail, take time and
// expire as configured, and every callback is raised on the network's own thread, as a real
// SDK does, so callers must hand them to the main thread. Time is the engine's real clock.
// Update (each frame) raises what is due and waits until the network thread has run it.
class SimulatedAdNetwork {
 public:
  explicit SimulatedAdNetwork(std::string name);
  ~SimulatedAdNetwork();
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  // The first network and the mediation network of this engine (made on first use).
  static SimulatedAdNetwork& First();
  static SimulatedAdNetwork& Mediation();
  // Headless ads close by themselves when their countdown ends; in the window the player
  // closes them. On by default.
  static void SetAutoClose(bool autoClose);
  static bool AutoClose();

  const std::string& name() const { return name_; }
  NetworkBehaviour behaviour;

  // done(true) once initialised, done(false) when it failed.
  void Initialize(std::function<void(bool)> done);
  bool IsInitialized() const { return initialized_; }

  // The consent form (only the first network has one): done(empty) once the player's answer
  // is known, done(error text) when the form could not be shown. It has no window of its
  // own: the game asks its player and passes the answer on (SetUserConsent), so the form
  // waits until then.
  void GatherConsent(std::function<void(std::string)> done);
  bool CanRequestAds() const { return canRequestAds_; }
  // The player's answer: ads may be requested, personalised only with consent. Ads served
  // before an answer, or after a "no", are non-personalised.
  void SetUserConsent(bool personalised);
  bool PersonalisedAds() const { return personalised_.value_or(false); }

  // done(empty) when loaded, done(error text) when not.
  void Load(AdFormat format, const std::string& unitId, std::function<void(std::string)> done);
  bool IsReady(AdFormat format) const;
  bool Show(AdFormat format, ShowCallbacks callbacks);
  // The full-screen ad on screen, if any, and what is left of its countdown.
  bool IsShowing() const { return showing_.has_value(); }
  std::optional<AdFormat> ShowingFormat() const {
    return showing_ ? std::optional<AdFormat>(showing_->format) : std::nullopt;
  }
  double SecondsLeft() const;
  // The close button: ends the ad once its countdown is over.
  bool Close();
  void Destroy(AdFormat format);
  // A full-screen ad's countdown stands still while the game is in the background.
  void SetAppPaused(bool paused);

  // Banners are placed when they are made; one shown unplaced sits at the top left (slot 1)
  // or right (slot 2).
  void CreateBanner(int slot, BannerPosition position);
  BannerPosition PositionOf(int slot) const;
  void ShowBanner(int slot);
  void HideBanner(int slot);
  void DestroyBanner(int slot);
  bool IsBannerShown(int slot) const;

  void Update();
  int loadsRequested() const { return loadsRequested_; }
  int shows() const { return shows_; }
  int shows(AdFormat format) const {
    const auto count = showsOf_.find(format);
    return count == showsOf_.end() ? 0 : count->second;
  }

 private:
  struct Due {
    double at;
    std::function<void()> callback;
  };
  struct Banner {
    bool shown = false;
    std::optional<BannerPosition> position;
  };
  struct Showing {
    AdFormat format;
    double endsAt;
    ShowCallbacks callbacks;
  };

  double Now() const;
  void After(double seconds, std::function<void()> callback);
  void Complete(Showing showing);
  void AnswerConsentForms();
  void RunOnNetworkThread(std::vector<std::function<void()>> batch);
  void Work(std::stop_token stop);

  std::string name_;
  bool initialized_ = false;
  bool canRequestAds_ = false;
  std::optional<bool> personalised_;                            // the player's answer, once given
  std::vector<std::function<void(std::string)>> consentForms_;  // waiting for the answer
  std::map<AdFormat, double> loadedUntil_;
  std::optional<Showing> showing_;
  std::optional<double> pausedAt_;
  std::map<int, Banner> banners_;
  std::vector<Due> due_;
  std::mt19937 random_{20240611};
  int loadsRequested_ = 0;
  int shows_ = 0;
  std::map<AdFormat, int> showsOf_;

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable_any idle_;
  std::deque<std::function<void()>> work_;
  std::size_t running_ = 0;
  std::jthread thread_;
};

}  // namespace adnetwork
