// Round Oak Stream's script for its third visit: the shrinking potion drunk
// by the stream opens the close-up of the meadow seen small, where a bright
// idea sprouts; a later activity of the visit closes the close-up again.
#pragma once

#include "play/scripts/script_table.h"

void SRO3_SetUp(CGameZandricLayer& layer);
void SRO3_Start(CGameZandricLayer& layer);
bool SRO3_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                        int y);
bool SRO3_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void SRO3_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
