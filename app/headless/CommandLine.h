#pragma once
// The headless driver's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace headless {

struct HeadlessOptions {
  std::string scene = "Launch";  // the app starts at the launch scene, as a player's run does
  std::optional<std::string> scriptFile;  // "-" reads standard input
  std::optional<std::string> scriptText;  // in-process runs pass the script directly
  std::optional<uint64_t> frames;
  std::optional<double> seconds;  // scaled
  bool day = false;               // one in-game day of scaled time
  float dt = 1.0f / 60;
  std::optional<uint32_t> seed;        // both of the two below, unless given apart
  std::optional<uint32_t> orderSeed;   // component order within each phase
  std::optional<uint32_t> randomSeed;  // engine::Random's draws
  std::optional<uint32_t> OrderSeed() const { return orderSeed ? orderSeed : seed; }
  std::optional<uint32_t> RandomSeed() const { return randomSeed ? randomSeed : seed; }
  std::optional<std::string> jsonlFile;  // the run's record as it happens
  std::optional<std::string> prefsFile;
  // Whole-number preference keys stored before the scene loads (--pref KEY=N, repeatable).
  std::vector<std::pair<std::string, int>> presetInts;
  std::optional<std::string> dataDir;
  std::optional<std::string> sdkScenario;  // the SDK stand-ins' behaviour, by scenario name
  bool journal = false;                    // the SDK journal in the summary
  bool quiet = false;
};

struct CommandLineResult {
  HeadlessOptions options;
  bool help = false;
  std::string error;  // a usage error
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);  // without argv[0]
const char* Usage();

}  // namespace headless
