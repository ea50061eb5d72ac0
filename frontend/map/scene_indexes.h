// The scene indexes of the map's locations by their codes, as the scene
// code table orders them; the map's tables and the story beats name
// locations by them.
#pragma once

#include <cstdint>

namespace scene {

inline constexpr int32_t kADA = 0;
inline constexpr int32_t kBOB = 1;
inline constexpr int32_t kBFI = 2;
inline constexpr int32_t kBMB = 3;
inline constexpr int32_t kBDD = 4;
inline constexpr int32_t kBDL = 5;
inline constexpr int32_t kBTG = 6;
inline constexpr int32_t kCCL = 7;
inline constexpr int32_t kCCW = 8;
inline constexpr int32_t kDVI = 9;
inline constexpr int32_t kFKH = 10;
inline constexpr int32_t kFRP = 11;
inline constexpr int32_t kGUH = 12;
inline constexpr int32_t kHTH = 13;
inline constexpr int32_t kHSP = 14;
inline constexpr int32_t kMDD = 15;
inline constexpr int32_t kMMG = 16;
inline constexpr int32_t kNBF = 17;
inline constexpr int32_t kPRS = 18;
inline constexpr int32_t kQMA = 19;
inline constexpr int32_t kRSM = 20;
inline constexpr int32_t kRCG = 21;
inline constexpr int32_t kSCL = 22;
inline constexpr int32_t kSCN = 23;
inline constexpr int32_t kSRO = 24;
inline constexpr int32_t kTKS = 25;
inline constexpr int32_t kTRB = 26;
inline constexpr int32_t kWWS = 27;

}  // namespace scene
