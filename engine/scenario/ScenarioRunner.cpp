/*
 * Runs scripted scenarios against the engine, one command a line, and reports the first line that
 * does not hold. RunFile reads a size-capped file and hands its text to Run, which parses it,
 * looks each line up in the built-in tables or the added extensions, and checks the whole script
 * before running any of it. The commands then share one Session, which steps the engine, holds the
 * frame time and the content server, and enforces the limits. Each command returns an Outcome:
 * Passed moves on to the next line, Failure prints what was expected against what was found, and
 * Hung means a limit ran out.
 */
#include "engine/scenario/ScenarioRunner.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>
#include <variant>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Static.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "engine/scenario/ObjectPath.h"
#include "engine/scenario/ScenarioScript.h"
#include "engine/store/PersistentStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/web/ContentServer.h"
#include "engine/web/WebRequest.h"
#include "engine/window/UiPointer.h"

namespace engine {
namespace {

// The two halves of the message Run prints, as in: expected slider value 0.5 (±0.0001), found 0.3.
struct Failure {
  std::string expected;
  std::string found;
};
// A session limit ran out before the command was done. Kept apart from Failure because Run returns
// a different code for it.
struct Hung {};
struct Passed {};
using Outcome = std::variant<Passed, Failure, Hung>;

using Args = std::vector<std::string>;

// The whole text must be a finite number: "1.5" gives 1.5, while "1.5s", "+1" and empty text give
// none. from_chars also accepts "inf" and "nan", which the isfinite test turns away.
std::optional<double> ParseNumber(const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Whole text only, as above. from_chars reports 2147483648 as out of range, so it gives none
// instead of wrapping to a negative number.
std::optional<std::int32_t> ParseInt(const std::string& text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Static<std::map<std::string, ScenarioRunner::Extension>> extensions;

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// The stream's default of six significant digits lets a float 0.1 widened to double print as 0.1.
// Values that differ further down print alike.
std::string Number(double value) {
  std::ostringstream s;
  s << value;
  return s.str();
}

// Frame times a script may set: a frame of no time, or of a few microseconds, would leave the
// game standing still while the script waits.
constexpr double kShortestFrame = 0.001;
constexpr double kLongestFrame = 1.0;

// The running state of one scenario. The limit counts simulated time, frames (as many as the
// shortest frames fit into it) and real time, so that no script can outrun all three.
class Session {
 public:
  // limit_ is an end point on the engine's realtime clock, so time run before the script is not
  // charged. With maxSeconds 60 the script gets 60 simulated seconds, 60 / 0.001 = 60000 frames
  // and 60 real seconds, whichever runs out first.
  Session(const ScenarioRunner::Options& options, std::ostream& output)
      : out(output),
        maxSeconds_(options.maxSeconds),
        limit_(Engine::Current().time().realtime + options.maxSeconds),
        framesLeft_(options.maxSeconds / kShortestFrame),
        realDeadline_(std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(options.maxSeconds))) {}

  std::ostream& out;
  float frameTime = 1.0f / 60.0f;

  // One frame; false once a limit is spent.
  bool Step() {
    // The limits are tested before the tick, so a spent session runs no further frame. spent_ is
    // not cleared, so later calls return false too.
    if (Engine::Current().time().realtime >= limit_)
      spent_ = Number(maxSeconds_) + " simulated seconds";
    else if (framesLeft_ < 1)
      spent_ = Number(maxSeconds_ / kShortestFrame) + " frames";
    else if (std::chrono::steady_clock::now() >= realDeadline_)
      spent_ = Number(maxSeconds_) + " real seconds";
    if (!spent_.empty()) return false;
    framesLeft_ -= 1;
    Engine::Current().Tick(frameTime);
    return true;
  }

  // Which limit stopped the script.
  const std::string& spent() const { return spent_; }

  // The content server a script started; it stops with the script.
  std::unique_ptr<ContentServer> contentServer;

  // Steps until `done` holds; Hung when the limit runs out, Failure after `maxSeconds`.
  Outcome StepUntil(const std::function<bool()>& done, std::optional<double> maxSeconds,
                    const std::function<Failure()>& onTimeout) {
    // `done` is asked before the first step, so a condition that already holds costs no frame.
    // Without maxSeconds, onTimeout is not called and may be empty; the session's limits still end
    // the wait as Hung.
    const double start = Engine::Current().time().realtime;
    while (!done()) {
      // The slack absorbs rounding in the summed frame times, which could otherwise cost one more
      // frame.
      if (maxSeconds && Engine::Current().time().realtime - start >= *maxSeconds - 1e-9)
        return onTimeout();
      if (!Step()) return Hung{};
    }
    return Passed{};
  }

 private:
  double maxSeconds_;
  double limit_;
  double framesLeft_;
  std::chrono::steady_clock::time_point realDeadline_;
  std::string spent_;
};

// Run tests the argument count first, then calls validate, then run. Each may lean on the step
// before: validators index args[0] without looking at the size, and the built-in commands
// dereference ParseNumber without testing it again.
struct Command {
  std::size_t minArgs;
  std::size_t maxArgs;
  // Checks the arguments before anything runs; returns the reason they are wrong.
  std::function<std::optional<std::string>(const Args&)> validate;
  std::function<Outcome(Session&, const Args&)> run;
};

std::optional<std::string> NoCheck(const Args&) { return std::nullopt; }

// Builds a check that the arguments at these positions are numbers. Positions past the end are
// passed over, which lets {1, 2} cover an optional tolerance at 2.
std::function<std::optional<std::string>(const Args&)> NumbersAt(std::vector<std::size_t> at) {
  return [at](const Args& args) -> std::optional<std::string> {
    for (std::size_t i : at)
      if (i < args.size() && !ParseNumber(args[i])) return "'" + args[i] + "' is not a number";
    return std::nullopt;
  };
}

std::optional<std::string> KeyAt0(const Args& args) {
  if (args[0].empty()) return "the key must not be empty";
  return std::nullopt;
}

std::optional<std::string> IntAt1(const Args& args) {
  if (!ParseInt(args[1])) return "'" + args[1] + "' is not a 32-bit integer";
  return std::nullopt;
}

// Within a float's range, so that the save gets the number the script wrote, not infinity.
std::optional<std::string> FloatAt1(const Args& args) {
  // "1e39" parses as a double but lies beyond the largest float, about 3.4e38, so it is refused.
  auto value = ParseNumber(args[1]);
  if (!value) return "'" + args[1] + "' is not a number";
  if (!std::isfinite(static_cast<float>(*value)))
    return "'" + args[1] + "' is out of range for a float";
  return std::nullopt;
}

// Both checks, the first reason wins.
std::function<std::optional<std::string>(const Args&)> KeyAnd(
    std::optional<std::string> (*value)(const Args&)) {
  // A null `value` leaves just the key check; set-string and delete use it that way, as they have
  // no number to test.
  return [value](const Args& args) {
    if (auto wrong = KeyAt0(args)) return wrong;
    return value ? value(args) : std::nullopt;
  };
}

// A change the save refused fails the script, as it would lose progress in the game.
Outcome Saved(bool saved, const std::string& key) {
  if (saved) return Passed{};
  return Failure{"the save to take " + Quote(key), Engine::Current().store().WriteProblem()};
}

// Follows the validators' convention: no result means the word is allowed, a text is the reason it
// is not.
std::optional<std::string> OneOf(const std::string& word, std::initializer_list<const char*> ok) {
  for (const char* option : ok)
    if (word == option) return std::nullopt;
  return "unexpected '" + word + "'";
}

// Resolves a path, or explains why not as a failure.
std::variant<GameObject*, Failure> Find(const std::string& path) {
  auto resolved = ResolveObjectPath(path);
  if (auto* reason = std::get_if<std::string>(&resolved))
    return Failure{"an object at " + path, *reason};
  return std::get<GameObject*>(resolved);
}

// Two failures can come out: the path does not resolve, reported with the resolver's reason, or
// the object has no T. A returned pointer is not null, so callers use it untested.
template <class T>
std::variant<T*, Failure> FindComponent(const std::string& path, const std::string& kind) {
  auto found = Find(path);
  if (auto* failure = std::get_if<Failure>(&found)) return *failure;
  T* component = std::get<GameObject*>(found)->GetComponent<T>();
  if (!component) return Failure{kind + " at " + path, "an object without one"};
  return component;
}

Outcome ExpectNear(const std::string& what, double expected, double found, double tolerance) {
  if (std::abs(expected - found) <= tolerance) return Passed{};
  return Failure{what + " " + Number(expected) + " (±" + Number(tolerance) + ")", Number(found)};
}

// The command's validator has already shown the argument at `at` to be a number if it is there, so
// the dereference holds; left out, it means 0.0001.
double Tolerance(const Args& args, std::size_t at) {
  return at < args.size() ? *ParseNumber(args[at]) : 1e-4;
}

// Tags the value with its type, so comparing the text compares the type too: an integer 3 reads 3
// (integer), a float 3 reads 3 (float). Strings come in quotes, which keeps a stored text of
// missing apart from an absent key.
std::string StoredText(std::string_view key) {
  auto value = Engine::Current().store().Get(key);
  if (!value) return "missing";
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>)
          return Quote(v) + " (string)";
        else if constexpr (std::is_same_v<V, float>)
          return Number(v) + " (float)";
        else
          return std::to_string(v) + " (integer)";
      },
      value->value);
}

// The path has to resolve for either wish: an absent object is a failure even when `inactive` is
// expected. Activity is taken in the hierarchy, not from the object's own switch alone.
Outcome ExpectActive(const Args& a, bool wanted) {
  auto found = Find(a[0]);
  if (auto* failure = std::get_if<Failure>(&found)) return *failure;
  const bool active = std::get<GameObject*>(found)->activeInHierarchy();
  if (active == wanted) return Passed{};
  return Failure{a[0] + (wanted ? " active" : " inactive"), active ? "active" : "inactive"};
}

// Reads the button's own flag and does not look at whether its object is active, so an inactive
// button can still pass as interactable.
Outcome ExpectInteractable(const Args& a, bool wanted) {
  auto button = FindComponent<Button>(a[0], "a button");
  if (auto* failure = std::get_if<Failure>(&button)) return *failure;
  const bool interactable = std::get<Button*>(button)->interactable;
  if (interactable == wanted) return Passed{};
  return Failure{a[0] + (wanted ? " interactable" : " not interactable"),
                 interactable ? "interactable" : "not interactable"};
}

std::map<std::string, Command> ExpectCommands() {
  std::map<std::string, Command> c;
  c["active"] = {1, 1, NoCheck, [](Session&, const Args& a) { return ExpectActive(a, true); }};
  c["inactive"] = {1, 1, NoCheck, [](Session&, const Args& a) { return ExpectActive(a, false); }};
  c["interactable"] = {1, 1, NoCheck,
                       [](Session&, const Args& a) { return ExpectInteractable(a, true); }};
  c["not-interactable"] = {1, 1, NoCheck,
                           [](Session&, const Args& a) { return ExpectInteractable(a, false); }};
  c["text"] = {2, 2, NoCheck, [](Session&, const Args& a) -> Outcome {
                 auto text = FindComponent<Text>(a[0], "a text");
                 if (auto* failure = std::get_if<Failure>(&text)) return *failure;
                 const std::string& shown = std::get<Text*>(text)->text;
                 if (shown == a[1]) return Passed{};
                 return Failure{"text " + Quote(a[1]), Quote(shown)};
               }};
  // The limits {2, 3} make the tolerance optional; the position given to NumbersAt and the one
  // given to Tolerance must stay the same.
  c["slider"] = {2, 3, NumbersAt({1, 2}), [](Session&, const Args& a) -> Outcome {
                   auto slider = FindComponent<Slider>(a[0], "a slider");
                   if (auto* failure = std::get_if<Failure>(&slider)) return *failure;
                   return ExpectNear("slider value", *ParseNumber(a[1]),
                                     std::get<Slider*>(slider)->value(), Tolerance(a, 2));
                 }};
  c["fill"] = {2, 3, NumbersAt({1, 2}), [](Session&, const Args& a) -> Outcome {
                 auto image = FindComponent<Image>(a[0], "an image");
                 if (auto* failure = std::get_if<Failure>(&image)) return *failure;
                 return ExpectNear("fill amount", *ParseNumber(a[1]),
                                   std::get<Image*>(image)->fillAmount, Tolerance(a, 2));
               }};
  // Compared as tagged text, so a stored float 3 does not pass for the integer 3.
  c["int"] = {2, 2, IntAt1, [](Session&, const Args& a) -> Outcome {
                const std::string expected = a[1] + " (integer)";
                const std::string found = StoredText(a[0]);
                if (found == expected) return Passed{};
                return Failure{a[0] + " = " + expected, found};
              }};
  c["float"] = {2, 3, NumbersAt({1, 2}), [](Session&, const Args& a) -> Outcome {
                  // The kind is tested first because std::get<float> throws when the variant holds
                  // another type. An absent key or another kind is reported in StoredText's words.
                  auto value = Engine::Current().store().Get(a[0]);
                  if (!value || value->kind() != ValueKind::Float)
                    return Failure{a[0] + " = " + a[1] + " (float)", StoredText(a[0])};
                  return ExpectNear(a[0], *ParseNumber(a[1]), std::get<float>(value->value),
                                    Tolerance(a, 2));
                }};
  c["string"] = {2, 2, NoCheck, [](Session&, const Args& a) -> Outcome {
                   const std::string expected = Quote(a[1]) + " (string)";
                   const std::string found = StoredText(a[0]);
                   if (found == expected) return Passed{};
                   return Failure{a[0] + " = " + expected, found};
                 }};
  c["missing"] = {1, 1, NoCheck, [](Session&, const Args& a) -> Outcome {
                    if (!Prefs::HasKey(a[0])) return Passed{};
                    return Failure{a[0] + " missing", StoredText(a[0])};
                  }};
  // The wanted value sits at 0 here, as there is no path or key before it, which puts the optional
  // tolerance at 1.
  c["timescale"] = {1, 2, NumbersAt({0, 1}), [](Session&, const Args& a) {
                      return ExpectNear("time scale", *ParseNumber(a[0]), Time::timeScale(),
                                        Tolerance(a, 1));
                    }};
  c["scene"] = {1, 1, NoCheck, [](Session&, const Args& a) -> Outcome {
                  Scene* scene = SceneManager::GetActiveScene();
                  const std::string name = scene ? scene->name() : "none";
                  if (name == a[0]) return Passed{};
                  return Failure{"active scene " + a[0], name};
                }};
  // A lower bound, not an exact count: with 3 wanted, 5 received events pass. It asks the server
  // this script started, so a content-server line must come earlier.
  c["uploaded-events"] = {
      1, 1, NumbersAt({0}), [](Session& s, const Args& a) -> Outcome {
        if (!s.contentServer) return Failure{"a content server", "none"};
        const std::size_t kept = s.contentServer->ReceivedEvents().size();
        if (static_cast<double>(kept) >= *ParseNumber(a[0])) return Passed{};
        return Failure{"at least " + a[0] + " uploaded analytics events", std::to_string(kept)};
      }};
  // Searches the capture that Run starts just before the first command.
  c["log"] = {1, 1, NoCheck, [](Session&, const Args& a) -> Outcome {
                if (Log::CapturedContains(a[0])) return Passed{};
                return Failure{"a log line containing " + Quote(a[0]), "none"};
              }};
  return c;
}

// "content-server DIR [error PATH=STATUS | delay PATH=SECONDS | truncate PATH]...": the
// switches come in pairs after the folder.
std::optional<std::string> ContentServerSwitches(const Args& a) {
  // A folder and whole pairs make an odd count: the folder alone is 1, the folder with "truncate
  // PATH" is 3.
  if (a.size() % 2 == 0) return "each switch needs its value";
  ContentServer::Options options;
  std::string error;
  // AddFault is called here for its verdict; these options are thrown away, and StartContentServer
  // builds its own from the same arguments.
  for (std::size_t i = 1; i + 1 < a.size(); i += 2)
    if (!ContentServer::AddFault(options, a[i], a[i + 1], &error)) return error;
  return std::nullopt;
}

// Local content addresses in the settings (the default port) now point at the new server.
constexpr std::string_view kLocalContent = "http://127.0.0.1:8765";

Outcome StartContentServer(Session& s, const Args& a) {
  ContentServer::Options options;
  options.root = a[0];
  if (options.root.is_relative()) options.root = Paths::AssetsDir() / options.root;
  // No error text is asked for, since ContentServerSwitches has already accepted these same pairs.
  for (std::size_t i = 1; i + 1 < a.size(); i += 2)
    ContentServer::AddFault(options, a[i], a[i + 1], nullptr);
  // Owned by the session, so the server outlives this command and serves the lines after it.
  // Another content-server line replaces it.
  s.contentServer = std::make_unique<ContentServer>(options);
  std::string error;
  // A failed start returns here, before any setting is touched.
  if (!s.contentServer->Start(&error)) return Failure{"a content server on " + a[0], error};
  // Some settings are lists of addresses: every local one moves.
  const std::string base = s.contentServer->BaseUrl();
  for (const std::string& key : Settings::Keys()) {
    std::string value = Settings::Get(key);
    bool moved = false;
    // The search goes on behind the inserted address, not at it: the new address may itself
    // contain the old one, and looking there again would never end.
    for (auto at = value.find(kLocalContent); at != std::string::npos;
         at = value.find(kLocalContent, at + base.size())) {
      value.replace(at, kLocalContent.size(), base);
      moved = true;
    }
    if (moved) Settings::Set(key, value);
  }
  return Passed{};
}

// Transfers take real time: frames run with short real pauses until none is in flight.
Outcome WaitForNetwork(Session& s, double maxRealSeconds) {
  // This deadline is the command's own: missing it is a Failure, while running out of the
  // session's limits is Hung.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(maxRealSeconds));
  while (WebRequest::InFlight() > 0) {
    if (std::chrono::steady_clock::now() >= deadline)
      return Failure{"the network idle within " + Number(maxRealSeconds) + " s",
                     std::to_string(WebRequest::InFlight()) + " requests still running"};
    // The pause keeps a slow transfer from eating up the session's frames: at 2 ms or more a turn,
    // 10 seconds take at most 5000.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!s.Step()) return Hung{};
  }
  // One more frame runs after the last transfer ended, and also when none was running, so the next
  // line starts after a tick that saw the network idle.
  return s.Step() ? Outcome{Passed{}} : Outcome{Hung{}};
}

std::map<std::string, Command> Commands() {
  std::map<std::string, Command> c;
  // The name is looked up when the line runs, not beforehand, so an unknown scene is a Failure and
  // not a malformed script. The step gives the engine a frame after LoadScene before the next line
  // runs.
  c["load"] = {1, 1, NoCheck, [](Session& s, const Args& a) -> Outcome {
                 if (!SceneManager::IsRegistered(a[0]))
                   return Failure{"a scene named " + a[0], "no such scene"};
                 SceneManager::LoadScene(a[0]);
                 return s.Step() ? Outcome{Passed{}} : Outcome{Hung{}};
               }};
  // 0 is allowed and runs nothing; a limit reached on the way ends the command as Hung.
  c["frames"] = {1, 1,
                 [](const Args& a) -> std::optional<std::string> {
                   auto n = ParseInt(a[0]);
                   if (!n || *n < 0) return "'" + a[0] + "' is not a frame count";
                   return std::nullopt;
                 },
                 [](Session& s, const Args& a) -> Outcome {
                   for (int i = 0; i < *ParseInt(a[0]); ++i)
                     if (!s.Step()) return Hung{};
                   return Passed{};
                 }};
  // Runs no frame itself; it sets the time for all later steps, those of the waiting commands
  // included. Both bounds are allowed values.
  c["frame-time"] = {1, 1,
                     [](const Args& a) -> std::optional<std::string> {
                       auto seconds = ParseNumber(a[0]);
                       if (!seconds || *seconds < kShortestFrame || *seconds > kLongestFrame)
                         return "frame time '" + a[0] + "' is not from " + Number(kShortestFrame) +
                                " to " + Number(kLongestFrame) + " seconds";
                       return std::nullopt;
                     },
                     [](Session& s, const Args& a) -> Outcome {
                       s.frameTime = static_cast<float>(*ParseNumber(a[0]));
                       return Passed{};
                     }};
  // Counts the engine's `time`, where wait-real counts `realtime`. The 1e-6 taken off allows for
  // rounding: 60 frames of 1/60 may add up to a hair under 1 and would otherwise need a 61st.
  c["wait"] = {1, 1, NumbersAt({0}), [](Session& s, const Args& a) {
                 const double until = Engine::Current().time().time + *ParseNumber(a[0]) - 1e-6;
                 return s.StepUntil([until] { return Engine::Current().time().time >= until; },
                                    std::nullopt, {});
               }};
  c["wait-real"] = {
      1, 1, NumbersAt({0}), [](Session& s, const Args& a) {
        // The session's simulated limit runs on this same clock, so a wait of 90 under a limit of
        // 60 ends as Hung.
        const double until = Engine::Current().time().realtime + *ParseNumber(a[0]) - 1e-6;
        return s.StepUntil([until] { return Engine::Current().time().realtime >= until; },
                           std::nullopt, {});
      }};
  c["until"] = {2, 4,
                [](const Args& a) -> std::optional<std::string> {
                  if (auto wrong = OneOf(a[1], {"active", "inactive"})) return wrong;
                  if (a.size() == 3) return "max needs a number of seconds";
                  if (a.size() == 4) {
                    if (a[2] != "max") return "unexpected '" + a[2] + "'";
                    return NumbersAt({3})(a);
                  }
                  return std::nullopt;
                },
                [](Session& s, const Args& a) {
                  const bool wanted = a[1] == "active";
                  std::optional<double> max;
                  // `max` is set only with four arguments, so a[3] is there whenever the timeout
                  // message is built.
                  if (a.size() == 4) max = *ParseNumber(a[3]);
                  return s.StepUntil(
                      [&] {
                        // Resolved anew before each frame, so the object may appear during the
                        // wait. A path that does not resolve counts as not done for both words:
                        // `inactive` does not hold for an absent object.
                        auto found = ResolveObjectPath(a[0]);
                        auto** object = std::get_if<GameObject*>(&found);
                        return object && (*object)->activeInHierarchy() == wanted;
                      },
                      max,
                      [&] {
                        return Failure{a[0] + " " + a[1] + " within " + a[3] + " s",
                                       wanted ? "not active" : "still active"};
                      });
                }};
  c["press"] = {1, 1, NoCheck, [](Session&, const Args& a) -> Outcome {
                  auto button = FindComponent<Button>(a[0], "a button");
                  if (auto* failure = std::get_if<Failure>(&button)) return *failure;
                  Button& b = *std::get<Button*>(button);
                  // A tap that does not land is explained by the first cause that fits: something
                  // covering the button, an inactive object, the interactable flag, and "disabled"
                  // for what is left.
                  if (UiPointer::Tap(b)) return Passed{};
                  if (GameObject* over = UiPointer::Covering(b))
                    return Failure{"a tap on " + a[0], "the button is under '" + over->name + "'"};
                  const char* why = !b.gameObject().activeInHierarchy() ? "inactive"
                                    : !b.interactable                   ? "not interactable"
                                                                        : "disabled";
                  return Failure{"a tap on " + a[0], std::string("the button is ") + why};
                }};
  c["set-int"] = {2, 2, KeyAnd(IntAt1), [](Session&, const Args& a) -> Outcome {
                    return Saved(Engine::Current().store().SetInt(a[0], *ParseInt(a[1])), a[0]);
                  }};
  c["set-float"] = {
      2, 2, KeyAnd(FloatAt1), [](Session&, const Args& a) -> Outcome {
        return Saved(
            Engine::Current().store().SetFloat(a[0], static_cast<float>(*ParseNumber(a[1]))), a[0]);
      }};
  c["set-string"] = {2, 2, KeyAnd(nullptr), [](Session&, const Args& a) -> Outcome {
                       return Saved(Engine::Current().store().SetString(a[0], a[1]), a[0]);
                     }};
  c["delete"] = {1, 1, KeyAnd(nullptr), [](Session&, const Args& a) -> Outcome {
                   return Saved(Engine::Current().store().DeleteKey(a[0]), a[0]);
                 }};
  c["clock"] = {2, 2,
                [](const Args& a) -> std::optional<std::string> {
                  if (auto wrong = OneOf(a[0], {"set", "advance"})) return wrong;
                  if (a[0] == "advance") return NumbersAt({1})(a);
                  if (!WallClock::FromIso(a[1])) return "'" + a[1] + "' is not a UTC time";
                  return std::nullopt;
                },
                [](Session&, const Args& a) -> Outcome {
                  if (a[0] == "advance") {
                    // Rounded to whole seconds, halves away from zero: 1.5 advances by 2 and 0.4
                    // by nothing.
                    WallClock::Advance(std::chrono::seconds(
                        static_cast<std::int64_t>(std::llround(*ParseNumber(a[1])))));
                    return Passed{};
                  }
                  // FromIso is given the offset to fill in, so it has to run before SetUtcOffset
                  // reads it. The validator has already parsed the same text, which is why the
                  // result is dereferenced untested.
                  std::chrono::seconds offset{0};
                  WallClock::Set(*WallClock::FromIso(a[1], &offset));
                  WallClock::SetUtcOffset(offset);
                  return Passed{};
                }};
  c["reachability"] = {1, 1,
                       [](const Args& a) {
                         return OneOf(a[0], {"on", "off"});
                       },
                       [](Session&, const Args& a) -> Outcome {
                         Application::SetInternetReachability(
                             a[0] == "on" ? NetworkReachability::ReachableViaLocalAreaNetwork
                                          : NetworkReachability::NotReachable);
                         return Passed{};
                       }};
  // 25 arguments are the folder and up to twelve switch pairs.
  c["content-server"] = {1, 25, ContentServerSwitches, StartContentServer};
  c["network-idle"] = {0, 2,
                       [](const Args& a) -> std::optional<std::string> {
                         if (a.empty()) return std::nullopt;
                         if (a.size() != 2 || a[0] != "max") return "expected 'max SECONDS'";
                         return NumbersAt({1})(a);
                       },
                       [](Session& s, const Args& a) {
                         // Real seconds, ten unless the script gives its own.
                         const double max = a.empty() ? 10.0 : *ParseNumber(a[1]);
                         return WaitForNetwork(s, max);
                       }};
  return c;
}

// The added command of that name as a runnable one, kept in `extended`; else null.
const Command* Extended(const std::string& name, bool isExpect,
                        std::map<std::string, Command>& extended) {
  // The line's form must agree with how the command was added: one added as an expectation is not
  // found without "expect", nor a plain one with it.
  const auto added = extensions->find(name);
  if (added == extensions->end() || added->second.expectation != isExpect) return nullptr;
  const ScenarioRunner::Extension& extension = added->second;
  // The lambda holds its own copy of the extension, so a later AddCommand under this name does not
  // affect it. A returned text is what was found; the name and arguments become what was expected.
  auto run = [extension, name](Session& s, const Args& a) -> Outcome {
    auto found = extension.run(a, s.out);
    if (!found) return Passed{};
    std::string line = name;
    for (const auto& arg : a) line += " " + arg;
    return Failure{line, *found};
  };
  // `program` keeps pointers into this map. A std::map's nodes stay put as others are added, and a
  // repeated name assigns to the same node, so earlier pointers hold. With NoCheck, an extension's
  // arguments are checked beforehand by count alone.
  return &extended
              .insert_or_assign(name, Command{extension.minArgs, extension.maxArgs, NoCheck, run})
              .first->second;
}

}  // namespace

void ScenarioRunner::AddCommand(const std::string& name, Extension extension) {
  // Adding a name again replaces the earlier entry. Run asks its own tables first, so a built-in
  // command of the same name and kind wins.
  extensions->insert_or_assign(name, std::move(extension));
}

int ScenarioRunner::RunFile(const std::filesystem::path& file, const Options& options) {
  // The calls that take an error code are used so that a bad path ends in a message and
  // kMalformed, not an exception.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  std::string problem;
  if (ec)
    problem = ec.message();
  else if (!std::filesystem::is_regular_file(status))
    problem = "not a regular file";
  else if (std::filesystem::file_size(file, ec) > kMaxScriptBytes || ec)
    problem = ec ? ec.message() : "larger than " + std::to_string(kMaxScriptBytes) + " bytes";
  std::ifstream in(file, std::ios::binary);
  if (problem.empty() && !in) problem = "cannot open it";
  if (!problem.empty()) {
    out_ << file.string() << ": cannot read the scenario: " << problem << "\n";
    return kMalformed;
  }
  // Read no more than the cap even if the file grows meanwhile.
  std::string text(kMaxScriptBytes + 1, '\0');
  // One byte more than the cap is asked for: if gcount reports kMaxScriptBytes + 1, the file is
  // too large, whatever its size was when checked.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    out_ << file.string() << ": cannot read the scenario: larger than " << kMaxScriptBytes
         << " bytes\n";
    return kMalformed;
  }
  return Run(text, file.string(), options);
}

int ScenarioRunner::Run(std::string_view text, const std::string& fileName,
                        const Options& options) {
  // A NaN or infinite limit would give Session end points that are never reached.
  if (!std::isfinite(options.maxSeconds) || options.maxSeconds <= 0) {
    out_ << fileName << ": malformed: the time limit must be a positive number of seconds\n";
    return kMalformed;
  }
  auto parsed = ParseScenario(text);
  if (auto* error = std::get_if<ScenarioParseError>(&parsed)) {
    out_ << fileName << ":" << error->line << ": malformed: " << error->message << "\n";
    return kMalformed;
  }
  const auto& lines = std::get<std::vector<ScenarioLine>>(parsed);
  // Static, so they are built once and the Command pointers taken from them stay valid; `extended`
  // is declared before `program` and outlives it for the same reason.
  static const std::map<std::string, Command> commands = Commands();
  static const std::map<std::string, Command> expectations = ExpectCommands();
  std::map<std::string, Command> extended;

  // Every line is checked before the first one runs.
  std::vector<std::pair<const Command*, Args>> program;
  for (const ScenarioLine& line : lines) {
    const std::string where = fileName + ":" + std::to_string(line.number) + ": malformed: ";
    // words[0] is read untested, so a parsed line must hold at least one word.
    const bool isExpect = line.words[0] == "expect";
    const bool isDump = line.words[0] == "dump";
    std::size_t skip = isExpect ? 2 : 1;
    const auto& table = isExpect ? expectations : commands;
    const std::string name =
        isExpect ? (line.words.size() > 1 ? line.words[1] : "") : line.words[0];
    // A bare "expect" has one word while skip is 2. The min keeps the range from starting past the
    // end, and the empty name is then reported as unknown.
    Args args(line.words.begin() + static_cast<long>(std::min(skip, line.words.size())),
              line.words.end());
    // dump has no Command, so a null pointer marks its place. Each line adds exactly one entry,
    // which keeps program[i] matched to lines[i].
    if (isDump) {
      program.emplace_back(nullptr, Args{});
      continue;
    }
    const auto found = table.find(name);
    const Command* known =
        found != table.end() ? &found->second : Extended(name, isExpect, extended);
    if (!known) {
      out_ << where << "unknown command '" << (isExpect ? "expect " : "") << name << "'\n";
      return kMalformed;
    }
    const Command& command = *known;
    if (args.size() < command.minArgs || args.size() > command.maxArgs) {
      out_ << where << "wrong number of arguments for '" << line.words[0]
           << (isExpect ? " " + name : "") << "'\n";
      return kMalformed;
    }
    if (auto wrong = command.validate(args)) {
      out_ << where << *wrong << "\n";
      return kMalformed;
    }
    program.emplace_back(&command, std::move(args));
  }

  // Reached only when the whole script checked out, so a malformed one has run no command and no
  // frame.
  Log::StartCapture();
  // Made after the checks, so its limits start counting with the first command.
  Session session(options, out_);
  for (std::size_t i = 0; i < program.size(); ++i) {
    const int lineNumber = lines[i].number;
    auto& [command, args] = program[i];
    if (!command) {
      out_ << DumpScenes() << "\n";
      continue;
    }
    Outcome outcome = command->run(session, args);
    // The first failure ends the script, as later lines may depend on this one. The same goes for
    // a spent limit below, with its own return code.
    if (auto* failure = std::get_if<Failure>(&outcome)) {
      out_ << fileName << ":" << lineNumber << ": expected " << failure->expected << ", found "
           << failure->found << "\n";
      return kFailed;
    }
    if (std::holds_alternative<Hung>(outcome)) {
      out_ << fileName << ":" << lineNumber << ": stopped after " << session.spent() << "\n";
      return kHung;
    }
  }
  return kPassed;
}

}  // namespace engine
