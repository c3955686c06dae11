#include "actions/CampfireWarmthController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/Sfx.h"
#include "core/SfxLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::CampfireWarmthController);

namespace Quillmere::Recovered {
namespace {

// One millionth of the larger magnitude, or, near zero, the smallest bound a float can tell
// apart: a fire a hair above zero still goes out instead of hanging there for ever.
bool TooCloseToCount(float a, float b) {
  const float bound = std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                               std::numeric_limits<float>::denorm_min() * 8);
  return std::abs(b - a) < bound;
}

constexpr std::string_view kTemperaturePrefix = "Temperature ";

}  // namespace

std::string_view CampfireWarmthController::TemperatureLine(int32_t percent, LineBuffer& buffer) {
  // Written in place rather than joined as strings: "Temperature 100%" is too long for a string
  // to keep without the heap, and the label changes in warm frames.
  char* out = std::copy(kTemperaturePrefix.begin(), kTemperaturePrefix.end(), buffer.data());
  out = std::to_chars(out, buffer.data() + buffer.size() - 1, percent).ptr;
  *out++ = '%';
  return std::string_view(buffer.data(), size_t(out - buffer.data()));
}

bool CampfireWarmthController::HasValidConfig() const {
  const FireConfig* c = config.Get();
  return c && c->maxLevel > 0;
}

float CampfireWarmthController::NormalizedLevel() const {
  if (!HasValidConfig()) return 0;
  return std::clamp(level / config->maxLevel, 0.0f, 1.0f);
}

void CampfireWarmthController::Awake() {
  if (!HasValidConfig()) {
    engine::Log::Error("Campfire warmth needs a valid FireConfig.", this);
    SetEnabled(false);
    return;
  }
  level = std::clamp(config->startLevel, 0.0f, config->maxLevel);
  // The labels' longest lines from the start, so none grows its storage mid-game.
  LineBuffer line;
  if (engine::ui::Text* label = meterLabel.Get()) label->Reserve(TemperatureLine(100, line).size());
  if (engine::ui::Text* warning = warningText.Get())
    warning->Reserve(
        std::max(std::string_view(kColdLine).size(), std::string_view(kOutLine).size()));
  PrepareFillImage();
  UpdatePresentation(true);
}

void CampfireWarmthController::Update() {
  // Guarded as well as disabled: a component switched back on by hand has no record to read.
  if (level <= 0 || !HasValidConfig()) return;
  const float rate = std::max(0.0f, config->decayPerSecDay);
  if (rate <= 0) return;
  owedDecay += rate * engine::Time::Delta();
  const float before = level;
  if (!SetLevel(level - owedDecay)) return;
  // What rounding left of the debt stays owed, so the fire keeps its rate in the long run; a fire
  // that went out owes nothing.
  owedDecay = level > 0 ? owedDecay - (before - level) : 0;
}

void CampfireWarmthController::AddBurnedWoodPiece() {
  if (!Enabled() || !HasValidConfig()) return;
  SetLevel(level + std::max(0.0f, config->levelPerPiece));
}

void CampfireWarmthController::RestoreLevel(float savedLevel) {
  if (!Enabled() || !HasValidConfig() || !std::isfinite(savedLevel)) return;
  level = std::clamp(savedLevel, 0.0f, config->maxLevel);
  owedDecay = 0;  // owed on the level that was replaced
  UpdatePresentation(true);
}

bool CampfireWarmthController::SetLevel(float next) {
  next = std::clamp(next, 0.0f, config->maxLevel);
  if (TooCloseToCount(next, level)) return false;
  level = next;
  UpdatePresentation(false);
  return true;
}

void CampfireWarmthController::PrepareFillImage() {
  engine::ui::Image* fill = meterFillImage.Get();
  if (!fill) return;
  fill->type = engine::ui::ImageType::Filled;
  fill->fillMethod = engine::ui::FillMethod::Horizontal;
  fill->fillOrigin = engine::ui::FillOrigin::LeftOrBottom;
}

void CampfireWarmthController::UpdatePresentation(bool force) {
  const FireConfig& c = *config;
  const float normalized = NormalizedLevel();

  if (engine::ui::Image* fill = meterFillImage.Get()) {
    fill->SetFillAmount(normalized);
    fill->SetEnabled(level > 0);
    fill->color = normalized <= 0 ? kOutColor : level < c.minWarmLevel ? kColdColor : kWarmColor;
  }

  // In double: the float product of level / maxLevel and 100 can land just above a whole number
  // (30 of 100 would read 31 per cent).
  const double exact = std::clamp(double(level) * 100.0 / double(c.maxLevel), 0.0, 100.0);
  const auto percent = int32_t(std::ceil(exact));
  if (engine::ui::Text* label = meterLabel.Get(); label && (force || percent != displayedPercent)) {
    LineBuffer line;
    label->SetText(TemperatureLine(percent, line));
  }
  displayedPercent = percent;

  const int32_t state = level <= 0 ? Out : level < c.minWarmLevel ? Cold : Warm;
  if (!force && state > warningState) {
    if (const SfxLibrary* bank = Sfx::Library()) {
      if (state == Cold) Sfx::PlayUI(bank->uiHint);
      if (state == Out) Sfx::PlayUI(bank->stgFail);
    }
  }
  if (engine::ui::Text* warning = warningText.Get(); warning && (force || state != warningState)) {
    warning->GetGameObject().SetActive(state != Warm);
    if (state == Cold) warning->SetText(kColdLine);
    if (state == Out) warning->SetText(kOutLine);
  }
  warningState = state;

  const bool warm = level >= c.minWarmLevel;
  if (force || warm != familyWarm) {
    familyWarm = warm;
    if (FamilyRuntimeManager* f = family.Get()) f->SetFireWarmth(warm);
  }
}

}  // namespace Quillmere::Recovered
