// Bobbin Bridge: pleasant delusions burst the gremlins' cupboard doors open,
// and the teeth inside are gathered close-up by close-up.
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void BOB_SetUp(CGameZandricLayer& layer);
void BOB_Start(CGameZandricLayer& layer);
bool BOB_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                       int y);
bool BOB_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void BOB_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
// The unopened potion doors become active (0) or inactive (4); open doors
// (8) are left alone.
void BOB_SetDoorsActive(CGameZandricLayer& layer, bool active);
// The tooth is gathered; true when the close-up in front has no tooth left.
bool BOB_CollectTooth(CGameZandricLayer& layer, const CSMString& tooth);
