// The Dark Cave's script: its set-up prepares the lit cave's visit and
// starts the hermit's greeting; the bright-idea potion lights the way and
// the lit cave cross-fades in. Clicks do nothing here.
#pragma once

#include "runtime/core/string.h"

class CGameZandricLayer;

void BDD_SetUp(CGameZandricLayer& layer);
bool BDD_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x,
                      int y);
