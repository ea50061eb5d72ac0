// Troll Bridge's script: the key, the little door, the unfinished carving
// and the angry troll of the first visit, with the first-adventure hint.
#pragma once

#include "play/scripts/script_table.h"

void TRB_SetUp(CGameZandricLayer& layer);
bool TRB_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x, int y);
void TRB_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
