#pragma once
// The player's ad consent as the networks are told it: known once the privacy panel has been
// accepted ("ConsentAd" non-zero) and the consent flow has an outcome (not required, or
// obtained); personalised only when known and the player allows it. Until then ads are asked
// for as non-personalised and no revenue is reported.

class AdConsent {
 public:
  static constexpr const char* kConsentKey = "ConsentAd";
  static bool Known();
  static bool Personalized();
};
