// Swan Creek Lake: the frog quartet calls up the neugle with a recipe card
// (third visit), a potion of bubbles lets the neugle dive (fourth), and the
// gnomes' submersible surfaces with a card and a book (fifth).
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void SCL3_SetUp(CGameZandricLayer& layer);
bool SCL3_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                        int y);
void SCL3_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);

void SCL4_SetUp(CGameZandricLayer& layer);
bool SCL4_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                        int y);
bool SCL4_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void SCL4_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);

void SCL5_SetUp(CGameZandricLayer& layer);
void SCL5_Start(CGameZandricLayer& layer);
bool SCL5_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                        int y);
void SCL5_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
