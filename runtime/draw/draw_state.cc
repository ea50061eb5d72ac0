/*
 * Defines the shared drawing state with its start values: a redraw is due, the viewport is the
 * whole picture, and there is no device or software picture yet.
 */
#include "runtime/draw/draw_state.h"

uint8_t RedrawNeeded = 1;

uint8_t LetterboxActive = 0;
RECT ViewportRect{0, 0, kPictureWidth, kPictureHeight};
CSMMatrix3 LetterboxTransform;
int32_t MinTextureWidth = 32;
int32_t MinTextureHeight = 32;
int32_t MaxTextureWidth = 512;
int32_t MaxTextureHeight = 512;
uint8_t SquareTexturesOnly = 0;
platform::TextureFormat AlphaTextureFormat = platform::TextureFormat::kArgb4444;
uint8_t OpaqueTextureFormatPresent = 0;
SoftwarePicture SoftwareBackBuffer;
platform::RenderDevice* Direct3DDevice = nullptr;
