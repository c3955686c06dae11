#pragma once
// The campfire's fire level: it sinks steadily on scaled time and rises by a fixed amount for
// every wood piece burned. The level is shown on the HUD as a temperature bar and percentage, a
// warning line appears when the fire is low or out, a cue sounds when things get worse, and the
// family is told whether the fire keeps it warm (at creation, on restore and on every crossing).
//
// Levels too close to tell apart leave the level and the HUD as they are; decay too slow to be
// seen in one frame is owed and taken once it adds up, so a slowly decaying fire still goes out.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/FireConfig.h"
#include "family/CampfireLevelLink.h"
#include "family/FamilyRuntimeManager.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere::Recovered {

class CampfireWarmthController final : public engine::Component, public CampfireLevelLink {
 public:
  template <class V>
  void Fields(V& v) {
    v("config", config);
    v("family", family);
    v("meterFillImage", meterFillImage);
    v("meterLabel", meterLabel);
    v("warningText", warningText);
    v("level", level);
    v("familyWarm", familyWarm);
    v("displayedPercent", displayedPercent);
    v("warningState", warningState);
  }
  // For scripted runs: a wood piece landing in the fire.
  template <class O>
  void Operations(O& o) {
    o("AddBurnedWoodPiece", [this] { AddBurnedWoodPiece(); });
  }

  enum State : int32_t { Warm = 0, Cold = 1, Out = 2 };

  static constexpr const char* kColdLine =
      "The family is getting cold. Burn wood to keep them warm.";
  static constexpr const char* kOutLine = "Burn wood now! The Brindlewick may get sick.";
  static constexpr engine::Color kWarmColor{1, 0.72f, 0.2f, 1};
  static constexpr engine::Color kColdColor{1, 0.43f, 0.12f, 1};
  static constexpr engine::Color kOutColor{0.8f, 0.12f, 0.12f, 1};

  float CurrentLevel() const override { return level; }
  // level / maxLevel within 0..1; 0 without a usable record.
  float NormalizedLevel() const;
  bool IsFamilyWarm() const { return familyWarm; }
  int32_t DisplayedPercent() const { return displayedPercent; }
  int32_t WarningState() const { return warningState; }

  // One wood piece landed in the fire.
  void AddBurnedWoodPiece();
  // A saved level, clamped to 0..maxLevel; a level that is not finite is ignored.
  void RestoreLevel(float savedLevel) override;

  // ---- Editor references
  engine::AssetRef<FireConfig> config;
  engine::Ref<FamilyRuntimeManager> family;       // receives the warm flag; optional
  engine::Ref<engine::ui::Image> meterFillImage;  // temperature bar fill; optional
  engine::Ref<engine::ui::Text> meterLabel;       // "Temperature N%"; optional
  engine::Ref<engine::ui::Text> warningText;      // its object is shown and hidden; optional

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool HasValidConfig() const;
  // False when `next`, clamped, is too close to the level to count as a change.
  bool SetLevel(float next);
  void UpdatePresentation(bool force);
  void PrepareFillImage();
  using LineBuffer = std::array<char, 32>;
  // "Temperature N%", written into `buffer`.
  static std::string_view TemperatureLine(int32_t percent, LineBuffer& buffer);

  float level = 0;
  bool familyWarm = false;
  int32_t displayedPercent = -1;
  int32_t warningState = -1;  // nothing shown yet
  float owedDecay = 0;        // decay not yet taken from the level
};

}  // namespace Quillmere::Recovered
