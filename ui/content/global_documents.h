// The documents the whole game shares: the global layer content of
// "Data\Global.xml" (shared constants, key-frame sequences, packed images,
// and every resource it declares, for the whole run) and the global string
// table of "Data\GlobalStrings.xml" and "Data\GlobalItems.xml", where layer
// files find their texts by "DisplayID". Both are read at start-up, before
// the first screen, and freed with the resource manager.
#pragma once

#include <map>
#include <string>

#include "runtime/xml/xml_string_map.h"

class CSMLayerContent;

// The texts by their ID text (compared with regard to case), each with a
// position correction; null until a string document has been loaded.
using GlobalStrings = std::map<std::string, CSMStringMap::Entry>;
extern GlobalStrings* GlobalStringTable;

// Replaces GlobalLayerContent with the document of the file (a full path);
// false, and no global content, when the file is missing or no layer file.
bool LoadGlobalLayerContent(const char* path);
// Merges a string document into the table (an ID already there keeps its
// first text); false when the file gives no document.
bool LoadGlobalStrings(const char* path);
// Deletes the global content, then the string table.
void FreeGlobalLayerContent();
// The text of the exit question about 3D acceleration: string constant 201
// of "Data\Global.xml", or null.
const char* GetHardwareConfirmText();

// Start-up: "Data\Global.xml", then the two string documents, from
// `AppFolder`.
void LoadGlobalLayerDocuments();

// Start-up code's one call: layer files are read as documents with the root
// "Layer", the resource manager loads and frees the global documents, the
// shell takes its exit question's text from them, and the widgets' elements
// and items plug in.
void InstallLayerFiles();
