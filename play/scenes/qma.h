// The Quarter-master's Stores: the quarter-master is put to sleep with a
// lollipop of sweet dreams, and his recipe card is taken from the barrel.
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void QMA_SetUp(CGameZandricLayer& layer);
bool QMA_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                       int y);
bool QMA_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void QMA_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
