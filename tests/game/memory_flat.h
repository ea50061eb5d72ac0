// Memory over many openings: a cycle run a hundred times leaves the memory
// in use where ten cycles left it (within 5 %).
#pragma once

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <functional>

#include "game_driver.h"

namespace game_test {

// Bytes the heap hands out now.
inline size_t HeapInUse() {
  return mallinfo2().uordblks;
}

// Runs `cycle` ten times, then ninety more; the memory in use after all of
// them against after the first ten. The test doubles' logs of what the game
// asked of them go after each cycle: they are the test's memory, not the
// game's.
inline void ExpectFlat(GameDriver& driver, const char* what, const std::function<void()>& cycle) {
  SCOPED_TRACE(what);
  auto run = [&] {
    cycle();
    driver.render_device().ClearLog();
    driver.audio().plays.clear();
    driver.audio().slides.clear();
  };
  for (int i = 0; i < 10; ++i) run();
  if (::testing::Test::HasFatalFailure()) return;
  const size_t after_ten = HeapInUse();
  for (int i = 0; i < 90; ++i) run();
  if (::testing::Test::HasFatalFailure()) return;
  const size_t after_hundred = HeapInUse();
  std::printf("%s: %zu KiB after 10, %zu KiB after 100\n", what, after_ten / 1024, after_hundred / 1024);
  EXPECT_LE(after_hundred, after_ten + after_ten / 20);
}

}  // namespace game_test
