/*
 * Turns a click into a request to the menu's loading screen, which is looked up at click time
 * through the menu manager. The click connection lives only while the component is enabled.
 */
#include "shell/GenerUIPanelOpenButton.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "shell/GenericUIManager.h"

namespace {
constexpr float kSceneLoadSeconds = 6.5f;
constexpr float kPanelLoadSeconds = 4;
}  // namespace

void GenerUIPanelOpenButton::Awake() {
  engine::ui::Button* own = GetGameObject().GetComponent<engine::ui::Button>();
  // A button is added when the object has none, so OnEnable has something to connect to.
  button = own ? own : &GetGameObject().AddComponent<engine::ui::Button>();
}

void GenerUIPanelOpenButton::OnEnable() {
  if (engine::ui::Button* b = button.Get()) clicked = b->onClick.Connect([this] { OnClick(); });
}

void GenerUIPanelOpenButton::OnDisable() {
  clicked.Disconnect();
}

void GenerUIPanelOpenButton::OnClick() {
  GenericUIManager* menu = GenericUIManager::Instance();
  SmoothImageSceneLoader* loading = menu ? menu->loadingPanel.Get() : nullptr;
  // Without a menu manager or a loading panel the click does nothing.
  if (!loading) return;
  loading->GetGameObject().SetActive(true);
  if (actionType == ActionType::LoadScene) {
    loading->loadingCompleteTime = kSceneLoadSeconds;
    loading->LoadScene("RealGame");
    return;
  }
  // The loader's type, time and target are all set before StartLoading, so it begins with this
  // button's values and not those of an earlier use.
  loading->loadingType = LoadingType::Panel;
  loading->loadingCompleteTime = kPanelLoadSeconds;
  loading->panelToOpen = panelToShown;
  loading->StartLoading();
}

ENGINE_REGISTER_COMPONENT(GenerUIPanelOpenButton);
