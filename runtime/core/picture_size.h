// The virtual screen every picture is composed on: screens, layers and the
// drawing code work in its coordinates whatever the display's size.
#pragma once

#include <cstdint>

constexpr int32_t kPictureWidth = 1024;
constexpr int32_t kPictureHeight = 768;
