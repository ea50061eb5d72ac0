/*
 * Hands out particle states from one free list and adds a block when the list is empty. Free
 * states are linked through their own next field, the same one that chains them when they come
 * back. The number in use is derived from the block and free counts, and it must be zero before
 * any block is deleted.
 */
#include "ui/particles/particle_state.h"

#include <new>

namespace {

struct StateBlock {
  StateBlock* next = nullptr;
  CSMParticleState states[CSMParticleStatePool::kBlockSize];
};

// Plain data with no destructor, so that emitters destroyed late at exit
// still find a valid list; the blocks themselves go through PoolCleaner.
struct PoolState {
  StateBlock* blocks = nullptr;
  CSMParticleState* free_head = nullptr;
  int block_count = 0;
  int free_count = 0;
};
constinit PoolState pool;

void FreeBlocks() {
  while (pool.blocks != nullptr) {
    StateBlock* block = pool.blocks;
    pool.blocks = block->next;
    delete block;
  }
  // The free list points into the deleted blocks, so it has to be cleared along with them.
  pool = PoolState{};
}

int InUse() {
  return pool.block_count * CSMParticleStatePool::kBlockSize - pool.free_count;
}

// At exit the blocks go, unless something still holds states.
struct PoolCleaner {
  ~PoolCleaner() {
    if (InUse() == 0) FreeBlocks();
  }
} pool_cleaner;

}  // namespace

CSMParticleState* AllocateParticleState() {
  if (pool.free_head == nullptr) {
    auto* block = new (std::nothrow) StateBlock;
    if (block == nullptr) return nullptr;
    block->next = pool.blocks;
    pool.blocks = block;
    ++pool.block_count;
    for (int i = CSMParticleStatePool::kBlockSize - 1; i >= 0; --i) {
      block->states[i].next = pool.free_head;
      pool.free_head = &block->states[i];
    }
    pool.free_count += CSMParticleStatePool::kBlockSize;
  }
  // Only next is cleared: a recycled state still has its last particle's values, so the caller
  // must set the rest.
  CSMParticleState* state = pool.free_head;
  pool.free_head = state->next;
  state->next = nullptr;
  --pool.free_count;
  return state;
}

void ReleaseParticleStates(CSMParticleState* head, CSMParticleState* tail, int count) {
  if (head == nullptr || tail == nullptr) return;
  tail->next = pool.free_head;
  pool.free_head = head;
  // count must equal the chain's length, because InUse() depends on it to tell whether the blocks
  // can go.
  pool.free_count += count;
}

bool CSMParticleStatePool::Reset() {
  if (InUse() != 0) return false;
  FreeBlocks();
  return true;
}

int CSMParticleStatePool::BlockCount() {
  return pool.block_count;
}

int CSMParticleStatePool::FreeCount() {
  return pool.free_count;
}

int CSMParticleStatePool::InUseCount() {
  return InUse();
}
