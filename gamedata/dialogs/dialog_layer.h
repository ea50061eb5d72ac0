// What the player dialogs share: their one layer from a layer file, and the
// notice groups of that file that they show and hide.
#pragma once

#include <cstdint>

class CSMLayer;
class CSMLayerItemGroup;
class CSMScreen;

// A layer from the file, attached to the screen at its origin and made its
// only top-level layer; its children are built from the file.
CSMLayer* AttachDialogLayer(CSMScreen& screen, const char* layer_file);
// The same with a layer made on its file by the caller; answers it.
CSMLayer* AttachDialogLayer(CSMScreen& screen, CSMLayer* layer);
// The group of the layer's file with that id, or null.
CSMLayerItemGroup* FindDialogGroup(const CSMLayer* layer, int32_t id);
// Shows or hides a group (null: nothing); the picture is redrawn.
void ShowDialogGroup(CSMLayerItemGroup* group, bool shown);
