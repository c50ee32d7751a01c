// Scenario scripts from anywhere: parsed, checked and run on a fresh engine with no scenes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/scenario/ScenarioRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  std::ostringstream out;
  engine::ScenarioRunner::Options options;
  options.maxSeconds = 0.05;  // a few frames: the input is the script, not its waiting
  engine::ScenarioRunner(out).Run(std::string_view(reinterpret_cast<const char*>(data), size),
                                  "fuzz.scn", options);
  return 0;
}
