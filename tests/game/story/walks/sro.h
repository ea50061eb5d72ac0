// The walk-throughs of the stream, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/visit_walk.h"

namespace game_test::sro {

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kShrink = 1;
constexpr int32_t kBrightIdea = 2;

inline const std::vector<WalkStep> kShrunk = {
    {WalkDo::Talk},  // SRO3_CONVO_1
    {WalkDo::Picture, "adventure_SRO3_start"},
    {WalkDo::Expect, "SRO_DIMSCENE", "", kNoPotion, 9},
    // The shrinking potion takes no object; dropped on none it would act.
    {WalkDo::Probe, "", "", kShrink},
    {WalkDo::Probe, "", "", kResolveDissolve, -1, false},
    {WalkDo::Probe, "SRO_HINT", "", kShrink, -1, false},
    // Another potion dropped on the stream is the layer's to refuse.
    {WalkDo::PotionAt, "SRO_DEWDROP3", "", kResolveDissolve},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 3500},
    {WalkDo::Zoom, "", "", kNoPotion, -1},
    {WalkDo::Expect, "SRO_DIMSCENE", "", kNoPotion, 9},
    // Drunk: the puff, then the scene dims and the close-up opens.
    {WalkDo::Drink, "", "", kShrink},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 900},
    {WalkDo::Picture, "adventure_SRO3_puff"},
    // Until the zoom has ended, the same potion is the script's again.
    {WalkDo::Probe, "", "", kShrink},
    {WalkDo::Expect, "SRO_DIMSCENE", "", kNoPotion, 9},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 2500},
    {WalkDo::Picture, "adventure_SRO3_zooming"},
    {WalkDo::Wait, "SRO_DIMSCENE", "", kNoPotion, 8},
    {WalkDo::Zoom, "", "", kNoPotion, 1},
    {WalkDo::Picture, "adventure_SRO3_closeup"},
    // Once the close-up is open, no potion is the script's any more.
    {WalkDo::Probe, "", "", kShrink, -1, false},
    // The bright idea answers whatever is held.
    {WalkDo::Probe, "SROP_BRIGHTIDEA", "SROP_DEWDROP1"},
    {WalkDo::Click, "SROP_BRIGHTIDEA", "", kNoPotion, 9},
    {WalkDo::Card, "", "", kBrightIdea},
    // The bright idea is in progress only once the scene is left.
    {WalkDo::InProgress, "", "", kNoPotion},
    {WalkDo::Talk},  // SRO3_CONVO_CARD2
    // The giant dew drops, gathered in the close-up.
    {WalkDo::Gather, "gathering_SRO3"},
    {WalkDo::InProgress, "", "", kNoPotion},
    // The close-up closes again and the shade lifts; the zoom's end ends
    // the visit.
    {WalkDo::Zoom, "", "", kNoPotion, -1},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 60},
    {WalkDo::Picture, "adventure_SRO3_closing"},
};

}  // namespace game_test::sro
