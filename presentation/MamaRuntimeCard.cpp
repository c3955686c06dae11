/*
 * Shows a message on a card and counts its time down frame by frame. Initialize resolves the card
 * and its text once, from Start or from an earlier Show, whichever comes first. Show sets the text
 * and the remaining seconds, and Update takes the card away when they run out.
 */
#include "presentation/MamaRuntimeCard.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillmere::Recovered {

namespace {

constexpr float kMinSeconds = 0.1f;

engine::ui::Text& MakeLine(engine::GameObject& parent) {
  engine::GameObject& child = parent.GetWorld().CreateObject("Recovered Mama Card Text");
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  auto& rect = child.AddComponent<engine::ui::RectTransform>();
  // Anchors at 0.1 and 0.9 with a zero size delta stretch the text over the middle 80 per cent of
  // the card in each direction.
  rect.anchorMin = {0.1f, 0.1f};
  rect.anchorMax = {0.9f, 0.9f};
  rect.anchoredPosition = {0, 0};
  rect.sizeDelta = {0, 0};
  auto& text = child.AddComponent<engine::ui::Text>();
  text.alignment = engine::ui::TextAlignment::MiddleCenter;
  text.fontSize = 28;
  text.color = {1, 1, 1, 1};
  return text;
}

}  // namespace

void MamaRuntimeCard::Start() {
  Initialize();
}

void MamaRuntimeCard::Initialize() {
  if (initialized) return;
  initialized = true;
  if (!card) card = &GetGameObject();
  if (!line) {
    line = card->GetComponentInChildren<engine::ui::Text>(true);
    if (!line) line = &MakeLine(*card);
  }
  if (!IsOwnCard()) card->SetActive(false);
}

void MamaRuntimeCard::Show(const std::string& message, float seconds) {
  // A caller on the first frame, before Start, still finds the card set up.
  Initialize();
  engine::GameObject* shown = card.Get();
  engine::ui::Text* text = line.Get();
  if (!shown || !text) return;
  text->SetText(message);
  // The floor keeps the countdown above zero: with 0 seconds Update would return at its first test
  // and leave the card up. A call during a running message replaces its text and restarts the
  // time.
  remaining = std::max(kMinSeconds, seconds);
  shown->SetActive(true);
}

void MamaRuntimeCard::Update() {
  // An expired countdown stops here, so the hiding below runs once per message.
  if (remaining <= 0) return;
  remaining -= engine::Time::Delta();
  if (remaining > 0) return;
  if (engine::GameObject* shown = card.Get(); shown && !IsOwnCard()) shown->SetActive(false);
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::MamaRuntimeCard);
