#include "ui/content/layer_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define LAYER_POOL_USES_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LAYER_POOL_USES_HEAP 1
#endif
#endif

namespace {

#ifndef LAYER_POOL_USES_HEAP

constexpr size_t kGrain = 16;  // block sizes step by this; blocks keep its alignment
constexpr size_t kLargest = 512;
constexpr size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Each slab begins with a link to the one before it.
struct Slab {
  Slab* previous;
};

struct Pool {
  FreeBlock* free[kLargest / kGrain + 1] = {};
  char* slab_next = nullptr;
  char* slab_end = nullptr;
  Slab* slabs = nullptr;
};

// Never destroyed: contents may still be freed while the program ends.
Pool& ThePool() {
  static Pool* const pool = new Pool;
  return *pool;
}

size_t SizeClass(size_t size) {
  return (size + kGrain - 1) / kGrain;
}

#endif

}  // namespace

void* AllocateLayerObject(size_t size) {
#ifndef LAYER_POOL_USES_HEAP
  if (size != 0 && size <= kLargest) {
    Pool& pool = ThePool();
    const size_t size_class = SizeClass(size);
    if (FreeBlock* block = pool.free[size_class]) {
      pool.free[size_class] = block->next;
      return block;
    }
    const size_t bytes = size_class * kGrain;
    if (static_cast<size_t>(pool.slab_end - pool.slab_next) < bytes) {
      // The rest of the old slab is left unused. Slabs are kept for the run.
      Slab* slab = static_cast<Slab*>(::operator new(kSlabBytes));
      slab->previous = pool.slabs;
      pool.slabs = slab;
      pool.slab_next = reinterpret_cast<char*>(slab) + kGrain;
      pool.slab_end = reinterpret_cast<char*>(slab) + kSlabBytes;
    }
    void* memory = pool.slab_next;
    pool.slab_next += bytes;
    return memory;
  }
#endif
  return ::operator new(size);
}

void FreeLayerObject(void* memory, [[maybe_unused]] size_t size) {
  if (memory == nullptr) return;
#ifndef LAYER_POOL_USES_HEAP
  if (size != 0 && size <= kLargest) {
    Pool& pool = ThePool();
    const size_t size_class = SizeClass(size);
    FreeBlock* block = static_cast<FreeBlock*>(memory);
    block->next = pool.free[size_class];
    pool.free[size_class] = block;
    return;
  }
#endif
  ::operator delete(memory);
}
