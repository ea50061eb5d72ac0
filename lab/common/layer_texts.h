// Texts of a layer file's string arrays, by position, as the lab's layers
// read them (the card's names and recipes, the reveals' names).
#pragma once

// The entry of a string array constant is GetStringArrayEntry of the layer
// constants.
#include "ui/content/layer_constants.h"

// The number of entries of a string array constant; 0 for none.
int GetStringArrayCount(const CSMLayerConstantValue* array);
