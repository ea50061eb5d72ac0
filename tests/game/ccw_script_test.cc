// The Crescent Loft's script on the data set: both visits of the scene are
// played to their end by clicks at the drawn pixels, the bar and
// conversations clicked through. The twelve howls are gathered in an order
// of the player's own, the panel counting down to the last, after which
// the wolves' ace comes once. Afterwards the visit is done in the player's
// progress with its rewards, and the map comes. A picture of the adventure
// is written to test-pictures/; probes answer whether the script would act
// and change nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "play/hints/hint_text_effect.h"
#include "play/panels/inventory_panels.h"
#include "play_route.h"
#include "scene_walk.h"
#include "story/walks/ccw.h"

namespace {

using game_test::PlayVisitToItsEnd;
using game_test::ProbeRow;
using game_test::RunProbes;
using game_test::VisitRow;
using game_test::Walk;

using namespace game_test::ccw;

const VisitRow kVisits[] = {
    {"CCW", 0, &PlayMoon, "INGREDIENT_WOLF_HOWL", kNoPotion, -1, 0},
    {"CCW", 1, nullptr, "INGREDIENT_BELLOWS", kNoPotion, -1, 0},
};

class CrescentLoftTest : public game_test::PlayerGameTest {};

class CrescentLoftVisitTest : public CrescentLoftTest, public ::testing::WithParamInterface<VisitRow> {};

TEST_P(CrescentLoftVisitTest, TheVisitIsPlayedToItsEnd) {
  PlayVisitToItsEnd(*game_, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Visits, CrescentLoftVisitTest, ::testing::ValuesIn(kVisits),
                         game_test::VisitRowName);

// Probes on the first visit's first screen, or after the states set first.
const ProbeRow kProbes[] = {
    {"the honey pot's lid", "CCW", 0, "CCW_HONEYLIDON", nullptr, kNoPotion, true, {}},
    {"the honey pot's lid with the moon held",
     "CCW",
     0,
     "CCW_HONEYLIDON",
     "CCW_MOONTOP",
     kNoPotion,
     false,
     {}},
    {"the honey on the half moon", "CCW", 0, "CCW_MOONBOTTOM", "CCW_HONEYLIDOFF", kNoPotion, true, {}},
    {"the halves joined without the sprite", "CCW", 0, "CCW_MOONBOTTOM", "CCW_MOONTOP", kNoPotion, false, {}},
    {"the halves joined under the sprite",
     "CCW",
     0,
     "CCW_MOONBOTTOM",
     "CCW_MOONTOP",
     kNoPotion,
     true,
     {{"CCW_SPRITESITTING", 8}}},
    {"the half moon under the sprite, empty-handed",
     "CCW",
     0,
     "CCW_MOONBOTTOM",
     nullptr,
     kNoPotion,
     false,
     {{"CCW_SPRITESITTING", 8}}},
    {"the full moon taken", "CCW", 0, "CCW_FULLMOON", nullptr, kNoPotion, true, {{"CCW_FULLMOON", 0}}},
    {"the full moon in the window", "CCW", 0, "CCW_WINDOW", "CCW_FULLMOON", kNoPotion, true, {}},
    {"the window empty-handed", "CCW", 0, "CCW_WINDOW", nullptr, kNoPotion, false, {}},
    {"a howl", "CCW", 0, "CCW_WOLFHOWL05", nullptr, kNoPotion, true, {{"CCW_WOLFHOWL05", 3}}},
    {"a howl with the honey held",
     "CCW",
     0,
     "CCW_WOLFHOWL05",
     "CCW_HONEYLIDOFF",
     kNoPotion,
     false,
     {{"CCW_WOLFHOWL05", 3}}},
    {"the ace", "CCW", 0, "CCW_ACE", nullptr, kNoPotion, true, {{"CCW_ACE", 0}}},
};

TEST_F(CrescentLoftTest, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  RunProbes(*game_, kProbes);
}

}  // namespace
