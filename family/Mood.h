#pragma once
// Mama's mood: shown by the mood objects on her visual and an icon over her head, and followed
// by the gameplay music (angry Mama darkens it).

#include <cstdint>

#include "platform/engine/Fields.h"

namespace Quillmere::Recovered {

enum class Mood : int32_t { Neutral = 0, Happy = 1, Annoyed = 2, Angry = 3, Sleepy = 4 };

}  // namespace Quillmere::Recovered

ENGINE_ENUM_NAMES(Quillmere::Recovered::Mood, {"Neutral", 0}, {"Happy", 1}, {"Annoyed", 2},
                  {"Angry", 3}, {"Sleepy", 4});
