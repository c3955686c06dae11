#pragma once
// What the stand-in ad networks have on screen: banner and medium-rectangle views with their
// positions, and at most one full-screen ad. The window draws it (AdOverlay) and its close
// button ends the full-screen ad; tests and the headless driver read it.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct ShownView {
  std::string network;  // "max" or "admob"
  std::string kind;     // "banner" or "mrec"
  std::string unit;
  std::string position;  // the position's name in its SDK ("TopCenter", "Bottom", ...)
  int width = 0;         // -1: full screen width
  int height = 0;
  bool loaded = false;
  bool visible = false;
};

struct ShownFullScreen {
  uint64_t id = 0;
  std::string network;
  std::string format;  // "interstitial", "rewarded", "appOpen"
  std::string unit;
  double rewardAt = -1;  // SDK time of the reward; -1 for ads without one
  bool rewarded = false;
};

class StandInScreen {
 public:
  static StandInScreen& Instance();

  uint64_t Version() const;  // changes whenever anything on screen changes
  std::vector<ShownView> Views() const;
  std::optional<ShownFullScreen> FullScreen() const;
  bool AnyVisible(std::string_view network, std::string_view kind) const;

  // The close button: ends the full-screen ad, if any.
  void CloseFullScreen();

  // ---- For the stand-ins
  // Views are keyed by the network's own handle (a unit, or a view object's address).
  void SetView(const std::string& key, const ShownView& view);
  void RemoveView(const std::string& key);
  // 0 when another full-screen ad is up. `onClose` runs once when it ends (any thread).
  uint64_t BeginFullScreen(ShownFullScreen ad, std::function<void()> onClose);
  void EndFullScreen(uint64_t id);
  void MarkRewarded(uint64_t id);
  bool IsShowing(uint64_t id) const;
  void Reset();

 private:
  mutable std::mutex mutex;
  uint64_t version = 1;
  uint64_t nextId = 1;
  std::vector<std::pair<std::string, ShownView>> views;
  std::optional<ShownFullScreen> fullScreen;
  std::function<void()> onClose;
};

}  // namespace sdk
