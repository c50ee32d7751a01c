// Kills a process that is writing to a save at random moments, its start-up included, and
// checks that every write it acknowledged is in the save and that the save is sound.
//
//   carcombat_crash_test --writer PATH [--kills N] [--seed S]
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/PersistentStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string writer;
  int kills = 100;
  unsigned seed = 1;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--writer")
      options.writer = argv[i + 1];
    else if (flag == "--kills")
      options.kills = std::atoi(argv[i + 1]);
    else if (flag == "--seed")
      options.seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    else
      return false;
  }
  return argc % 2 == 1 && !options.writer.empty() && options.kills > 0;
}

// Starts the writer, lets it run for `runFor`, kills it and returns what it acknowledged.
std::string RunAndKill(const Options& options, const fs::path& file, long start,
                       std::chrono::microseconds runFor) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string fileArg = file.string(), startArg = std::to_string(start);
  char* args[] = {const_cast<char*>(options.writer.c_str()), const_cast<char*>(fileArg.c_str()),
                  const_cast<char*>(startArg.c_str()), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, options.writer.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    std::cerr << "crash test: cannot start " << options.writer << "\n";
    std::exit(2);
  }
  std::this_thread::sleep_for(runFor);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::string acknowledged;
  char buffer[65536];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    acknowledged.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  return acknowledged;
}

// Only whole lines count: a line cut by the kill was never acknowledged.
long LastAcknowledged(const std::string& output, long before) {
  const auto end = output.rfind('\n');
  if (end == std::string::npos) return before;
  const auto begin = output.rfind('\n', end - 1);
  return std::atol(output.c_str() + (begin == std::string::npos ? 0 : begin + 1));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: carcombat_crash_test --writer PATH [--kills N] [--seed S]\n";
    return 2;
  }
  engine::Log::SetConsole(false);
  const fs::path dir =
      fs::temp_directory_path() / ("carcombat-crash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.db";

  std::mt19937 random(options.seed);
  long acknowledged = -1;  // every index up to this one was acknowledged
  std::map<long, long> lastString;  // slot -> last acknowledged index written to it
  for (int kill = 0; kill < options.kills; ++kill) {
    // One run in four is killed within its first few milliseconds: while it opens the save
    // and recovers what the last kill left.
    const long micros = random() % 4 == 0 ? random() % 3000 : 1000 + random() % 30000;
    const long before = acknowledged;
    acknowledged = LastAcknowledged(
        RunAndKill(options, file, acknowledged + 1, std::chrono::microseconds(micros)), before);
    for (long i = std::max(before + 1, acknowledged - 49); i <= acknowledged; ++i)
      lastString[i % 50] = i;
  }

  long lost = 0;
  auto store = engine::PersistentStore::Open(file);
  if (!store) {
    std::cerr << "crash test: the save does not open\n";
    return 1;
  }
  for (long i = 0; i <= acknowledged; ++i)
    if (store->GetInt("k" + std::to_string(i), -1) != i) ++lost;
  for (const auto& [slot, index] : lastString) {
    const std::string value = store->GetString("s" + std::to_string(slot));
    // A later write may have reached the file just before the kill, unacknowledged.
    if (value.rfind("value-", 0) != 0 || std::atol(value.c_str() + 6) < index) ++lost;
  }
  int damaged = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos &&
        fs::file_size(entry.path()) > 0)
      ++damaged;
  store.reset();
  if (lost == 0 && damaged == 0) fs::remove_all(dir);
  else std::cerr << "crash test: the save is kept in " << dir.string() << "\n";

  std::cout << "crash test: " << options.kills << " kills, " << acknowledged + 1
            << " acknowledged writes, " << lost << " lost, " << damaged << " damaged saves\n";
  return lost == 0 && damaged == 0 ? 0 : 1;
}
