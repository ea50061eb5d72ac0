// The Library: three pairs of predators are tricked out of the games
// corner, and the kidu they kept hidden is caught in a baited crate.
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void CCL_SetUp(CGameZandricLayer& layer);
bool CCL_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                       int y);
void CCL_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
void CCL_CheckPredatorsGone(CGameZandricLayer& layer);
void CCL_CheckKiduCaught(CGameZandricLayer& layer);
