// Kills a process that is writing to a save at random moments, its start-up included, and
// checks that every write it acknowledged is in the save and that the save is sound. With
// --buyer it kills the menu in the middle of purchases instead, every other time on a save
// that refuses some changes of the coins, and checks after every kill that the coins spent
// are exactly what the cars and bundles owned cost.
//
//   carcombat_crash_test --writer PATH [--kills N] [--seed S]
//   carcombat_crash_test --buyer PATH [--kills N] [--seed S]
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/store/PersistentStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string writer;
  std::string buyer;
  int kills = 100;
  unsigned seed = 1;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--writer")
      options.writer = argv[i + 1];
    else if (flag == "--buyer")
      options.buyer = argv[i + 1];
    else if (flag == "--kills")
      options.kills = std::atoi(argv[i + 1]);
    else if (flag == "--seed")
      options.seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    else
      return false;
  }
  return argc % 2 == 1 && (options.writer.empty() != options.buyer.empty()) && options.kills > 0;
}

struct Child {
  pid_t pid = -1;
  int out = -1;  // its standard output
};

// Starts `program` with the two arguments, its standard output on a pipe.
Child Spawn(const std::string& program, const std::string& first, const std::string& second) {
  int out[2];
  if (pipe(out) != 0) std::exit(2);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(first.c_str()),
                  const_cast<char*>(second.c_str()), nullptr};
  Child child;
  const int rc = posix_spawn(&child.pid, program.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    std::cerr << "crash test: cannot start " << program << "\n";
    std::exit(2);
  }
  child.out = out[0];
  return child;
}

// Kills the child; true when the kill is what ended it.
bool Kill(const Child& child) {
  kill(child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return text;
}

// Starts the writer, lets it run for `runFor`, kills it and returns what it acknowledged.
std::string RunAndKill(const Options& options, const fs::path& file, long start,
                       std::chrono::microseconds runFor) {
  const Child child = Spawn(options.writer, file.string(), std::to_string(start));
  std::this_thread::sleep_for(runFor);
  Kill(child);
  return ReadAll(child.out);
}

// Reads the child's output until the line `until`; empty when it ends first or takes longer
// than a minute.
std::string ReadUntil(int fd, const std::string& until) {
  std::string text;
  while (text.find("\n" + until + "\n") == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    char buffer[4096];
    if (poll(&ready, 1, 60000) <= 0) return {};
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return {};
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

constexpr int kBuyerCoins = 100000000;

// A fresh save with coins for every purchase a run can make and the policy answered. A
// refusing one turns down one change of the coins in four, as a disk that fills and empties.
void SeedPurchaseSave(const fs::path& file, bool refusing) {
  {
    auto store = engine::PersistentStore::Open(file);
    if (!store) std::exit(2);
    store->DeleteAll();
    store->SetInt("Coins", kBuyerCoins);
    store->SetInt("PrivacyPolicy", 1);
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::exit(2);
  std::string sql = "DROP TRIGGER IF EXISTS refuse_coins;";
  if (refusing)
    sql +=
        "CREATE TRIGGER refuse_coins BEFORE UPDATE ON prefs WHEN NEW.key = 'Coins' AND "
        "abs(random()) % 4 = 0 BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::exit(2);
  sqlite3_close(db);
}

struct Purchases {
  long long spent = 0;   // coins gone from the wallet
  long long priced = 0;  // what the goods owned cost
  int goods = 0;         // cars and bundles owned
  std::string odd;       // a count that no number of bundles makes
};

Purchases Audit(const fs::path& file, const nlohmann::json& prices) {
  Purchases seen;
  auto store = engine::PersistentStore::Open(file);
  if (!store) return {0, 0, 0, "the save does not open"};
  seen.spent = kBuyerCoins - static_cast<long long>(store->GetInt("Coins", kBuyerCoins));
  const auto& cars = prices["cars"];
  for (std::size_t v = 1; v < cars.size(); ++v)
    if (store->GetInt("Vehicle" + std::to_string(v)) != 0) {
      seen.priced += cars[v].get<int>();
      ++seen.goods;
    }
  for (const auto& [key, bundle] : prices["bundles"].items()) {
    const int start = key == "NosCount" ? 3 : 0;
    const int added = store->GetInt(key, start) - start;
    const int size = bundle[0].get<int>();
    if (added < 0 || added % size != 0) seen.odd = key + " = " + std::to_string(added + start);
    seen.priced += static_cast<long long>(added / size) * bundle[1].get<int>();
    seen.goods += added / size;
  }
  return seen;
}

// The buyer is killed at a random moment after the menu is up; each kill's save must hold
// exactly the goods its coins paid for.
int RunPurchases(const Options& options, const fs::path& dir) {
  const fs::path file = dir / "prefs.db";
  std::mt19937 random(options.seed);
  long long goods = 0;
  for (int run = 0; run < options.kills; ++run) {
    SeedPurchaseSave(file, run % 2 == 1);
    const Child child = Spawn(options.buyer, file.string(), std::to_string(random()));
    const std::string said = ReadUntil(child.out, "ready");
    if (said.empty()) {
      Kill(child);
      std::cerr << "crash test: the buyer never got its menu up\n";
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
    const bool killed = Kill(child);
    close(child.out);
    if (!killed) {
      std::cerr << "crash test: the buyer ended before it was killed\n";
      return 1;
    }
    const Purchases seen = Audit(file, nlohmann::json::parse(said.substr(0, said.find('\n'))));
    goods += seen.goods;
    if (seen.spent != seen.priced || !seen.odd.empty()) {
      std::cerr << "crash test: after kill " << run + 1 << " the save spent " << seen.spent
                << " coins on goods that cost " << seen.priced
                << (seen.odd.empty() ? "" : "; " + seen.odd) << "; it is kept in " << dir.string()
                << "\n";
      return 1;
    }
  }
  fs::remove_all(dir);
  std::cout << "crash test: " << options.kills << " kills while buying, " << goods
            << " purchases in the saves, coins and goods agreed every time\n";
  return 0;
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
    std::cerr << "usage: carcombat_crash_test --writer PATH | --buyer PATH [--kills N] "
                 "[--seed S]\n";
    return 2;
  }
  engine::Log::SetConsole(false);
  const fs::path dir =
      fs::temp_directory_path() / ("carcombat-crash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (!options.buyer.empty()) return RunPurchases(options, dir);
  const fs::path file = dir / "prefs.db";

  std::mt19937 random(options.seed);
  long acknowledged = -1;           // every index up to this one was acknowledged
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
  if (lost == 0 && damaged == 0)
    fs::remove_all(dir);
  else
    std::cerr << "crash test: the save is kept in " << dir.string() << "\n";

  std::cout << "crash test: " << options.kills << " kills, " << acknowledged + 1
            << " acknowledged writes, " << lost << " lost, " << damaged << " damaged saves\n";
  return lost == 0 && damaged == 0 ? 0 : 1;
}
