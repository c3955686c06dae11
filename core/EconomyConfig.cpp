/*
 * Registers the coin record as an asset type; its field list stays in the header.
 */
#include "core/EconomyConfig.h"

ENGINE_REGISTER_ASSET(Quillmere::EconomyConfig);
