// The bevelled frame that list boxes and text entries share: three outlines,
// the shadow colour on the rectangle, the dark one a pixel up and left of
// it, the light one two pixels. A layer file turns it on by giving all three
// colours of the entry's item.
#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "ui/content/layer_items.h"

class CSMLayer;

void DrawEntryFrame(CSMLayer& layer, const RECT& rect, uint32_t shadow, uint32_t dark, uint32_t light);

// Sets the widget's frame from the item when the item gives all three
// colours; otherwise leaves it.
template <class Widget>
void ApplyEntryFrame(const CSMLayerItemEntry& item, Widget& widget) {
  if (item.frame_dark_colour_ == -1 || item.frame_light_colour_ == -1 || item.frame_shadow_colour_ == -1) return;
  widget.draw_frame_ = true;
  widget.frame_dark_colour_ = static_cast<uint32_t>(item.frame_dark_colour_);
  widget.frame_light_colour_ = static_cast<uint32_t>(item.frame_light_colour_);
  widget.frame_shadow_colour_ = static_cast<uint32_t>(item.frame_shadow_colour_);
}
