// What the front end hands the game data at start-up, before the first
// screen: how to make the main menu that follows the splash screens, and
// the yes/no question the player list asks before it deletes a player. The
// program and the game driver of the tests call it beside the program's
// static objects.
#pragma once

void InstallFrontEnd();
