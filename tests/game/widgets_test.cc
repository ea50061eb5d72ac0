// The widgets played end to end on the headless game: the test screen of
// tests/data/widgets in a game folder with the data set's fonts and click,
// clicked, dragged and hovered through the game's own input path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_driver.h"
#include "runtime/screen/screen_manager.h"
#include "support/temp_folder.h"
#include "support/widget_screen.h"
#include "ui/widgets/check_box.h"
#include "ui/widgets/radio_button.h"
#include "ui/widgets/slider.h"

namespace {

using game_test::GameDriver;
using game_test::GameOptions;

class WidgetScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(widget_screen::MakeGameFolder(folder_.path(), ZANDRIC_GAME_FOLDER, ZANDRIC_TEST_DATA));
    GameOptions options;
    options.game_folder = folder_.path().string();
    game_ = std::make_unique<GameDriver>(options);
    ASSERT_TRUE(game_->Start());
    // In the place of the splash screens, which would end in the game's own
    // next screen.
    screen_ = new widget_screen::WidgetTestScreen([this](const std::string& line) { log_.push_back(line); });
    game_->Manager().ChangeScreen(screen_);
    ASSERT_TRUE(game_->RunUntil([this] {
      return game_->TopScreen() == screen_ && game_->Manager().TransitionState() == kTransitionNone;
    }));
    game_->Frames(2);
    ASSERT_EQ(game_->Screens(), std::vector<CSMScreen*>{screen_});
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(log_.begin(), log_.end(), line)); }
  template <class T>
  T* Find(const char* name) const {
    return dynamic_cast<T*>(game_->FindLayer(name));
  }

  TempFolder folder_;
  std::unique_ptr<GameDriver> game_;
  widget_screen::WidgetTestScreen* screen_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(WidgetScreenTest, AClickReachesTheScreenOnceWithTheClickSound) {
  auto* play = Find<CSMButtonLayer>("BTN_TEST_PLAY");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->cell_width_, 160);
  EXPECT_NE(play->halo_label_image_, nullptr);
  const size_t plays = game_->audio().plays.size();
  ASSERT_TRUE(game_->Click("BTN_TEST_PLAY"));
  EXPECT_EQ(log_, std::vector<std::string>{"command BTN_TEST_PLAY"});
  EXPECT_EQ(game_->audio().plays.size(), plays + 1) << "the click sample";
  // Hovered: the halo and, after a rest, the popup help.
  game_->MoveMouse(180, 144);
  game_->RunFor(1200);
  EXPECT_EQ(play->popup_alpha_, 255);
  game_->SavePicture("widgets_hovered");
  // Pressed, moved off and released away: no command.
  game_->Drag(180, 144, 600, 600);
  EXPECT_EQ(Count("command BTN_TEST_PLAY"), 1);
}

TEST_F(WidgetScreenTest, CheckBoxAndRadioButtons) {
  auto* music = Find<CSMCheckBoxLayer>("CHK_TEST_MUSIC");
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(game_->Click("CHK_TEST_MUSIC"));
  EXPECT_TRUE(music->checked_);
  auto* fair = Find<CSMRadioButtonLayer>("RB_TEST_FAIR");
  auto* hard = Find<CSMRadioButtonLayer>("RB_TEST_HARD");
  ASSERT_NE(fair, nullptr);
  ASSERT_NE(hard, nullptr);
  // The label widens the drawn bounds; the box sits at their left end.
  game_->Click(114, 454);
  EXPECT_TRUE(fair->selected_);
  game_->Click(114, 494);
  EXPECT_FALSE(fair->selected_);
  EXPECT_TRUE(hard->selected_);
  EXPECT_EQ(log_, (std::vector<std::string>{"command CHK_TEST_MUSIC", "command RB_TEST_FAIR", "command RB_TEST_HARD"}));
  game_->Frames(2);
  game_->SavePicture("widgets_chosen");
}

TEST_F(WidgetScreenTest, TheKnobDraggedAcrossTheTrackReportsItsValues) {
  auto* slider = Find<CSMSliderLayer>("SLD_TEST_VOLUME");
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(slider->knob_, nullptr);
  const RECT knob = game_->DrawnBounds(slider->knob_);
  ASSERT_EQ(knob, (RECT{100, 312, 124, 348}));
  game_->Drag(112, 330, 112 + 120, 330, 4);
  EXPECT_EQ(slider->knob_->x_, 120);
  EXPECT_EQ(slider->value_, 50);
  EXPECT_EQ(log_, (std::vector<std::string>{"slider SLD_TEST_VOLUME 0 0", "slider SLD_TEST_VOLUME 12 1",
                                            "slider SLD_TEST_VOLUME 25 1", "slider SLD_TEST_VOLUME 37 1",
                                            "slider SLD_TEST_VOLUME 50 1", "slider SLD_TEST_VOLUME 50 2"}));
  // Past the end of the track: held at 100.
  log_.clear();
  game_->Drag(232, 330, 700, 330, 2);
  EXPECT_EQ(slider->knob_->x_, 240);
  EXPECT_EQ(log_.back(), "slider SLD_TEST_VOLUME 100 2");
  game_->SavePicture("widgets_slider");
}

}  // namespace
