// The game's dispatch table and its lookup.
#include "play/scripts/script_table.h"

#include "play/scenes/ada.h"
#include "play/scenes/bdd.h"
#include "play/scenes/bob.h"
#include "play/scenes/fkh.h"
#include "play/scenes/frp.h"
#include "play/scenes/bdl.h"
#include "play/scenes/bfi.h"
#include "play/scenes/btg.h"
#include "play/scenes/ccl.h"
#include "play/scenes/ccw.h"
#include "play/scenes/dvi.h"
#include "play/scenes/guh.h"
#include "play/scenes/hsp.h"
#include "play/scenes/hth.h"
#include "play/scenes/mdd.h"
#include "play/scenes/prs.h"
#include "play/scenes/qma.h"
#include "play/scenes/rcg.h"
#include "play/scenes/rsm.h"
#include "play/scenes/scl.h"
#include "play/scenes/scn.h"
#include "play/scenes/sro.h"
#include "play/scenes/trb.h"
#include "play/scripts/script_helpers.h"

namespace {

// Scenes whose script has been written add their rows here, in scene order.
// BMB, MMG, NBF, TKS and WWS have no script and no row.
constexpr ScriptRow kGameRows[] = {
    {0, kAllVisits,
     SceneScript{.set_up = &ADA_SetUp, .start = &ADA_Start, .object_click = &ADA_OnObjectClick,
                 .potion_used = &ScriptNotHandled, .script_event = &ADA_OnScriptEvent}},
    {1, kAllVisits,
     SceneScript{.set_up = &BOB_SetUp, .start = &BOB_Start, .object_click = &BOB_OnObjectClick,
                 .potion_used = &BOB_OnPotionUsed, .script_event = &BOB_OnScriptEvent}},
    {2, VisitSet({2}),
     SceneScript{.set_up = &BFI3_SetUp,
                 .object_click = &ScriptNotHandled,
                 .potion_used = &BFI3_OnPotionUsed,
                 .script_event = &BFI3_OnScriptEvent}},
    {2, VisitSet({3}),
     SceneScript{.set_up = &BFI4_SetUp,
                 .object_click = &ScriptNotHandled,
                 .potion_used = &BFI4_OnPotionUsed,
                 .script_event = &ScriptIgnoreEvent}},
    {4, kAllVisits,
     SceneScript{.set_up = &BDD_SetUp,
                 .object_click = &ScriptNotHandled,
                 .potion_used = &BDD_OnPotionUsed,
                 .script_event = &ScriptIgnoreEvent}},
    {5, VisitSet({0, 1}), SceneScript{.set_up = &BDL_SetUp, .potion_used = &ScriptNotHandled}},
    {5, VisitSet({0}),
     SceneScript{
         .start = &BDL1_Start, .object_click = &ScriptNotHandled, .script_event = &ScriptIgnoreEvent}},
    {5, VisitSet({1}),
     SceneScript{
         .start = &BDL2_Start, .object_click = &BDL2_OnObjectClick, .script_event = &BDL2_OnScriptEvent}},
    {6, VisitSet({1}),
     SceneScript{.set_up = &BTG2_SetUp,
                 .object_click = &BTG2_OnObjectClick,
                 .potion_used = &BTG2_OnPotionUsed,
                 .script_event = &BTG2_OnScriptEvent}},
    {6, VisitSet({2}),
     SceneScript{.set_up = &BTG3_SetUp,
                 .object_click = &BTG3_OnObjectClick,
                 .potion_used = &ScriptNotHandled,
                 .script_event = &BTG3_OnScriptEvent}},
    {7, kAllVisits,
     SceneScript{.set_up = &CCL_SetUp, .object_click = &CCL_OnObjectClick, .potion_used = &ScriptNotHandled,
                 .script_event = &CCL_OnScriptEvent}},
    {8, kAllVisits,
     SceneScript{.set_up = &CCW_SetUp,
                 .object_click = &CCW_OnObjectClick,
                 .potion_used = &ScriptNotHandled,
                 .script_event = &CCW_OnScriptEvent}},
    {9, kAllVisits,
     SceneScript{.set_up = &DVI_SetUp, .object_click = &DVI_OnObjectClick, .potion_used = &ScriptNotHandled,
                 .script_event = &DVI_OnScriptEvent}},
    {12, kAllVisits,
     SceneScript{.set_up = &GUH_SetUp, .object_click = &GUH_OnObjectClick, .potion_used = &GUH_OnPotionUsed,
                 .script_event = &GUH_OnScriptEvent}},
    {13, kAllVisits,
     SceneScript{.set_up = &HTH_SetUp, .start = &HTH_Start, .object_click = &HTH_OnObjectClick,
                 .potion_used = &ScriptNotHandled, .script_event = &HTH_OnScriptEvent}},
    {10, kAllVisits,
     SceneScript{.set_up = &FKH_SetUp, .object_click = &FKH_OnObjectClick, .potion_used = &FKH_OnPotionUsed,
                 .script_event = &FKH_OnScriptEvent}},
    {11, kAllVisits,
     SceneScript{.set_up = &FRP_SetUp, .start = &FRP_Start, .object_click = &FRP_OnObjectClick,
                 .potion_used = &FRP_OnPotionUsed, .script_event = &FRP_OnScriptEvent}},
    {14, VisitSet({0}),
     SceneScript{.set_up = &HSP1_SetUp, .start = &HSP1_Start, .object_click = &HSP1_OnObjectClick,
                 .potion_used = &ScriptNotHandled, .script_event = &HSP1_OnScriptEvent}},
    {14, VisitSet({3}),
     SceneScript{.set_up = &HSP4_SetUp, .object_click = &HSP4_OnObjectClick, .potion_used = &ScriptNotHandled,
                 .script_event = &HSP4_OnScriptEvent}},
    {15, VisitSet({0}),
     SceneScript{.set_up = &MDD1_SetUp, .start = &MDD1_Start, .object_click = &MDD1_OnObjectClick,
                 .potion_used = &MDD1_OnPotionUsed, .script_event = &MDD1_OnScriptEvent}},
    {15, VisitSet({1}),
     SceneScript{.set_up = &MDD2_SetUp, .start = &MDD2_Start, .object_click = &MDD2_OnObjectClick,
                 .potion_used = &MDD2_OnPotionUsed, .script_event = &MDD2_OnScriptEvent}},
    {18, kAllVisits,
     SceneScript{.start = &PRS_Start, .object_click = &PRS_OnObjectClick, .potion_used = &PRS_OnPotionUsed,
                 .script_event = &PRS_OnScriptEvent}},
    {19, kAllVisits,
     SceneScript{.set_up = &QMA_SetUp, .object_click = &QMA_OnObjectClick, .potion_used = &QMA_OnPotionUsed,
                 .script_event = &QMA_OnScriptEvent}},
    {20, kAllVisits,
     SceneScript{.set_up = &RSM_SetUp, .object_click = &RSM_OnObjectClick, .potion_used = &ScriptNotHandled,
                 .script_event = &RSM_OnScriptEvent}},
    {21, kAllVisits,
     SceneScript{.start = &RCG_Start, .object_click = &RCG_OnObjectClick, .potion_used = &RCG_OnPotionUsed,
                 .script_event = &RCG_OnScriptEvent}},
    {22, VisitSet({2}),
     SceneScript{.set_up = &SCL3_SetUp, .object_click = &SCL3_OnObjectClick, .potion_used = &ScriptNotHandled,
                 .script_event = &SCL3_OnScriptEvent}},
    {22, VisitSet({3}),
     SceneScript{.set_up = &SCL4_SetUp, .object_click = &SCL4_OnObjectClick, .potion_used = &SCL4_OnPotionUsed,
                 .script_event = &SCL4_OnScriptEvent}},
    {22, VisitSet({4}),
     SceneScript{.set_up = &SCL5_SetUp, .start = &SCL5_Start, .object_click = &SCL5_OnObjectClick,
                 .potion_used = &ScriptNotHandled, .script_event = &SCL5_OnScriptEvent}},
    {23, kAllVisits,
     SceneScript{.set_up = &SCN_SetUp, .object_click = &SCN_OnObjectClick, .potion_used = &SCN_OnPotionUsed,
                 .script_event = &SCN_OnScriptEvent}},
    {24, VisitSet({2}),
     SceneScript{.set_up = &SRO3_SetUp, .start = &SRO3_Start, .object_click = &SRO3_OnObjectClick,
                 .potion_used = &SRO3_OnPotionUsed, .script_event = &SRO3_OnScriptEvent}},
    {26, kAllVisits,
     SceneScript{.set_up = &TRB_SetUp, .object_click = &TRB_OnObjectClick, .potion_used = &ScriptNotHandled,
                 .script_event = &TRB_OnScriptEvent}},
};

// The two-argument lookup reads this view instead of kGameRows directly, which lets
// ScopedScriptRows exchange the table without copying rows.
std::span<const ScriptRow> current_rows = kGameRows;

}  // namespace

// This returns the game's own table even while a ScopedScriptRows has put other rows in force.
std::span<const ScriptRow> GameScriptRows() { return kGameRows; }

// Merges the rows of one scene visit into a single set of handlers. For scene 5 at visit 1 the bit
// is 2: the row for visits 0 and 1 (mask 3) gives BDL_SetUp and ScriptNotHandled for potions, the
// row for visit 0 (mask 1) is passed over, and the row for visit 1 (mask 2) adds BDL2_Start,
// BDL2_OnObjectClick and BDL2_OnScriptEvent.
SceneScript ResolveSceneScript(std::span<const ScriptRow> rows, int32_t scene, int32_t visit) {
  SceneScript found;
  // Out-of-range places get five null handlers without a search. The limits on the visit also
  // protect the shift below, since shifting a 32-bit value by a negative count or by 32 or more is
  // undefined. For this reason even a row with kAllVisits serves only visits 0 to 31.
  if (scene < 0 || scene > kLastScriptedScene || visit < 0 || visit >= 32) return found;
  // This is the same encoding VisitSet uses: visit 3 gives 8, which is the mask of VisitSet({3}).
  const uint32_t bit = 1u << visit;
  for (const ScriptRow& row : rows) {
    // Rows of other scenes are merely skipped, so the table need not be sorted; scenes 12 and 13
    // standing before 10 and 11 changes no result.
    if (row.scene != scene || (row.visits & bit) == 0) continue;
    const SceneScript& h = row.handlers;
    // Each slot is filled once and then kept, so row order counts only where two rows serve the
    // same scene and visit and both carry that handler. To override a general row for one visit,
    // the special row has to stand above it. The loop runs on to the end because a later row may
    // still fill a slot left empty.
    if (found.set_up == nullptr) found.set_up = h.set_up;
    if (found.start == nullptr) found.start = h.start;
    if (found.object_click == nullptr) found.object_click = h.object_click;
    if (found.potion_used == nullptr) found.potion_used = h.potion_used;
    if (found.script_event == nullptr) found.script_event = h.script_event;
  }
  // Slots that no row filled stay null, and the caller has to test for that. Scene 18 has no
  // set_up in its row, and scene 2 at visit 0 matches neither of its rows (masks 4 and 8), so all
  // five are null there.
  return found;
}

// The table is read at the moment of the call, so handlers resolved earlier do not change when the
// rows are exchanged.
SceneScript ResolveSceneScript(int32_t scene, int32_t visit) {
  return ResolveSceneScript(current_rows, scene, visit);
}

// Naming this in a row differs from leaving the slot null: a named handler fills the slot, so a
// later row for the same visit can no longer supply one.
bool ScriptNotHandled(CGameZandricLayer&, const CSMString&, const CSMString&, int, int) { return false; }

// Like ScriptNotHandled it occupies its slot in the lookup; having no result, it simply drops the
// event.
void ScriptIgnoreEvent(CGameZandricLayer&, const ScriptEvent&) {}

// The member initializer saves the rows in force before the body replaces them. Only a view is
// stored, so the array behind `rows` must outlive this object.
ScopedScriptRows::ScopedScriptRows(std::span<const ScriptRow> rows) : previous_(current_rows) {
  current_rows = rows;
}

// This puts back what was in force at construction, which need not be the game's table. Nested
// objects must therefore end in reverse order, as local variables do: the inner one restores the
// outer one's rows, and the outer one restores those from before it.
ScopedScriptRows::~ScopedScriptRows() { current_rows = previous_; }
