// The set-up and start hooks that several lab visits share (each is named
// after the visit that introduced it). They run again after every reset of
// the potion.
#pragma once

#include <span>

class CGameLabLayer;

// The work table, then the cauldron, become clickable.
void LAB3_ActivateTableAndPot(CGameLabLayer& lab);
// The cauldron, then the work table, become clickable.
void LAB4_ActivatePotAndTable(CGameLabLayer& lab);
// The work table becomes clickable.
void LAB10_ActivateTable(CGameLabLayer& lab);
void LAB7_ActivateTableAndPot(CGameLabLayer& lab);
// The treasure guide is hidden until the visit shows it.
void LAB13_ActivateTreasureGuide(CGameLabLayer& lab);
// The cauldron becomes clickable.
void LAB14_ActivatePot(CGameLabLayer& lab);

// The mysterious blank card on the table becomes clickable and flashes.
void LAB_ShowBlankCard(CGameLabLayer& lab);
// The blank card, clicked: it stops flashing and is gone; its potion's card
// is the player's and comes up on its own screen, and that potion is the
// one in progress.
void LAB_TakeBlankCard(CGameLabLayer& lab, int potion);
// The cauldron's water in the visits where each ingredient tints it: one tint
// of the group shown (8) and the others hidden (9), set in the group's order;
// or, with no tint, all of them hidden.
void ShowKettleTint(CGameLabLayer& lab, std::span<const char* const> group, const char* tint);
