// The Sea Nook: the nereids are caught in a narcissus mirror, and the saber
// that falls cuts the submersible free of their seaweed.
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void SCN_SetUp(CGameZandricLayer& layer);
bool SCN_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                       int y);
bool SCN_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void SCN_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
