// Adalwyn Abbey: the parrots' eggs are unlocked and put back in their nests, and
// the hungry flamingo is fed a haul of fish until she sleeps.
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void ADA_SetUp(CGameZandricLayer& layer);
void ADA_Start(CGameZandricLayer& layer);
bool ADA_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                       int y);
void ADA_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
void ADA_CheckFinished(CGameZandricLayer& layer);
bool ADA_AllParrotsCalm(CGameZandricLayer& layer);
