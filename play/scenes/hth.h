// Heathertop Hut's script: the tinker's broken brewing contraption, mended
// piece by piece in its close-up, then set brewing by the elixir until it
// makes a piece of lace.
#pragma once

#include "play/scripts/script_table.h"

void HTH_SetUp(CGameZandricLayer& layer);
void HTH_Start(CGameZandricLayer& layer);
bool HTH_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x, int y);
void HTH_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
// Whether every place of the apparatus is filled (state 8, or 0 for the
// funnel once it takes the elixir).
bool HTH_AllPartsPlaced(CGameZandricLayer& layer);
