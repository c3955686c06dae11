#pragma once
// The launch scene's first choice: the privacy panel on the first run, until its OK button is
// pressed, and the splash from then on. "ConsentAd" non-zero means the panel was accepted.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

class FirstPrivacyPanel final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("userSplash", userSplash);
    v("consentadPanel", consentadPanel);
  }
  template <class O>
  void Operations(O& o) {
    o("Okbutton", [this] { Okbutton(); });
    o("PrivacyOpen", [this] { PrivacyOpen(); });
  }

  void Okbutton();     // accepts: stores the flag and shows the splash
  void PrivacyOpen();  // the privacy policy in the system browser

  engine::Ref<engine::GameObject> userSplash;
  engine::Ref<engine::GameObject> consentadPanel;

 private:
  void Start() override;
  void ShowSplash() const;
};
