// Memory for the items and constants of layer files. A layer file's content
// makes and frees them by the thousand, all small, so they come from free
// lists by size instead of the general heap; freed blocks wait for the next
// content, and the pool keeps what it took for the whole run. Under the
// address sanitizer every block is a plain heap block, so that the checks
// see each one.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <utility>

// For the class operators new and delete of CSMLayerItem and
// CSMLayerConstantValue (their subclasses inherit them), and for the nodes
// of the content's constant map. Blocks are aligned to 16 bytes.
void* AllocateLayerObject(size_t size);
void FreeLayerObject(void* memory, size_t size);

// The pool as an allocator, for the containers a content fills as it reads.
template <class T>
struct LayerPoolAllocator {
  using value_type = T;
  LayerPoolAllocator() = default;
  template <class U>
  LayerPoolAllocator(const LayerPoolAllocator<U>&) {}  // NOLINT(google-explicit-constructor): rebinding
  T* allocate(size_t count) { return static_cast<T*>(AllocateLayerObject(count * sizeof(T))); }
  void deallocate(T* memory, size_t count) { FreeLayerObject(memory, count * sizeof(T)); }
  template <class U>
  bool operator==(const LayerPoolAllocator<U>&) const {
    return true;
  }
};

template <class Key, class Value>
using LayerPoolMap = std::map<Key, Value, std::less<Key>, LayerPoolAllocator<std::pair<const Key, Value>>>;
