// The Frog and Firkin: under the table the frogs are cleared off their
// toadstools (the third visit), and the innkeeper's road leads on to the
// Rosy Cup through rose-coloured glasses (the fourth).
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

void BFI3_SetUp(CGameZandricLayer& layer);
bool BFI3_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x,
                       int y);
void BFI3_OnScriptEvent(CGameZandricLayer& layer, const ScriptEvent& event);
void BFI4_SetUp(CGameZandricLayer& layer);
bool BFI4_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x,
                       int y);
