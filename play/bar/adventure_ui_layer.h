// CGameAdventureUILayer: the inventory bar of a play screen. On the base bar
// it puts items in (fitted into a place at the tilt the scene gives them)
// and takes them out, shows an item's description when the pointer rests on
// it, asks the play layer what a released item does, and flies items and
// hints: an item from the scene into its place, a hint from the gnome via a
// bar item to the object it would act on, another layer's effect via a
// rectangle to an object.
#pragma once

#include <cstdint>

#include "gamedata/scene/scene_play_hooks.h"
#include "play/bar/base_ui_layer.h"

class CGameBaseObject;
class CXMLZandricScene;

class CGameAdventureUILayer : public CGameBaseUILayer, public CInventoryBarHooks {
 public:
  // The description waits this long under a resting pointer.
  static constexpr int kDescriptionDelayMs = 100;

  explicit CGameAdventureUILayer(CGameZandricLayer* owner) : CGameBaseUILayer(owner) {}

  // The ends of the description, the hint and the flights; then the base's.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void OnCreate() override;
  // The item under the pointer and its description; then the gnome.
  void OnMouseMove(uint32_t keys, int x, int y) override;
  // Carrying: the held item follows the pointer over the scene.
  void OnDragMove(uint32_t keys, int x, int y) override;
  bool OnTick() override;
  uint32_t TickRestMs() const override;

  // The tilt the scene's adventure object of the item gives it.
  int GetTiltAngle(int32_t item, int width, int height) override;
  // The play layer's drop code for the held item.
  int FindDropTarget(int x, int y) override;
  void HideItemDescription() override;

  // Puts the item into the first free place of the first ten and answers the
  // slot; an item already in the bar answers its slot, a full bar -1.
  // `wait_for_flight` leaves the slot undrawn until the flight with the
  // item's id ends; `halo` makes the picture the flight shows; `at_point`
  // keeps the item at that screen point of the scene until it is carried.
  int AddItem(int32_t item, int32_t rotation, float scale, const CSMString& description, bool wait_for_flight,
              bool halo, bool at_point, int32_t x, int32_t y) override;
  // Empties the item's slot (places are not compacted); a held item leaves
  // the pointer.
  void RemoveItem(int32_t item);

  // A hint through the first bar item that a scene object would take: from
  // the gnome via the item to the object. False when no item would act.
  bool HintViaBarItem(CXMLZandricScene& scene);
  // A double arc of a caller's effect from the gnome via the centre of the
  // rectangle to the centre of the object (screen coordinates).
  void FlyEffectToRect(CSMAnimationEffect* effect, const CGameBaseObject& target, CSMParticleEngine* emitter,
                       int left, int top, int right, int bottom);
  // The item of the slot flies from its picture's corner at the scene point
  // into its place, turning once.
  void FlyItemToBar(int slot, int x, int y);

  InventorySlot* hovered_slot_ = nullptr;
  CSMAnimationEffect* description_template_ = nullptr;  // "ANI_INVDESC"
  CSMAnimationEffect* description_ = nullptr;           // the layer's; null when none shows
  int hover_start_ = 0;

 private:
  void ShowDescriptionIfDue();
  // The bar image, mask, sizes and tilt of a new item.
  void FitItem(InventorySlot& slot, bool at_point);
};
