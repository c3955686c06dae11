/*
 * Counts the visible and happy pups in the family's pool and writes the results to a bar and four
 * labels. Refresh does all the work and keeps no counts between calls, so it can run at any
 * moment; OnEnable, the PupsChanged signal and the timer in Update all lead to it.
 */
#include "presentation/PupFamilyHud.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "family/FamilyRuntimeManager.h"
#include "family/PupRuntimeActor.h"
#include "family/PupRuntimePool.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere::Recovered {

namespace {

constexpr float kMinRefreshSeconds = 0.05f;

// Builds "<prefix><a>[<middle><b>]<suffix>" in a stack buffer: the labels change every refresh
// and the text keeps its capacity, so a refresh allocates nothing once warm.
class LabelText {
 public:
  LabelText& Add(std::string_view part) {
    // Text past the 64 characters of the buffer is cut off rather than written beyond its end.
    const size_t n = std::min(part.size(), sizeof(buffer) - used);
    std::copy_n(part.data(), n, buffer + used);
    used += n;
    return *this;
  }
  LabelText& Add(int64_t number) {
    const auto result = std::to_chars(buffer + used, buffer + sizeof(buffer), number);
    used = size_t(result.ptr - buffer);
    return *this;
  }
  void WriteTo(engine::ui::Text* text) const {
    if (text) text->SetText(std::string_view(buffer, used));
  }

 private:
  char buffer[64];
  size_t used = 0;
};

}  // namespace

int PupFamilyHud::HappyPercent(int happy, int visible) {
  if (visible <= 0) return 0;
  // nearbyint rounds to the even neighbour under the default rounding mode.
  return int(std::nearbyint(double(happy) / double(visible) * 100.0));
}

void PupFamilyHud::OnEnable() {
  if (FamilyRuntimeManager* f = family.Get())
    pupsChanged = f->PupsChanged.Connect([this] { Refresh(); });
  // A zero timer makes the next Update refresh again and start the regular interval.
  refreshTimer = 0;
  Refresh();
}

void PupFamilyHud::OnDisable() {
  // The handler captures this component, so it is let go while the readout is off; OnEnable
  // connects again.
  pupsChanged.Disconnect();
}

void PupFamilyHud::Update() {
  refreshTimer -= engine::Time::Delta();
  if (refreshTimer > 0) return;
  refreshTimer = std::max(kMinRefreshSeconds, refreshSeconds);
  Refresh();
}

void PupFamilyHud::Refresh() {
  const FamilyRuntimeManager* f = family.Get();
  // Without a family the labels and the bar keep what they last showed.
  if (!f) return;
  int visible = 0;
  int happy = 0;
  if (const PupRuntimePool* pool = f->Pool()) {
    for (const auto& pup : pool->Active()) {
      // Empty pool entries count neither as visible nor as happy.
      if (!pup) continue;
      ++visible;
      if (pup->IsHappy()) ++happy;
    }
  }
  const int percent = HappyPercent(happy, visible);
  if (engine::ui::Image* fill = happyFill.Get())
    fill->fillAmount = visible > 0 ? float(happy) / float(visible) : 0.0f;
  LabelText().Add("Happy ").Add(percent).Add("%").WriteTo(happyText.Get());
  // Taken from the rounded happy value so that the two labels add up to 100: 3 happy of 8 gives
  // 38% and 62%, while the bar gets the exact 0.375.
  LabelText().Add("Angry ").Add(100 - percent).Add("%").WriteTo(angryText.Get());
  LabelText().Add("Pups: ").Add(f->TotalPups()).WriteTo(totalPupsText.Get());
  LabelText()
      .Add("Fed: ")
      .Add(f->FedCount())
      .Add("/")
      .Add(f->TotalPups())
      .WriteTo(fedPupsText.Get());
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::PupFamilyHud);
