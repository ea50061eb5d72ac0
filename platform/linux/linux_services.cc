/*
 * Builds the system services before the desktop ones; members die in reverse order, so each
 * installation ends before the service object beside it.
 */
#include "platform/linux/linux_services.h"

#include "platform/linux/freetype_glyph_rasterizer.h"

namespace platform {

LinuxServices::System::System(Settings& settings) : install_settings(&settings) {}

LinuxServices::Desktop::Desktop() : glyphs(CreateFreeTypeGlyphRasterizer()), install_glyphs(glyphs.get()) {}

LinuxServices::LinuxServices(Settings& settings) : system_(settings) {}

LinuxServices::~LinuxServices() = default;

}  // namespace platform
