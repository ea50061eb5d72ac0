// The finishing comic's script: what each click does, by the current step.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "frontend/comics/comic_finish_screen.h"
#include "gamedata/resource_name_table.h"

namespace {

using Timers = std::vector<std::pair<int, int>>;

TEST(FinishComicPlan, EachClickOfTheThirteenSteps) {
  constexpr int kSteps = 13;
  constexpr int kNone = -1;
  struct Row {
    int k;  // the current step when the player clicks
    int ended;
    StepEnd end;
    std::vector<int> started;
    int sound;
    Timers timers;
    int next;
  };
  const int zoom = rid::IDR_OGG_POSTCARD_ZOOM;
  const int land = rid::IDR_OGG_SPIN_LAND;
  const std::vector<Row> rows = {
      {1, 0, StepEnd::kFadeOut, {1}, kNone, {{kFinishBackgroundTimer, 1000}}, 2},
      {2, 1, StepEnd::kFadeOut, {2}, kNone, {}, 3},
      // The final book: nothing starts, the comic waits at step 3.
      {3, 2, StepEnd::kStop, {}, kNone, {{kFinishBookTimer, 0}}, 3},
      {4, 3, StepEnd::kFadeOut, {4}, zoom, {}, 5},
      // A postcard lands together with its sender's words.
      {5, 4, StepEnd::kStop, {5, 6}, land, {}, 7},
      {7, 6, StepEnd::kFadeOut, {7}, zoom, {}, 8},
      {8, 7, StepEnd::kStop, {8, 9}, land, {}, 10},
      {10, 9, StepEnd::kFadeOut, {10}, zoom, {}, 11},
      // The last click: the end's bloom and the quit button follow.
      {11, 10, StepEnd::kStop, {11, 12}, land, {{kFinishQuitTimer, 3000}}, 13},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("step " + std::to_string(row.k));
    const FinishStepPlan plan = PlanFinishStep(row.k, kSteps);
    EXPECT_EQ(plan.ended_step, row.ended);
    EXPECT_EQ(plan.end, row.end);
    EXPECT_EQ(plan.started, row.started);
    EXPECT_EQ(plan.sound, row.sound);
    EXPECT_EQ(plan.timers, row.timers);
    EXPECT_EQ(plan.next_step, row.next);
    EXPECT_EQ(plan.swap_backgrounds, row.k == 1);
    EXPECT_EQ(plan.waits_for_book, row.k == 3);
    EXPECT_EQ(plan.ends, row.k == 11);
    EXPECT_EQ(plan.delayed_sound, row.k == 11 ? rid::IDR_OGG_MAGICAL_BLOOM : kNone);
    if (plan.ends) {
      EXPECT_EQ(plan.delayed_sound_ms, 1500);
    }
  }
  // The final book's close starts step 3, which the click before left.
  const FinishStepPlan after_book = PlanAfterFinalBook(3, kSteps);
  EXPECT_EQ(after_book.started, std::vector<int>{3});
  EXPECT_EQ(after_book.end, StepEnd::kKeep);
  EXPECT_EQ(after_book.next_step, 4);
  EXPECT_TRUE(after_book.timers.empty());
  EXPECT_FALSE(after_book.ends);
}

TEST(FinishComicPlan, AShortComicNeverStartsAStepItLacks) {
  // Six steps: the double step at 5 would start step 6, which is not there.
  const FinishStepPlan plan = PlanFinishStep(5, 6);
  EXPECT_EQ(plan.started, std::vector<int>{5});
  EXPECT_TRUE(plan.ends);
  EXPECT_EQ(plan.timers, (Timers{{kFinishQuitTimer, 3000}}));
  // Three steps: the final book's close is the end.
  const FinishStepPlan after_book = PlanAfterFinalBook(3, 3);
  EXPECT_TRUE(after_book.started.empty());
  EXPECT_TRUE(after_book.ends);
}

}  // namespace
