/*
 * Registers the campfire record as an asset type; its defaults live in the header.
 */
#include "core/FireConfig.h"

ENGINE_REGISTER_ASSET(Quillmere::FireConfig);
