// The Crescent Loft: the broken moon mended with a sprite's touch and hung
// in the window, the wolves' twelve howls gathered and their ace presented.
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void CCW_SetUp(CGameZandricLayer& layer);
bool CCW_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                       int y);
void CCW_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
