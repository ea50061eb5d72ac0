// The dispatch table of the scene scripts: for each scene (by its index)
// and visit (0-based), which set-up, start, object-click, potion and event
// handler the play layer calls. A scene or visit without a row, and every
// scene index above 26 (the last scene and the lab), takes the defaults:
// set-up and start do nothing, clicks and potions are not handled, events
// are ignored.
//
// A scene script is a set of plain functions over the play layer, written
// with its scripting operations; its rows name the visits each handler
// serves. One row may carry several handlers, and a scene may have several
// rows (for example one per visit); each handler is looked up on its own,
// the first row that serves the visit and has that handler winning.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameZandricLayer;

using ScriptStep = void (*)(CGameZandricLayer& layer);
// (layer, object name or empty, held item name or empty, x, y) -> handled.
using ScriptClick = bool (*)(CGameZandricLayer& layer, const CSMString& object, const CSMString& held_item, int x,
                             int y);
// (layer, potion name, target object name or empty, x, y) -> handled.
using ScriptPotion = bool (*)(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int x,
                              int y);
using ScriptEventHandler = void (*)(CGameZandricLayer& layer, const ScriptEvent& event);

// The five handlers of one scene visit; null takes the default.
struct SceneScript {
  ScriptStep set_up = nullptr;
  ScriptStep start = nullptr;
  ScriptClick object_click = nullptr;
  ScriptPotion potion_used = nullptr;
  ScriptEventHandler script_event = nullptr;
};

// Visit sets of a row: one bit per visit index.
inline constexpr uint32_t kAllVisits = 0xFFFFFFFFu;
constexpr uint32_t VisitSet(std::initializer_list<int> visits) {
  uint32_t set = 0;
  for (int visit : visits) set |= visit >= 0 && visit < 32 ? 1u << visit : 0u;
  return set;
}

struct ScriptRow {
  int32_t scene;
  uint32_t visits;
  SceneScript handlers;
};

// The highest scene index that can have a script.
inline constexpr int32_t kLastScriptedScene = 26;

// The handlers of the scene visit in `rows`.
SceneScript ResolveSceneScript(std::span<const ScriptRow> rows, int32_t scene, int32_t visit);
// The same in the game's table (or the one a test put in its place).
SceneScript ResolveSceneScript(int32_t scene, int32_t visit);

// The game's rows.
std::span<const ScriptRow> GameScriptRows();

// The shared defaults, for rows that name them.
bool ScriptNotHandled(CGameZandricLayer& layer, const CSMString& name, const CSMString& other, int x, int y);
void ScriptIgnoreEvent(CGameZandricLayer& layer, const ScriptEvent& event);

// Puts other rows in the place of the game's while it lives (tests).
class ScopedScriptRows {
 public:
  explicit ScopedScriptRows(std::span<const ScriptRow> rows);
  ~ScopedScriptRows();
  ScopedScriptRows(const ScopedScriptRows&) = delete;
  ScopedScriptRows& operator=(const ScopedScriptRows&) = delete;

 private:
  std::span<const ScriptRow> previous_;
};
