// The Lit Cave's script. Its first visit ends its adventure as it starts;
// in its second the door is opened, the dog wakes and walks off, the key
// under the rug unlocks the seed bin, and the seed poured into the feeder
// brings the swifts down from their nests.
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void BDL_SetUp(CGameZandricLayer& layer);
void BDL1_Start(CGameZandricLayer& layer);
void BDL2_Start(CGameZandricLayer& layer);
bool BDL2_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                        int y);
void BDL2_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
