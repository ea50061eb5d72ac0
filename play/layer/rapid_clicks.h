// The rapid-click check of the search activities: the times of the last
// four clicks that hit nothing, in layer time. Four misses within less than
// 1500 ms bring the penalty.
#pragma once

#include <array>
#include <cstdint>

class RapidClickRing {
 public:
  static constexpr int kClicks = 4;
  static constexpr int kWindowMs = 1500;

  // Keeps the time of a miss. Only a counting miss (the layer uses the
  // penalty) moves the ring on; answers whether it was the fourth of four
  // counting misses within the window.
  bool Record(int32_t now) { return Record(now, true); }
  bool Record(int32_t now, bool counting) {
    times_[count_ % kClicks] = now;
    if (!counting) return false;
    ++count_;
    return count_ >= kClicks && now - times_[count_ % kClicks] < kWindowMs;
  }
  void Clear() {
    count_ = 0;
    times_.fill(0);
  }
  int count() const { return count_; }

 private:
  int count_ = 0;
  std::array<int32_t, kClicks> times_{};
};
