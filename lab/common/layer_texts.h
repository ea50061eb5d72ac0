// Texts of a layer file's string arrays, by position, as the lab's layers
// read them (the card's names and recipes, the reveals' names).
#pragma once

class CSMLayerConstantValue;

// The entry of a string array constant; null for no array, another kind of
// constant or a position outside it.
const char* GetStringArrayEntry(const CSMLayerConstantValue* array, int index);
// The number of entries of a string array constant; 0 for none.
int GetStringArrayCount(const CSMLayerConstantValue* array);
