// Bramblethorn Gate: the statues' and the bramble's lost things given back
// (the second visit), and the kidu that opens the cave (the third).
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void BTG2_SetUp(CGameZandricLayer& layer);
bool BTG2_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                        int y);
bool BTG2_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x,
                       int y);
void BTG2_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
void BTG2_CheckAllDelivered(CGameZandricLayer& layer);
void BTG3_SetUp(CGameZandricLayer& layer);
bool BTG3_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                        int y);
void BTG3_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
