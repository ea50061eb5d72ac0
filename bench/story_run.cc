// The whole story as the game driver plays it headless (software path,
// manual clock) from a new player, on the data set of this build: its total
// real time, its slowest screen open (the frame in which a new screen came
// on top, with the screen's name) and its slowest frame otherwise. The
// story's steps are the story test's table.
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "game/front_door.h"
#include "game/story/story_table.h"
#include "ui/layers/screen.h"

namespace {

struct StoryTimes {
  double total_ms = 0;
  double slowest_open_ms = 0;
  std::string slowest_open;
  double slowest_frame_ms = 0;
  size_t frames = 0;
  size_t steps = 0;
  bool failed = false;
};

std::string ClassName(const CSMScreen& screen) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name != nullptr ? name : typeid(screen).name();
  std::free(name);
  return text;
}

StoryTimes PlayTheStory() {
  StoryTimes times;
  game_test::FrontDoorGame game;
  if (!game.Start()) std::abort();
  CSMScreen* top = game->TopScreen();
  game->after_frame = [&](double ms) {
    ++times.frames;
    CSMScreen* now = game->TopScreen();
    if (now != top && now != nullptr) {
      if (ms > times.slowest_open_ms) {
        times.slowest_open_ms = ms;
        times.slowest_open = ClassName(*now);
      }
    } else if (ms > times.slowest_frame_ms) {
      times.slowest_frame_ms = ms;
    }
    top = now;
  };
  game_test::StoryRun run(*game);
  const auto started = std::chrono::steady_clock::now();
  for (const game_test::StoryStep& step : game_test::StorySteps()) {
    run.PlayStep(step);
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) {
      times.failed = true;
      break;
    }
    ++times.steps;
  }
  times.total_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  game->after_frame = nullptr;
  return times;
}

void BM_StoryRun(benchmark::State& state) {
  StoryTimes last;
  for (auto _ : state) last = PlayTheStory();
  if (last.failed) state.SkipWithError("the story did not play to its end");
  state.counters["steps"] = static_cast<double>(last.steps);
  state.counters["frames"] = static_cast<double>(last.frames);
  state.counters["slowest_open_ms"] = last.slowest_open_ms;
  state.counters["slowest_frame_ms"] = last.slowest_frame_ms;
  std::printf("story run: %zu steps, %zu frames, %.0f ms; slowest screen open %.1f ms (%s), slowest frame %.1f ms\n",
              last.steps, last.frames, last.total_ms, last.slowest_open_ms, last.slowest_open.c_str(),
              last.slowest_frame_ms);
}
BENCHMARK(BM_StoryRun)->Name("Ours/StoryRun")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
