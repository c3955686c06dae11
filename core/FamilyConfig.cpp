/*
 * Registers the family tuning record as an asset type, in one translation unit.
 */
#include "core/FamilyConfig.h"

ENGINE_REGISTER_ASSET(Quillmere::FamilyConfig);
