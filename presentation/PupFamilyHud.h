#pragma once
// The family readout on the HUD: the share of happy visible pups as a fill bar and as happy and
// angry percentages, the family size ("Pups: N") and the visible pups fed today against the
// family size ("Fed: n/N"). Refreshed on the family's PupsChanged and every refreshSeconds of
// scaled time, so a paused game refreshes only when the family changes.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Quillmere::Recovered {

class FamilyRuntimeManager;

class PupFamilyHud final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("family", family);
    v("happyFill", happyFill);
    v("happyText", happyText);
    v("angryText", angryText);
    v("totalPupsText", totalPupsText);
    v("fedPupsText", fedPupsText);
    v("refreshSeconds", refreshSeconds);
    v("refreshTimer", refreshTimer);
  }
  template <class O>
  void Operations(O& o) {
    o("Refresh", [this] { Refresh(); });
  }

  void Refresh();  // recomputes every label now
  // For UI events in data: both only refresh.
  void SetFedCount(int) { Refresh(); }
  void ResetFedCount() { Refresh(); }

  // Happy pups in per cent of `visible`, rounded half to even (1 of 8 is 12, 3 of 8 is 38).
  static int HappyPercent(int happy, int visible);

  engine::Ref<FamilyRuntimeManager> family;
  engine::Ref<engine::ui::Image> happyFill;
  engine::Ref<engine::ui::Text> happyText;  // each label may be missing
  engine::Ref<engine::ui::Text> angryText;
  engine::Ref<engine::ui::Text> totalPupsText;
  engine::Ref<engine::ui::Text> fedPupsText;
  float refreshSeconds = 0.25f;  // at least 0.05

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  float refreshTimer = 0;
  engine::Connection pupsChanged;
};

}  // namespace Quillmere::Recovered
