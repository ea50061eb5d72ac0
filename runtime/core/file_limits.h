// Where numbers read from data files saturate: positions, offsets, sizes and
// large counts at plus or minus kFileCoordinateLimit (far outside any
// picture), counts of cells, rows, tiles and columns, which are multiplied
// by sizes, at kFileCountLimit, and times in ms at kFileTimeLimit. What the
// game adds to them and multiplies them by then stays inside 32 bits,
// however damaged a file is.
#pragma once

#include <cstdint>

constexpr int32_t kFileCoordinateLimit = 1 << 20;
constexpr int32_t kFileCountLimit = 1 << 10;
constexpr int32_t kFileTimeLimit = 1 << 28;  // about three days
