#pragma once
// Points the assets at a throw-away data folder for the life of a test, so a test decides which
// records exist; restores the repository's data afterwards.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Asset.h"

namespace coretest {

class TempAssets {
 public:
  TempAssets() {
    root = std::filesystem::temp_directory_path() /
           ("bw-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root / "assets");
    previous = engine::Assets::DataRoot();
    engine::Assets::SetDataRoot(root.string());
    engine::Assets::UnloadAll();
  }
  ~TempAssets() {
    engine::Assets::UnloadAll();
    engine::Assets::SetDataRoot(previous);
    std::filesystem::remove_all(root);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(root / "assets" / (name + ".json")) << text;
  }

 private:
  std::filesystem::path root;
  std::string previous;
  static inline int counter = 0;
};

}  // namespace coretest
