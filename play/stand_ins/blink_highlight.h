// Stand-in for the blinking highlight of one picture, until the real one
// takes its place: the record the play layer keeps, never blinking.
#pragma once

#include <cstdint>

class CSMAnimationEffect;
class CSMImage;
class CSMLayer;

struct BlinkHighlight {
  CSMLayer* layer = nullptr;
  uint32_t halo_colour = 0xFFFFFF;
  int halo_size = 10;
  int halo_weight = 4;
  int inner_glow = 5;
  int rotation = 0;
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  int image_id = -1;
  CSMImage* image = nullptr;
  // The running blink (owned by the layer's processors), null when none.
  CSMAnimationEffect* effect = nullptr;
};
