/*
 * Gives a test its own data folder on disk and points the engine's asset loading at it for the
 * object's lifetime. Construction saves the old data root and destruction puts it back, so
 * overlapping objects must end in reverse order.
 */
#pragma once
// A throw-away data folder (assets/, scenes/, prefabs/) for loader tests.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/engine/Asset.h"

namespace enginetest {

class TempData {
 public:
  TempData() {
    // The process id keeps parallel test processes apart, the counter keeps objects within one
    // process apart.
    root = std::filesystem::temp_directory_path() /
           ("bw-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root / "assets");
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    previous = engine::Assets::DataRoot();
    engine::Assets::SetDataRoot(root.string());
    engine::Assets::UnloadAll();
  }
  ~TempData() {
    engine::Assets::UnloadAll();
    engine::Assets::SetDataRoot(previous);
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }
  std::filesystem::path root;

 private:
  std::string previous;
  static inline int counter = 0;
};

}  // namespace enginetest
