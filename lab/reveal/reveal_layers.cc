/*
 * Plays the arrival of a new ingredient or potion: its picture and name appear near the middle of
 * the screen, then the picture flies to its place on the shelf while the name fades. The base
 * layer copies two template effects for each item and moves them from the in phase to the out
 * phase as each phase reports its last key. An effect carries its item's index in items_, which is
 * how a report finds its item, so items must keep their places. The derived layers supply the key
 * tables and pass the arrival on to the lab or the potion shelf. OnCreate has to come before a
 * reveal, as it finds the templates and names; without templates the item arrives at once.
 */
#include "lab/reveal/reveal_layers.h"

#include <cstdio>

#include "gamedata/resource_name_table.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/common/layer_texts.h"
#include "lab/layer/lab_layer.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "runtime/draw/draw_state.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_constants.h"
#include "ui/content/layer_content.h"

namespace {

// A key frame of the tables: position, scales, easing of x and y, the
// easing of scale and rotation, alpha, visibility and duration.
constexpr AnimationKeyFrame Key(int x, int y, float scale, int ease_x, int ease_y, int ease, int alpha,
                                bool visible, int duration) {
  // The fields not set below stay zero, rotation among them. One scale serves both axes, so
  // pictures keep their proportions.
  AnimationKeyFrame key{};
  key.x = x;
  key.y = y;
  key.scale_x = key.scale_y = scale;
  key.ease_x = ease_x;
  key.ease_y = ease_y;
  key.ease = ease;
  key.alpha = alpha;
  key.visible = visible ? 1 : 0;
  key.duration = duration;
  return key;
}

// The defaults of the base layer.
constexpr AnimationKeyFrame kDefaultPictureIn[] = {Key(0, 0, 0.1f, 0, 0, 0, 0, false, 0),
                                                   Key(0, 0, 0.1f, 0, 0, 0, 0, true, 1000),
                                                   Key(0, 0, 1.0f, 0, 0, -10, 255, true, 1000)};
// The name stays invisible for 2000 ms, the time the picture takes to grow to full size, and then
// fades in over 1000 ms.
constexpr AnimationKeyFrame kDefaultNameIn[] = {Key(0, 0, 1.0f, 0, 0, 0, 0, false, 0),
                                                Key(0, 0, 1.0f, 0, 0, 0, 0, true, 2000),
                                                Key(0, 0, 1.0f, 0, 0, 0, 255, true, 1000)};
// The third key is only a pattern: PictureOutFrames puts the item's own distance, scale, rotation
// and alpha into it. Its easing and its 1000 ms are kept.
constexpr AnimationKeyFrame kDefaultPictureOut[] = {
    Key(0, 0, 1.0f, 0, 0, 0, 255, false, 0), Key(0, 0, 1.0f, 0, 0, 0, 255, true, 1000),
    Key(0, 0, 0.1f, -10, 10, 0, 0, true, 1000), Key(0, 0, 1.0f, 0, 0, 0, 255, false, 0)};
// Holds for 500 ms and fades for 700 ms, so the name is gone 800 ms before the picture lands at
// 2000 ms.
constexpr AnimationKeyFrame kDefaultNameOut[] = {
    Key(0, 0, 1.0f, 0, 0, 0, 255, false, 0), Key(0, 0, 1.0f, 0, 0, 0, 255, true, 500),
    Key(0, 0, 1.0f, 0, 0, 0, 0, true, 700), Key(0, 0, 1.0f, 0, 0, 0, 255, false, 0)};

// The ingredient's flight: in 600 ms, out 1100 ms.
constexpr AnimationKeyFrame kIngredientPictureIn[] = {
    Key(0, 0, 0.1f, 0, 0, 0, 0, false, 0), Key(0, 0, 0.1f, 0, 0, 0, 0, true, 300),
    Key(0, 0, 1.0f, 0, 0, -10, 255, true, 300), Key(0, 0, 1.0f, 0, 0, 0, 255, false, 0)};
// The name runs on the picture's clock, 300 ms hidden and 300 ms fading in, at 30 pixels above its
// base position.
constexpr AnimationKeyFrame kIngredientNameIn[] = {
    Key(0, -30, 1.0f, 0, 0, 0, 0, false, 0), Key(0, -30, 1.0f, 0, 0, 0, 0, true, 300),
    Key(0, -30, 1.0f, 0, 0, 0, 255, true, 300), Key(0, 0, 1.0f, 0, 0, 0, 255, false, 0)};
// 100 ms of rest and 1000 ms of flight make the 1100 ms. The flight must stay at index 2, where
// the target is filled in.
constexpr AnimationKeyFrame kIngredientPictureOut[] = {
    Key(0, 0, 1.0f, 0, 0, 0, 255, true, 0), Key(0, 0, 1.0f, 0, 0, 0, 255, true, 100),
    Key(0, 0, 0.1f, -10, 10, 0, 0, true, 1000), Key(0, 0, 1.0f, 0, 0, 0, 255, false, 0)};
// Gone after 400 + 400 = 800 ms, 300 ms before the picture lands.
constexpr AnimationKeyFrame kIngredientNameOut[] = {
    Key(0, -30, 1.0f, 0, 0, 0, 255, true, 0), Key(0, -30, 1.0f, 0, 0, 0, 255, true, 400),
    Key(0, -30, 1.0f, 0, 0, 0, 0, true, 400), Key(0, -30, 1.0f, 0, 0, 0, 255, false, 0)};

// The potion's: in 3000 ms, out 2000 ms.
constexpr AnimationKeyFrame kPotionPictureIn[] = {Key(0, 0, 0.1f, 0, 0, 0, 0, false, 0),
                                                  Key(0, 0, 1.0f, 0, 0, -10, 255, true, 1000),
                                                  Key(0, 0, 1.0f, 0, 0, 0, 255, true, 2000)};
// The name's in phase takes 2000 ms against the picture's 3000. Each effect goes on to its own out
// phase when it is ready, so the name starts leaving while the picture still rests.
constexpr AnimationKeyFrame kPotionNameIn[] = {Key(0, 0, 1.0f, 0, 0, 0, 0, false, 0),
                                               Key(0, 0, 1.0f, 0, 0, 0, 0, false, 1000),
                                               Key(0, 0, 1.0f, 0, 0, 0, 255, true, 1000)};
// Together with the 3000 ms of the in phase this brings the picture to the shelf 5000 ms after the
// start.
constexpr AnimationKeyFrame kPotionPictureOut[] = {
    Key(0, 0, 1.0f, 0, 0, 0, 255, true, 0), Key(0, 0, 1.0f, 0, 0, 0, 255, true, 1000),
    Key(0, 0, 0.1f, -10, 10, 0, 0, true, 1000), Key(0, 0, 1.0f, 0, 0, 0, 255, false, 0)};
// With 2000 ms for the in phase, the name is gone at 2000 + 1500 + 700 = 4200 ms, before the
// picture lands.
constexpr AnimationKeyFrame kPotionNameOut[] = {
    Key(0, 0, 1.0f, 0, 0, 0, 255, true, 0), Key(0, 0, 1.0f, 0, 0, 0, 255, true, 1500),
    Key(0, 0, 1.0f, 0, 0, 0, 0, true, 700), Key(0, 0, 1.0f, 0, 0, 0, 255, false, 0)};

// Takes the count from the array type, so a table can gain or lose keys without a number to
// update. The set only points at the table, which therefore has to outlive it; the tables here are
// static.
template <size_t N>
constexpr RevealKeySet SetOf(const AnimationKeyFrame (&frames)[N]) {
  return RevealKeySet{frames, static_cast<int>(N)};
}

// The key where the picture-out phase reaches its target.
constexpr int kTargetKey = 2;

// In potion order. The scale is the one the picture has shrunk to when its flight ends.
constexpr float kPotionShelfScales[kPotionCount] = {0.37f, 0.33f, 0.33f, 0.27f, 0.3f, 0.3f, 0.3f,
                                                    0.3f,  0.3f,  0.3f,  0.3f,  0.3f, 0.3f, 0.3f};

// Where the acquisition's words stand.
constexpr POINT kAcquiredTextAt{512, 134};
// Ids run on from this one in ingredient order. OnImageOut subtracts it again to get the
// ingredient back from the picture.
constexpr int kIngredientPictures = rid::IMG_INGREDIENT_PRESENT_ANGELICA;
constexpr int kPotionPictures = rid::IMG_POTION_PRESENT_RESOLVE_DISSOLVE;

// The tables are shared constants, and a copy lets each item have its own target written into its
// keys.
std::unique_ptr<AnimationKeyFrame[]> CopyFrames(const RevealKeySet& set) {
  auto frames = std::make_unique<AnimationKeyFrame[]>(static_cast<size_t>(set.count));
  for (int i = 0; i < set.count; ++i) frames[static_cast<size_t>(i)] = set.frames[i];
  return frames;
}

CSMAnimationEffect* FindEffect(CSMLayer& layer, int id) {
  return dynamic_cast<CSMAnimationEffect*>(layer.FindFrameProcessor(id));
}

void PlaySample(CSMLayer& layer, int sound_id) {
  if (layer.manager_ != nullptr && layer.manager_->SoundController != nullptr)
    layer.manager_->SoundController->PlaySample(sound_id);
}

// Called before the item is built, so the picture has been asked for when the effect is given its
// id. Without a manager or layer content nothing is acquired.
void AcquireImage(CSMLayer& layer, int image_id) {
  if (layer.manager_ != nullptr && layer.manager_->ResourceManager != nullptr)
    if (layer.content_ != nullptr) layer.manager_->ResourceManager->AcquireImage(image_id, layer.content_->deferred_images_);
}

}  // namespace

// A number that is no potion gets 1.0, the full size, and not an error.
float PotionShelfScale(int32_t potion) {
  return potion >= 0 && potion < kPotionCount ? kPotionShelfScales[potion] : 1.0f;
}

// ---- CRevealBaseLayer -------------------------------------------------------------------------------

CRevealBaseLayer::CRevealBaseLayer(const char* layer_file)
    : CSMLayer(layer_file),
      picture_in_(SetOf(kDefaultPictureIn)),
      name_in_(SetOf(kDefaultNameIn)),
      picture_out_(SetOf(kDefaultPictureOut)),
      name_out_(SetOf(kDefaultNameOut)) {}

CRevealBaseLayer::~CRevealBaseLayer() = default;

// A set with null frames leaves the present one in place, so a caller can replace just some of the
// four. The in sets are read when an item is added and the out sets when its out phase starts.
void CRevealBaseLayer::SetKeySets(RevealKeySet picture_in, RevealKeySet name_in, RevealKeySet picture_out,
                                  RevealKeySet name_out) {
  if (picture_in.frames != nullptr) picture_in_ = picture_in;
  if (name_in.frames != nullptr) name_in_ = name_in;
  if (picture_out.frames != nullptr) picture_out_ = picture_out;
  if (name_out.frames != nullptr) name_out_ = name_out;
}

void CRevealBaseLayer::OnCreate() {
  picture_template_ = FindEffect(*this, reveal_effect::kPictureTemplate);
  name_template_ = FindEffect(*this, reveal_effect::kNameTemplate);
}

// A missing array or entry becomes an empty text, so a reveal without a name still runs.
CSMString CRevealBaseLayer::ArrayText(const CSMLayerConstantValue* array, int index) const {
  const char* text = GetStringArrayEntry(array, index);
  return CSMString(text != nullptr ? text : "");
}

// Written once for each layer, however many items arrive without effects.
void CRevealBaseLayer::ReportMissingTemplates() {
  if (reported_) return;
  reported_ = true;
  std::fprintf(stderr, "zandric: %s has no reveal effects; what it reveals arrives at once\n",
               content_ != nullptr ? "a reveal layer file" : "a missing reveal layer file");
}

// Builds one item with a picture and a name effect, both or neither, and leaves starting them to
// the caller. (dx, dy) is the way from the start to the target; it is stored now and used only
// when the out phase begins.
RevealItem* CRevealBaseLayer::AddRevealItem(int picture_id, const CSMString& name, float target_scale,
                                            float target_rotation, int delay, int start_x, int start_y, int dx,
                                            int dy) {
  auto item = std::make_unique<RevealItem>();
  item->start_x = start_x;
  item->start_y = start_y;
  item->dx = dx;
  item->dy = dy;
  item->target_scale = target_scale;
  item->target_rotation = target_rotation;
  item->picture_id = picture_id;
  // Taken before the item is stored, so it is the place the item is about to get. Removing or
  // reordering items would send later reports to the wrong one.
  const int index = static_cast<int>(items_.size());
  if (picture_template_ != nullptr && name_template_ != nullptr) {
    auto make = [&](const CSMAnimationEffect& from, const RevealKeySet& set, int id, int x, int y,
                    std::unique_ptr<AnimationKeyFrame[]>& frames) {
      // Copying the template takes over whatever look the layer file gave it; the lines below
      // replace only what the reveal controls.
      auto* effect = new CSMAnimationEffect(from);
      frames = CopyFrames(set);
      // The copies stay in the layer after their last phase (never removed
      // when done): the layer or a quick continue deletes them.
      effect->remove_when_done_ = false;
      effect->loop_ = false;
      effect->id_ = id;
      effect->param_ = index;
      // OnNotify lives on these reports. With them off, an item would stop after its in phase and
      // never arrive.
      effect->notify_layer_ = true;
      effect->notify_screen_ = false;
      effect->start_delay_ = delay;
      effect->base_x_ = x;
      effect->base_y_ = y;
      effect->anchor_ = 0;
      effect->align_locked_ = true;
      AddFrameProcessor(effect);
      effect->SetKeyFrames(frames.get(), set.count, true, false);
      return effect;
    };
    item->picture = make(*picture_template_, picture_in_, reveal_effect::kPictureIn, start_x, start_y,
                         item->picture_frames);
    item->picture->SetImageId(picture_id);
    // A larger offset lifts the name: starting from y 384, an offset of 100 puts it at 284.
    item->name = make(*name_template_, name_in_, reveal_effect::kNameIn, start_x, start_y - name_offset_,
                      item->name_frames);
    item->name->SetText(name);
  } else {
    ReportMissingTemplates();
  }
  // Stored with or without effects, so the number of items stays right for the next index and
  // delay. The pointer returned remains good when the list grows, because the list holds pointers
  // to the items and not the items themselves.
  items_.push_back(std::move(item));
  return items_.back().get();
}

// Gives null for a parameter that is no index in the list, and OnNotify then drops the report.
RevealItem* CRevealBaseLayer::ItemOf(int param) const {
  return param >= 0 && static_cast<size_t>(param) < items_.size() ? items_[static_cast<size_t>(param)].get()
                                                                  : nullptr;
}

// For a potion whose place is (112, 684), seen from the start at (512, 384), the third key gets x
// -400 and y 300 along with the item's scale. A set of two keys or fewer has no such key and is
// played unchanged.
std::unique_ptr<AnimationKeyFrame[]> CRevealBaseLayer::PictureOutFrames(const RevealKeySet& set,
                                                                        const RevealItem& item) {
  auto frames = CopyFrames(set);
  if (set.count > kTargetKey) {
    AnimationKeyFrame& target = frames[kTargetKey];
    target.x = item.dx;
    target.y = item.dy;
    target.scale_x = target.scale_y = item.target_scale;
    target.rotation = item.target_rotation;
    target.alpha = item.target_alpha;
  }
  return frames;
}

void CRevealBaseLayer::StartImageOut(RevealItem& item) {
  if (item.picture == nullptr) return;
  item.picture_frames = PictureOutFrames(picture_out_, item);
  // The same effect plays both phases, and this id tells OnNotify which of them has just ended.
  item.picture->id_ = reveal_effect::kPictureOut;
  // The delay that spaced out the entrances must not hold up the way out as well.
  item.picture->start_delay_ = 0;
  item.picture->SetKeyFrames(item.picture_frames.get(), picture_out_.count, true, false);
  item.picture->Start();
}

// Works like StartImageOut, but the name fades where it stands, so its keys need no target.
void CRevealBaseLayer::StartNameOut(RevealItem& item) {
  if (item.name == nullptr) return;
  item.name_frames = CopyFrames(name_out_);
  item.name->id_ = reveal_effect::kNameOut;
  item.name->start_delay_ = 0;
  item.name->SetKeyFrames(item.name_frames.get(), name_out_.count, true, false);
  item.name->Start();
}

// Each pointer is cleared after the delete, so a later StartImageOut or StartNameOut for this item
// returns early. The loop goes over the addresses of the two members, since clearing a copy would
// leave the item's own pointers set.
void CRevealBaseLayer::RemoveItemEffects(RevealItem& item) {
  for (CSMAnimationEffect** effect : {&item.picture, &item.name}) {
    if (*effect == nullptr) continue;
    DeleteFrameProcessor(*effect);
    *effect = nullptr;
  }
}

// The out phase follows without a pause; the time the picture rests on screen comes from the
// opening keys of the out set.
void CRevealBaseLayer::OnImageIn(RevealItem& item) {
  StartImageOut(item);
}

void CRevealBaseLayer::OnNameIn(RevealItem& item) {
  StartNameOut(item);
}

void CRevealBaseLayer::OnNotify(int source_id, int event, int, intptr_t value2, int param) {
  // Only the last key of a phase matters here, and reports of the keys before it are dropped.
  if (event != kNotifyKeyFrame || value2 != 1) return;
  RevealItem* item = ItemOf(param);
  if (item == nullptr) return;
  switch (source_id) {
    case reveal_effect::kPictureIn:
      OnImageIn(*item);
      break;
    case reveal_effect::kNameIn:
      OnNameIn(*item);
      break;
    case reveal_effect::kPictureOut:
      OnImageOut(*item);
      break;
    case reveal_effect::kNameOut:
      OnNameOut(*item);
      break;
    default:
      break;
  }
}

// ---- CLabIngredientRevealLayer ------------------------------------------------------------------------

CLabIngredientRevealLayer::CLabIngredientRevealLayer(CGameLabLayer* lab)
    : CRevealBaseLayer("Data\\LabIngredientReveal.xml"), lab_(lab) {}

void CLabIngredientRevealLayer::OnCreate() {
  SetKeySets(SetOf(kIngredientPictureIn), SetOf(kIngredientNameIn), SetOf(kIngredientPictureOut),
             SetOf(kIngredientNameOut));
  CRevealBaseLayer::OnCreate();
  if (content_ != nullptr) {
    const CSMLayerConstantValue* names = content_->GetArrayConstant(rid::STRING_POTION_INGREDIENT_NAMES, true);
    // The list is kept only if its first entry can be read. Otherwise names_ stays as it was and
    // no list is taken over.
    if (GetStringArrayEntry(names, 0) != nullptr) names_ = names;
  }
}

void CLabIngredientRevealLayer::RevealIngredient(int32_t ingredient, float scale, float rotation, int x, int y) {
  if (ingredient < 0 || ingredient >= kIngredientCount) return;
  const int picture = kIngredientPictures + ingredient;
  AcquireImage(*this, picture);
  // Counts every item added so far: the first starts at once, the third after twice kStaggerMs.
  const int delay = kStaggerMs * static_cast<int>(items_.size());
  // (x, y) is the place on the shelf. Flights start at the middle of the screen, so the distances
  // are taken from (512, 384).
  RevealItem* item = AddRevealItem(picture, ArrayText(names_, ingredient), scale, rotation, delay, 512, 384,
                                   x - 512, y - 384);
  // The two effects are made together, so a picture also proves that there is a name to start.
  if (item->picture == nullptr) {
    // Nothing can fly: the ingredient is on the shelf at once.
    OnImageOut(*item);
    return;
  }
  item->picture->Start();
  item->name->Start();
  // The sound's id doubles as the timer's id. Set to the item's own delay, the sound comes as that
  // item starts to move.
  AddTimer(rid::IDR_OGG_INGREDIENT_TO_SHELF, delay, 1, 0);
}

bool CLabIngredientRevealLayer::OnTimer(int timer_id, int, int) {
  // Timers still waiting when the reveals are cut short stay silent.
  if (timer_id == rid::IDR_OGG_INGREDIENT_TO_SHELF && !skipping_)
    PlaySample(*this, rid::IDR_OGG_INGREDIENT_TO_SHELF);
  return false;
}

// Reached from the end of the flight, from FinishAll and from a reveal without effects. The
// arrived flag makes sure the lab hears of each item once.
void CLabIngredientRevealLayer::OnImageOut(RevealItem& item) {
  if (item.arrived) return;
  item.arrived = true;
  const int ingredient = item.picture_id - kIngredientPictures;
  if (lab_ != nullptr)
    lab_->OnIngredientShelved(ingredient >= 0 && ingredient < kIngredientCount ? ingredient : kNoIngredient);
}

// Ends all reveals at once: each item that has not arrived is reported, then its effects are
// removed.
void CLabIngredientRevealLayer::FinishAll() {
  if (skipping_) return;
  // Set before the lab is told of anything, so a further call made from within OnIngredientShelved
  // returns immediately.
  skipping_ = true;
  ResetFrameProcessors();
  // The size is read again on each pass, so an item added by the lab's response is finished too.
  for (size_t i = 0; i < items_.size(); ++i) {
    RevealItem& item = *items_[i];
    OnImageOut(item);
    RemoveItemEffects(item);
  }
  RedrawNeeded = 1;
}

// ---- CPotionRevealLayer ----------------------------------------------------------------------------------

CPotionRevealLayer::CPotionRevealLayer(int32_t potion, int name_offset, CPotionInventoryLayer* shelf)
    : CRevealBaseLayer("Data\\PotionReveal.xml"), shelf_(shelf), potion_(potion) {
  // The offset is a member of the base class, so it cannot stand in the initialiser list. It has
  // to be set before RevealPotion builds the name.
  name_offset_ = name_offset;
}

void CPotionRevealLayer::OnCreate() {
  SetKeySets(SetOf(kPotionPictureIn), SetOf(kPotionNameIn), SetOf(kPotionPictureOut), SetOf(kPotionNameOut));
  CRevealBaseLayer::OnCreate();
  // Without content the names and the acquired effect are not looked up; RevealPotion tests the
  // effect for null and the name comes out empty.
  if (content_ == nullptr) return;
  names_ = content_->GetArrayConstant(rid::STRING_POTION_NAMES, true);
  acquired_effect_ = FindEffect(*this, rid::ANI_POTION_ACQUIRED);
  const char* text = content_->GetStringConstant(rid::STRING_POTION_ACQUIRED, true);
  acquired_text_ = text != nullptr ? text : "";
}

// Shows the words of the acquisition, plays the sound and starts the flight from the middle of the
// screen to (x, y). A number that is no potion changes nothing, not even potion_.
void CPotionRevealLayer::RevealPotion(int32_t potion, int x, int y) {
  if (potion < 0 || potion >= kPotionCount) return;
  potion_ = potion;
  if (acquired_effect_ != nullptr) {
    acquired_effect_->SetText(acquired_text_);
    acquired_effect_->base_x_ = kAcquiredTextAt.x;
    acquired_effect_->base_y_ = kAcquiredTextAt.y;
    acquired_effect_->Start();
  }
  const int picture = kPotionPictures + potion;
  AcquireImage(*this, picture);
  RevealItem* item = AddRevealItem(picture, ArrayText(names_, potion), PotionShelfScale(potion), 0.0f, 0, 512,
                                   384, x - 512, y - 384);
  PlaySample(*this, rid::IDR_OGG_POTION_MADE);
  // Without effects the potion goes to the shelf right away, though its sound has still been
  // played.
  if (item->picture == nullptr) {
    OnImageOut(*item);
    return;
  }
  item->picture->Start();
  item->name->Start();
}

// The slot fills only when the picture has landed, so the flask is not seen in both places. A
// second call for the same item does nothing.
void CPotionRevealLayer::OnImageOut(RevealItem& item) {
  if (item.arrived) return;
  item.arrived = true;
  if (shelf_ != nullptr) shelf_->MarkPotionPresent(potion_);
  RedrawNeeded = 1;
}
