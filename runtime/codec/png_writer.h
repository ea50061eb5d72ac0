// A plain PNG writer for looking at what the game draws: RGB rows in stored
// (uncompressed) deflate blocks, which every viewer reads.
#pragma once

#include <cstdint>
#include <string>

// Writes 0xAARRGGBB pixels as an RGB PNG file (a plain file path).
bool WritePng(const std::string& path, const uint32_t* argb, int32_t width, int32_t height);
