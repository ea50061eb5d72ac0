/*
 * Shifts one copy of the rectangle between outlines, so the light outline comes last, over the
 * other two.
 */
#include "ui/widgets/entry_frame.h"

#include "ui/layers/layer.h"

void DrawEntryFrame(CSMLayer& layer, const RECT& rect, uint32_t shadow, uint32_t dark, uint32_t light) {
  RECT frame = rect;
  layer.DrawFrame(frame, shadow);
  OffsetRect(&frame, -1, -1);
  layer.DrawFrame(frame, dark);
  OffsetRect(&frame, -1, -1);
  layer.DrawFrame(frame, light);
}
