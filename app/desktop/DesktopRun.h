#pragma once
// One run of the desktop game: the window, the renderer and the world, then either the real-time
// loop until the player quits, or a scripted run drawn off screen that ends in a screenshot.

#include <iosfwd>

#include "app/desktop/DesktopCommandLine.h"

namespace desktop {

// Exit codes: 0 ran, 1 a scene, script or screenshot failed, 3 no window could open.
int RunDesktop(const DesktopOptions& options, std::ostream& console);

}  // namespace desktop
