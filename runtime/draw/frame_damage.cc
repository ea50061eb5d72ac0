/*
 * Compares a frame's recorded ops with the previous frame's and reduces the differences to a few
 * rectangles to repaint. Record and RecordCovering collect ops between BeginRecord and EndRecord
 * and ignore calls outside that pass. EndRecord matches the two lists, merges the damage, finds
 * the rectangles an opaque cover hides, and then makes the current list the reference for the next
 * frame. Before the first record ends, or after Forget, there is no reference and the damage is
 * everything.
 */
#include "runtime/draw/frame_damage.h"

#include <algorithm>
#include <cstring>

CSMFrameDamage& FrameDamage = *new CSMFrameDamage;

namespace {

// The damage is laid on a grid of tiles this many pixels wide, and comes out
// as at most this many rectangles (coarser tiles when more).
constexpr int32_t kTileSize = 16;
constexpr size_t kMaxRectangles = 24;
// At 16-pixel tiles a 1024 x 768 picture needs 64 x 48 = 3072 tiles, so only damage reaching far
// outside it meets this limit.
constexpr int64_t kMaxTiles = 256 * 256;

// Rounds down for negative values too, where plain division would round towards zero: -5 with step
// 16 gives -16, not 0.
int32_t FloorTo(int32_t value, int32_t step) {
  return value >= 0 ? value / step * step : -((-value + step - 1) / step) * step;
}

}  // namespace

// ---- Keys ------------------------------------------------------------------------

DrawOpKey& DrawOpKey::Add(uint32_t word) {
  if (count_ < kWords) {
    words_[count_++] = word;
  } else {
    // More words than the key holds fold into its last ones.
    uint32_t& into = words_[kWords - 1 - count_ % 4];
    // The 29th word arrives with count_ at 28 and mixes into words_[27], the 30th into words_[26].
    into = (into ^ word) * 0x9E3779B1u + 0x7F4A7C15u;
    // Counting goes on past kWords, so keys of different lengths stay unequal.
    ++count_;
  }
  return *this;
}

DrawOpKey& DrawOpKey::Add(float word) {
  uint32_t bits;
  // Floats compare by bit pattern, so 0.0f and -0.0f make different keys, which costs at most a
  // needless repaint.
  std::memcpy(&bits, &word, sizeof bits);
  return Add(bits);
}

DrawOpKey& DrawOpKey::AddOptional(const RECT* rect) {
  // The leading 0 or 1 keeps an absent rectangle apart from a present one.
  if (rect == nullptr) return Add(0u);
  return Add(1u).Add(*rect);
}

uint64_t DrawOpKey::Hash() const {
  uint64_t hash = 1469598103934665603ull;
  // count_ can exceed the array, hence the bound.
  for (int32_t i = 0; i < std::min(count_, kWords); ++i) {
    hash ^= words_[i];
    hash *= 1099511628211ull;
  }
  return hash ^ (hash >> 29) ^ static_cast<uint64_t>(count_);
}

bool DrawOpKey::operator==(const DrawOpKey& other) const {
  // Comparing the whole array works because unused words stay zero.
  return count_ == other.count_ && std::memcmp(words_, other.words_, sizeof words_) == 0;
}

// ---- The passes --------------------------------------------------------------------

void CSMFrameDamage::BeginRecord() {
  current_.clear();
  covers_.clear();
  pass_ = DrawPass::kRecord;
}

void CSMFrameDamage::Record(const RECT& bounds, const DrawOpKey& key, bool black) {
  if (pass_ != DrawPass::kRecord || bounds.Empty()) return;
  current_.push_back(Op{bounds, key.Hash(), key, black});
}

RECT CSMFrameDamage::BoundsUnder(const RECT& area) const {
  RECT under{};
  for (const Op& op : current_) {
    RECT part;
    if (!op.black && IntersectRect(&part, op.bounds, area)) under = UnionRect(under, part);
  }
  return under;
}

void CSMFrameDamage::RecordCovering(const RECT& bounds, const DrawOpKey& key, const RECT& cover) {
  if (pass_ != DrawPass::kRecord || bounds.Empty()) return;
  Record(bounds, key);
  if (!cover.Empty()) covers_.push_back(cover);
}

bool CSMFrameDamage::EndRecord() {
  pass_ = DrawPass::kImmediate;
  damage_.clear();
  everything_ = !known_;
  if (everything_) {
    damage_.push_back(kEverywhere);
  } else {
    CompareFrames();
    SimplifyDamage();
  }
  // Needs the final rectangles, since covered_ is indexed like damage_.
  FindCovered();
  last_.swap(current_);
  current_.clear();
  known_ = true;
  if (watcher_ != nullptr) watcher_->Recorded(!damage_.empty(), everything_, damage_);
  return !damage_.empty();
}

void CSMFrameDamage::BeginPaint() {
  pass_ = DrawPass::kPaint;
}

void CSMFrameDamage::Forget() {
  known_ = false;
  last_.clear();
}

void CSMFrameDamage::DamageEverything() {
  everything_ = true;
  damage_.assign(1, kEverywhere);
  covered_.clear();
}

void CSMFrameDamage::FindCovered() {
  covered_.assign(damage_.size(), 0);
  if (everything_) return;
  for (size_t i = 0; i < damage_.size(); ++i) {
    const RECT& rect = damage_[i];
    for (const RECT& cover : covers_) {
      // One cover must hold the whole rectangle; two that hold it only together do not count.
      if (cover.left <= rect.left && cover.top <= rect.top && cover.right >= rect.right &&
          cover.bottom >= rect.bottom) {
        covered_[i] = 1;
        break;
      }
    }
  }
}

// ---- The comparison -------------------------------------------------------------

void CSMFrameDamage::CompareFrames() {
  const int32_t count = static_cast<int32_t>(last_.size());
  // A power of two, so the mask can wrap the probe, and over twice the op count, so a free slot
  // ends every search: 10 ops need 22 and get 32.
  size_t size = 16;
  while (size < 2 * last_.size() + 2) size <<= 1;
  const size_t mask = size - 1;
  // Open addressing by hash: each slot holds the first op of the last frame
  // with that hash and a cursor along the chain of the others, in order.
  slots_.assign(2 * size, -1);
  chain_.assign(static_cast<size_t>(count), -1);
  auto find = [&](uint64_t hash) {
    size_t slot = hash & mask;
    while (slots_[2 * slot] != -1 && last_[static_cast<size_t>(slots_[2 * slot])].hash != hash) {
      slot = (slot + 1) & mask;
    }
    return slot;
  };
  // Going backwards puts the earliest op of each hash at the front of its chain.
  for (int32_t i = count - 1; i >= 0; --i) {
    const size_t slot = find(last_[static_cast<size_t>(i)].hash);
    chain_[static_cast<size_t>(i)] = slots_[2 * slot];
    slots_[2 * slot] = i;
    slots_[2 * slot + 1] = i;
  }
  matched_.assign(static_cast<size_t>(count), 0);
  int32_t last_matched = -1;
  for (const Op& op : current_) {
    const size_t slot = find(op.hash);
    const int32_t i = slots_[2 * slot + 1];
    bool matched = false;
    if (i != -1) {
      // The cursor moves on even if the match then fails, so an old op is tried at most once.
      slots_[2 * slot + 1] = chain_[static_cast<size_t>(i)];
      const Op& old = last_[static_cast<size_t>(i)];
      // Partners must keep their painting order. With A B C before and A C B now, A and C match,
      // but B lies before C in the old list and is damaged.
      if (i > last_matched && old.key == op.key && old.bounds == op.bounds) {
        matched = true;
        matched_[static_cast<size_t>(i)] = 1;
        last_matched = i;
      }
    }
    if (!matched) AddDamage(op.bounds);
  }
  // Old ops left without a partner may have shown pixels that must now be repainted.
  for (int32_t i = 0; i < count; ++i) {
    if (matched_[static_cast<size_t>(i)] == 0) AddDamage(last_[static_cast<size_t>(i)].bounds);
  }
}

void CSMFrameDamage::AddDamage(const RECT& rect) {
  RECT part;
  // Clipping to kEverywhere drops empty rectangles and keeps coordinates small enough for the
  // 32-bit tile arithmetic.
  if (IntersectRect(&part, rect, kEverywhere)) damage_.push_back(part);
}

// Few rectangles that hold every damaged one and little else: the damage is
// laid on a grid of tiles, runs of damaged tiles along each row that repeat
// in the rows below become one rectangle, and each rectangle shrinks back to
// the damage inside it.
void CSMFrameDamage::SimplifyDamage() {
  if (damage_.size() <= 1) return;
  RECT bounds{};
  for (const RECT& rect : damage_) bounds = UnionRect(bounds, rect);
  int32_t tile = kTileSize;
  std::vector<RECT> merged;
  for (;;) {
    const int32_t left = FloorTo(bounds.left, tile), top = FloorTo(bounds.top, tile);
    const int64_t columns = (static_cast<int64_t>(bounds.right) - left + tile - 1) / tile;
    const int64_t rows = (static_cast<int64_t>(bounds.bottom) - top + tile - 1) / tile;
    if (columns * rows > kMaxTiles) {
      tile *= 2;
      continue;
    }
    const int32_t cols = static_cast<int32_t>(columns);
    tiles_.assign(static_cast<size_t>(columns * rows), 0);
    for (const RECT& rect : damage_) {
      // Right and bottom are exclusive, so the last tile comes from the pixel before them: 0 to 16
      // touches tile 0 only.
      const int32_t c0 = (rect.left - left) / tile, c1 = (rect.right - 1 - left) / tile;
      const int32_t r0 = (rect.top - top) / tile, r1 = (rect.bottom - 1 - top) / tile;
      for (int32_t r = r0; r <= r1; ++r) {
        std::memset(&tiles_[static_cast<size_t>(r) * cols + c0], 1, static_cast<size_t>(c1 - c0 + 1));
      }
    }
    // Runs of each row; a run the row above had too grows that rectangle.
    merged.clear();
    std::vector<size_t> open;  // rectangles that reach the row above
    std::vector<size_t> still_open;
    for (int32_t r = 0; r < static_cast<int32_t>(rows); ++r) {
      still_open.clear();
      const uint8_t* row = &tiles_[static_cast<size_t>(r) * cols];
      for (int32_t c = 0; c < cols;) {
        if (row[c] == 0) {
          ++c;
          continue;
        }
        int32_t end = c;
        while (end < cols && row[end] != 0) ++end;
        const int32_t x0 = left + c * tile, x1 = left + end * tile;
        const int32_t y0 = top + r * tile, y1 = y0 + tile;
        bool grown = false;
        for (size_t index : open) {
          RECT& above = merged[index];
          // Only a run with exactly the same sides grows the rectangle above; any other starts its
          // own, so rectangles never overlap.
          if (above.left == x0 && above.right == x1 && above.bottom == y0) {
            above.bottom = y1;
            still_open.push_back(index);
            grown = true;
            break;
          }
        }
        if (!grown) {
          merged.push_back({x0, y0, x1, y1});
          still_open.push_back(merged.size() - 1);
        }
        c = end;
      }
      open.swap(still_open);
    }
    // Too many rectangles: the grid is laid again with tiles twice as wide, which joins
    // neighbouring runs.
    if (merged.size() <= kMaxRectangles) break;
    tile *= 2;
  }
  // Each rectangle shrinks to the damage it holds.
  for (RECT& rect : merged) {
    // Damage at x 3 to 5 and 20 to 22 in one tile row merges to 0 to 32, then shrinks to 3 to 22.
    // Staying inside the merged rectangle keeps the results apart.
    RECT tight{};
    for (const RECT& damaged : damage_) {
      RECT part;
      if (IntersectRect(&part, rect, damaged)) tight = UnionRect(tight, part);
    }
    rect = tight;
  }
  damage_.swap(merged);
}
