// Rosestone Manor's script: the raven that steals the potion of hoi polloi,
// the bird cage, the jade eye as a bait and the card on the sundial.
#pragma once

#include "play/scripts/script_table.h"

void RSM_SetUp(CGameZandricLayer& layer);
bool RSM_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x, int y);
void RSM_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
