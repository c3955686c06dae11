#pragma once
// SDL's physical keys (scancodes) to the engine's key codes, so W A S D sit where the player's
// fingers are whatever the keyboard layout.

#include "platform/input/KeyCode.h"

namespace engine::window {

KeyCode KeyCodeFromScancode(int sdlScancode);  // KeyCode::None for keys the engine has no name for

}  // namespace engine::window
