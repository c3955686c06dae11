#pragma once
// The MAX SDK key and ad units, filled in the editor.

#include <string>

struct MaxId {
  template <class V>
  void Fields(V& v) {
    v("MaxSdkKey", MaxSdkKey);
    v("LovinBanner", LovinBanner);
    v("LovinBanner2", LovinBanner2);
    v("LovinMRec", LovinMRec);
    v("LovinInterstitial", LovinInterstitial);
    v("LovinRewarded", LovinRewarded);
    v("LovinAppOpen", LovinAppOpen);
  }
  std::string MaxSdkKey;
  std::string LovinBanner;
  std::string LovinBanner2;
  std::string LovinMRec;
  std::string LovinInterstitial;
  std::string LovinRewarded;
  std::string LovinAppOpen;
};
