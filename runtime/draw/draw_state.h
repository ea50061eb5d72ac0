// The drawing state: what the renderer sets up for every piece of drawing
// code to read. The render device of the accelerated back end, the picture of
// the software back end, the letterbox of a scaled full screen, the device's
// texture limits and formats, and the redraw flag. It lies below both the
// renderer and the drawing code, so that neither needs the other for it.
#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "platform/render_device.h"
#include "runtime/core/matrix.h"
#include "runtime/core/picture_size.h"

// Something visible changed outside the layer system: draw the next frame.
extern uint8_t RedrawNeeded;

// Display state the renderer keeps for all drawing code.
extern uint8_t LetterboxActive;  // full screen: the picture is scaled into ViewportRect
extern RECT ViewportRect;
// Virtual-screen points to display points when scaled: scale by (viewport
// width / 1024, viewport height / 768), then move by the viewport's corner.
extern CSMMatrix3 LetterboxTransform;
extern int32_t MinTextureWidth;  // texture limits of the device, within 32..512
extern int32_t MinTextureHeight;
extern int32_t MaxTextureWidth;
extern int32_t MaxTextureHeight;
extern uint8_t SquareTexturesOnly;
extern platform::TextureFormat AlphaTextureFormat;  // ARGB 8888, else ARGB 4444
extern uint8_t OpaqueTextureFormatPresent;          // RGB 565 textures exist
struct SoftwarePicture {
  uint8_t* pixels = nullptr;  // 1024 x 768 32-bit pixels while the software back end is in use
  int32_t pitch = 0;
};
extern SoftwarePicture SoftwareBackBuffer;
extern platform::RenderDevice* Direct3DDevice;  // the device while the accelerated back end is in use
