#pragma once
// When a tutorial step counts as done; a step names one. The numbers are stored in editor data.

#include "platform/engine/Fields.h"

namespace Quillmere::Tutorial {

enum class TutorialCondition {
  BubbleButton,      // the bubble's button was pressed
  LookedAround,      // the camera turned far enough
  Walked,            // the player walked far enough
  TreeInReach,       // the axe aims at a tree
  TreeFelled,        // a tree fell
  WoodPickedUp,      // enough wood is carried
  CampfireInReach,   // the wood carrier can burn at the fire
  WoodBurned,        // a batch of wood burned
  ChickenInReach,    // the hunter aims at a chicken
  ChickenHunted,     // a chicken was hunted
  MeatPickedUp,      // meat is in hand
  HungryPupInReach,  // the hunter aims at a hungry pup
  PupFed,            // a pup ate
  PupInReach,        // the pup interactor aims at a pup
  PupPickedUp,       // a pup is in hand
  InspectOpened,     // the close-up view opened
  PupSpun,           // the pup was spun
  InspectClosed,     // the close-up view closed
  PupDropped,        // the pup was put down
  ShopOpened,        // the house shop opened
  HouseBought,       // a house was bought
  HousePlaced,       // a house was placed
  FinalePanel,       // the finale card's button was pressed
  AfterSeconds,      // the message stayed long enough and finished typing
};

}  // namespace Quillmere::Tutorial

ENGINE_ENUM_NAMES(Quillmere::Tutorial::TutorialCondition, {"BubbleButton", 0},
                  {"LookedAround", 1}, {"Walked", 2}, {"TreeInReach", 3}, {"TreeFelled", 4},
                  {"WoodPickedUp", 5}, {"CampfireInReach", 6}, {"WoodBurned", 7},
                  {"ChickenInReach", 8}, {"ChickenHunted", 9}, {"MeatPickedUp", 10},
                  {"HungryPupInReach", 11}, {"PupFed", 12}, {"PupInReach", 13},
                  {"PupPickedUp", 14}, {"InspectOpened", 15}, {"PupSpun", 16},
                  {"InspectClosed", 17}, {"PupDropped", 18}, {"ShopOpened", 19},
                  {"HouseBought", 20}, {"HousePlaced", 21}, {"FinalePanel", 22},
                  {"AfterSeconds", 23});
