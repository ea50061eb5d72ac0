// The game's dispatch table and its lookup.
#include "play/scripts/script_table.h"

#include "play/scripts/script_helpers.h"

namespace {

// BDL slides the small ingredient panel away as both its visits set up;
// its other handlers come with its script.
void BDL_SetUp(CGameZandricLayer& layer) { PanelSlideUnlessProbing(layer, 0); }

// Scenes whose script has been written add their rows here, in scene order.
// BMB, MMG, NBF, TKS and WWS have no script and no row.
constexpr ScriptRow kGameRows[] = {
    {5, VisitSet({0, 1}), SceneScript{.set_up = &BDL_SetUp}},
};

std::span<const ScriptRow> current_rows = kGameRows;

}  // namespace

std::span<const ScriptRow> GameScriptRows() { return kGameRows; }

SceneScript ResolveSceneScript(std::span<const ScriptRow> rows, int32_t scene, int32_t visit) {
  SceneScript found;
  if (scene < 0 || scene > kLastScriptedScene || visit < 0 || visit >= 32) return found;
  const uint32_t bit = 1u << visit;
  for (const ScriptRow& row : rows) {
    if (row.scene != scene || (row.visits & bit) == 0) continue;
    const SceneScript& h = row.handlers;
    if (found.set_up == nullptr) found.set_up = h.set_up;
    if (found.start == nullptr) found.start = h.start;
    if (found.object_click == nullptr) found.object_click = h.object_click;
    if (found.potion_used == nullptr) found.potion_used = h.potion_used;
    if (found.script_event == nullptr) found.script_event = h.script_event;
  }
  return found;
}

SceneScript ResolveSceneScript(int32_t scene, int32_t visit) {
  return ResolveSceneScript(current_rows, scene, visit);
}

bool ScriptNotHandled(CGameZandricLayer&, const CSMString&, const CSMString&, int, int) { return false; }

void ScriptIgnoreEvent(CGameZandricLayer&, const ScriptEvent&) {}

ScopedScriptRows::ScopedScriptRows(std::span<const ScriptRow> rows) : previous_(current_rows) {
  current_rows = rows;
}

ScopedScriptRows::~ScopedScriptRows() { current_rows = previous_; }
