// The walk-throughs of the Crescent Loft, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/play_route.h"
#include "game/scene_walk.h"
#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "play/hints/hint_text_effect.h"
#include "play/panels/inventory_panels.h"

namespace game_test::ccw {

inline std::string Howl(int index) {
  return "CCW_WOLFHOWL" + std::string(index < 10 ? "0" : "") + std::to_string(index);
}
inline std::string Wolf(int index) {
  return "CCW_WOLF" + std::string(index < 10 ? "0" : "") + std::to_string(index);
}

inline std::string PopupText(Walk& walk) {
  const auto* popup = walk.Screen().effects_->text_popup_;
  return popup != nullptr ? popup->text_.str() : std::string();
}

// The moon mended and hung in the window, the howls gathered, the ace taken.
inline void PlayMoon(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  CGameEffectsLayer& effects = *walk.Screen().effects_;
  walk.TalkThrough();  // CCW1_CONVO_INTRO
  walk.Picture("adventure_CCW1_start");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_HONEYLIDON"));
  EXPECT_EQ(walk.State("CCW_HONEYLIDOFF"), 5);
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_MOONTOP"));
  EXPECT_EQ(walk.State("CCW_MOONTOP"), 5);
  // The halves do not join without the sprite.
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("CCW_MOONTOP"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_MOONBOTTOM"));
  walk.game().RunFor(600);
  EXPECT_EQ(walk.State("CCW_MOONTOP"), 5);
  EXPECT_EQ(walk.State("CCW_MOONBOTTOM"), 0);
  walk.game().RunFor(2500);
  // The honey on the lower half draws the sprite down.
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("CCW_HONEYLIDOFF"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_MOONBOTTOM"));
  EXPECT_EQ(walk.State("CCW_HONEYLIDOFF"), 10);
  EXPECT_EQ(walk.State("CCW_HONEYPOURING"), 8);
  walk.game().RunFor(400);
  walk.Picture("adventure_CCW1_honey");
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("CCW_SPRITESITTING") == 8; }, 4000));
  EXPECT_EQ(walk.State("CCW_SPRITEFLY"), 9);
  // Clicked empty-handed, the half moon says what the sprite would do; with a
  // wrong item its own words stand (handled, so no default text replaces them).
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_MOONBOTTOM"));
  EXPECT_EQ(PopupText(walk),
            "The sprite sits on the half moon, glowing.\nIts touch would mend the moon whole.");
  walk.game().RunFor(500);
  EXPECT_TRUE(layer.OnObjectClick("CCW_MOONBOTTOM", "CCW_FULLMOON", 0, 0));
  EXPECT_EQ(PopupText(walk), "The sprite only wants the other half of the moon.");
  walk.game().RunFor(2500);
  walk.Picture("adventure_CCW1_sprite");
  // The upper half joins: dull, then full.
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("CCW_MOONTOP"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_MOONBOTTOM"));
  EXPECT_EQ(walk.State("CCW_MOONTOP"), 10);
  EXPECT_EQ(walk.State("CCW_MOONDULL"), 8);
  EXPECT_EQ(walk.State("CCW_MOONBOTTOM"), 9);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("CCW_FULLMOON") == 0; }, 1000));
  EXPECT_EQ(walk.State("CCW_MOONDULL"), 9);
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_FULLMOON"));
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("CCW_FULLMOON"));
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_WINDOW"));
  EXPECT_EQ(walk.State("CCW_MOONPLACED"), 8);
  EXPECT_EQ(walk.State("CCW_WINDOW"), 8);
  // The wolves howl: twelve howls to gather, any order, the panel counting.
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("CCW_WOLFHOWL01") == 3; }, 2000));
  EXPECT_EQ(layer.small_panel_->count_, 12);
  walk.game().RunFor(800);
  walk.Picture("adventure_CCW1_howls");
  const int kOrder[] = {7, 1, 12, 4, 9, 2, 11, 5, 3, 10, 6, 8};
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(Howl(kOrder[n]));
    EXPECT_EQ(walk.State(Wolf(kOrder[n]).c_str()), 9);
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn(Howl(kOrder[n]).c_str()));
    EXPECT_EQ(walk.State(Howl(kOrder[n]).c_str()), 9);
    EXPECT_EQ(walk.State(Wolf(kOrder[n]).c_str()), 8);
    EXPECT_EQ(layer.small_panel_->count_, 11 - n);
    walk.game().RunFor(n < 11 ? 1200 : 200);
    EXPECT_EQ(effects.conversation_active_, n == 11) << "the ace's words come after the last howl only";
  }
  EXPECT_EQ(effects.conversation_id_.str(), "CCW1_CONVO_ACE");
  EXPECT_EQ(walk.State("CCW_ACE"), 9);
  walk.TalkThrough();  // CCW1_CONVO_ACE
  walk.game().RunFor(1500);
  EXPECT_FALSE(effects.conversation_active_) << "the ace's words came twice";
  EXPECT_EQ(walk.State("CCW_ACE"), 0);
  walk.Picture("adventure_CCW1_wolves");
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("CCW_ACE"));
  EXPECT_EQ(walk.State("CCW_ACE"), 9);
  walk.game().RunFor(1500);
  walk.Picture("adventure_CCW1_ace");
  EXPECT_TRUE(layer.ActivityRunning) << "the adventure ends with the ace's presentation";
  ASSERT_TRUE(walk.game().RunUntil([&] { return layer.IsVisitEnding(); }, 5000));
}

}  // namespace game_test::ccw
