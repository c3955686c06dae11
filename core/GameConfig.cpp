/*
 * Registers the family size record as an asset type; this unit adds no logic.
 */
#include "core/GameConfig.h"

ENGINE_REGISTER_ASSET(Quillmere::GameConfig);
