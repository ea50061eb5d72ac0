// The game's own documents: scene files ("Adventure"), the scene visits
// ("SceneVisits") and the adventure texts ("AdventureText"), entered into
// the engine's registry of root names so that the resource manager builds
// them when it loads their files.
#pragma once

#include "runtime/xml/xml_document.h"

// Registers the three roots; called once at start-up, before any of those
// files is loaded.
void RegisterSceneDocuments();
// A new, empty object of the class for that root name (letter case aside),
// or null for a name that is not one of the three.
CSMXMLBase* CreateSceneDocument(const char* root_name);
