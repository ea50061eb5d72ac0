// Frog Rock Pond: sweet dreams put Folly the clockmaker to sleep, his
// screwdriver opens the clockwork behind the glockenspiel, and five levers
// pulled in the right order stop the clock.
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void FRP_SetUp(CGameZandricLayer& layer);
void FRP_Start(CGameZandricLayer& layer);
bool FRP_OnObjectClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                       int y);
bool FRP_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x, int y);
void FRP_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
// Whether all four screws of the cover plate are out.
bool FRP_AllUnscrewed(CGameZandricLayer& layer);
// The attempt starts again: no lever pulled; with `show`, every lever up.
void FRP_ResetLevers(CGameZandricLayer& layer, bool show);
