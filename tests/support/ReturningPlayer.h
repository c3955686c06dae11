#pragma once
// The gameplay scene's tests play as a returning player, one who has finished the tutorial: on a
// first run the tutorial hides the HUD, closes the pup gates, makes chickens wait and gives a
// house away, which no road but the tutorial's own and the first-run road expects. Call it once
// the test's store is open (and emptied), before the scene's first frame.

#include "platform/storage/PlayerPrefs.h"

namespace bwtest {

inline constexpr const char* kTutorialDoneKey = "Quillmere.Tutorial.v1";

inline void StoreTutorialDone() {
  engine::PlayerPrefs::SetInt(kTutorialDoneKey, 1);
  engine::PlayerPrefs::Save();
}

}  // namespace bwtest
