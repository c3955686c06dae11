/*
 * Declares an in-memory MaxSdk with two parallel families of calls: banner and MRec views, and
 * three full-screen formats. The private helpers take a Kind or a format name, so the calls of a
 * family can share them. View state and full-screen state sit in separate maps next to the
 * scenario parts and the fill draw. Configure supplies behaviour, while Reset clears state and
 * leaves that behaviour in place.
 */
#pragma once
// The MAX stand-in: loads fill or fail after the scenario's latency, readiness flips when a load
// completes, a shown full-screen ad stays up until its close button or the scenario's auto
// close, a rewarded ad pays after its countdown, and every impression reports its revenue.

#include <map>
#include <mutex>
#include <string>

#include "platform/sdk/MaxSdk.h"
#include "platform/sdk/Scenario.h"
#include "platform/sdk/detail/StandInSupport.h"

namespace sdk {

class StandInMax final : public MaxSdk {
 public:
  // Hands out the member itself, so handlers are attached to this object and the reference is good
  // for as long as it lives.
  MaxEvents& Events() override { return events; }

  void SetHasUserConsent(bool consent) override;
  void SetSdkKey(std::string_view key) override;
  void InitializeSdk() override;
  bool IsInitialized() const override;

  void CreateBanner(std::string_view unit, MaxPosition position) override;
  void SetBannerExtraParameter(std::string_view unit, std::string_view key,
                               std::string_view value) override;
  void SetBannerWidth(std::string_view unit, float width) override;
  void SetBannerBackgroundColor(std::string_view unit, float r, float g, float b, float a) override;
  void ShowBanner(std::string_view unit) override;
  void HideBanner(std::string_view unit) override;
  void UpdateBannerPosition(std::string_view unit, MaxPosition position) override;

  void CreateMRec(std::string_view unit, MaxPosition position) override;
  void ShowMRec(std::string_view unit) override;
  void HideMRec(std::string_view unit) override;
  void UpdateMRecPosition(std::string_view unit, MaxPosition position) override;

  void LoadInterstitial(std::string_view unit) override;
  bool IsInterstitialReady(std::string_view unit) const override;
  void ShowInterstitial(std::string_view unit) override;
  void LoadRewardedAd(std::string_view unit) override;
  bool IsRewardedAdReady(std::string_view unit) const override;
  void ShowRewardedAd(std::string_view unit) override;
  void LoadAppOpenAd(std::string_view unit) override;
  bool IsAppOpenAdReady(std::string_view unit) const override;
  void ShowAppOpenAd(std::string_view unit) override;

  // ---- For tests and the driver
  bool HasUserConsent() const;
  std::string SdkKey() const;
  // StandIns::Apply passes the scenario's seed here and seed + 1 to AdMob.
  void Configure(const MaxScenario& scenario, const FullScreenScenario& fullScreen, uint32_t seed);
  void Reset();  // state cleared and handlers removed; the scenario stays

 private:
  enum class Kind { Banner, MRec };
  struct View {
    Kind kind = Kind::Banner;
    MaxPosition position = MaxPosition::TopCenter;
    float width = 0;
    bool loaded = false;
    bool visible = false;
    std::string adaptive;
  };
  // A new entry is neither loading nor ready.
  struct FullScreenUnit {
    bool loading = false;
    bool ready = false;
  };

  // Anything that is not Banner gets the MRec events, so a third Kind would need its own branch
  // here.
  MaxFormatEvents& EventsOf(Kind kind) {
    return kind == Kind::Banner ? events.banner : events.mrec;
  }
  void CreateView(Kind kind, std::string_view unit, MaxPosition position);
  void SetVisible(Kind kind, std::string_view unit, bool visible);
  void MoveView(Kind kind, std::string_view unit, MaxPosition position);
  // The screen has a mutex of its own, so the order is this object's lock first, then the
  // screen's.
  void Publish(const std::string& unit, const View& view);  // to the screen; lock held
  void Load(const char* format, std::string_view unit);
  bool IsReady(const char* format, std::string_view unit) const;
  void Show(const char* format, std::string_view unit);
  MaxFormatEvents& FullScreenEvents(std::string_view format);
  MaxAdInfo Info(std::string_view unit, std::string_view format) const;

  MaxEvents events;
  // Mutable so that const queries can lock it. It is not recursive: code that holds it must not
  // call a method that locks it again.
  mutable std::mutex mutex;
  MaxScenario scenario;
  FullScreenScenario fullScreen;
  // Has its own lock. At chance 0.7 a draw of 0.42 fills and 0.81 does not; chances of 1 or 0 use
  // up no draw.
  detail::FillDraw draw;
  bool consent = false;
  bool initialized = false;
  bool initializing = false;
  std::string sdkKey;
  std::map<std::string, View, std::less<>> views;
  // The format in the key keeps one unit id used by two formats apart. The transparent comparator
  // allows lookups by string_view.
  std::map<std::string, FullScreenUnit, std::less<>> units;  // keyed "format/unit"
};

const char* MaxPositionName(MaxPosition position);

}  // namespace sdk
