// The screens the map leads to that the lab builds: the lab screen and the
// potion book. Each comes through a maker that the lab hands over at
// start-up; a maker still null means that screen is not in the game yet,
// and the map stays where it is.
#pragma once

class CSMScreen;

struct MapDestinations {
  // The lab screen of the current lab visit.
  CSMScreen* (*lab_screen)() = nullptr;
  // The potion book, pushed over the map.
  CSMScreen* (*potion_book)() = nullptr;
};

// The program's makers; the parts fill in theirs at start-up.
MapDestinations& GetMapDestinations();
