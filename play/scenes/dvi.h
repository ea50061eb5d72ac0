// The Dell of Violets: the four flower beds watered, their ladybugs carried
// to the racetrack, and a race whose bet always wins a recipe card.
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void DVI_SetUp(CGameZandricLayer& layer);
bool DVI_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                       int y);
void DVI_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
// Whether all four beds have been watered.
bool DVI_AllWatered(CGameZandricLayer& layer);
