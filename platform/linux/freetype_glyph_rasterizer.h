// Glyphs through FreeType, faces found by fontconfig.
#pragma once

#include <memory>

#include "platform/glyph_rasterizer.h"

namespace platform {

// The rasteriser on FreeType and fontconfig.
std::unique_ptr<GlyphRasterizer> CreateFreeTypeGlyphRasterizer();

}  // namespace platform
