// Hazelspring's script: the rune puzzle of the first visit (the rubbed
// symbols, the teapot, the four turning stones and the lightning ash) and
// the spellman of the fourth (his book, his wand, the hat and the glasses).
#pragma once

#include "play/scripts/script_table.h"

void HSP1_SetUp(CGameZandricLayer& layer);
void HSP1_Start(CGameZandricLayer& layer);
bool HSP1_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x, int y);
void HSP1_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);

void HSP4_SetUp(CGameZandricLayer& layer);
bool HSP4_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x, int y);
void HSP4_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
