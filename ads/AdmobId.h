#pragma once
// The AdMob app id and ad units, filled in the editor.

#include <string>

struct AdmobId {
  template <class V>
  void Fields(V& v) {
    v("ADMOB_APP_ID", ADMOB_APP_ID);
    v("ADMOB_BANNER_AD_ID", ADMOB_BANNER_AD_ID);
    v("ADMOB_BANNER_AD_ID_2", ADMOB_BANNER_AD_ID_2);
    v("ADMOB_MEDIUM_BANNER_AD_ID", ADMOB_MEDIUM_BANNER_AD_ID);
    v("ADMOB_INTERTITIAL_AD_ID", ADMOB_INTERTITIAL_AD_ID);
    v("ADMOB_REWARDED_AD_ID", ADMOB_REWARDED_AD_ID);
    v("ADMOB_AppOpen_AD_ID", ADMOB_AppOpen_AD_ID);
    v("ADMOB_AppOpen_AD_ID_2", ADMOB_AppOpen_AD_ID_2);
  }
  std::string ADMOB_APP_ID;  // not read by the ad layer
  std::string ADMOB_BANNER_AD_ID;
  std::string ADMOB_BANNER_AD_ID_2;
  std::string ADMOB_MEDIUM_BANNER_AD_ID;
  std::string ADMOB_INTERTITIAL_AD_ID;
  std::string ADMOB_REWARDED_AD_ID;
  std::string ADMOB_AppOpen_AD_ID;
  std::string ADMOB_AppOpen_AD_ID_2;
};
