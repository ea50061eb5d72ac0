// The Rambling Cat Guesthouse's script: the five locked cupboards that
// sticky fingers open, the barmaid's tea brewed on the stove, and the book
// in the plaster of the wall.
#pragma once

#include "play/scripts/script_table.h"

void RCG_Start(CGameZandricLayer& layer);
bool RCG_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x, int y);
bool RCG_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void RCG_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
// Whether cupboards 1, 2 and 5 are open; then cupboards 3 and 4, when still
// shut and active, turn inert.
void RCG_LockRemainingCupboards(CGameZandricLayer& layer);
