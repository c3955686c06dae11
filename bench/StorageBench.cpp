// Cost of flushing the preference store when a game record (a ~4 KB JSON text) changes, which
// the game does after every house change and on each progress save.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/storage/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

std::string ProgressLikeJson(int revision) {
  std::string json = "{\"version\":1,\"day\":" + std::to_string(revision) + ",\"pups\":[";
  for (int i = 0; json.size() < 4000; ++i) {
    if (i > 0) json += ',';
    json += "{\"poolIndex\":" + std::to_string(i) +
            ",\"hunger\":0.4375,\"happiness\":0.8125,\"health\":1,\"fed\":true}";
  }
  return json + "]}";
}

// The file sits in the temporary folder, or where BRINDLEWICK_BENCH_DIR points (to measure a
// real disk when the temporary folder lives in memory).
fs::path BenchFile() {
  const char* dir = std::getenv("BRINDLEWICK_BENCH_DIR");
  const fs::path base = dir && *dir ? fs::path(dir) : fs::temp_directory_path();
  return base / ("bw-storage-bench-" + std::to_string(getpid())) / "prefs.sqlite";
}

void BM_FlushJsonRecord(benchmark::State& state) {
  const fs::path file = BenchFile();
  engine::PlayerPrefs::Open(file);
  const std::string texts[2] = {ProgressLikeJson(1), ProgressLikeJson(2)};
  int next = 0;
  for (auto _ : state) {
    engine::PlayerPrefs::SetString("Brindlewick.Progress.v1", texts[next]);
    next ^= 1;
    if (!engine::PlayerPrefs::Save()) state.SkipWithError("flush failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(texts[0].size()));
  engine::PlayerPrefs::SimulateCrashForTests();
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_FlushJsonRecord)->Unit(benchmark::kMicrosecond);

void BM_SetAndGetWithoutFlush(benchmark::State& state) {
  const fs::path file = BenchFile();
  engine::PlayerPrefs::Open(file);
  const std::string text = ProgressLikeJson(1);
  for (auto _ : state) {
    engine::PlayerPrefs::SetString("Brindlewick.Progress.v1", text);
    benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("MusicEnabled", 1));
  }
  engine::PlayerPrefs::SimulateCrashForTests();
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_SetAndGetWithoutFlush);

}  // namespace
