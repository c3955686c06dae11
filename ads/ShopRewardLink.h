#pragma once
// The ad manager as the house shop reaches it: the shop's rewarded-ad request becomes a
// rewarded-ad request of the live ad manager. Registered while that manager lives.

#include "economy/RewardedVideoLink.h"

class Ads_Manager;

class ShopRewardLink final : public Quillmere::Recovered::RewardedVideoLink {
 public:
  explicit ShopRewardLink(Ads_Manager& manager) : manager(manager) {}
  ~ShopRewardLink() { Unregister(this); }
  ShopRewardLink(const ShopRewardLink&) = delete;
  ShopRewardLink& operator=(const ShopRewardLink&) = delete;

  void ShowRewardedVideo(RewardUserDelegate onReward) override;

 private:
  Ads_Manager& manager;
};
