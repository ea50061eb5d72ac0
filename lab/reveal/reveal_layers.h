// The reveals of the lab screen: a thing shown large in the middle of the
// picture with its name above it, which then flies to its place, shrinking
// and turning to the size and angle it has there. CRevealBaseLayer runs the
// items (a picture effect and a name effect each, which play an "in" phase
// and then an "out" phase); CLabIngredientRevealLayer flies the visit's new
// ingredients to the shelf, 700 ms apart, and CPotionRevealLayer flies a
// potion just made to its slot on the potion shelf.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/string.h"
#include "ui/animation/key_frame.h"
#include "ui/layers/layer.h"

class CGameLabLayer;
class CPotionInventoryLayer;
class CSMAnimationEffect;
class CSMLayerConstantValue;

// The effect ids of the phases: picture in, name in, picture out, name out.
namespace reveal_effect {
inline constexpr int kPictureTemplate = 1531;
inline constexpr int kNameTemplate = 1532;
inline constexpr int kPictureIn = 1537;
inline constexpr int kNameIn = 1538;
inline constexpr int kPictureOut = 1539;
inline constexpr int kNameOut = 1540;
}  // namespace reveal_effect

struct RevealItem {
  int start_x = 512;
  int start_y = 384;
  int dx = 0;
  int dy = 0;
  float target_scale = 1.0f;
  float target_rotation = 0.0f;
  int target_alpha = 255;
  int picture_id = -1;
  // The item's two effects, which the layer's processors own; null once
  // they are gone (or when the layer file has no template).
  CSMAnimationEffect* picture = nullptr;
  CSMAnimationEffect* name = nullptr;
  // The key frames currently given to them; the effects do not own them.
  std::unique_ptr<AnimationKeyFrame[]> picture_frames;
  std::unique_ptr<AnimationKeyFrame[]> name_frames;
  // The picture has arrived (its arrival has been told).
  bool arrived = false;
};

// A set of key frames with its count.
struct RevealKeySet {
  const AnimationKeyFrame* frames = nullptr;
  int count = 0;
};

class CRevealBaseLayer : public CSMLayer {
 public:
  explicit CRevealBaseLayer(const char* layer_file);
  ~CRevealBaseLayer() override;

  // The phases: a last key frame of an item's effect.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  // The templates found among the layer's processors.
  void OnCreate() override;

  virtual void OnImageIn(RevealItem& item);
  virtual void OnNameIn(RevealItem& item);
  virtual void OnImageOut(RevealItem& item) = 0;
  virtual void OnNameOut(RevealItem&) {}

  // Each set given replaces the default; a set without frames keeps it.
  void SetKeySets(RevealKeySet picture_in, RevealKeySet name_in, RevealKeySet picture_out,
                  RevealKeySet name_out);
  // A new item and its two effects (added to the layer and started), whose
  // flight starts after `delay` ms; null when the layer file lacks the
  // templates.
  RevealItem* AddRevealItem(int picture_id, const CSMString& name, float target_scale, float target_rotation,
                            int delay, int start_x, int start_y, int dx, int dy);
  void StartImageOut(RevealItem& item);
  void StartNameOut(RevealItem& item);
  // The item's two effects leave the layer.
  void RemoveItemEffects(RevealItem& item);

  // The key frames of a set as the picture-out phase gives them: key 2
  // takes the item's target.
  static std::unique_ptr<AnimationKeyFrame[]> PictureOutFrames(const RevealKeySet& set, const RevealItem& item);

  std::vector<std::unique_ptr<RevealItem>> items_;
  CSMAnimationEffect* picture_template_ = nullptr;
  CSMAnimationEffect* name_template_ = nullptr;
  int name_offset_ = 100;
  RevealKeySet picture_in_;
  RevealKeySet name_in_;
  RevealKeySet picture_out_;
  RevealKeySet name_out_;

 protected:
  // The string array of the layer file, by position; empty when missing.
  CSMString ArrayText(const CSMLayerConstantValue* array, int index) const;
  // Says once on stderr that the layer file lacks its templates.
  void ReportMissingTemplates();

 private:
  RevealItem* ItemOf(int param) const;
  bool reported_ = false;
};

class CLabIngredientRevealLayer : public CRevealBaseLayer {
 public:
  static constexpr int kStaggerMs = 700;

  // `lab` is told when an ingredient reaches the shelf.
  explicit CLabIngredientRevealLayer(CGameLabLayer* lab);

  void OnCreate() override;
  // The shelf sound of an item's start, unless the reveal is being skipped.
  bool OnTimer(int timer_id, int firing, int param) override;
  void OnImageOut(RevealItem& item) override;

  void RevealIngredient(int32_t ingredient, float scale, float rotation, int x, int y);
  // Quick continue: every flight ends at once, and so every pending
  // ingredient is shelved, in order.
  void FinishAll();

  CGameLabLayer* lab_;
  const CSMLayerConstantValue* names_ = nullptr;
  bool skipping_ = false;
};

class CPotionRevealLayer : public CRevealBaseLayer {
 public:
  // `shelf` gets the potion's slot marked when its picture has arrived.
  CPotionRevealLayer(int32_t potion, int name_offset, CPotionInventoryLayer* shelf);

  void OnCreate() override;
  void OnImageOut(RevealItem& item) override;

  // The potion's picture flies to (x, y), the centre of its shelf slot.
  void RevealPotion(int32_t potion, int x, int y);

  CPotionInventoryLayer* shelf_;
  const CSMLayerConstantValue* names_ = nullptr;
  CSMAnimationEffect* acquired_effect_ = nullptr;
  CSMString acquired_text_;
  int32_t potion_;
};

// The scale of each potion's picture in its shelf slot.
float PotionShelfScale(int32_t potion);
