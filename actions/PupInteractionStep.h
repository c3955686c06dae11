#pragma once
// The moments of pup handling the pup interactor announces on its StepCompleted signal; the
// tutorial and the pup-handling coach follow them.

#include "platform/engine/Fields.h"

namespace Quillmere::Recovered {

enum class PupInteractionStep {
  PickedUp = 0,       // a pick-up succeeded
  InspectOpened = 1,  // the close-up view opened
  Spun = 2,           // the inspected pup turned wheeDegrees in one gesture
  Petted = 3,         // a pet landed
  Renamed = 4,        // the pup got a new name
  InspectClosed = 5,  // the view closed, also when closed by a drop
  Dropped = 6,        // the carried pup was put down
};

}  // namespace Quillmere::Recovered

ENGINE_ENUM_NAMES(Quillmere::Recovered::PupInteractionStep, {"PickedUp", 0}, {"InspectOpened", 1},
                  {"Spun", 2}, {"Petted", 3}, {"Renamed", 4}, {"InspectClosed", 5}, {"Dropped", 6});
