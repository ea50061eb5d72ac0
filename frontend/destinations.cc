/*
 * Keeps one maker function per destination in a table indexed by the enum's value, so
 * kDestinationCount has to grow with the enum.
 */
#include "frontend/destinations.h"

#include "gamedata/app/front_end_screens.h"

namespace {

DestinationMaker makers[kDestinationCount] = {};

DestinationMaker& MakerOf(Destination destination) {
  return makers[static_cast<int>(destination)];
}

}  // namespace

DestinationMaker SetDestinationMaker(Destination destination, DestinationMaker maker) {
  DestinationMaker before = MakerOf(destination);
  MakerOf(destination) = maker;
  return before;
}

bool HasDestination(Destination destination) {
  return MakerOf(destination) != nullptr;
}

CSMScreen* MakeDestination(Destination destination) {
  if (DestinationMaker maker = MakerOf(destination)) {
    // A maker that answers null also falls through to the main menu.
    if (CSMScreen* screen = maker()) return screen;
  }
  return MakeMainMenu();
}
