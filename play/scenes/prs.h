// Pebble Shore's script: Primrose won over by the potion of hoi polloi, and
// her twelve primroses carried into twelve pots.
#pragma once

#include "play/scripts/script_table.h"

void PRS_Start(CGameZandricLayer& layer);
bool PRS_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x, int y);
bool PRS_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void PRS_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
