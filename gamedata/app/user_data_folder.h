// The folder of the player list, the player files and the scene saves.
#pragma once

#include "runtime/core/string.h"

// The shared data folder, in the engine's path form (ending in a backslash).
CSMString GetUserDataFolder();
