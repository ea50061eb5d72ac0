// The scene scripts' shared pieces.
#include "play/scripts/script_helpers.h"

#include <algorithm>

#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_visits.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/zandric_screen.h"

namespace {

// The bloom of a presented card follows its animation by a second.
constexpr int kBloomDelayMs = 1000;

}  // namespace

// The braces make a one-element list and so select the other overload; passing the bare int would
// make this function call itself.
bool AllInState(CGameZandricLayer& layer, std::span<const char* const> names, int state) {
  return AllInState(layer, names, {state});
}

bool AllInState(CGameZandricLayer& layer, std::span<const char* const> names, std::initializer_list<int> states) {
  // With no names the loop never runs and the answer is true.
  for (const char* name : names) {
    const int state = layer.GetObjectState(name);
    if (std::find(states.begin(), states.end(), state) == states.end()) return false;
  }
  return true;
}

bool AllVarsOne(CGameZandricLayer& layer, std::span<const char* const> names) {
  // The value must be exactly 1: a variable that has counted on to 2 fails the check.
  for (const char* name : names) {
    if (layer.GetScriptVar(name) != 1) return false;
  }
  return true;
}

int IndexOf(std::span<const char* const> table, const CSMString& name) {
  // The table is searched from the front, so a name listed twice gives its lower position.
  for (size_t i = 0; i < table.size(); ++i) {
    if (name == table[i]) return static_cast<int>(i);
  }
  return -1;
}

void PanelSlideUnlessProbing(CGameZandricLayer& layer, int mode) {
  if (layer.ProbeMode) return;
  // The layer can belong to a screen of another class; the cast then gives null and no panel
  // moves.
  if (auto* screen = dynamic_cast<CGameZandricScreen*>(layer.screen_)) screen->ShowIngredientPanel(mode);
}

void VisitObjectsVisibleUnlessProbing(CGameZandricLayer& layer, bool visible) {
  if (layer.ProbeMode || layer.scene() == nullptr) return;
  layer.scene()->SetVisitObjectsVisible(visible);
  // The scene is rendered again after the switch, so that the picture follows the new visibility.
  layer.RenderScene(false, nullptr);
}

void ZoomUnlessProbing(CGameZandricLayer& layer, int zoom) {
  if (!layer.ProbeMode) layer.SetActiveZoom(zoom);
}

void GrantCard(CGameZandricLayer& layer, int32_t card) {
  // The card is acquired before its screen is pushed, so the order of the two commands matters.
  layer.OnGameCommand(GameCommand{"ACQUIRE_POTION_CARD", CSMString(), card, 0});
  layer.OnGameCommand(GameCommand{"POTION_CARD_PUSH_SCREEN", "true", card, 0});
}

void PlayPresentation(CGameZandricLayer& layer, const char* text_animation, const char* card_animation,
                      bool notify) {
  // The text animation may be null or empty and is then skipped. The card's animation is started
  // in the same call, without waiting for the text, and it alone receives notify.
  if (text_animation != nullptr && *text_animation != '\0') layer.PlayAnimation(text_animation);
  layer.PlayAnimation(card_animation, notify);
  layer.PlaySoundByName("IDR_OGG_MAGICAL_BLOOM", kBloomDelayMs);
}

void FizzleWithText(CGameZandricLayer& layer, int x, int y, const CSMString& potion, const char* text_id) {
  layer.FizzlePotionAt(x, y, potion);
  layer.ShowAdventureText(text_id);
}

void HideGoalIfAdventure(CGameZandricLayer& layer) { layer.ShowActivityGoal(false); }

void NextActivity(CGameZandricLayer& layer) {
  layer.OnGameCommand(GameCommand{"NEXT_ACTIVITY", CSMString(), 0, 0});
}
