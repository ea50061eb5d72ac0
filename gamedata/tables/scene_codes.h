// The scene codes: the three-letter code of every scene, by scene index, and
// the lab's file codes after them. Scene files, layer files and the names of
// a scene's objects all start with its code.
#pragma once

#include <cstdint>

// Scene indexes 0..27 are the scenes; 28 is an empty entry; 29 is the lab,
// and the lab visits' file codes follow at 30 + lab visit index.
inline constexpr int32_t kSceneCount = 28;
inline constexpr int32_t kLabSceneIndex = 29;
inline constexpr int32_t kFirstLabCodeIndex = 30;
inline constexpr int32_t kLabVisitCount = 16;
inline constexpr int32_t kSceneCodeCount = kFirstLabCodeIndex + kLabVisitCount;

// Each entry is the code with its terminating zero, so an entry can be handed
// to a text format as it stands.
extern const char SceneCodes[kSceneCodeCount][4];
// The lab visits' file codes ("P01" ... "PXX", "P15"), by lab visit index:
// the tail of SceneCodes.
extern const char (*const LabFileCodes)[4];

// The scene index of a code (0..27), compared without regard to case; "LAB"
// gives 29; any other text, a lab file code or none, gives 0.
int32_t FindSceneIndex(const char* code);
