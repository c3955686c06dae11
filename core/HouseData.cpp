/*
 * Registers the house type record, which HouseConfig's shop list refers to, as an asset.
 */
#include "core/HouseData.h"

ENGINE_REGISTER_ASSET(Quillmere::HouseData);
