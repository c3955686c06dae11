/*
 * Registers the tutorial's settings record with the engine as an asset.
 */
#include "tutorial/TutorialConfig.h"

ENGINE_REGISTER_ASSET(Quillmere::Tutorial::TutorialConfig);
