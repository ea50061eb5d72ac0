// The walk-throughs of the guesthouse, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/visit_walk.h"
#include "gamedata/tables/scene_codes.h"

namespace game_test::rcg {

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kSticky = 11;

// The walk of the first visit, in the order a player finds it.
inline const std::vector<WalkStep> kGuesthouse = {
    {WalkDo::Talk},  // RCG1_CONVO_1
    {WalkDo::Picture, "adventure_RCG1_start"},
    // Nothing is open yet: the tea things are shut away.
    {WalkDo::Expect, "RCG_TEA", "", kNoPotion, 9},
    {WalkDo::Probe, "RCG_TEAPOTHEATFRONTOL", "", kNoPotion, -1, false},
    // An empty cupboard first: it opens, its lock drops, it holds nothing.
    {WalkDo::Potion, "RCG_CUPBOARDCLOSED03", "", kSticky, 9},
    {WalkDo::Expect, "RCG_LOCK03", "", kNoPotion, 9},
    {WalkDo::Wait, "RCG_CUPBOARD03", "", kNoPotion, 8},
    {WalkDo::Wait, "RCG_LOCKFLOOR03", "", kNoPotion, 8},
    // Another potion on a cupboard only fizzles.
    {WalkDo::Probe, "RCG_CUPBOARDCLOSED04", "", kResolveDissolve, -1, false},
    {WalkDo::Potion, "RCG_CUPBOARDCLOSED04", "", kResolveDissolve, 0},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 1500},
    // The three that hold the tea things; cupboard 4 stays shut and active
    // until the last of them is open.
    {WalkDo::Probe, "RCG_CUPBOARDCLOSED01", "", kSticky},
    {WalkDo::Potion, "RCG_CUPBOARDCLOSED01", "", kSticky, 9},
    {WalkDo::Wait, "RCG_TEA", "", kNoPotion, 0},
    {WalkDo::Potion, "RCG_CUPBOARDCLOSED02", "", kSticky, 9},
    {WalkDo::Wait, "RCG_TEAPOT", "", kNoPotion, 0},
    {WalkDo::Expect, "RCG_CUPBOARDCLOSED04", "", kNoPotion, 0},
    {WalkDo::Potion, "RCG_CUPBOARDCLOSED05", "", kSticky, 9},
    {WalkDo::Wait, "RCG_PITCHER", "", kNoPotion, 0},
    {WalkDo::Expect, "RCG_CUPBOARDCLOSED04", "", kNoPotion, 8},
    {WalkDo::Expect, "RCG_CUPBOARDCLOSED03", "", kNoPotion, 9},
    // Now the potion on the inert cupboard falls on the wall behind it.
    {WalkDo::PotionAt, "RCG_CUPBOARDCLOSED04", "", kSticky},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 1500},
    {WalkDo::Expect, "RCG_CUPBOARDCLOSED04", "", kNoPotion, 8},
    {WalkDo::Expect, "RCG_LOCK04", "", kNoPotion, 8},
    {WalkDo::Picture, "adventure_RCG1_cupboards"},
    // The tea things go into the bar; with one held, another is not taken.
    {WalkDo::Probe, "RCG_TEA", "RCG_PITCHER", kNoPotion, -1, false},
    {WalkDo::Click, "RCG_TEA", "", kNoPotion, 8},
    {WalkDo::Expect, "RCG_TEABAG", "", kNoPotion, 5},
    {WalkDo::Click, "RCG_TEAPOT", "", kNoPotion, 5},
    {WalkDo::Click, "RCG_PITCHER", "", kNoPotion, 5},
    // The teapot on the stove, the water into it.
    {WalkDo::Probe, "RCG_TEAPOTHEATFRONTOL", "RCG_PITCHER", kNoPotion, -1, false},
    {WalkDo::Carry, "RCG_TEAPOTHEATFRONTOL", "RCG_TEAPOT", kNoPotion, 8},
    {WalkDo::Expect, "RCG_TEAPOTPLACED", "", kNoPotion, 0},
    {WalkDo::Expect, "RCG_TEAPOT", "", kNoPotion, 10},
    {WalkDo::Carry, "RCG_TEAPOTPLACED", "RCG_PITCHER", kNoPotion, 0},
    {WalkDo::Expect, "RCG_PITCHER", "", kNoPotion, 10},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 400},
    {WalkDo::Picture, "adventure_RCG1_pouring"},
    {WalkDo::Wait, "RCG_TEAPOTFULL", "", kNoPotion, 0},
    {WalkDo::Expect, "RCG_TEAPOTPLACED", "", kNoPotion, 9},
    {WalkDo::Expect, "RCG_PITCHERPOUR", "", kNoPotion, 9},
    // The tea bag brews it; the brewed pot is taken and poured.
    {WalkDo::Probe, "RCG_TEAPOTFULL", "RCG_TEABAG"},
    {WalkDo::Carry, "RCG_TEAPOTFULL", "RCG_TEABAG", kNoPotion, 8},
    {WalkDo::Expect, "RCG_TEABAGPOT", "", kNoPotion, 8},
    {WalkDo::Wait, "RCG_TEAPOTLID", "", kNoPotion, 0},
    {WalkDo::Expect, "RCG_BARMAIDSAD", "", kNoPotion, 8},
    {WalkDo::Expect, "RCG_TEABAGPOT", "", kNoPotion, 9},
    {WalkDo::Click, "RCG_TEAPOTLID", "", kNoPotion, 5},
    {WalkDo::Expect, "RCG_PLASTERHOLE", "", kNoPotion, 9},
    {WalkDo::Carry, "RCG_TEACUPEMPTY", "RCG_TEAPOTLID", kNoPotion, 8},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 600},
    {WalkDo::Picture, "adventure_RCG1_tea"},
    {WalkDo::Wait, "RCG_TEAPOTPOUR", "", kNoPotion, 9},
    {WalkDo::Wait, "RCG_BARMAIDHAPPY", "", kNoPotion, 0},
    {WalkDo::Expect, "RCG_BARMAIDSAD", "", kNoPotion, 9},
    {WalkDo::Expect, "RCG_PLASTERHOLE", "", kNoPotion, 1},
    {WalkDo::Talk},  // RCG1_CONVO_2
    // The wrong potion on the hole fizzles; sticky fingers break the plaster.
    {WalkDo::Probe, "RCG_PLASTERHOLE", "", kResolveDissolve, -1, false},
    {WalkDo::Probe, "RCG_PLASTERHOLE", "", kSticky},
    {WalkDo::Potion, "RCG_PLASTERHOLE", "", kSticky, 1},
    {WalkDo::Wait, "RCG_PLASTERHOLE", "", kNoPotion, 8},
    {WalkDo::Wait, "RCG_PLASTERBROKEN", "", kNoPotion, 8},
    {WalkDo::Wait, "RCG_THETROUBLEWITHDRAGONS", "", kNoPotion, 0},
    {WalkDo::Picture, "adventure_RCG1_book"},
    {WalkDo::Probe, "RCG_THETROUBLEWITHDRAGONS", "RCG_TEABAG", kNoPotion, -1, false},
    {WalkDo::Probe, "RCG_THETROUBLEWITHDRAGONS"},
    {WalkDo::Click, "RCG_THETROUBLEWITHDRAGONS", "", kNoPotion, 9},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 900},
    {WalkDo::Picture, "adventure_RCG1_present"},
};

}  // namespace game_test::rcg
