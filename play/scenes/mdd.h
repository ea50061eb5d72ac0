// Meadow Dairy: hoi polloi cheers up the mischief-maker on the path until it
// sleeps and leaves its recipe card (first visit); cry uncle sets the pixie
// clones at the bridge quarrelling, and the way across is free (second).
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void MDD1_SetUp(CGameZandricLayer& layer);
void MDD1_Start(CGameZandricLayer& layer);
bool MDD1_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                        int y);
bool MDD1_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void MDD1_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);

void MDD2_SetUp(CGameZandricLayer& layer);
void MDD2_Start(CGameZandricLayer& layer);
bool MDD2_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                        int y);
bool MDD2_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void MDD2_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
