// The screens the map leads to that other parts of the game build: the
// play screen of a scene visit, the lab and the potion book. Each comes
// through a maker that its part hands over at start-up; a maker still null
// means that screen is not in the game yet, and the map stays where it is.
#pragma once

class CSMScreen;

struct MapDestinations {
  // A play screen of the current scene and visit; `restore` resumes the
  // interrupted visit of that scene when it has a save.
  CSMScreen* (*scene_screen)(bool restore) = nullptr;
  // The lab screen of the current lab visit.
  CSMScreen* (*lab_screen)() = nullptr;
  // The potion book, pushed over the map.
  CSMScreen* (*potion_book)() = nullptr;
};

// The program's makers; the parts fill in theirs at start-up.
MapDestinations& GetMapDestinations();
