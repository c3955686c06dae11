#pragma once
// The timed in-game interstitial: counts real time (standing still while the game is paused),
// shows a small warning with the seconds left during the last seconds, then asks the ad manager
// for its timed interstitial and starts counting again. The interval is the remote
// "ingameadtime" when it is above 0, else the local fallback.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

class Ads_Manager;
class RemoteConfigurationSetting;

class AdTimer final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("timerText", timerText);
    v("warningRoot", warningRoot);
    v("warningLabel", warningLabel);
    v("warningFormat", warningFormat);
    v("fallbackInterval", fallbackInterval);
    v("warningSeconds", warningSeconds);
    v("pauseWithGame", pauseWithGame);
    v("useRemoteSwitch", useRemoteSwitch);
    v("elapsed", elapsed);
    v("shownSeconds", shownSeconds);
  }
  template <class O>
  void Operations(O& o) {
    o("ResetTimer", [this] { ResetTimer(); });
  }

  static constexpr float kMinFallbackInterval = 5;
  static constexpr float kMaxFrameSeconds =
      0.25f;  // a long frame (back from the background) counts this much
  static constexpr const char* kDefaultFormat = "Ad in {0}";

  float Interval() const;  // seconds between two requests
  float SecondsLeft() const;
  bool WarningVisible() const { return shownSeconds >= 0; }
  void ResetTimer();  // the count starts again and the warning goes

  // `format` with {0} replaced by `seconds` ({{ and }} are braces); a malformed format uses the
  // default one.
  static std::string FormatWarning(const std::string& format, int seconds);

  engine::Ref<engine::ui::Text> timerText;      // older countdown: the bare number, optional
  engine::Ref<engine::GameObject> warningRoot;  // shown during the warning
  engine::Ref<engine::ui::Text> warningLabel;   // receives the formatted warning
  std::string warningFormat = kDefaultFormat;
  float fallbackInterval = 30;  // at least 5
  int warningSeconds = 5;       // at least 1
  bool pauseWithGame = true;    // no counting while the time scale is 0
  bool useRemoteSwitch = true;  // run only while the remote "isShowTimerAd" is on

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Countdown();
  bool Allowed();
  void Resolve();
  void ShowWarning(bool visible, int seconds);
  void BuildBadge();

  engine::Ref<Ads_Manager> mediation;
  engine::Ref<RemoteConfigurationSetting> remote;
  engine::RoutineHandle loop;
  float elapsed = 0;       // counted toward the next ad; kept while disabled
  int shownSeconds = -1;   // last warning state: seconds shown, or -1 for hidden
  bool forceHide = false;  // the first hide after enabling always applies
  double nextLookup = 0;   // real time of the next search for a missing manager or remote
};
