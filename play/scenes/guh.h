// Gullible's Hearth: a cup of tea brewed for Gullible with the potion of
// resolve dissolve stirred in makes him forget his secret, and his book
// gives up a recipe card.
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void GUH_SetUp(CGameZandricLayer& layer);
bool GUH_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                       int y);
bool GUH_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void GUH_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
