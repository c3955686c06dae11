/*
 * Passes the reward callback on by move, keeping no copy here.
 */
#include "ads/ShopRewardLink.h"

#include "ads/Ads_Manager.h"

void ShopRewardLink::ShowRewardedVideo(RewardUserDelegate onReward) {
  manager.ShowRewardedVideo(::RewardUserDelegate(std::move(onReward)));
}
