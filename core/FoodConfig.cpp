/*
 * Registers the meal tuning record as an asset type, apart from its header-only definition.
 */
#include "core/FoodConfig.h"

ENGINE_REGISTER_ASSET(Quillmere::FoodConfig);
