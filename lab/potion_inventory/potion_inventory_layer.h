// CPotionInventoryLayer: the potion shelf of every play screen, scenes and
// lab alike ("Data\PotionInventory.xml"). A tab with the potion icon sits at
// the bottom left; hovering or clicking it slides up a shelf of fourteen
// slots, one a potion, showing the potions the player has made, with the
// potion's name and what it does fading in over a slot the pointer rests
// on. The player drags a potion out of its slot (or, with a click shorter
// than 300 ms, carries it on the pointer) and drops it on the scene, where
// the play layer decides what it does; a potion nothing takes goes back to
// its slot. The shelf also points the hints at a potion to use, flashes its
// tab on command, and tells the scene scripts when it opens and closes.
//
// The code is split by concern: potion_inventory_layer.cc (building, the
// frame, drawing, the pointer over the shelf, timers and hints) and
// potion_drag.cc (taking a potion, carrying it, dropping and drinking it).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gamedata/tables/potion_tables.h"
#include "platform/rect.h"
#include "runtime/core/string.h"
#include "runtime/core/tween.h"
#include "ui/layers/layer.h"

class BlinkHighlight;
class CGameAdventureUILayer;
class CGameZandricLayer;
class CSMAnimationEffect;
class CSMImage;
class CSMLayerConstantValue;
class CSMParticleEngine;
class CXMLZandricScene;
class CAdventureObject;
struct HitMask;

// Timings and places of the shelf, in ms and picture pixels.
namespace potion_shelf {
inline constexpr int kSlideMs = 500;
// Slide offsets of the shelf's frame: open, closed (just out of sight) and
// as built.
inline constexpr int kOpenOffset = 0;
inline constexpr int kClosedOffset = 180;
inline constexpr int kBuiltOffset = 400;
// The tab opens the shelf once hovered longer than this; the shelf closes
// once the pointer has been away longer than this.
inline constexpr int kTabHoverMs = 50;
inline constexpr int kLeaveMs = 100;
// A release sooner than this after the press leaves the potion on the
// pointer.
inline constexpr int kCarryMs = 300;
// The labels of a slot fade in between these hover times.
inline constexpr int kLabelShowMs = 250;
inline constexpr int kLabelFullMs = 450;
inline constexpr POINT kTab{27, 682};
inline constexpr int kTitleX = 76;
inline constexpr int kTitleY = 617;
inline constexpr int kNameY = 595;
inline constexpr int kDescriptionY = 625;
inline constexpr int kHitThreshold = 10;
// Timers: the crow flash closes the shelf; a hint blinks its slot, then
// lets the shelf close again.
inline constexpr int kCrowTimer = 1105;
inline constexpr int kHintBlinkTimer = 1098;
inline constexpr int kStickyEndTimer = 1099;
inline constexpr int kCrowCloseMs = 1000;
inline constexpr int kHintBlinkMs = 1500;
inline constexpr int kStickyEndMs = 3500;
}  // namespace potion_shelf

// The alpha of a slot's labels at a label offset (0..450 ms of hover):
// nothing up to 250, rising to full at 450.
int PotionLabelAlpha(int label_offset);
// The left edge of a label `width` pixels wide centred on `centre`, kept
// 10 pixels inside the picture.
int PotionLabelLeft(int centre, int width);

// One place on the shelf, for the potion of its index.
struct PotionSlot {
  int32_t potion = kNoPotion;
  // The player owns the potion.
  bool present = false;
  bool hovered = false;
  // Grows by the frame's ms while the shelf is open and the slot hovered,
  // shrinks otherwise; 0..450.
  int label_offset = 0;
  // Where the slot picture lies on the open shelf.
  RECT rect{};
  int slot_picture = -1;
  int empty_shadow = -1;
  int full_shadow = -1;
  int held_picture = -1;
  // The white halo around the slot picture, drawn while it is hovered.
  std::unique_ptr<CSMImage> halo;
};

// The middle of a slot's rectangle, where a hint points and a drink starts.
inline POINT SlotCentre(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class CPotionInventoryLayer;

// The potion on its way from its slot to where it is dropped: the held
// picture, drawn by the shelf's dragging effect around the pointer.
class DraggedPotion {
 public:
  // The potion of the slot, held at the pointer (x, y).
  DraggedPotion(CPotionInventoryLayer& layer, int32_t potion, int x, int y);
  // Frees the hit mask and stops the dragging effect.
  ~DraggedPotion();
  DraggedPotion(const DraggedPotion&) = delete;
  DraggedPotion& operator=(const DraggedPotion&) = delete;

  // The pointer moved to (x, y): the picture goes with it.
  void MoveTo(int x, int y);
  int Left() const { return x - width / 2; }
  int Top() const { return y - height / 2; }

  int32_t potion;
  int x;
  int y;
  int width = 0;
  int height = 0;
  int held_picture;
  // The solid pixels of the held picture, which decide what it touches.
  std::unique_ptr<HitMask> hit_mask;
  CSMAnimationEffect* effect;  // the layer's "ANI_POTION_DRAGGING", null
  CPotionInventoryLayer* layer;
};

class CPotionInventoryLayer : public CSMLayer {
 public:
  static constexpr const char* kLayerFile = "Data\\PotionInventory.xml";

  // The play layer that decides what a potion does.
  explicit CPotionInventoryLayer(CGameZandricLayer* owner);
  ~CPotionInventoryLayer() override;

  // ---- CSMLayer -------------------------------------------------------------

  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void OnDraw() override;
  // Joins the mouse-move, hover, mouse-button and update lists.
  void OnStart() override;
  void OnCreate() override;
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  void OnMouseMove(uint32_t keys, int x, int y) override;
  void OnDragEnd(uint32_t keys, int x, int y) override;
  void OnDragMove(uint32_t keys, int x, int y) override;
  void OnHover(bool entering, uint32_t keys) override;
  // The hover delays, the slide, the labels; true when the picture changed.
  bool OnTick() override;
  uint32_t TickRestMs() const override;
  bool OnTimer(int timer_id, int firing, int param) override;
  // A potion on its way when the shelf is hidden or disabled (a pause, a
  // dialog over the scene) goes back to its slot.
  void OnVisibleChanged() override;
  void OnEnabledChanged() override;
  // A potion still on its way is let go with the layer's effects.
  void OnRelease() override;
  // The tab, a potion on its way, and the open shelf's frame.
  bool HitTest(int x, int y) override;

  // ---- What the screen, the play layer and the scripts ask -------------------

  // Without input the shelf ignores the mouse; the play screen gives it
  // once it has been shown.
  void SetInputEnabled(bool enabled) { input_enabled_ = enabled; }
  // The player owns the potion (or no longer does).
  void MarkPotionPresent(int32_t potion, bool present = true);
  void MarkPotionAbsent(int32_t potion) { MarkPotionPresent(potion, false); }
  bool IsPotionPresent(int32_t potion) const;
  // Where the potion's slot lies on the open shelf (empty for no potion).
  RECT GetSlotRect(int32_t potion) const {
    return potion >= 0 && potion < kPotionCount ? slots_[potion].rect : RECT{};
  }
  // Slides the shelf open (a sticky shelf stays open when the pointer
  // leaves) or closed over 500 ms from now.
  void SetOpen(bool open, bool sticky);
  // The tab blinks until the shelf opens.
  void FlashTab();
  // The raven's face flashes on the shelf, which closes a second later.
  void FlashCrowFace();
  // The potion is drunk: used with no target; a potion that acts stays out
  // of its slot for the rest of the visit.
  void DrinkPotion(int32_t potion);
  // The first present potion, in slot order, that some object of the scene
  // takes, and that object; null when none.
  CAdventureObject* FindUsablePotion(CXMLZandricScene& scene, int32_t* slot);
  // The hint flies via that potion's slot to its object, and the slot
  // blinks; false when no potion would act.
  bool HintUsablePotion(CXMLZandricScene& scene, CGameAdventureUILayer* bar);
  // The hint flies to the first potion that would act when drunk; false
  // when none would.
  bool HintPotionToDrink(CGameAdventureUILayer* bar);
  // The slot under the open shelf's point: a present potion, not on its
  // way and not drunk; 14 when none.
  int FindSlotAt(int x, int y) const;
  // The slide's current offset (0 open, 180 closed).
  int SlideOffset() const;
  bool IsSliding() const { return slide_.elapsed < slide_.duration; }
  bool IsOpen() const { return open_; }
  bool IsSticky() const { return sticky_; }
  bool IsCarrying() const { return carrying_; }
  const DraggedPotion* dragged() const { return dragged_.get(); }
  CGameZandricLayer* owner() const { return owner_; }

  // ---- Fields, in the order the shelf keeps them -----------------------------

  CSMString title_;
  CGameZandricLayer* owner_;
  bool input_enabled_ = false;
  std::array<PotionSlot, kPotionCount> slots_;
  const CSMLayerConstantValue* names_ = nullptr;         // "STRING_POTION_NAMES"
  const CSMLayerConstantValue* descriptions_ = nullptr;  // "STRING_SHORT_POTION_DESCRIPTIONS"
  CSMAnimationEffect* dragging_effect_ = nullptr;        // "ANI_POTION_DRAGGING"
  int hovered_slot_ = kNoPotion;
  // The potion just drunk, shown empty in its slot; 14 for none.
  int slot_in_use_ = kNoPotion;
  std::unique_ptr<DraggedPotion> dragged_;
  // The potion stays on the pointer without the button held.
  bool carrying_ = false;
  uint32_t press_time_ = 0;
  RECT drag_limit_{};
  // "PE_MATCHFIRE" while it follows Bright Idea on its way, else null.
  CSMParticleEngine* match_fire_ = nullptr;
  Tween slide_{1, potion_shelf::kBuiltOffset, potion_shelf::kBuiltOffset, 0, 0};
  bool open_ = false;
  bool sticky_ = false;
  bool tab_hovered_ = false;
  int tab_hover_start_ = 0;
  bool pointer_over_ = false;
  int pointer_left_time_ = 0;
  std::unique_ptr<CSMImage> tab_halo_;
  std::unique_ptr<BlinkHighlight> blink_;
  // Set by a tab flash and by a drop, cleared when the shelf closes by
  // itself: during a conversation line that keeps clicks, the shelf follows
  // the pointer only with it set.
  bool attention_ = false;
  CSMParticleEngine* hint_emitter_ = nullptr;      // "PE_ADVENTURE_HINT"
  CSMAnimationEffect* hint_effect_ = nullptr;      // "ANI_ADVENTURE_HINT"

 private:
  friend class DraggedPotion;
  // Both in potion_drag.cc.
  void StartDrag(int slot, int x, int y);
  void DropPotion(int x, int y);
  // A potion on its way goes back to its slot without being used, and the
  // drag it had ends.
  void ReturnDraggedPotion();
  // The potion used with no target, from its slot; true when it acted.
  bool UseWithoutTarget(int32_t potion);
  // Whether the effects layer shows a conversation line that keeps clicks
  // (or any line, with `any`).
  bool ConversationLine(bool keeps_clicks_only) const;
  bool OnTab(int x, int y);
  void DrawLabel(int centre_x, const char* text, int y, int alpha, float scale);
  const char* SlotText(const CSMLayerConstantValue* array, int slot) const;
  void PlaySound(int id);
};
