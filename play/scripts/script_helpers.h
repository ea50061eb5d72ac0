// Small pieces that many scene scripts share, written once: checks over
// several objects or variables, lookups in a script's name tables, the
// probe-guarded calls of the play screen, and the short sequences the
// scripts repeat (a potion card granted, a card's presentation).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "runtime/core/string.h"

class CGameZandricLayer;

// Whether every named object is in the state (one of the states); an absent
// object (state 11) is in none. The names are checked in order, and the
// check stops at the first that differs.
bool AllInState(CGameZandricLayer& layer, std::span<const char* const> names, int state);
bool AllInState(CGameZandricLayer& layer, std::span<const char* const> names, std::initializer_list<int> states);
// Whether every named script variable is 1.
bool AllVarsOne(CGameZandricLayer& layer, std::span<const char* const> names);
// The place of the name in a script's table, -1 when it is not there.
int IndexOf(std::span<const char* const> table, const CSMString& name);

// The play screen's small ingredient panel slides in (1) or out (0); nothing
// while the layer probes.
void PanelSlideUnlessProbing(CGameZandricLayer& layer, int mode);
// The collection objects of the visit are shown or hidden; nothing while
// the layer probes.
void VisitObjectsVisibleUnlessProbing(CGameZandricLayer& layer, bool visible);
// The close-up panel (-1: none) comes to the front; nothing while probing.
void ZoomUnlessProbing(CGameZandricLayer& layer, int zoom);

// The potion card (`PotionIndex`) is the player's, and its screen opens;
// its closing comes back as ("POTION_CARD_CLOSED", "CALLBACK", potion name).
void GrantCard(CGameZandricLayer& layer, int32_t card);
// A card's presentation: its text animation (none when empty), the card's
// animation (telling its end with `notify`), and the bloom's sound a second
// later.
void PlayPresentation(CGameZandricLayer& layer, const char* text_animation, const char* card_animation,
                      bool notify);
// A potion fizzles at the point and a text follows.
void FizzleWithText(CGameZandricLayer& layer, int x, int y, const CSMString& potion, const char* text_id);
// The goal text fades out while the current activity is an adventure.
void HideGoalIfAdventure(CGameZandricLayer& layer);
// The one place where scripts end their activity.
void NextActivity(CGameZandricLayer& layer);
