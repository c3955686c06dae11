// Linked into every test executable: each test process gets a preference store of its own, so
// tests that load the gameplay scene (which saves progress) never read what another test, an
// earlier run or a player left in the default store, and parallel runs never share a file.
// A test that names its own store (PlayerPrefs::Open, or BRINDLEWICK_PREFS set outside) wins.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

std::string& StorePath() {
  static std::string path;
  return path;
}

void RemoveStore() {
  const std::string& p = StorePath();
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((p + suffix).c_str());
}

const bool isolated = [] {
  if (std::getenv("BRINDLEWICK_PREFS")) return false;
  std::error_code ec;
  const auto dir = std::filesystem::temp_directory_path(ec);
  StorePath() = (ec ? std::filesystem::path("/tmp") : dir).string() + "/bw-test-prefs-" +
                std::to_string(::getpid()) + ".sqlite";
  setenv("BRINDLEWICK_PREFS", StorePath().c_str(), 1);
  // Registered before any store opens, so it runs after the store's own flush at exit.
  std::atexit(RemoveStore);
  return true;
}();

}  // namespace
