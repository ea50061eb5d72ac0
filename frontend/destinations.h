// Where the front end's own screens lead when the player moves on, for the
// places whose screens belong to other parts of the game: the comics go on
// to the lab or the map. The screen of each place comes from a maker that
// the part which owns it hands over at start-up; while a place has no
// maker, its way leads back to the main menu, so that the player is never
// left on a finished screen.
#pragma once

class CSMScreen;

enum class Destination {
  // A new lab screen, not restored: the lab's first visit (after the intro
  // comic).
  kFirstLabVisit,
  // A new map screen at its start position (64, 64), not opened from the
  // main menu (after the interlude comic).
  kMapAfterComic,
  // A new lab screen, not restored, for the current lab visit: the map's
  // way to the lab once the potion's ingredients are in. Without a maker
  // the map keeps the player.
  kLabFromMap,
  // The potion book, pushed over the map; without a maker the map's book
  // stays shut.
  kPotionBook,
};
inline constexpr int kDestinationCount = 4;

using DestinationMaker = CSMScreen* (*)();

// Null takes a maker away; answers the maker it replaces.
DestinationMaker SetDestinationMaker(Destination destination, DestinationMaker maker);
// True when the place has a maker of its own.
bool HasDestination(Destination destination);
// The new screen of the place; the main menu while the place has no maker
// (null only when there is no main menu either).
CSMScreen* MakeDestination(Destination destination);
