/*
 * Keeps references to sounds in named slots and plays nothing itself. A caller gets the bank
 * through Active (or Sfx::Library), picks a slot and hands it to Sfx, which silently ignores an
 * empty one. The constructor, the destructor and SetActive all work on one process-wide reference,
 * so at most one bank is active at a time, while Fields exposes the slots to the engine under
 * their text names.
 */
#pragma once
// The sound bank: every named sound slot of the game, each an AudioEvent or empty. The first bank
// that loads becomes the active one, reachable statically, until it is unloaded.

#include "core/AudioEvent.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

namespace Quillmere {

// The slots are public references that do not keep their AudioEvent loaded, so read a slot when
// the sound is needed instead of holding on to the raw pointer behind it.
class SfxLibrary final : public engine::Record<SfxLibrary> {
 public:
  using Sound = engine::AssetRef<AudioEvent>;

  // Runs for every instance, including one built in code, so merely creating a bank while none is
  // active makes it the active one.
  SfxLibrary();            // takes the active place when it is free
  // Compares identity first: with bank A active, destroying bank B changes nothing. Destroying A
  // leaves no active bank, even if B still exists, until SetActive is called or another bank is
  // constructed.
  ~SfxLibrary() override;  // gives it up when it holds it

  // Hands each slot to the visitor with its name. The strings match the member names, and a new
  // slot needs both a declaration below and a line here, or the visitor will not see it.
  template <class V>
  void Fields(V& v) {
    // Player
    v("stepGrass", stepGrass);
    v("stepDirt", stepDirt);
    v("stepWood", stepWood);
    v("hurt", hurt);
    // Wood
    v("pickupWood", pickupWood);
    v("stackWood", stackWood);
    v("dropWood", dropWood);
    v("throwWhoosh", throwWhoosh);
    // Tools
    v("axeSwing", axeSwing);
    v("axeChop", axeChop);
    v("toolSwitch", toolSwitch);
    v("toolAcquired", toolAcquired);
    v("chainsawStart", chainsawStart);
    v("chainsawStop", chainsawStop);
    v("chainsawIdleLoop", chainsawIdleLoop);
    v("chainsawRevLoop", chainsawRevLoop);
    v("chainsawCutLoop", chainsawCutLoop);
    // Trees
    v("treeCreak", treeCreak);
    v("treeFallWhoosh", treeFallWhoosh);
    v("treeThud", treeThud);
    v("leavesShake", leavesShake);
    v("logSplitPop", logSplitPop);
    v("treeRegrowPop", treeRegrowPop);
    // Campfire
    v("fireAdd", fireAdd);
    v("fireWhoosh", fireWhoosh);
    v("fireBigFlare", fireBigFlare);
    v("fireEmberPops", fireEmberPops);
    // Pups
    v("pupYip", pupYip);
    v("pupBark", pupBark);
    v("pupHappy", pupHappy);
    v("pupWee", pupWee);
    v("pupShake", pupShake);
    v("pupChirp", pupChirp);
    v("pupSteps", pupSteps);
    v("pupSnore", pupSnore);
    v("pupNom", pupNom);
    v("pupYawn", pupYawn);
    v("pupEat", pupEat);
    // Water
    v("waterSplash", waterSplash);
    v("waterPaddle", waterPaddle);
    // Mama
    v("mamaHum", mamaHum);
    v("mamaAnnoyed", mamaAnnoyed);
    v("mamaGrowl", mamaGrowl);
    v("mamaStomp", mamaStomp);
    v("mamaPounce", mamaPounce);
    v("mamaRoar", mamaRoar);
    // Day / story stings
    v("stgNightPasses", stgNightPasses);
    v("stgNewPups", stgNewPups);
    v("stgStrike", stgStrike);
    v("stgFail", stgFail);
    v("stgHouseBuilt", stgHouseBuilt);
    // Animals & food
    v("chickenCluck", chickenCluck);
    v("chickenPanic", chickenPanic);
    v("pigOink", pigOink);
    v("pigSqueal", pigSqueal);
    v("pigCharge", pigCharge);
    v("animalPoof", animalPoof);
    v("hitSoft", hitSoft);
    v("meatSizzleLoop", meatSizzleLoop);
    v("meatCookedDing", meatCookedDing);
    // Coins & houses
    v("coinSingle", coinSingle);
    v("coinCounterTick", coinCounterTick);
    v("invalidBuzz", invalidBuzz);
    v("houseThunk", houseThunk);
    v("houseGhostMove", houseGhostMove);
    // UI
    v("uiTap", uiTap);
    v("uiHint", uiHint);
    v("uiToast", uiToast);
    v("uiPanelOpen", uiPanelOpen);
    v("uiPanelClose", uiPanelClose);
    v("uiPurchaseSuccess", uiPurchaseSuccess);
    v("uiPurchaseFail", uiPurchaseFail);
    v("uiAdReward", uiAdReward);
    // Tutorial guide
    v("guidePop", guidePop);
    v("guideBlip", guideBlip);
    v("guideSuccess", guideSuccess);
    v("guideUnlock", guideUnlock);
    v("guideFanfare", guideFanfare);
    v("guideTap", guideTap);
  }

  // Can be null, before a bank has loaded or after the active one has gone, so check the result
  // and fetch it again rather than storing it.
  static const SfxLibrary* Active();  // the bank in use, or none
  // Replaces the active bank unconditionally, whereas the constructor only fills an empty place.
  // The bank is not kept alive by this; its destructor still clears the place.
  static void SetActive(const SfxLibrary* library);

  // Player
  Sound stepGrass;
  Sound stepDirt;
  Sound stepWood;
  Sound hurt;
  // Wood
  Sound pickupWood;
  Sound stackWood;
  Sound dropWood;
  Sound throwWhoosh;
  // Tools
  Sound axeSwing;
  Sound axeChop;
  Sound toolSwitch;
  Sound toolAcquired;
  Sound chainsawStart;
  Sound chainsawStop;
  // Sfx turns looping off on the voice it uses, so a loop slot played through Sfx::Play sounds
  // once; continuous playback needs a source of its own.
  Sound chainsawIdleLoop;
  Sound chainsawRevLoop;
  Sound chainsawCutLoop;
  // Trees
  Sound treeCreak;
  Sound treeFallWhoosh;
  Sound treeThud;
  Sound leavesShake;
  Sound logSplitPop;
  Sound treeRegrowPop;
  // Campfire
  Sound fireAdd;
  Sound fireWhoosh;
  Sound fireBigFlare;
  Sound fireEmberPops;
  // Pups
  Sound pupYip;
  Sound pupBark;
  Sound pupHappy;
  Sound pupWee;
  Sound pupShake;
  Sound pupChirp;
  Sound pupSteps;
  Sound pupSnore;
  Sound pupNom;
  Sound pupYawn;
  Sound pupEat;
  // Water
  Sound waterSplash;
  Sound waterPaddle;
  // Mama
  Sound mamaHum;
  Sound mamaAnnoyed;
  Sound mamaGrowl;
  Sound mamaStomp;
  Sound mamaPounce;
  Sound mamaRoar;
  // Day / story stings
  Sound stgNightPasses;
  Sound stgNewPups;
  Sound stgStrike;
  Sound stgFail;
  Sound stgHouseBuilt;
  // Animals & food
  Sound chickenCluck;
  Sound chickenPanic;
  Sound pigOink;
  Sound pigSqueal;
  Sound pigCharge;
  Sound animalPoof;
  Sound hitSoft;
  // Like the chainsaw loops, this plays a single time when it goes through Sfx.
  Sound meatSizzleLoop;
  Sound meatCookedDing;
  // Coins & houses
  Sound coinSingle;
  Sound coinCounterTick;
  Sound invalidBuzz;
  Sound houseThunk;
  Sound houseGhostMove;
  // UI
  Sound uiTap;
  Sound uiHint;
  Sound uiToast;
  Sound uiPanelOpen;
  Sound uiPanelClose;
  Sound uiPurchaseSuccess;
  Sound uiPurchaseFail;
  Sound uiAdReward;
  // Tutorial guide
  Sound guidePop;
  Sound guideBlip;
  Sound guideSuccess;
  Sound guideUnlock;
  Sound guideFanfare;
  Sound guideTap;
};

}  // namespace Quillmere
