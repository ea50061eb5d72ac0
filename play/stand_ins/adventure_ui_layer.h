// Stand-in for the inventory bar of a play screen, until the real one
// (slots, carrying, scrolling, the hint gnome and its flights) takes its
// place: the calls the play layer makes of it, answered as an empty bar
// that never carries an item answers them. It keeps what it is told (the
// gnome's mark, the goal text, the items put in) so that they can be seen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gamedata/players/record_fields.h"
#include "gamedata/scene/scene_play_hooks.h"
#include "platform/rect.h"
#include "runtime/core/archive.h"
#include "runtime/core/string.h"
#include "ui/layers/layer.h"

class CGameBaseObject;
class CGameZandricLayer;
class CSMAnimationEffect;
class CSMParticleEngine;
class CXMLZandricScene;

class CGameBaseUILayer : public CSMLayer, public CSMSerializable {
 public:
  explicit CGameBaseUILayer(CGameZandricLayer* owner) : owner_(owner) {}

  // The item on the pointer (-1: none) and whether it is hidden.
  int32_t HeldItem() const { return held_item_; }
  bool IsHeldItemHidden() const { return false; }
  // Items in the bar.
  int CountItems() const { return static_cast<int>(items_.size()); }
  void CancelCarry() {}
  void ReleaseHeldItem() { held_item_ = -1; }
  // A held slot that a script emptied lets go of the pointer.
  void DropEmptiedHeldSlot() {
    if (held_item_ != -1 && std::find(items_.begin(), items_.end(), held_item_) == items_.end())
      ReleaseHeldItem();
  }
  // The item of the slot goes onto the pointer at the point (screen
  // coordinates).
  void PickUp(int slot, int x, int y) {
    if (slot < 0 || slot >= CountItems()) return;
    held_item_ = items_[static_cast<size_t>(slot)];
    held_point_ = POINT{x, y};
  }
  POINT GetHeldItemPos() const { return held_item_ != -1 ? held_point_ : POINT{0, 0}; }
  void SetHeldItemFrozen(bool frozen) { held_frozen_ = frozen; }
  void ClearAllSlots() {
    items_.clear();
    ReleaseHeldItem();
  }
  void ShowGoalText(const CSMString& text) {
    goal_text_ = text;
    goal_shown_ = true;
  }
  void HideGoalText() { goal_shown_ = false; }
  // The gnome is drawn with its shade while the hint recharges.
  void SetGnomeNotReady(bool not_ready) { gnome_not_ready_ = not_ready; }
  void SetBarLeft(int x) { bar_left_ = x; }
  // A hint flies from the gnome to the point (screen coordinates).
  void FlyHintTo(intptr_t, int, int, int, int) {}
  // A caller's effect and particle engine fly in an arc between two points
  // of the effect's layer, the effect telling its layer with the parameter.
  void FlyEffect(CSMAnimationEffect*, intptr_t, CSMParticleEngine*, int, int, int, int) {}
  // The slots of the interrupted-scene save: none carry a picture or an
  // animation here, so none is written; the entries of a save are read and
  // dropped (the items come back from the scene's objects).
  void Serialize(CSMArchive& archive) override {
    int32_t count = 0;
    SerializeInt16(archive, count);
    if (!archive.IsLoading()) return;
    for (int32_t slot = 0; slot < count && !archive.AtEnd(); ++slot) {
      CSMString name;
      for (int i = 0; i < 3; ++i) archive.SerializeString(name);
      archive.ReadByte();
    }
  }

  CGameZandricLayer* owner_ = nullptr;
  std::vector<int32_t> items_;
  CSMString goal_text_;
  bool goal_shown_ = false;
  bool gnome_not_ready_ = false;
  int bar_left_ = 80;
  int32_t held_item_ = -1;
  POINT held_point_{};
  bool held_frozen_ = false;
  // The lab switches the hint gnome off: no hit, no hit area, no picture.
  bool hit_test_enabled_ = true;
  RECT hit_rect_{61, 636, 1024, 768};
  bool gnome_shown_ = true;
};

class CGameAdventureUILayer : public CGameBaseUILayer, public CInventoryBarHooks {
 public:
  explicit CGameAdventureUILayer(CGameZandricLayer* owner) : CGameBaseUILayer(owner) {}

  int AddItem(int32_t object_id, int32_t, float, const CSMString&, bool, bool, int32_t, int32_t,
              int32_t) override {
    if (items_.size() >= 10) return 0;
    items_.push_back(object_id);
    return static_cast<int>(items_.size()) - 1;
  }
  void RemoveItem(int32_t object_id) {
    std::erase(items_, object_id);
    if (held_item_ == object_id) ReleaseHeldItem();
  }
  // A hint through a bar item the scene would react to.
  bool HintViaBarItem(CXMLZandricScene&) { return false; }
  // A caller's effect flies from the gnome via the middle of the rectangle
  // to the object, telling its layer with the object's id.
  void FlyEffectToRect(CSMAnimationEffect*, CGameBaseObject*, CSMParticleEngine*, int, int, int, int) {}
};
