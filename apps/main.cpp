/*
 * Parses the command line with CLI11 and runs one command, or the windowed game when no subcommand
 * is named. Values are bound to local variables while the commands are declared, filled by a
 * single parse, and then read by a chain of branches whose order matters. The branches that need
 * no player save come first; the save is opened after them, and the remaining commands borrow it
 * or take it over. Bad usage returns 2, a start that fails returns 1, and otherwise the command's
 * own result is the exit code.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "apps/BalanceCommand.h"
#include "apps/CareerCommand.h"
#include "apps/ContentServerCommand.h"
#include "apps/GameRun.h"
#include "apps/MonkeyCommand.h"
#include "apps/NotificationsCommand.h"
#include "apps/PlayCommand.h"
#include "apps/PrefsCommand.h"
#include "apps/ReplayCommand.h"
#include "apps/ReplayViewer.h"
#include "apps/ShotsCommand.h"
#include "apps/StartLine.h"
#include "apps/UiCheckCommand.h"
#include "apps/WindowRun.h"
#include "engine/Translation.h"
#include "engine/platform/Paths.h"
#include "engine/store/PersistentStore.h"
#include "packages/analytics/GameAnalytics.h"

namespace {

// Values of the options shared by all commands. CLI11 writes into these fields through references
// during the parse, so the object must live at least that long. The std::optional fields tell "not
// given" apart from any value, while an empty screenshot, dataDir or settingsFile stands for "not
// given".
struct CommonOptions {
  std::string dataDir;
  std::string settingsFile;
  bool headless = false;
  std::uint64_t seed = 0;
  std::string screenshot;
  int frames = 120;
  std::optional<int> graphicsMemory;
  bool showFps = false;
  bool fromLaunch = false;
  std::optional<std::string> language;
};

// An empty argument is a slip (an unset shell variable, say), never "the default".
const CLI::Validator kNotEmpty(
    [](const std::string& text) { return text.empty() ? std::string("must not be empty") : ""; },
    "NOT EMPTY");

// CLI11's own number checks print the whole double range; these name the value instead.
const CLI::Validator kSeedNumber(
    [](const std::string& text) {
      std::uint64_t value = 0;
      // from_chars takes no leading space or plus sign and, for an unsigned type, no minus sign,
      // and it reports overflow as an error. It stops at the first character it can't use, so the
      // end pointer has to be compared too: "12x" yields 12 without an error, but end stays at the
      // x and the text is refused.
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      return !text.empty() && error == std::errc() && end == text.data() + text.size()
                 ? std::string()
                 : "must be a whole number from 0 to " +
                       std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", got '" +
                       text + "'";
    },
    "SEED");

// NaN and infinities would pass CLI11's range checks.
const CLI::Validator kPositive(
    [](const std::string& text) {
      double value = 0;
      // The text has to convert and be finite as well as above zero: "inf" is more than 0, so the
      // last test alone would let it through.
      return CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value > 0
                 ? std::string()
                 : "must be a number more than 0, got '" + text + "'";
    },
    "POSITIVE");

// English, or a language with a catalogue: a typo would quietly show English.
const CLI::Validator kShippedLanguage(
    [](const std::string& text) {
      // Resolve answers "en" when it finds no catalogue, so its result can't tell a request for
      // English from an unknown language. English is therefore let through by its prefix first.
      if (text.starts_with("en") || engine::Translation::Resolve(text) != "en")
        return std::string();
      // English is put in front by hand because it counts as available without a catalogue. If
      // Shipped() held de and pt_BR, the list would read "en de pt_BR".
      std::string shipped = "en";
      for (const std::string& name : engine::Translation::Shipped()) shipped += " " + name;
      return "has no catalogue (these are shipped: " + shipped + "), got '" + text + "'";
    },
    "LANGUAGE");

// Options every command takes, accepted before or after the subcommand.
void AddCommonOptions(CLI::App& app, CommonOptions& options) {
  // The options are bound to the caller's struct by reference, and the checks see the raw text
  // before it is converted. A command that has no use for one of these options still accepts it.
  app.add_option("--data-dir", options.dataDir,
                 "Folder of the save file (default: $CARCOMBAT_DATA_DIR, else "
                 "$XDG_DATA_HOME/carcombat)")
      ->check(kNotEmpty);
  app.add_option("--settings", options.settingsFile, "Settings file overriding the defaults")
      ->check(CLI::ExistingFile);
  app.add_flag("--headless", options.headless, "Run without a window or sound");
  app.add_option("--seed", options.seed, "Seed of the game's random numbers")->check(kSeedNumber);
  app.add_option("--screenshot", options.screenshot,
                 "Render --frames frames of 1/60 s in the window, save the last as this PNG, exit");
  // At 1/60 s a frame, the default of 120 frames puts the picture 2 simulated seconds into the
  // run.
  app.add_option("--frames", options.frames, "Frames before the screenshot (default 120)")
      ->check(kPositive);
  app.add_option("--graphics-memory", options.graphicsMemory,
                 "Graphics memory (MB) the window tunes quality for on a fresh save, instead of "
                 "what the driver reports")
      ->check(kPositive);
  app.add_flag("--show-fps", options.showFps, "Show the frame time in the window");
  app.add_option("--lang", options.language,
                 "Language of the game's texts, such as de or pt_BR (default: the one chosen in "
                 "the settings, else $LANGUAGE / $LANG)")
      ->check(kShippedLanguage);
  app.add_flag("--from-launch", options.fromLaunch,
               "A screenshot run starts at the consent screen, as a plain start does");
}

// A run that would open a window says why it cannot start in a window message too: a
// player who started it from the desktop sees no terminal.
std::unique_ptr<engine::PersistentStore> OpenStore(const CommonOptions& options,
                                                   bool windowed = false) {
  // The override has to be set before StoreFile() is asked for the path, or the save would be
  // looked for in the default folder. It also stays in force for later calls such as
  // AnalyticsFile().
  if (!options.dataDir.empty()) engine::Paths::SetDataDirOverride(options.dataDir);
  std::string error;
  auto store = engine::PersistentStore::Open(engine::Paths::StoreFile(), &error);
  if (store) return store;
  std::cerr << "carcombat: " << error << "\n";
  // The window for the message gets the same screenshot, frame count and language as the run would
  // have had. The null store is still returned afterwards, so callers must test it.
  if (windowed) {
    WindowOptions window;
    if (!options.screenshot.empty()) window.screenshot = options.screenshot;
    window.frames = options.frames;
    window.language = options.language;
    ShowStartProblem(error, window);
  }
  return store;
}

// Depends on the data folder in force at the time of the call, so --data-dir must have been
// applied first, by OpenStore or directly.
std::filesystem::path AnalyticsFile() { return engine::Paths::DataDir() / "analytics.jsonl"; }

}  // namespace

int main(int argc, char** argv) {
  KeepCommandLine(argc, argv);
  CLI::App app{"Car combat and stunt driving", "carcombat"};
  // CLI11 reports --version and --help by throwing out of parse, so both end in the catch block
  // below with exit code 0.
  app.set_version_flag("--version", std::string("carcombat ") + CARCOMBAT_VERSION);
  // Lets a subcommand hand options it doesn't know up to the app, so "play ... --seed 5" works
  // like "--seed 5 play ...". Subcommands inherit this setting when they are created, so it must
  // stay ahead of the add_subcommand calls.
  app.fallthrough();
  CommonOptions options;
  AddCommonOptions(app, options);

  auto* prefs = app.add_subcommand("prefs", "Inspect or edit the save file");
  std::vector<std::string> prefsArgs;
  prefs
      ->add_option("args", prefsArgs,
                   "list | get KEY | set-int KEY N | set-float KEY X | set-string KEY S | "
                   "delete KEY")
      ->required();

  auto* notificationsCommand =
      app.add_subcommand("notifications", "List the notifications the save holds pending");
  std::vector<std::string> notificationsArgs;
  notificationsCommand->add_option("args", notificationsArgs, "list")->required();

  auto* script = app.add_subcommand("script", "Run a scenario script headless");
  std::string scriptFile;
  double maxSeconds = 600.0;
  script->add_option("file", scriptFile, "The scenario")->required();
  script->add_option("--max-seconds", maxSeconds, "Simulated seconds before it counts as hung")
      ->check(kPositive);

  auto* play = app.add_subcommand("play", "Play one level: in a window, or headless with --bot");
  // The parser only makes sure that these four are given and not empty. Whether their values make
  // sense is decided by CheckPlayOptions after the parse.
  PlayOptions playOptions;
  play->add_option("--mode", playOptions.mode, "0 levels, 1 survival, 2 free ride, 3 coin run")
      ->required()
      ->check(kNotEmpty);
  play->add_option("--env", playOptions.env, "Environment 0..3")->required()->check(kNotEmpty);
  play->add_option("--level", playOptions.level, "Level within the environment (20+ plays 19)")
      ->required()
      ->check(kNotEmpty);
  play->add_option("--vehicle", playOptions.vehicle, "Vehicle index")->required()->check(kNotEmpty);
  play->add_flag("--bot", playOptions.bot, "Let the bot drive");
  play->add_option("--max-seconds", playOptions.maxSeconds,
                   "Simulated seconds before the run counts as unfinished")
      ->check(kPositive);
  play->add_option("--record", playOptions.record, "Write a replay of the run to this file")
      ->check(kNotEmpty);

  auto* career =
      app.add_subcommand("career", "Play a career headless through the menu with the bot");
  CareerOptions careerOptions;
  bool careerBot = false;
  // required() makes the parse fail without the flag, so no later code has to look at careerBot.
  career->add_flag("--bot", careerBot, "Let the bot play (the only way a career runs)")->required();
  career->add_option("--levels", careerOptions.levels, "Levels to play (default 5)")
      ->check(kPositive);
  career
      ->add_option("--max-seconds", careerOptions.maxSecondsPerLevel,
                   "Simulated seconds a level may take before the career counts as stuck")
      ->check(kPositive);

  career->add_option("--record", careerOptions.record, "Write a replay of the career to this file")
      ->check(kNotEmpty);

  auto* replayCommand = app.add_subcommand(
      "replay", "Verify a recorded run headless (--verify), or watch it in the window");
  ReplayOptions replayOptions;
  replayCommand->add_option("file", replayOptions.file, "The replay")
      ->required()
      ->check(CLI::ExistingFile);
  replayCommand->add_flag("--verify", replayOptions.verify,
                          "Run it again headless and check every state hash");
  replayCommand->add_flag("--force", replayOptions.force, "Replay a file made by another build");

  auto* balance = app.add_subcommand(
      "balance", "Play the bot grid in parallel and write a balance report (JSON and pictures)");
  BalanceOptions balanceOptions;
  balance->add_option("--runs", balanceOptions.runs, "Seeds per grid cell (default 2)")
      ->check(CLI::PositiveNumber);
  balance->add_option("--jobs", balanceOptions.jobs, "Runs at once (default: one per core)")
      ->check(CLI::PositiveNumber);
  balance->add_option("--out", balanceOptions.out, "Folder for the report")
      ->required()
      ->check(kNotEmpty);
  balance
      ->add_option("--max-seconds", balanceOptions.maxSeconds,
                   "Simulated seconds a run may take (default 300)")
      ->check(kPositive);
  balance->add_option("--modes", balanceOptions.modes, "Modes to play (default 0 1 2 3)");
  balance->add_option("--arenas", balanceOptions.arenas, "Arenas to play (default 0 1 2 3)");
  balance->add_option("--levels", balanceOptions.levels,
                      "Levels of the levels mode (default 0 2 4 ... 18 19)");
  balance->add_option("--vehicles", balanceOptions.vehicles, "Cars (default 0 5 10 15 20 25)");

  auto* serve = app.add_subcommand("content-server", "Serve a folder of the game's remote files");
  engine::ContentServer::Options serveOptions;
  std::string serveRoot;
  // The fault options are kept as raw text here and turned into faults after the parse, where a
  // malformed one can be reported with its own message.
  std::vector<std::string> serveErrors, serveDelays, serveTruncated, serveGarbled, serveOversize;
  serve->add_option("dir", serveRoot, "Folder to serve")->required()->check(CLI::ExistingDirectory);
  serve->add_option("--port", serveOptions.port, "Port (default 8765; 0 picks a free one)")
      ->default_val(8765)
      ->check(CLI::Range(0, 65535));
  serve->add_option("--bind", serveOptions.bind, "Address to listen on")->default_val("127.0.0.1");
  serve->add_option("--error", serveErrors, "PATH=STATUS: answer PATH (* for all) with STATUS");
  serve->add_option("--delay", serveDelays, "PATH=SECONDS: wait before answering PATH");
  serve->add_option("--truncate", serveTruncated, "PATH: send half of PATH, then hang up");
  serve->add_option("--garble", serveGarbled, "PATH: answer PATH with a body that is not JSON");
  serve->add_option("--oversize", serveOversize, "PATH=BYTES: answer PATH with BYTES of padding");

  auto* analyticsCommand = app.add_subcommand("analytics", "Show the progression events");
  auto* tail = analyticsCommand->add_subcommand("tail", "Print the last events");
  std::size_t tailCount = 20;
  tail->add_option("-n", tailCount, "How many (default 20)")->check(CLI::Range(1, 100000));
  // "analytics" alone is a usage error. As tail is its one subcommand, the code below may take a
  // parsed analytics command to mean tail.
  analyticsCommand->require_subcommand(1);
  auto* monkey = app.add_subcommand(
      "monkey", "Play headless at random and check the game's invariants after every step");
  MonkeyOptions monkeyOptions;
  monkey->add_option("--seconds", monkeyOptions.seconds, "Simulated seconds to play (default 600)")
      ->check(kPositive);

  auto* uiCheck = app.add_subcommand(
      "ui-check", "Check every screen's layout headless; exit 1 on anything that collides");
  // Stays empty when --size isn't given, which later selects the whole list of default sizes
  // instead of a single one.
  std::string uiCheckSize;
  uiCheck->add_option("--size", uiCheckSize,
                      "Window size WxH (default 1280x720, 1920x1080, 2400x1080 and 2048x1536)");

  auto* shots = app.add_subcommand(
      "shots", "Write a PNG of every screen a player can reach (under Xvfb without a display)");
  std::string shotsDir;
  std::string shotsSize = "1280x720";
  shots->add_option("dir", shotsDir, "Folder for the pictures")->required()->check(kNotEmpty);
  shots->add_option("--size", shotsSize, "Window size WxH (default 1280x720)");

  auto* run = app.add_subcommand("run", "Start the game (the default)");
  // This option belongs to the app, while play and career declare a --record of their own. Given
  // after "play", the name matches the subcommand's option first and lands in playOptions.record;
  // the choice between the two is made when the window options are filled.
  std::string windowRecord;
  app.add_option("--record", windowRecord,
                 "Also write the windowed game's replay to this file (each run's end, and when "
                 "the window closes)")
      ->check(kNotEmpty);
  // Zero subcommands is valid and leads to the same code as "run". Two in one command line are
  // refused, so at most one of the top-level parsed() tests below is true.
  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit() prints the help, version or error text and returns 0 for the first two. CLI11's
    // various error codes are folded into 2, the code this program uses for bad usage.
    return app.exit(e) == 0 ? 0 : 2;
  }

  if (serve->parsed()) {
    serveOptions.root = serveRoot;
    std::string error;
    // Adds the specs of one kind and stops at the first that is refused, leaving its message in
    // error.
    const auto add = [&](const char* kind, const std::vector<std::string>& specs) {
      for (const auto& spec : specs)
        if (!engine::ContentServer::AddFault(serveOptions, kind, spec, &error)) return false;
      return true;
    };
    // The || chain stops at the first kind that fails, so the message printed belongs to the first
    // bad spec and isn't overwritten by a later one.
    if (!add("error", serveErrors) || !add("delay", serveDelays) ||
        !add("truncate", serveTruncated) || !add("garble", serveGarbled) ||
        !add("oversize", serveOversize)) {
      std::cerr << "carcombat: " << error << "\n";
      return 2;
    }
    return RunContentServer(serveOptions, std::cout, std::cerr);
  }
  // A replay brings its own save and never touches the player's.
  if (replayCommand->parsed()) {
    // Verifying needs no window, so it branches off before the replay is read for viewing. Both
    // ways return before OpenStore.
    if (replayOptions.verify) return RunReplay(replayOptions, std::cout, std::cerr);
    const std::optional<engine::Replay> replay = ReadReplay(replayOptions, std::cerr);
    if (!replay) return 2;
    ViewerOptions viewer;
    if (!options.screenshot.empty()) viewer.screenshot = options.screenshot;
    viewer.frames = options.frames;
    const int code = WatchReplay(*replay, viewer, std::cerr);
    // kNoDisplay is a marker for callers inside the program, so it is turned into the plain
    // failure code 1 before it can become the exit status.
    return code == kNoDisplay ? 1 : code;
  }

  if (balance->parsed()) {
    std::error_code unknown;
    // On Linux this link points to the running executable, whatever name or relative path it was
    // started by. The error_code overload reports a failure in unknown instead of throwing.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (unknown) {
      std::cerr << "carcombat balance: cannot tell where this program is: " << unknown.message()
                << "\n";
      return 1;
    }
    return RunBalance(self, balanceOptions, std::cout, std::cerr);
  }
  // Bad options are refused before the save is opened, so they never create or lock one.
  if (play->parsed()) {
    // An empty string means that the options are fine. Only the check happens here; the run itself
    // starts near the end, once the save is open.
    if (const std::string problem = CheckPlayOptions(playOptions); !problem.empty()) {
      std::cerr << "carcombat: " << problem << "\n";
      return 2;
    }
  }
  if (analyticsCommand->parsed()) {
    // This branch returns without calling OpenStore, which otherwise applies --data-dir, so the
    // override is set here before AnalyticsFile() builds the path.
    if (!options.dataDir.empty()) engine::Paths::SetDataDirOverride(options.dataDir);
    std::vector<std::string> lines;
    std::string error;
    if (!analytics::GameAnalytics::Tail(AnalyticsFile(), tailCount, lines, &error)) {
      std::cerr << "carcombat: " << error << "\n";
      return 1;
    }
    for (const auto& line : lines) std::cout << line << "\n";
    return 0;
  }
  // The monkey spends and resets at random: it plays a throwaway save unless given a folder.
  if (monkey->parsed()) {
    RunOptions monkeyRun;
    monkeyRun.headless = true;
    monkeyRun.seed = options.seed;
    monkeyRun.language = options.language;
    if (!options.settingsFile.empty()) monkeyRun.settingsFile = options.settingsFile;
    // With --data-dir the run works on the save in that folder and its changes go there; without
    // it the store lives in memory. OpenStore can return null, which is why the test below is
    // needed.
    auto save = options.dataDir.empty() ? engine::PersistentStore::InMemory() : OpenStore(options);
    if (!save) return 1;
    return RunMonkey(std::move(save), monkeyRun, monkeyOptions, std::cout);
  }
  if (uiCheck->parsed() || shots->parsed()) {
    const std::string& asked = uiCheck->parsed() ? uiCheckSize : shotsSize;
    const std::optional<glm::vec2> size = ParseWindowSize(asked);
    // Empty text is not an error here, because ui-check without --size falls back to
    // UiCheckSizes(). Text that is present but can't be parsed, such as "1280", is refused.
    if (!asked.empty() && !size) {
      std::cerr << "carcombat: --size takes WxH, such as 1280x720, not '" << asked << "'\n";
      return 2;
    }
    // Throwaway saves, one per screen.
    RunOptions tourRun;
    tourRun.headless = true;
    tourRun.seed = options.seed;
    tourRun.language = options.language;
    if (!options.settingsFile.empty()) tourRun.settingsFile = options.settingsFile;
    if (uiCheck->parsed())
      return RunUiCheck(tourRun, size ? std::vector<glm::vec2>{*size} : UiCheckSizes(), std::cout);
    // A value means that the command has already been run again under Xvfb, and its code ends this
    // process. Without a value the pictures are made right here.
    if (const std::optional<int> code = RerunUnderXvfb(argc, argv)) return *code;
    const int code = RunShots(tourRun, shotsDir, *size, std::cout, std::cerr);
    return code == kNoDisplay ? 1 : code;
  }
  // Tells OpenStore whether a failure should also be shown in a window. Plain "play" gives true;
  // "play --bot", "career" and anything with --headless give false. The choice of how to run is
  // made separately further down.
  const bool windowed = !options.headless && !prefs->parsed() && !notificationsCommand->parsed() &&
                        !script->parsed() && !career->parsed() &&
                        !(play->parsed() && playOptions.bot);
  // From here on this process holds the open save. Prefs borrows it, and the other headless
  // commands take ownership through std::move, so store must not be used after such a call.
  auto store = OpenStore(options, windowed);
  if (!store) return 1;
  if (prefs->parsed()) return RunPrefsCommand(*store, prefsArgs, std::cout, std::cerr);
  if (notificationsCommand->parsed())
    return RunNotificationsCommand(std::move(store), notificationsArgs, std::cout, std::cerr);
  (void)run;
  RunOptions runOptions;
  runOptions.headless = options.headless || script->parsed();
  runOptions.seed = options.seed;
  // Safe to compute only now, since OpenStore has applied --data-dir.
  runOptions.analyticsFile = AnalyticsFile();
  runOptions.language = options.language;
  if (!options.settingsFile.empty()) runOptions.settingsFile = options.settingsFile;
  if (script->parsed()) {
    // A scenario's expectations are written in English.
    if (!runOptions.language) runOptions.language = "en";
    // Scripts that take pictures need a display, so they may have to be run again under Xvfb. The
    // others go straight to RunScript with the save that is already open.
    if (ScriptTakesScreenshots(scriptFile)) {
      store.reset();  // the run under Xvfb opens the save itself
      if (const std::optional<int> code = RerunUnderXvfb(argc, argv)) return *code;
      // The save was released for the second run, so when none took place it has to be opened
      // again, and that can fail like the first time.
      store = OpenStore(options);
      if (!store) return 1;
    }
    return RunScript(std::move(store), runOptions, scriptFile, maxSeconds);
  }
  if (career->parsed()) {
    runOptions.headless = true;
    return RunCareer(std::move(store), runOptions, careerOptions, std::cout, std::cerr);
  }
  WindowOptions windowOptions;
  if (!options.screenshot.empty()) windowOptions.screenshot = options.screenshot;
  windowOptions.frames = options.frames;
  windowOptions.graphicsMemory = options.graphicsMemory;
  windowOptions.showFps = options.showFps;
  // Takes the option that belongs to the command: "play --record a" uses a, and a start without
  // play uses the app's own --record. An empty result leaves recording off.
  const std::string& record = play->parsed() ? playOptions.record : windowRecord;
  if (!record.empty()) windowOptions.record = record;
  if (windowOptions.screenshot && options.headless) {
    std::cerr << "carcombat: --screenshot needs a window; drop --headless\n";
    return 2;
  }
  if (play->parsed()) {
    // The bot plays headless unless a screenshot of its run is asked for.
    if (!options.headless && (!playOptions.bot || windowOptions.screenshot)) {
      // The store is passed without std::move, so main keeps the pointer. Play has no headless
      // fallback: a missing display is a failure here, unlike in the plain start below.
      const int code = RunWindowed(store, runOptions, playOptions, windowOptions, std::cerr);
      return code == kNoDisplay ? 1 : code;
    }
    // Reached with --headless, or with --bot and no screenshot. The flag is set again because
    // --bot alone leaves options.headless false.
    runOptions.headless = true;
    return RunPlay(std::move(store), runOptions, playOptions, std::cout, std::cerr);
  }
  // Without --screenshot this is true. With it the consent screen is skipped, unless --from-launch
  // asks for it.
  windowOptions.startAtConsent = !windowOptions.screenshot || options.fromLaunch;
  if (!options.headless) {
    // std::nullopt in place of play options starts the game itself instead of one level. Only
    // kNoDisplay goes on past the next line; a screenshot can't be made without a window and
    // fails, while a normal start falls back to the demo.
    const int code = RunWindowed(store, runOptions, std::nullopt, windowOptions, std::cerr);
    if (code != kNoDisplay) return code;
    if (windowOptions.screenshot) return 1;
    std::cout << "No display found: playing a short headless demo instead.\n";
  }
  // Serves both --headless and the fallback. The fallback relies on the store still being held
  // after RunWindowed, which is why ownership is given up only here.
  return RunGame(std::move(store), runOptions);
}
