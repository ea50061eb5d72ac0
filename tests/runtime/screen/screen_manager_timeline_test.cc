// The screen stack over time: pushes, fades, changes through black,
// cross-fades, the game clock across a minimise, and the frame period.
#include <gtest/gtest.h>

#include "screen_manager_fakes.h"

namespace {

using screen_test::FakeScreen;
using screen_test::ManagerWorld;

// PushScreen builds a screen at once but leaves it off the stack until the next frame. That frame
// starts the waiting screens in push order, and only the last one stays active.
TEST(ScreenManagerTimeline, PushesStartInOrderAtTheNextFrame) {
  ManagerWorld world;
  ASSERT_TRUE(world.started);
  auto* a = world.Screen("a");
  auto* b = world.Screen("b");
  auto* c = world.Screen("c");
  world.manager->PushScreen(a, false, false);
  world.manager->PushScreen(b, true, false);
  world.manager->PushScreen(c, true, false);
  EXPECT_TRUE(world.manager->Screens().empty());  // built, not started yet
  EXPECT_TRUE(world.log.Has("c create"));
  world.manager->RunFrame();
  ASSERT_EQ(world.manager->Screens(), (std::vector<CSMScreenBase*>{a, b, c}));
  std::vector<std::string> starts;
  for (const auto& line : world.log.lines) {
    if (line.ends_with(" start")) starts.push_back(line);
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"a start", "b start", "c start"}));
  // The screens under the last one were deactivated as they were covered.
  EXPECT_TRUE(c->active_);
  EXPECT_FALSE(b->active_);
  EXPECT_FALSE(a->active_);
}

// A screen pushed with the last argument true begins at alpha 0. It hears OnShown in the frame
// where its alpha reaches 255, and not again after that.
TEST(ScreenManagerTimeline, FadeInReachesShownOnceAfter425Ms) {
  ManagerWorld world;
  auto* dialog = world.Screen("dialog");
  world.manager->PushScreen(dialog, true, true);
  EXPECT_EQ(dialog->alpha_, 0);
  world.manager->RunFrame();  // started
  int fade_start = -1;
  int shown_at = -1;
  // The limit of 60 frames, 960 ms at 16 ms each, keeps a fade that never ends from hanging the
  // test. The assertion after the loop then reports it.
  for (int frame = 0; frame < 60 && shown_at < 0; ++frame) {
    world.manager->RunFrame();
    // The start time is read from the screen after the frame that started it, and kept from the
    // first pass only, so later frames cannot move the reference point.
    if (fade_start < 0) fade_start = dialog->fade_start_;
    if (world.log.Has("dialog shown")) shown_at = world.manager->GameTime;
    if (shown_at < 0) {
      EXPECT_LT(dialog->alpha_, 255);
    }
  }
  ASSERT_GE(shown_at, 0);
  EXPECT_GE(shown_at - fade_start, 425);
  // The fade is only looked at once a frame, so it may end up to one period late. With 16 ms
  // frames the first multiple past 425 is 27 x 16 = 432, within the allowed 425 to 440.
  EXPECT_LT(shown_at - fade_start, 425 + world.manager->FramePeriod);
  EXPECT_EQ(dialog->alpha_, 255);
  for (int frame = 0; frame < 5; ++frame) world.manager->RunFrame();
  EXPECT_EQ(world.log.Count("dialog shown"), 1);
}

TEST(ScreenManagerTimeline, ChangeThroughBlackWith16MsFrames) {
  ManagerWorld world;
  auto* old_screen = world.Screen("old");
  world.manager->PushScreen(old_screen, false, false);
  world.manager->RunFrame();
  auto* next = world.Screen("next");
  world.manager->ChangeScreen(next);
  // The old screen is told at once that it is being replaced, while the new one is not built until
  // the picture is black.
  EXPECT_TRUE(old_screen->replaced_);
  EXPECT_FALSE(world.log.Has("next create"));

  CSMScreenManager& manager = *world.manager;
  int frames_to_black = 0;
  int previous = 255;
  while (manager.TransitionState() == kTransitionToBlack) {
    // The time passed in stays the same while the elapsed value is 16, so this fade moves by
    // elapsed time and not by the clock. Each 16 ms step takes 5 off the level, and 255 / 5 gives
    // the 51 steps expected below.
    manager.Update(manager.GameTime, 16);
    EXPECT_EQ(manager.TransitionLevel(), std::max(previous - 5, 0));
    previous = manager.TransitionLevel();
    ++frames_to_black;
    ASSERT_LT(frames_to_black, 100);
  }
  EXPECT_EQ(frames_to_black, 51);
  EXPECT_EQ(manager.TransitionState(), kTransitionAtBlack);
  EXPECT_FALSE(world.log.Has("next create"));

  manager.Update(manager.GameTime, 16);  // at black: the old stack goes, the new screen is built
  EXPECT_TRUE(world.log.Has("old close"));
  EXPECT_TRUE(world.log.Has("old delete"));
  EXPECT_TRUE(world.log.Has("next create"));
  EXPECT_TRUE(world.log.Has("next transition-in"));
  EXPECT_EQ(manager.TransitionState(), kTransitionFromBlack);
  EXPECT_EQ(manager.TransitionLevel(), 0);
  manager.Update(manager.GameTime, 16);  // the first step is skipped
  EXPECT_EQ(manager.TransitionLevel(), 0);
  manager.Update(manager.GameTime, 16);
  EXPECT_EQ(manager.TransitionLevel(), 5);
  while (manager.TransitionState() == kTransitionFromBlack) manager.Update(manager.GameTime, 16);
  EXPECT_EQ(manager.TransitionLevel(), 255);
  EXPECT_EQ(world.log.Count("next shown"), 1);
  EXPECT_FALSE(world.device.vblank);  // the hold is given back
}

// A cross-fade is over a little before its nominal length: one of 500 ms still runs at 481 ms and
// is finished at 482. A zero or negative duration ends at the first Update, even when no time has
// passed.
TEST(ScreenManagerTimeline, CrossFadeEndsAt482MsAndZeroEndsAtOnce) {
  struct Case {
    int duration;
    int still_running_at;  // ms after the start; -1 none
    int ends_at;
  };
  for (const Case& c : {Case{500, 481, 482}, Case{0, -1, 0}, Case{-20, -1, 0}}) {
    SCOPED_TRACE(c.duration);
    ManagerWorld world;
    CSMScreenManager& manager = *world.manager;
    manager.PushScreen(world.Screen("old"), false, false);
    manager.RunFrame();
    // The start is read before the cross-fade begins. No frame runs in between, so it is also the
    // time the fade counts from.
    int start = manager.GameTime;
    manager.CrossFadeToScreen(world.Screen("new"), c.duration);
    EXPECT_EQ(manager.TransitionState(), kTransitionCrossFade);
    // Raised so that the frame really draws. Both screens must then appear at alpha 255: the old
    // one still covers the new one fully, and the picture does not jump as the fade begins.
    RedrawNeeded = 1;
    manager.RenderFrame(false);  // draws the new screen, then the old one over it
    EXPECT_TRUE(world.log.Has("new draw 255"));
    EXPECT_TRUE(world.log.Has("old draw 255"));
    if (c.still_running_at >= 0) {
      // Here the clock jumps while the elapsed value stays 16. The cross-fade follows the absolute
      // time, unlike the fade through black, which follows the elapsed value.
      manager.Update(start + c.still_running_at, 16);
      EXPECT_EQ(manager.TransitionState(), kTransitionCrossFade);
      EXPECT_FALSE(world.log.Has("old delete"));
    }
    manager.Update(start + c.ends_at, 16);
    EXPECT_EQ(manager.TransitionState(), kTransitionNone);
    EXPECT_TRUE(world.log.Has("old close"));
    EXPECT_TRUE(world.log.Has("old delete"));
    EXPECT_EQ(world.log.Count("new shown"), 1);
    EXPECT_FALSE(world.device.vblank);
  }
}

// Only one outgoing stack is kept at a time. Starting another cross-fade therefore completes the
// running one first: its old screens are deleted and its new screen hears OnShown, although barely
// any of the 1500 ms has passed.
TEST(ScreenManagerTimeline, SecondCrossFadeFinishesTheFirst) {
  ManagerWorld world;
  CSMScreenManager& manager = *world.manager;
  manager.PushScreen(world.Screen("old"), false, false);
  manager.RunFrame();
  auto* first = world.Screen("first");
  auto* second = world.Screen("second");
  manager.CrossFadeToScreen(first, 1500);
  manager.RunFrame();
  manager.CrossFadeToScreen(second, 500);
  // The old screens went at once; the first screen now fades away.
  EXPECT_TRUE(world.log.Has("old delete"));
  EXPECT_TRUE(world.log.Has("first shown"));
  manager.RunFrame();
  // Screens() lists only the incoming stack. The first screen is still alive and fading here, and
  // it is deleted once its fade ends.
  EXPECT_EQ(manager.Screens(), (std::vector<CSMScreenBase*>{second}));
  // A jump of 600 ms is past the whole 500 ms duration, so one Update is enough to finish the
  // fade.
  manager.Update(manager.GameTime + 600, 16);
  EXPECT_EQ(manager.TransitionState(), kTransitionNone);
  EXPECT_TRUE(world.log.Has("first delete"));
  EXPECT_EQ(manager.Screens(), (std::vector<CSMScreenBase*>{second}));
  EXPECT_FALSE(world.device.vblank);
}

// The dialog is still waiting to start when the cross-fade is asked for. It belongs to the stack
// being left, so it must not turn up on top of the new screen at the next frame, and it is closed
// and deleted with the old screens.
TEST(ScreenManagerTimeline, AScreenPushedInTheFrameOfACrossFadeGoesWithTheOldStack) {
  ManagerWorld world;
  CSMScreenManager& manager = *world.manager;
  manager.PushScreen(world.Screen("old"), false, false);
  manager.RunFrame();
  manager.PushScreen(world.Screen("dialog"), true, false);  // not started yet
  auto* next = world.Screen("next");
  manager.CrossFadeToScreen(next, 500);
  manager.RunFrame();
  EXPECT_EQ(manager.Screens(), (std::vector<CSMScreenBase*>{next}));
  manager.Update(manager.GameTime + 600, 16);
  EXPECT_EQ(manager.TransitionState(), kTransitionNone);
  EXPECT_TRUE(world.log.Has("dialog close"));
  EXPECT_TRUE(world.log.Has("dialog delete"));
  EXPECT_EQ(manager.Screens(), (std::vector<CSMScreenBase*>{next}));
}

TEST(ScreenManagerTimeline, ChangeWhileOnTheWayToBlackDropsTheSupersededScreen) {
  ManagerWorld world;
  CSMScreenManager& manager = *world.manager;
  manager.ChangeScreen(world.Screen("first"));
  // One step of 90 ms is far short of the 51 x 16 = 816 ms needed to reach black, so the first
  // screen has not been built yet. That is why it is deleted without an OnClose.
  manager.Update(manager.GameTime, 90);
  manager.ChangeScreen(world.Screen("second"));
  EXPECT_TRUE(world.log.Has("first delete"));
  EXPECT_FALSE(world.log.Has("first close"));  // never shown
  while (manager.TransitionState() != kTransitionNone) manager.Update(manager.GameTime, 16);
  EXPECT_TRUE(world.log.Has("second shown"));
  manager.RunFrame();
  ASSERT_EQ(manager.Screens().size(), 1u);
  EXPECT_EQ(static_cast<FakeScreen*>(manager.Screens()[0])->name(), "second");
}

TEST(ScreenManagerTimeline, FadedOutScreenLeavesTheStackBeforeItsClose) {
  ManagerWorld world;
  CSMScreenManager& manager = *world.manager;
  auto* base = world.Screen("base");
  auto* dialog = world.Screen("dialog");
  manager.PushScreen(base, false, false);
  manager.PushScreen(dialog, true, false);
  manager.RunFrame();
  // Starts as true so that the test also fails if the close handler never runs.
  bool on_stack_at_close = true;
  dialog->on_close = [&] {
    const auto& screens = manager.Screens();
    on_stack_at_close = std::find(screens.begin(), screens.end(), dialog) != screens.end();
  };
  // CloseTopScreen returns the screen that becomes the top one, and activates it. The dialog
  // itself stays alive until its fade-out ends, so the next call must pass over it and take the
  // base, which leaves no screen to return.
  EXPECT_EQ(manager.CloseTopScreen(), base);
  EXPECT_TRUE(base->active_);
  // Closing again fades out the screen below, not the one already going.
  EXPECT_EQ(manager.CloseTopScreen(), nullptr);
  EXPECT_EQ(base->fade_kind_, kScreenFadeOut);
  for (int frame = 0; frame < 40; ++frame) manager.RunFrame();
  EXPECT_TRUE(world.log.Has("dialog delete"));
  EXPECT_TRUE(world.log.Has("base delete"));
  EXPECT_FALSE(on_stack_at_close);
  EXPECT_TRUE(manager.Screens().empty());
}

// Time spent minimised must not reach the game clock. The ten minutes added here vanish: the first
// frame after the restore moves GameTime by one period, as if no pause had happened.
TEST(ScreenManagerTimeline, MinimiseKeepsGameTimeHonest) {
  ManagerWorld world;
  CSMScreenManager& manager = *world.manager;
  for (int frame = 0; frame < 10; ++frame) manager.RunFrame();
  int before = manager.GameTime;
  manager.OnSize(1);
  // The repeated message must not count the minimise twice or restart it, or the single restore
  // below would leave the clock wrong or stopped.
  manager.OnSize(1);  // a minimise may send several size messages
  int begins = world.device.begins;
  world.platform.clock.Advance(600000);
  manager.RunFrame();
  EXPECT_EQ(world.device.begins, begins);  // no frames while minimised
  manager.OnSize(0);
  manager.RunFrame();
  EXPECT_EQ(manager.GameTime, before + manager.FramePeriod);
  for (int frame = 0; frame < 3; ++frame) manager.RunFrame();
  // One frame after the restore and three more make four periods, so the frame run while minimised
  // added nothing.
  EXPECT_EQ(manager.GameTime, before + 4 * manager.FramePeriod);
}

// The period is 1000 / rate in whole milliseconds, held between 10 and 16: 75 gives 13, 150 gives
// 6 and is raised to 10, 30 gives 33 and is lowered to 16. A rate of -1 gets 16, not the 10 that
// the same sum and limits would produce.
TEST(ScreenManagerTimeline, FramePeriodFollowsTheRefreshRate) {
  struct Case {
    int rate;
    int period;
  };
  for (const Case& c : {Case{60, 16}, Case{75, 13}, Case{100, 10}, Case{-1, 16}, Case{150, 10}, Case{30, 16}}) {
    SCOPED_TRACE(c.rate);
    ManagerWorld world(false, 0);  // any period; the display decides below
    world.device.refresh_rate = c.rate;
    CSMScreenManager manager;
    // The device has to be set before Init, which derives the frame period from its refresh rate.
    manager.UseDevice(&world.device);
    ASSERT_TRUE(manager.Init(nullptr, false, -1));
    EXPECT_EQ(manager.FramePeriod, c.period);
    // A frame that does nothing sleeps out the rest of its period.
    uint32_t start = world.platform.clock.NowMs();
    manager.RunFrame();
    // The clock is a fake one that moves only when it is told to or slept on, so the length of the
    // frame can be compared exactly.
    EXPECT_EQ(world.platform.clock.NowMs() - start, static_cast<uint32_t>(c.period));
  }
}

TEST(ScreenManagerTimeline, IdleFramesDrawNothingButPresentOnceASecond) {
  ManagerWorld world;
  CSMScreenManager& manager = *world.manager;
  manager.PushScreen(world.Screen("menu"), false, false);
  // This frame starts the menu and uses up the pending redraw, so the counts taken next begin from
  // an idle state.
  manager.RunFrame();
  int begins = world.device.begins;
  int presents = world.device.presents;
  for (int frame = 0; frame < 125; ++frame) manager.RunFrame();  // 2 s at 16 ms
  EXPECT_EQ(world.device.begins, begins);
  // At 16 ms a frame, a full second has passed at frame 63 (1008 ms) and the next at frame 126
  // (2016 ms). The 125 frames therefore contain one present and stop just before the second.
  EXPECT_EQ(world.device.presents - presents, 1);
  RedrawNeeded = 1;
  manager.RunFrame();
  EXPECT_EQ(world.device.begins, begins + 1);
  EXPECT_EQ(RedrawNeeded, 0);
}

// The redraw flag may be cleared only after a frame has really been drawn. If a failed begin
// cleared it, the picture would stay stale until something else asked for a redraw.
TEST(ScreenManagerTimeline, FailedBeginKeepsTheRedrawForTheNextFrame) {
  ManagerWorld world;
  world.device.fail_begin = true;
  world.manager->RunFrame();
  EXPECT_EQ(RedrawNeeded, 1);
  world.device.fail_begin = false;
  world.manager->RunFrame();
  EXPECT_EQ(RedrawNeeded, 0);
}

// A screen's handler that quits the game: every screen hears OnClose at
// once, but none is deleted before the handler has returned.
TEST(ScreenManagerTimeline, ClosingAllScreensFromAHandlerLetsItReturnFirst) {
  struct ListeningScreen : FakeScreen {
    using FakeScreen::FakeScreen;
    // The handlers live inside the screen. Deleting it during the walk would destroy both this
    // vector and the function being run.
    std::vector<std::function<void()>> listeners;
    void Command() {
      for (auto& listener : listeners) listener();  // the screen must outlive the walk
    }
  };
  ManagerWorld world;
  CSMScreenManager& manager = *world.manager;
  auto* screen = new ListeningScreen(&world.log, "menu");
  manager.PushScreen(screen, false, false);
  manager.SetOverlayScreen(world.Screen("overlay"));
  manager.RunFrame();
  int heard = 0;
  screen->listeners.push_back([&] { manager.CloseAllScreens(); });
  // Runs after the handler that closes everything, so a count of 1 shows that the walk went on to
  // its end.
  screen->listeners.push_back([&] { ++heard; });
  screen->Command();
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(world.log.Has("menu close"));
  EXPECT_TRUE(world.log.Has("overlay close"));
  EXPECT_FALSE(world.log.Has("menu delete"));
  EXPECT_FALSE(manager.IsRunning());
  EXPECT_TRUE(manager.Screens().empty());
  // Closing only sets the screens aside, and this call deletes them. It must come when none of
  // their handlers is still running, and it does not send OnClose again.
  manager.DeleteClosedScreens();
  EXPECT_TRUE(world.log.Has("menu delete"));
  EXPECT_TRUE(world.log.Has("overlay delete"));
  EXPECT_EQ(world.log.Count("menu close"), 1);
}

TEST(ScreenManagerTimeline, OverlayAndMapScreen) {
  ManagerWorld world;
  CSMScreenManager& manager = *world.manager;
  auto* map = world.Screen("map");
  map->kind_ = kMapScreenKind;
  manager.PushScreen(map, false, false);
  manager.PushScreen(world.Screen("dialog"), true, false);
  manager.RunFrame();
  // The map is found although a dialog covers it, so the search goes by the screen's kind and is
  // not limited to the top of the stack.
  EXPECT_EQ(manager.FindMapScreen(), map);
  manager.SetOverlayScreen(world.Screen("overlay"));
  EXPECT_TRUE(world.log.Has("overlay shown"));
  // Replacing an overlay closes the previous one at once and puts off its deletion, as with
  // screens that are closed from their own handlers.
  manager.SetOverlayScreen(world.Screen("overlay2"));
  EXPECT_TRUE(world.log.Has("overlay close"));
  EXPECT_FALSE(world.log.Has("overlay delete"));  // at the next frame
  manager.RunFrame();
  EXPECT_TRUE(world.log.Has("overlay delete"));
  EXPECT_EQ(world.log.lines.back(), "overlay2 draw 255");  // drawn over everything

  // The same overlay again: nothing happens to it.
  world.log.lines.clear();
  // Treating this as a replacement would close and later delete the overlay that is still in use.
  // The log was emptied first so that the checks below see only what this call and the next frame
  // cause.
  manager.SetOverlayScreen(manager.OverlayScreen());
  RedrawNeeded = 1;
  manager.RunFrame();
  EXPECT_FALSE(world.log.Has("overlay2 close"));
  EXPECT_FALSE(world.log.Has("overlay2 delete"));
  EXPECT_EQ(world.log.lines.back(), "overlay2 draw 255");
}

}  // namespace

namespace {

// A screen that is still waiting for its first frame already counts as the top one. Closing it
// starts its fade-out, and it still gets both its close and its delete.
TEST(ScreenManagerTimeline, ScreenClosedBeforeItsFirstFrame) {
  ManagerWorld world;
  CSMScreenManager& manager = *world.manager;
  auto* base = world.Screen("base");
  manager.PushScreen(base, false, false);
  manager.RunFrame();
  auto* dialog = world.Screen("dialog");
  manager.PushScreen(dialog, true, true);
  // Closed in the same handler that opened it: the dialog goes, not the
  // screen under it.
  EXPECT_EQ(manager.CloseTopScreen(), base);
  EXPECT_TRUE(base->active_);
  EXPECT_EQ(dialog->fade_kind_, kScreenFadeOut);
  for (int frame = 0; frame < 40; ++frame) manager.RunFrame();
  EXPECT_TRUE(world.log.Has("dialog close"));
  EXPECT_TRUE(world.log.Has("dialog delete"));
  EXPECT_EQ(manager.Screens(), (std::vector<CSMScreenBase*>{base}));
}

}  // namespace

namespace {

// A screen that closes itself from its OnStart or from its OnShown (when its
// fade-in ends) goes, and the screen under it stays.
TEST(ScreenManagerTimeline, AScreenClosedFromItsOwnStartOrShownGoesAlone) {
  // The two cases reach CloseTopScreen from inside RunFrame at different moments: while the dialog
  // is being started, and at the end of its fade-in. In both, the dialog must be the screen taken
  // as the top one.
  for (bool from_start : {true, false}) {
    SCOPED_TRACE(from_start ? "from OnStart" : "from OnShown");
    ManagerWorld world;
    CSMScreenManager& manager = *world.manager;
    auto* base = world.Screen("base");
    manager.PushScreen(base, false, false);
    manager.RunFrame();
    auto* dialog = world.Screen("dialog");
    (from_start ? dialog->on_start : dialog->on_shown) = [&] { manager.CloseTopScreen(); };
    manager.PushScreen(dialog, true, true);
    // The loop stops as soon as the dialog is deleted. Its limit of 80 frames, 1280 ms at 16 ms
    // each, leaves room for the 425 ms fade-in and the fade-out after it.
    for (int frame = 0; frame < 80 && !world.log.Has("dialog delete"); ++frame) manager.RunFrame();
    EXPECT_TRUE(world.log.Has("dialog close"));
    EXPECT_TRUE(world.log.Has("dialog delete")) << "the dialog stays, fading";
    // The base must never have been closed. Checking the stack alone would not show that the close
    // had reached the wrong screen's handler.
    EXPECT_FALSE(world.log.Has("base close"));
    EXPECT_EQ(manager.Screens(), (std::vector<CSMScreenBase*>{base}));
    EXPECT_TRUE(base->active_);
  }
}

}  // namespace
