// Foxkettle Hut: a lovestruck bunny set on the right ledge turns all three
// dragons lovesick, and their twelve treasures are taken, six of them from
// cracked walls that sticky fingers break open.
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void FKH_SetUp(CGameZandricLayer& layer);
bool FKH_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                       int y);
bool FKH_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void FKH_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
// The bunny on ledge position p (0 to 4), or in the bar (-1), and how the
// three dragons take it.
void FKH_UpdateDragons(CGameZandricLayer& layer, int position);
// The dragons are distracted: the treasures can be taken.
void FKH_StartTreasureHunt(CGameZandricLayer& layer);
// Treasure t is taken.
void FKH_CollectTreasure(CGameZandricLayer& layer, int treasure, bool probing);
