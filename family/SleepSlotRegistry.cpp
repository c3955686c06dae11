/*
 * Makes the ring's sleeping places known to the engine's component registry.
 */
#include "family/SleepSlotRegistry.h"

#include "platform/engine/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(Quillmere::SleepSlotRegistry);
