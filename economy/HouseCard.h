#pragma once
// One card of the house shop: the widgets that show one house type, its price or free offer,
// its stock and the buy, place and rewarded-ad buttons. Editor data; any widget may be missing.

#include "core/HouseData.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere::Recovered {

struct HouseCard {
  template <class V>
  void Fields(V& v) {
    v("data", data);
    v("root", root);
    v("preview", preview);
    v("previewText", previewText);
    v("nameText", nameText);
    v("slotsText", slotsText);
    v("buyButton", buyButton);
    v("buyText", buyText);
    v("placeButton", placeButton);
    v("placeText", placeText);
    v("soldOut", soldOut);
    v("adsButton", adsButton);
  }

  engine::AssetRef<HouseData> data;
  engine::Ref<engine::GameObject> root;
  engine::Ref<engine::ui::Image> preview;     // tinted with the type's cardColor
  engine::Ref<engine::ui::Text> previewText;  // the capacity
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> slotsText;
  engine::Ref<engine::ui::Button> buyButton;
  engine::Ref<engine::ui::Text> buyText;  // price or "FREE!"
  engine::Ref<engine::ui::Button> placeButton;
  engine::Ref<engine::ui::Text> placeText;  // "Place" or "Place (N)"
  engine::Ref<engine::GameObject> soldOut;
  // Optional rewarded-video button; shown with the buy button, hidden while Place shows.
  engine::Ref<engine::GameObject> adsButton;
};

}  // namespace Quillmere::Recovered
