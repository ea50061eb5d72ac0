// Check boxes, sliders with their knobs, and radio buttons with their group,
// on a started screen manager with the mouse driven through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/widgets/widget_world.h"
#include "ui/widgets/check_box.h"
#include "ui/widgets/radio_button.h"
#include "ui/widgets/slider.h"

namespace widget_test {
namespace {

// Each test builds its own world, registers an image strip under kStrip and puts widgets on the
// screen. Results are read from widget fields, from the log of commands and notifications, and
// from pixels of the software back buffer. CellAt and PictureAt show the last drawn frame, so a
// field set by hand needs a Frame() before the picture is checked, while the mouse helpers draw
// one after each step. SliderWorld and RadioWorld draw a first frame in their constructors, which
// starts the layers and gives them drawn bounds for the mouse to hit.
constexpr int kStrip = 3000;

TEST(CheckBoxTest, CellsByStateCount) {
  // Unchecked normal, hover, disabled; checked normal, hover, disabled. A
  // state the strip has no cell for is drawn as the strip's last cell.
  struct Case {
    int count;
    // CheckBoxCell returns this value without looking at whether the strip has such a cell. The
    // drawn value is the smaller of this and count - 1: with 3 cells, checked and hovered names
    // cell 3, but cell 2 is drawn.
    int named[6];  // what the rule names
    int drawn[6];  // what the strip can show
  };
  const Case cases[] = {
      {1, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0}}, {2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}},
      {3, {0, 1, 0, 2, 3, 2}, {0, 1, 0, 2, 2, 2}}, {4, {0, 1, 0, 2, 3, 2}, {0, 1, 0, 2, 3, 2}},
      {5, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 4}}, {6, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
  };
  const ToggleLook looks[3] = {ToggleLook::kNormal, ToggleLook::kHover, ToggleLook::kDisabled};
  for (const Case& c : cases) {
    WidgetWorld world;
    world.Strip(kStrip, c.count, 20, 20);
    auto* box = world.AddTop<CSMCheckBoxLayer>(100, 100, kStrip, c.count, 0);
    for (int i = 0; i < 6; ++i) {
      // Cases 0 to 2 are unchecked and 3 to 5 checked, and i % 3 picks the look. Case 4 is
      // therefore checked and hovered.
      const bool checked = i >= 3;
      const ToggleLook look = looks[i % 3];
      EXPECT_EQ(CheckBoxCell(c.count, checked, look), c.named[i]) << c.count << " cells, case " << i;
      box->checked_ = checked;
      box->hovered_ = look == ToggleLook::kHover;
      box->pressed_ = false;
      // One box serves all six cases, so each pass sets every state field again. The disabled look
      // of case 2 would otherwise carry over into case 3.
      box->SetEnabled(look != ToggleLook::kDisabled);
      world.Frame();
      EXPECT_EQ(world.CellAt(110, 110), c.drawn[i]) << c.count << " cells, case " << i;
      if (look == ToggleLook::kHover) {
        box->pressed_ = true;  // pressed looks as hovered
        world.Frame();
        EXPECT_EQ(world.CellAt(110, 110), c.drawn[i]) << c.count << " cells, pressed";
      }
    }
  }
}

TEST(CheckBoxTest, AClickFlipsTheStateBeforeTheCommandGoesOut) {
  WidgetWorld world;
  world.Strip(kStrip, 4, 20, 20);
  auto* box = world.AddTop<CSMCheckBoxLayer>(0, 0, kStrip, 4, 0);
  box->id_ = 77;
  std::vector<bool> seen;
  // The hook runs while the command is being delivered, so it records the state a command handler
  // would see. A box that flipped only after sending would give false, true here.
  world.log_screen().on_command = [&](int) { seen.push_back(box->checked_); };
  world.Frame();
  world.Move(5, 5);
  for (int click = 0; click < 2; ++click) {
    world.Down(5, 5);
    world.Up(5, 5);
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(world.log_screen().log, (std::vector<std::string>{"command 77", "command 77"}));
}

TEST(CheckBoxTest, TheLabelStandsLeftAlignedAtItsPosition) {
  WidgetWorld world;
  world.Strip(kStrip, 2, 20, 20);
  auto* box = world.AddTop<CSMCheckBoxLayer>(100, 100, kStrip, 2, 0);
  box->label_font_ = world.Font(3100);
  box->label_text_ = "On";
  box->label_x_ = 30;
  box->label_y_ = 10;
  world.Frame();
  // The box glyphs are white: the label begins at x 130, centred on y 110.
  EXPECT_EQ(world.PictureAt(131, 110) & 0xFFFFFF, 0xFFFFFFu);
  // x 128 lies between the strip cell, which ends at 120, and the label's start at 130. A label
  // centred on its position would spill over to this side.
  EXPECT_NE(world.PictureAt(128, 110) & 0xFFFFFF, 0xFFFFFFu);
  // The drawn bounds cover the label as well as the cell, whose own right edge is only 120.
  EXPECT_GT(box->drawn_bounds_.right, 130);
}

// A slider whose track is 200 pixels long at (100, 300), its knob 20 x 20.
struct SliderWorld : WidgetWorld {
  SliderWorld() {
    Strip(kStrip, 2, 20, 20);
    slider = AddTop<CSMSliderLayer>(100, 300, kStrip, 200, 0);
    slider->id_ = 55;
    slider->notify_screen_ = true;
    Frame();
  }
  CSMSliderLayer* slider;
};

TEST(SliderTest, ValuesAlongTheTrack) {
  SliderWorld world;
  CSMSliderKnobLayer* knob = world.slider->knob_;
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->parent_, world.slider);
  EXPECT_EQ(world.slider->children_, std::vector<CSMLayer*>{knob});
  EXPECT_EQ(knob->state_count_, 2);
  // The track length is the knob's largest x, not its right edge. At x 200 the 20-pixel knob
  // covers 300 to 320 in the picture.
  EXPECT_EQ(knob->track_end_, 200);
  // The value is the knob's x as a percentage of the track, rounded down and held to 0..100: 199
  // of 200 is 99.5 and gives 99. Writing x_ directly lets the test try positions outside the
  // track.
  const struct {
    int x;
    int value;
  } positions[] = {{0, 0}, {100, 50}, {199, 99}, {200, 100}, {-10, 0}, {250, 100}};
  for (const auto& p : positions) {
    knob->x_ = p.x;
    EXPECT_EQ(knob->ComputeValue(), p.value) << p.x;
  }
  // The reverse direction: the value is held to 0..100 first, then scaled to the track. 150
  // becomes 100 and lands at x 200, and 33 lands at 66.
  const struct {
    int value;
    int x;
  } placed[] = {{150, 200}, {33, 66}, {-5, 0}, {100, 200}, {0, 0}};
  for (const auto& p : placed) {
    world.slider->SetValue(p.value);
    EXPECT_EQ(knob->x_, p.x) << p.value;
  }
  EXPECT_EQ(world.slider->value_, 0) << "SetValue leaves the value field";
  EXPECT_TRUE(world.log_screen().log.empty()) << "and sends nothing";

  // A track without length has no range: its value is 0.
  auto* flat = world.AddTop<CSMSliderLayer>(0, 0, kStrip, 0, 0);
  flat->knob_->x_ = 0;
  EXPECT_EQ(flat->knob_->ComputeValue(), 0);
  flat->SetValue(70);
  EXPECT_EQ(flat->knob_->x_, 0);
}

TEST(SliderTest, TheKnobIsDraggedAlongTheTrackReportingEachPhase) {
  SliderWorld world;
  CSMSliderKnobLayer* knob = world.slider->knob_;
  world.slider->SetValue(25);  // the knob at x 50: picture 150..170
  world.Frame();
  world.Move(160, 310);
  ASSERT_EQ(world.manager->HoveredLayer, knob);
  world.Down(160, 310);
  EXPECT_EQ(world.manager->DraggedLayer, knob);
  EXPECT_EQ(knob->cursor_shape_, kCursorGrab);
  // The fields are slider id, event, value and phase. Phase 0 is the press, 1 a drag step and 2
  // the release.
  EXPECT_EQ(world.log_screen().log, std::vector<std::string>{"notify 55 2 25 0"}) << "the value before any move";
  world.Move(210, 290);  // 50 to the right; the knob stays on the track
  EXPECT_EQ(knob->x_, 100);
  EXPECT_EQ(knob->y_, 0);
  // The pointer is 340 to the right of where it took hold, which would put the knob at 390, so it
  // stops at 200.
  world.Move(500, 310);  // held at the end
  EXPECT_EQ(knob->x_, 200);
  world.Move(0, 310);
  EXPECT_EQ(knob->x_, 0);
  // The knob keeps its distance from the pointer even after overshooting both ends: 20 left of the
  // press point gives 50 - 20 = x 30, which is value 15.
  world.Move(140, 310);
  world.Up(140, 310);
  EXPECT_EQ(world.manager->DraggedLayer, nullptr);
  EXPECT_EQ(knob->cursor_shape_, kCursorHand);
  // Dragging stores the value in the slider, unlike SetValue, which only moves the knob.
  EXPECT_EQ(world.slider->value_, 15);
  EXPECT_EQ(world.log_screen().log,
            (std::vector<std::string>{"notify 55 2 25 0", "notify 55 2 50 1", "notify 55 2 100 1", "notify 55 2 0 1",
                                      "notify 55 2 15 1", "notify 55 2 15 2"}));

  // The parent hears the same when it asks to.
  struct Parent : CSMLayer {
    // The last argument carries the slider's tag_, here 9. The phase is narrowed to int so that
    // all five arguments fit one vector.
    void OnNotify(int source, int event, int value, intptr_t phase, int param) override {
      heard.push_back({source, event, value, static_cast<int>(phase), param});
    }
    std::vector<std::vector<int>> heard;
  };
  auto* parent = world.AddTop<Parent>(0, 0);
  auto* nested = world.AddChild<CSMSliderLayer>(parent, 0, 500, kStrip, 100, 0);
  nested->id_ = 56;
  nested->notify_parent_ = true;
  nested->tag_ = 9;
  nested->OnValueChanged(40, kSliderDragged);
  EXPECT_EQ(parent->heard, (std::vector<std::vector<int>>{{56, kNotifySliderValue, 40, 1, 9}}));
}

// Three radio buttons of one group side by side at y 400.
struct RadioWorld : WidgetWorld {
  RadioWorld() {
    Strip(kStrip, 2, 20, 20);
    for (int i = 0; i < 3; ++i) {
      // The buttons start at x 100, 150 and 200 and are 20 wide, so a click at (160, 410) hits
      // only the second, id 61.
      buttons.push_back(AddTop<CSMRadioButtonLayer>(100 + 50 * i, 400, &group, 0, kStrip));
      buttons.back()->id_ = 60 + i;
    }
    Frame();
  }
  std::vector<bool> Selected() const {
    std::vector<bool> out;
    for (const CSMRadioButtonLayer* button : buttons) out.push_back(button->selected_);
    return out;
  }
  // The group belongs to the derived struct, so it is destroyed before the screen in the base.
  // This relies on a dying group clearing the group_ of buttons that are still alive.
  CSMRadioButtonGroup group;
  std::vector<CSMRadioButtonLayer*> buttons;
};

TEST(RadioButtonTest, AClickSelectsOneMemberOfTheGroup) {
  RadioWorld world;
  EXPECT_EQ(world.group.members_.size(), 3u);
  EXPECT_EQ(world.buttons[0]->state_count_, 2);
  world.Move(160, 410);
  world.Down(160, 410);
  world.Up(160, 410);
  EXPECT_EQ(world.Selected(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(world.group.selected_id_, 61);
  // With two cells there is none for hovering, so the cell tells only whether the button is
  // selected.
  EXPECT_EQ(world.CellAt(160, 410), 1) << "selected, hovered";
  EXPECT_EQ(world.CellAt(110, 410), 0);
  // Again: the command again, nothing else changes.
  world.Down(160, 410);
  world.Up(160, 410);
  EXPECT_EQ(world.Selected(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(world.log_screen().Count("command 61"), 2);
  // Another member takes the selection.
  world.Move(210, 410);
  world.Down(210, 410);
  world.Up(210, 410);
  EXPECT_EQ(world.Selected(), (std::vector<bool>{false, false, true}));
  world.Frame();
  EXPECT_EQ(world.CellAt(160, 410), 0);
  EXPECT_EQ(world.CellAt(210, 410), 1);
}

TEST(RadioButtonTest, DoubleClicksSelectAndGoOutAsDoubleClickCommands) {
  RadioWorld world;
  world.buttons[2]->accepts_double_clicks_ = true;
  world.Move(210, 410);
  // The helper sends down, up, double click, up. The first pair yields the plain command, the
  // double click its own command.
  world.DoubleClick(210, 410);
  EXPECT_EQ(world.Selected(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(world.log_screen().log, (std::vector<std::string>{"command 62", "double 62"}))
      << "the button-up after the consumed double click is dropped";
}

TEST(RadioButtonTest, MembersLeaveTheGroupWhenTheyGo) {
  RadioWorld world;
  CSMRadioButtonLayer* middle = world.buttons[1];
  // The screen's list holds plain pointers, so the button is taken out before it is deleted.
  // Otherwise the next walk over the layers would reach freed memory.
  std::erase(world.screen->layers_, middle);
  middle->Release();
  delete middle;
  world.buttons.erase(world.buttons.begin() + 1);
  EXPECT_EQ(world.group.members_, (std::vector<CSMRadioButtonLayer*>{world.buttons[0], world.buttons[1]}));
  // Id 61 went with the deleted button, so no remaining member matches and none becomes selected.
  world.group.Select(61);
  EXPECT_EQ(world.Selected(), (std::vector<bool>{false, false}));
  world.group.Remove(world.buttons[0]);
  world.group.Remove(world.buttons[0]);  // not a member: nothing
  EXPECT_EQ(world.group.members_.size(), 1u);
  EXPECT_EQ(world.buttons[0]->group_, nullptr);

  // A group that goes first leaves its members without one.
  auto* group = new CSMRadioButtonGroup;
  auto* orphan = world.AddTop<CSMRadioButtonLayer>(0, 0, group, 0, kStrip);
  delete group;
  EXPECT_EQ(orphan->group_, nullptr);
  orphan->OnClick();  // selects nothing, still sends its id
  // No id_ was set on this button, so it sends the id of its image strip.
  EXPECT_EQ(world.log_screen().Count("command " + std::to_string(kStrip)), 1);
}

TEST(RadioButtonTest, PressedAndDisabledShowTheSelectionWithOneLabel) {
  RadioWorld world;
  CSMRadioButtonLayer* button = world.buttons[0];
  button->label_font_ = world.Font(3100);
  button->label_text_ = "A";
  button->label_x_ = 25;
  button->label_y_ = 10;
  button->disabled_label_alpha_ = 100;
  world.group.Select(60);
  button->hovered_ = button->pressed_ = true;
  world.Frame();
  EXPECT_EQ(world.CellAt(110, 410), 1);
  EXPECT_EQ(world.PictureAt(127, 410) & 0xFFFFFF, 0xFFFFFFu);
  const RECT pressed = button->drawn_bounds_;
  EXPECT_EQ(pressed.left, 100) << "no second label centred on the origin";
  button->SetEnabled(false);
  world.Frame();
  EXPECT_EQ(world.CellAt(110, 410), 1);
  EXPECT_EQ(button->drawn_bounds_, pressed);
  // White at partial alpha over the black background must fall between the two: not full white,
  // yet with some blue left. The second check tells a faded label from a missing one.
  const uint32_t faded = world.PictureAt(127, 410);
  EXPECT_NE(faded & 0xFFFFFF, 0xFFFFFFu) << "the label at the disabled alpha";
  EXPECT_GT(faded & 0xFF, 0u);
}

}  // namespace
}  // namespace widget_test
