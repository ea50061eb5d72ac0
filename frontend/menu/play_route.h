// Where the main menu's Play takes the current player: the intro comic for
// a new game, else the place the player left (the interrupted scene, the
// lab or the map).
#pragma once

class CUserData;

enum class PlayDestination { kIntroComic, kScene, kLab, kMap };

// The intro comic while the player has not seen it and stands on the lab's
// first visit; otherwise the player's resume place, a place outside the
// three known ones counting as the map.
PlayDestination ChoosePlayDestination(const CUserData& player);
