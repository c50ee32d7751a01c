/*
 * Registers a scenario command that changes the behaviour settings of the simulated networks while
 * the game runs. A table maps each switch name to a function that parses the value and writes one
 * field. The command first runs that function on a throwaway NetworkBehaviour to validate the
 * arguments, then again on each chosen network, so a refused command changes nothing.
 */
#include "packages/adnetwork/ScenarioSwitches.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scenario/ScenarioRunner.h"
#include "packages/adnetwork/SimulatedAdNetwork.h"

namespace adnetwork {
namespace {

using Args = std::vector<std::string>;
using Apply = std::function<bool(NetworkBehaviour&, const std::string&)>;

// The whole text must be the number: "0.5" passes, while "0.5s" leaves characters over and an
// empty text fails to parse, so both give nullopt.
std::optional<double> Number(const std::string& text, double min, double max) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
    return std::nullopt;
  return value;
}

// Binds a field and its upper limit into one table entry; the lower limit is 0, and a refused
// value leaves the field as it was.
Apply Seconds(double NetworkBehaviour::*field, double max) {
  return [field, max](NetworkBehaviour& b, const std::string& v) {
    auto value = Number(v, 0.0, max);
    if (value) b.*field = *value;
    return value.has_value();
  };
}

Apply Flag(bool NetworkBehaviour::*field) {
  return [field](NetworkBehaviour& b, const std::string& v) {
    if (v != "on" && v != "off") return false;
    b.*field = v == "on";
    return true;
  };
}

const std::map<std::string, Apply>& Switches() {
  static const std::map<std::string, Apply> switches{
      {"fill", Seconds(&NetworkBehaviour::fillRate, 1.0)},
      {"load-seconds", Seconds(&NetworkBehaviour::loadSeconds, 600.0)},
      {"show-seconds", Seconds(&NetworkBehaviour::showSeconds, 600.0)},
      {"fail-init", Flag(&NetworkBehaviour::failInitialisation)},
      {"consent-fails", Flag(&NetworkBehaviour::consentFormFails)},
      {"duplicate", Flag(&NetworkBehaviour::duplicateCallbacks)},
      {"drop-completions", Flag(&NetworkBehaviour::dropCompletions)},
  };
  return switches;
}

// Any other word means both networks, so Check must have refused unknown names first.
std::vector<SimulatedAdNetwork*> Networks(const std::string& which) {
  if (which == "first") return {&SimulatedAdNetwork::First()};
  if (which == "mediation") return {&SimulatedAdNetwork::Mediation()};
  return {&SimulatedAdNetwork::First(), &SimulatedAdNetwork::Mediation()};
}

// Returns the error text, or nullopt when all is well. It reads three arguments unchecked, relying
// on the argument count set in AddScenarioSwitches.
std::optional<std::string> Check(const Args& a) {
  if (a[0] != "first" && a[0] != "mediation" && a[0] != "both")
    return "unexpected network '" + a[0] + "'";
  const auto apply = Switches().find(a[1]);
  if (apply == Switches().end()) return "unexpected switch '" + a[1] + "'";
  NetworkBehaviour scratch;
  if (!apply->second(scratch, a[2])) return "bad value '" + a[2] + "' for " + a[1];
  return std::nullopt;
}

}  // namespace

void AddScenarioSwitches() {
  engine::ScenarioRunner::Extension command;
  command.minArgs = command.maxArgs = 3;
  command.run = [](const Args& a, std::ostream&) -> std::optional<std::string> {
    if (auto wrong = Check(a)) return wrong;
    // The lookup and the parsing cannot fail here, as Check has just done both with the same
    // arguments.
    for (SimulatedAdNetwork* network : Networks(a[0]))
      Switches().at(a[1])(network->behaviour, a[2]);
    return std::nullopt;
  };
  engine::ScenarioRunner::AddCommand("ad-network", std::move(command));
}

}  // namespace adnetwork
