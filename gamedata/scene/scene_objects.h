// The objects of a scene file: the puzzle items of the adventure, the hidden
// objects a search asks for, the hot spots a hint points at and the bonus
// item. Each answers what it shows and what it takes part in through a few
// predicates; their flags are set by the visit set-up and by the play layer.
// Every object is saved into the interrupted-scene save through Serialize.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/rect.h"
#include "runtime/core/archive.h"
#include "runtime/core/string.h"
#include "runtime/image/hit_mask.h"

class CSMAnimationEffect;
class CSMImage;
class CXMLZandricScene;

// What CGameBaseObject::GetKind answers; queries take kAnyObjectKind for
// every kind.
enum GameObjectKind : int32_t {
  kAdventureObjectKind = 0,
  kCollectionObjectKind = 1,
  kHintObjectKind = 2,
  kBonusObjectKind = 3,
  kAnyObjectKind = 4,
};

// The states of an adventure object. The words are those of the scene file's
// "State"; 3, 6, 7 and 10 are set only by scripts and the inventory bar.
enum ObjectState : int32_t {
  kStateActive = 0,        // "ACTIVE": drawn and clickable, glows
  kStateActiveMask = 1,    // "ACTIVE_MASK": a click area that is not drawn, glows
  kStateActiveHidden = 2,  // "ACTIVE_HIDDEN": a click area, no glow
  kStateActiveNoGlow = 3,  // drawn and clickable, no glow
  kStateInactive = 4,      // "INACTIVE": drawn only
  kStateInventory = 5,     // "INVENTORY": carried in the inventory bar
  kStateInventoryUnshown = 6,
  kStateInventoryHeld = 7,
  kStateVisible = 8,     // "VISIBLE": drawn only
  kStateNotInScene = 9,  // every other word, or none
  kStateUsedUp = 10,
};

// The state a "State" word names (without regard to case); 9 for any other.
ObjectState ObjectStateFromWord(const char* word);

class CGameBaseObject : public CSMSerializable {
 public:
  CGameBaseObject() = default;
  ~CGameBaseObject() override = default;
  CGameBaseObject(const CGameBaseObject&) = delete;
  CGameBaseObject& operator=(const CGameBaseObject&) = delete;

  // The state of the interrupted-scene save (nothing for the base).
  void Serialize(CSMArchive&) override {}
  virtual GameObjectKind GetKind() const = 0;
  // Drawn.
  virtual bool IsVisible() const = 0;
  // Takes part in clicks and counts.
  virtual bool IsActive() const = 0;
  virtual bool IsClickable() const = 0;
  virtual CSMImage* GetOverlayImage() const { return nullptr; }
  virtual void SetHighlighted(bool) {}
  virtual bool IsHighlighted() const { return false; }
  // Whether the object glows under the pointer; only rollover objects can.
  virtual bool CanShowRollover() const { return false; }

  bool HasDisplayName() const { return !display_name_.IsEmpty(); }

  // 0-based visit of the scene the object takes part in; -1 for none.
  int32_t active_visit_ = -1;
  // A collection object that stays present in every visit.
  bool keep_ = false;
  // "Index" of the close-up panel the object lies in; -1 for the main picture.
  int32_t zoom_ = -1;
  // The resource id of the object's image, and its identity everywhere.
  int32_t id_ = -1;
  // Left and top are the position; right and bottom follow from the image's
  // size once the list has been drawn with its rectangles refreshed.
  RECT rect_{};
  // The name the player reads; the objects of one group share it.
  CSMString display_name_;
};

// An object that can glow when the pointer is over it.
class CRolloverObject : public CGameBaseObject {
 public:
  void SetHighlighted(bool highlighted) override { highlighted_ = highlighted; }
  bool IsHighlighted() const override { return highlighted_; }
  bool CanShowRollover() const override = 0;

  bool HasGlowImage() const { return glow_id_ != -1; }

  // Made from the object's image on first need (alpha above 10 is solid).
  std::unique_ptr<HitMask> hit_mask_;
  // An image drawn at the glow position in place of the computed halo.
  int32_t glow_id_ = -1;
  int32_t glow_x_ = 0;
  int32_t glow_y_ = 0;
  bool highlighted_ = false;
};

// The object as a rollover object (an adventure or a hint object), else null.
CRolloverObject* AsRolloverObject(CGameBaseObject* object);
const CRolloverObject* AsRolloverObject(const CGameBaseObject* object);

// A puzzle item of an adventure.
class CAdventureObject : public CRolloverObject {
 public:
  // The state as one byte; read back as a signed byte.
  void Serialize(CSMArchive& archive) override;
  GameObjectKind GetKind() const override { return kAdventureObjectKind; }
  bool IsVisible() const override;
  bool IsActive() const override;
  bool IsClickable() const override { return IsActive(); }
  bool CanShowRollover() const override { return state_ == kStateActive || state_ == kStateActiveMask; }

  // The state of the scene file, which a reset goes back to.
  int32_t initial_state_ = kStateNotInScene;
  int32_t state_ = kStateNotInScene;
  // The angle at which the item lies in the inventory bar.
  int32_t inventory_rotation_ = 0;
  // Rotation and scale handed to the inventory bar with the item.
  int32_t rotation_ = 0;
  float scale_ = 1.0f;
  // The text popup or glow of the play layer shown for the object; the layer
  // that carries the effect owns it.
  CSMAnimationEffect* attached_effect_ = nullptr;
};

// A hot spot a hint can point at: one per close-up panel, or a default one.
class CHintObject : public CRolloverObject {
 public:
  CHintObject();
  ~CHintObject() override;

  // Visible, then enabled, one byte each.
  void Serialize(CSMArchive& archive) override;
  GameObjectKind GetKind() const override { return kHintObjectKind; }
  bool IsVisible() const override { return visible_; }
  bool IsActive() const override { return visible_ && enabled_; }
  bool IsClickable() const override { return visible_ && enabled_; }
  CSMImage* GetOverlayImage() const override;
  bool CanShowRollover() const override { return visible_ && enabled_; }

  bool visible_ = true;
  bool enabled_ = true;
  // The shade the play layer draws over the object while the hint charges.
  bool has_overlay_ = false;
  std::unique_ptr<CSMImage> overlay_image_;
};

// A hidden object a hidden-object search can ask for.
class CCollectionObject : public CGameBaseObject {
 public:
  // Visible, then active, one byte each.
  void Serialize(CSMArchive& archive) override;
  GameObjectKind GetKind() const override { return kCollectionObjectKind; }
  bool IsVisible() const override { return visible_; }
  bool IsActive() const override { return active_; }
  bool IsClickable() const override { return IsVisible() && IsActive(); }

  // An ungrouped object: 1 when visible, else 0. A grouped one: the visible
  // objects of its leader's chain, the leader included; 0 without a leader.
  int CountVisiblePieces(const CXMLZandricScene& scene) const;

  // 0, 1 ("MEDIUM") or 2 ("HARD").
  int32_t difficulty_ = 0;
  // 0 ungrouped, 1 the group's leader, 2 and above its members.
  int32_t group_ = 0;
  bool has_name_ = false;
  bool visible_ = true;
  // Asked for in the current find list.
  bool active_ = false;
  // The next member of the leader's chain.
  CCollectionObject* next_in_group_ = nullptr;
};

// The bonus item.
class CBonusObject : public CGameBaseObject {
 public:
  GameObjectKind GetKind() const override { return kBonusObjectKind; }
  bool IsVisible() const override { return visible_; }
  bool IsActive() const override { return true; }
  bool IsClickable() const override { return IsVisible(); }

  bool visible_ = false;
};
