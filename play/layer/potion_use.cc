// Potions from the shelf used on the scene: on the adventure object the
// potion's picture touches, or with no target when it is drunk. The scene
// script's potion handler decides what happens; when it takes nothing the
// potion fizzles where it was dropped. Also the events of the shelf opening
// and closing.
#include "gamedata/scene/adventure_text.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "play/effects/effects_layer.h"
#include "play/layer/zandric_layer.h"
#include "runtime/screen/screen_manager.h"

namespace {

// What the game says when a potion does nothing.
constexpr const char* kPotionDoesNothing = "CLEAR_2";

// The potion fizzles at the point, and the game says it did nothing.
void Fizzle(CGameEffectsLayer* effects, CSMScreenManager* manager, int x, int y) {
  if (effects == nullptr) return;
  effects->FizzleAt(x, y);
  if (manager == nullptr) manager = ScreenManager;
  if (manager == nullptr) return;
  if (const CXMLAdventureText* texts = LoadAdventureText(*manager->ResourceManager)) {
    const CSMString text = texts->GetString(kPotionDoesNothing);
    if (!text.IsEmpty()) effects->ShowTextPopup(text);
  }
}

}  // namespace

bool CGameZandricLayer::UsePotionAt(const HitMask* picture, int32_t potion, int x, int y, int drop_x,
                                    int drop_y) {
  if (potion < 0 || potion >= kPotionCount) return false;
  idle_a_ = GetTime();
  if (CurrentActivityKind() != kAdventureActivity) {
    Fizzle(effects_, manager_, drop_x, drop_y);
    return false;
  }
  CAdventureObject* target = picture != nullptr ? scene_->FindAdventureObjectAt(x, y, picture, *this) : nullptr;
  last_drop_target_ = target;
  const bool handled =
      OnPotionUsed(PotionNameByIndex(potion), target != nullptr ? NameOf(target->id_) : CSMString(), drop_x, drop_y);
  if (!handled) Fizzle(effects_, manager_, drop_x, drop_y);
  CommitStateChanges();
  return handled;
}

void CGameZandricLayer::OnPotionInventoryOpening() {
  DispatchEvent(CSMString(), "POTION_INVENTORY_OPENING", CSMString());
}

void CGameZandricLayer::OnPotionInventoryClosing() {
  DispatchEvent(CSMString(), "POTION_INVENTORY_CLOSING", CSMString());
}
