/*
 * Gives dialogs their layer and switches the notice groups in it. A layer is attached first, then
 * added to the screen's list; groups can be looked up once it has content.
 */
#include "gamedata/dialogs/dialog_layer.h"

#include "runtime/draw/draw_state.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

CSMLayer* AttachDialogLayer(CSMScreen& screen, const char* layer_file) {
  return AttachDialogLayer(screen, new CSMLayer(layer_file));
}

CSMLayer* AttachDialogLayer(CSMScreen& screen, CSMLayer* layer) {
  layer->AttachTo(screen.manager_, 0, 0, &screen, nullptr);
  screen.layers_.push_back(layer);
  return layer;
}

CSMLayerItemGroup* FindDialogGroup(const CSMLayer* layer, int32_t id) {
  if (layer == nullptr || layer->content_ == nullptr) return nullptr;
  return layer->content_->FindGroup(id);
}

void ShowDialogGroup(CSMLayerItemGroup* group, bool shown) {
  // A group already in the wanted state asks for no redraw, so callers may hide notices
  // repeatedly.
  if (group == nullptr || group->visible_ == shown) return;
  group->visible_ = shown;
  RedrawNeeded = 1;
}
