// The game's document factory: the object that reads a document whose root
// element is one of the game's own ("Adventure" a scene file, "SceneVisits"
// the story, "AdventureText" the click texts). The engine's document loader
// builds "Layer" and "Strings" itself and asks the registry of root names
// for every other root; the game enters its roots there at start-up.
#pragma once

#include "runtime/xml/xml_document.h"

// A new, empty object for the root name (letter case aside); null for a
// name that is not the game's, which the loader then rejects. The caller
// owns it and reads the document into it.
CSMXMLBase* CreateGameXMLObject(const char* root_name);

// Enters the game's roots into the engine's registry; once at start-up,
// before any of their files is loaded.
void RegisterGameDocuments();
