// Memory for the items and constants of layer files. A layer file's content
// makes and frees them by the thousand, all small, so they come from free
// lists by size instead of the general heap; freed blocks wait for the next
// content, and the pool keeps what it took for the whole run. Under the
// address sanitizer every block is a plain heap block, so that the checks
// see each one.
#pragma once

#include <cstddef>

// For the class operators new and delete of CSMLayerItem and
// CSMLayerConstantValue (their subclasses inherit them).
void* AllocateLayerObject(size_t size);
void FreeLayerObject(void* memory, size_t size);
