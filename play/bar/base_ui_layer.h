// CGameBaseUILayer: the inventory bar at the foot of every play screen (the
// scenes' and the lab's). It holds twelve slots, of which items use the
// first ten; the player takes an item onto the pointer by a click (press and
// release within 300 ms, then the next click uses it) or a drag, and
// releases it over the scene, where the play layer decides what happens; an
// item that is not used flies back to its place. Two arrows scroll the
// places, a goal text fades in above the bar, and at its left end stands the
// hint gnome, whose hints fly in arcs to what they point at.
//
// The bar's coordinates are its layer's: the layer lies where its layer file
// ("Data\GameAdventureUI.xml") puts it, and its y at creation is the rest y.
// The item band runs from y -15 to 65, from the bar's left edge (80, or 120
// while the potion shelf shows) to 609. CGameAdventureUILayer adds the
// items, their descriptions and the drop target.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/rect.h"
#include "play/bar/inventory_slot.h"
#include "runtime/core/archive.h"
#include "runtime/core/string.h"
#include "ui/animation/key_frame.h"
#include "ui/layers/layer.h"

class CGameZandricLayer;
class CSMAnimationEffect;
class CSMParticleEngine;

// What a drop answers the bar (the play layer's UseHeldItemAt).
namespace drop_code {
inline constexpr int kNotUsed = 0;      // nothing there
inline constexpr int kRefused = 1;      // something there, the item was not used
inline constexpr int kIntoScene = 2;    // the item was taken into the scene
inline constexpr int kUsed = 3;         // the item was used and leaves the pointer
inline constexpr int kKeepCarrying = 4;  // nothing happened; the item stays on the pointer
}  // namespace drop_code

// A slot entry of the interrupted-scene save: what a script had set on an
// item (read back and kept, nothing uses it).
struct RestoredSlot {
  int32_t item = -1;
  int32_t carried_image = -1;
  int32_t carried_animation = -1;
  bool carried_animation_paused = false;
};

class CGameBaseUILayer : public CSMLayer, public CSMSerializable {
 public:
  static constexpr int kSlotCount = 12;
  static constexpr int kItemSlotCount = 10;
  // A place of the bar: 82 pixels apart, each 85 wide and 80 high.
  static constexpr int kPlaceStep = 82;
  static constexpr int kPlaceWidth = 85;
  static constexpr int kPlaceHeight = 80;
  static constexpr int kBandTop = -15;
  static constexpr int kBarLeft = 80;
  static constexpr int kBarRight = 609;
  // The carried picture rests on this screen line.
  static constexpr int kCarryLine = 688;
  // A release sooner than this after the pick-up's press keeps the item on
  // the pointer.
  static constexpr int kClickToCarryMs = 300;
  static constexpr int kLiftMs = 200;
  // Effect ids: the carry effect and the return flight of an item that was
  // lifted from the scene.
  static constexpr int kCarryEffectId = 1381;
  static constexpr int kReturnFlightId = 1383;
  // Arcs end at this screen y or below; nearer the top the flight is
  // straight.
  static constexpr int kArcLowestEndY = 101;

  explicit CGameBaseUILayer(CGameZandricLayer* owner);
  ~CGameBaseUILayer() override;

  // ---- Layer hooks -------------------------------------------------------------

  // The end of the carry's lift (source 1381).
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void OnDraw() override;
  // The carried item, over everything else of the bar.
  void OnDrawOver() override;
  // Commands, mouse buttons and moves, hover, the per-frame update.
  void OnStart() override;
  // The rest y, the carry effect, the item halo blink, the hit rectangle,
  // the hint, goal and caption items of the layer file.
  void OnCreate() override;
  // The arrows.
  bool OnCommand(int command_id) override;
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  // The gnome's hover.
  void OnMouseMove(uint32_t keys, int x, int y) override;
  void OnDragEnd(uint32_t keys, int x, int y) override;
  void OnHover(bool entering, uint32_t keys) override;
  // Slides the items to their places; true while they move.
  bool OnTick() override;
  uint32_t TickRestMs() const override;
  void CatchUpRest(int now, int period) override;
  // Screen coordinates: the hit rectangle, or the gnome's solid pixels.
  bool HitTest(int x, int y) override;

  // ---- Its own virtual operations ------------------------------------------------

  // The slot's item onto the pointer; x, y the press in screen coordinates.
  virtual void PickUp(InventorySlot* slot, int x, int y);
  // The tilt at which an item of w x h lies in the bar: 45 for a tall one,
  // -45 for a long one, else 0.
  virtual int GetTiltAngle(int32_t item, int width, int height);
  // The drop code of the held item released with the carried picture's
  // top-left corner at the screen point.
  virtual int FindDropTarget(int x, int y) = 0;
  virtual void HideItemDescription() {}

  // ---- Carrying ----------------------------------------------------------------

  // The carry ends without a flight.
  void ReleaseHeldItem();
  // While carrying: the drag ends and the item flies back to its place.
  void CancelCarry();
  void SetHeldItemPos(int x, int y);
  // The held point in screen coordinates; (0, 0) when nothing is carried.
  POINT GetHeldItemPos();
  void SetHeldItemFrozen(bool frozen);
  void StartHeldItemEmitter();
  // The held slot shows the image in place of the item, when it holds it.
  void SetHeldItemImage(int32_t image_id, int32_t item);
  // The item on the pointer (-1: none) and whether it is hidden.
  int32_t HeldItem() const { return held_slot_ != nullptr ? held_slot_->item : -1; }
  bool IsHeldItemHidden() const { return hidden_; }
  // The item that flies back to its place after a refusal is no longer held
  // for a click, though its slot stays the held one until it lands.
  bool IsHeldItemReturning() const { return returning_; }

  // ---- The bar -----------------------------------------------------------------

  void SetBarLeft(int x);
  void ShowGoalText(const CSMString& text);
  void HideGoalText();
  void ClearAllSlots();
  // Filled slots among the first ten.
  int CountItems() const;
  // The slot of the first ten that holds the item, or null.
  InventorySlot* FindItemSlot(int32_t item);
  // Index of a slot in `slots_`.
  int IndexOf(const InventorySlot* slot) const { return static_cast<int>(slot - slots_.data()); }
  // The size (and scale) at which an item whose turned box is w x h fits a
  // place: unchanged when it fits or lies in the scene, else scaled down to
  // the place's height or, when that is still too wide, its width.
  static float FitToPlace(int width, int height, bool at_point, int& out_width, int& out_height);
  // Where a slot at the place with a bar image of w x h is drawn.
  RECT PlaceRect(int position, int width, int height) const;
  // The shown slot under a point of the bar, or null.
  InventorySlot* SlotAt(int x, int y);
  // The filled slots take the places 0, 1, 2 ... in their order, and slide
  // there.
  void CompactPlaces();

  // ---- The hint gnome and the flights ----------------------------------------

  // The gnome's top-left corner in bar coordinates.
  POINT GetGnomeTopLeft();
  void SetGnomeNotReady(bool not_ready);
  // Fills the apex frame (frames[1]) and the end frame (frames[2]) of one
  // arc from (a, b) to (c, d), relative to frames[0]; without `arc` the
  // picture goes straight to the end.
  static void SetArcPath(AnimationKeyFrame* frames, bool arc, int a, int b, int c, int d);
  // The key frames of an arc flight (4) or a double arc (6), start at 0, 0.
  static AnimationKeyFrame* NewArcFrames(int count);
  // The closing frame lies at the end, hidden, at once.
  static void CloseArc(AnimationKeyFrame* frames, int count);
  // The hint flies from the gnome's start to the end (screen coordinates)
  // and makes the object `param` glow there.
  void FlyHintTo(int32_t param, int start_x, int start_y, int end_x, int end_y);
  // An arc flight of the caller's effect and particle engine, in the
  // coordinates of the effect's own layer; the caller hears its end.
  void FlyEffect(CSMAnimationEffect* effect, int32_t param, CSMParticleEngine* emitter, int start_x,
                 int start_y, int end_x, int end_y);

  // The state of the interrupted-scene save: the slots a script gave a
  // picture of their own.
  void Serialize(CSMArchive& archive) override;

  // ---- Fields ------------------------------------------------------------------

  CGameZandricLayer* owner_;  // not owned
  std::array<InventorySlot, kSlotCount> slots_;
  InventorySlot* held_slot_ = nullptr;
  int rest_y_ = 0;
  POINT held_point_{};  // bar coordinates
  bool carrying_ = false;
  bool hidden_ = false;
  int bar_left_ = kBarLeft;
  int bar_right_ = kBarRight;
  int bar_alpha_ = 255;
  CSMAnimationEffect* carry_effect_ = nullptr;  // the layer's; drawn by OnDrawOver
  CSMParticleEngine* carried_emitter_ = nullptr;  // the play layer's
  bool emitter_flag_ = false;
  uint32_t press_time_ = 0;  // of the press that picked the item up, by the input's time
  RECT drag_rect_{};  // screen coordinates
  RECT item_band_{kBarLeft, kBandTop, kBarRight, kBandTop + kPlaceHeight};
  bool hit_test_enabled_ = true;
  RECT hit_rect_{};  // screen coordinates
  bool moving_ = false;
  bool locked_ = false;
  bool frozen_ = false;
  // The carry effect flies the held item back to its place.
  bool returning_ = false;
  int last_tick_ = 0;
  bool arrows_shown_ = true;

  // The gnome.
  bool gnome_shown_ = true;
  bool gnome_not_ready_ = false;
  bool gnome_hovered_ = false;
  std::unique_ptr<CSMImage> gnome_glow_;
  std::unique_ptr<CSMImage> gnome_shade_;
  CSMString caption_;
  CSMAnimationEffect* hint_animation_ = nullptr;  // "ANI_ADVENTURE_HINT"
  CSMParticleEngine* hint_emitter_ = nullptr;     // "PE_ADVENTURE_HINT"
  CSMAnimationEffect* item_halo_ = nullptr;       // blinks on a hinted bar item
  CSMAnimationEffect* goal_effect_ = nullptr;     // "ANI_ADVENTURE_GOAL"

  std::vector<RestoredSlot> restored_slots_;

 protected:
  // A drop of the held item released at the point of the bar: whether it
  // acted (the carry is over).
  bool TryDrop(int x, int y);
  // The held item flies back to its slot.
  void FlyBack();
  void BeginCarryDrag();
  void SetCursor(int shape);
  void PlaySound(int id);
  // The effect shows the item's picture (or another), found through the
  // play layer, whose files declare the items.
  void ShowItemPicture(CSMAnimationEffect& effect, int32_t picture);
  // The engine runs and emits at full strength.
  static void Emit(CSMParticleEngine& engine);
  // The engine starts afresh: its particles are cleared and it emits at
  // full strength.
  static void RestartEmitter(CSMParticleEngine* engine);
  // The play layer's engine follows the carried item from now on.
  void FollowWithEmitter(int32_t engine_id, bool emit);
  void StopCarriedEmitter();
  // The gnome and its caption.
  void DrawGnome();
  bool GnomeHit(int x, int y);
  // The lift's end: the carried picture and the engine that follows it.
  void OnLiftEnded(InventorySlot& slot);
};
