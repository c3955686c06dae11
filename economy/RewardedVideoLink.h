#pragma once
// The ad layer as the house shop sees it: show a rewarded video and call back once when the
// reward is earned (perhaps on another thread); when no ad can be shown the ad layer shows its
// own notice and never calls back. The ad manager registers itself; without one the shop says
// an ad is not available.

#include <functional>

namespace Quillmere::Recovered {

class RewardedVideoLink {
 public:
  using RewardUserDelegate = std::function<void()>;
  virtual void ShowRewardedVideo(RewardUserDelegate onReward) = 0;

  // The link in use, or none. Main thread only.
  static RewardedVideoLink* Instance() { return instance; }
  static void Register(RewardedVideoLink* link) { instance = link; }
  // Clears the link only while it is `link`.
  static void Unregister(const RewardedVideoLink* link) {
    if (instance == link) instance = nullptr;
  }

 protected:
  ~RewardedVideoLink() = default;

 private:
  static inline RewardedVideoLink* instance = nullptr;
};

}  // namespace Quillmere::Recovered
