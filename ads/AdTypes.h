#pragma once
// The ad manager's enumerations, declared beside it.

#include "platform/engine/Fields.h"

// An AdMob banner's position as set in the editor.
enum class BannerPos {
  Top = 0,
  TopLeft = 1,
  TopRight = 2,
  Bottom = 3,
  BottomLeft = 4,
  BottomRight = 5
};

// An AdMob banner's size as set in the editor.
enum class BannerSize { Small = 0, Smart = 1, LeaderBoard = 2, Adaptive = 3 };

// Load state of an AdMob slot.
enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

// The memory gate: AdMob serves only on devices with more than 1024 MB.
enum class AdType { NoAds = 0, Ads = 1 };

ENGINE_ENUM_NAMES(BannerPos, {"Top", 0}, {"TopLeft", 1}, {"TopRight", 2}, {"Bottom", 3},
                  {"BottomLeft", 4}, {"BottomRight", 5});
ENGINE_ENUM_NAMES(BannerSize, {"Small", 0}, {"Smart", 1}, {"LeaderBoard", 2}, {"Adaptive", 3});
ENGINE_ENUM_NAMES(AdLoadingStatus, {"NotLoaded", 0}, {"Loading", 1}, {"Loaded", 2},
                  {"NoInventory", 3});
ENGINE_ENUM_NAMES(AdType, {"NoAds", 0}, {"Ads", 1});
