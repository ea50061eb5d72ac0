// Reading the animated elements of layer files and building their frame
// processors into the layers made from them.
#include "ui/animation/animation_items.h"

#include <iterator>
#include <memory>

#include "runtime/core/file_limits.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/text/image_text.h"
#include "runtime/xml/xml_attributes.h"
#include "ui/animation/animation.h"
#include "ui/animation/animation_effect.h"
#include "ui/animation/animation_file.h"
#include "ui/content/layer_constants.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_extensions.h"
#include "ui/layers/layer.h"

// The effect flickers only when all six values were given; a single -1 left from the defaults
// makes it a plain effect. An interval end written as -1 in the file counts as not given too.
// BuildEffect picks the processor class by this answer.
bool CSMLayerItemAnimationEffect::IsFlicker() const {
  for (int value : flicker_) {
    if (value == -1) return false;
  }
  return true;
}

// The tests are separate and write only on a match, so the caller passes in a direction that
// already holds its default.
void ReadMoveDirection(const CSMXMLNode& element, const char* name, int& direction) {
  if (AttributeIs(element, name, "ANIMATION_MOVE_RANDOM")) direction = -1;
  if (AttributeIs(element, name, "ANIMATION_MOVE_FORWARD")) direction = 0;
  if (AttributeIs(element, name, "ANIMATION_MOVE_BACKWARD")) direction = 1;
}

void ReadLimitAction(const CSMXMLNode& element, const char* action, const char* flip, int& limit_action) {
  struct Keyword {
    const char* text;
    int action;
  };
  static constexpr Keyword kKeywords[] = {{"ANIMATION_LIMIT_REPEAT", kLimitWrap},
                                          {"ANIMATION_LIMIT_REVERSE", kLimitReverse},
                                          {"ANIMATION_LIMIT_STOP", kLimitStop},
                                          {"ANIMATION_LIMIT_HOLD", kLimitHold}};
  for (const Keyword& keyword : kKeywords) {
    if (AttributeIs(element, action, keyword.text)) limit_action = keyword.action;
  }
  // The flip is OR-ed onto whatever action stands, matched or default. With the item's default of
  // 1, a flip of "true" alone gives 1 | 2 = 3; after "ANIMATION_LIMIT_HOLD" it gives 8 | 2 = 10.
  if (AttributeIsTrue(element, flip)) limit_action |= kLimitFlip;
}

namespace {

// The ids are copied because Notify clears the processor's own id after playing it when the once
// flag is set. The item keeps its ids, so the next layer built from it gets the sounds again.
void ApplyStartSounds(CSMFrameProcessor& processor, const StartSounds& sounds) {
  processor.start_sound_id_ = sounds.sound_id;
  processor.start_sound_once_ = sounds.sound_once;
  processor.start_voice_over_id_ = sounds.voice_over_id;
  processor.start_voice_over_once_ = sounds.voice_over_once;
}

// ---- Sprite-sheet animations ------------------------------------------------

CSMLayerItem* ReadAnimation(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItem* parent) {
  const int image = content.ReadImageReference(element, false, kLoadAtOnce, nullptr);
  // Without an image nothing is added. The answer is the parent on both paths, unlike ReadEffect,
  // which answers its new item for the child elements to fill.
  if (image == -1) return parent;
  auto item = std::make_unique<CSMLayerItemAnimation>();
  item->image_id_ = image;
  item->id_ = CSMResourceManager::GetResourceId(element.GetAttribute("ID"));
  ReadItemPosition(element, *item);
  const char* name = element.GetName();
  // "AnimationSimple" and "AnimationBackward" share one mode and differ only in backward_. A name
  // that matches none of the comparisons is read as a simple forward animation.
  if (EqualsNoCase(name, "AnimationReverse")) {
    item->mode_ = kAnimationReverse;
  } else if (EqualsNoCase(name, "AnimationOscillate")) {
    item->mode_ = kAnimationOscillate;
  } else {
    item->mode_ = kAnimationSimple;
    item->backward_ = EqualsNoCase(name, "AnimationBackward");
  }
  XMLGetBoolAttribute(element, "Running", item->running_);
  XMLGetBoolAttribute(element, "ShowDelayed", item->show_delayed_);
  XMLGetBoolAttribute(element, "ShowStopped", item->show_stopped_);
  XMLGetBoolAttribute(element, "ShowFinished", item->show_finished_);
  // Whether the attribute was there is kept apart from its value, since an explicit "false" could
  // not otherwise be told from the default.
  item->end_on_last_frame_given_ = XMLGetBoolAttribute(element, "EndOnLastFrame", item->end_on_last_frame_);
  XMLGetCountAttribute(element, "TileCount", item->tile_count_);
  XMLGetIntAttributeInRange(element, "TileColumns", item->tile_columns_, -kFileCountLimit, kFileCountLimit);
  XMLGetTimeAttribute(element, "TimingPerFrameMS", item->tile_period_);
  // Needs TileCount to be read already. A backward animation begins at its last tile, so 8 tiles
  // give a start of 7, unless StartTile names another. For the other kinds StartTile is not read
  // and the start stays 0.
  if (item->backward_) {
    item->start_tile_ = item->tile_count_ - 1;
    XMLGetIntAttributeInRange(element, "StartTile", item->start_tile_, -kFileCountLimit, kFileCountLimit);
  }
  XMLGetCoordinateAttribute(element, "Loops", item->loops_);
  XMLGetBoolAttribute(element, "Repeat", item->repeat_);
  XMLGetTimeAttribute(element, "DelayMS", item->delay_);
  XMLGetTimeAttribute(element, "MidDelayMS", item->mid_delay_);
  XMLGetTimeAttribute(element, "RandomStartDelayMS", item->random_delay_start_);
  XMLGetTimeAttribute(element, "RandomEndDelayMS", item->random_delay_end_);
  XMLGetCoordinateAttribute(element, "RandomStartLoops", item->random_loops_start_);
  XMLGetCoordinateAttribute(element, "RandomEndLoops", item->random_loops_end_);
  XMLGetIntAttributeInRange(element, "CenterTile", item->centre_tile_, -kFileCountLimit, kFileCountLimit);
  XMLGetIntAttributeInRange(element, "LeftStartOffset", item->left_start_offset_, -kFileCountLimit, kFileCountLimit);
  XMLGetIntAttributeInRange(element, "RightStartOffset", item->right_start_offset_, -kFileCountLimit, kFileCountLimit);
  XMLGetTimeAttribute(element, "OscillateChangeDelayMS", item->oscillate_change_delay_);
  ReadClipRect(element, item->clip_);
  XMLGetCoordinateAttribute(element, "MoveLeft", item->move_.left);
  XMLGetCoordinateAttribute(element, "MoveTop", item->move_.top);
  XMLGetCoordinateAttribute(element, "MoveRight", item->move_.right);
  XMLGetCoordinateAttribute(element, "MoveBottom", item->move_.bottom);
  ReadMoveDirection(element, "xMoveDirection", item->x_direction_);
  ReadMoveDirection(element, "yMoveDirection", item->y_direction_);
  XMLGetFloatAttribute(element, "xPerFrame", item->x_per_frame_);
  XMLGetFloatAttribute(element, "yPerFrame", item->y_per_frame_);
  ReadLimitAction(element, "xLimitAction", "xLimitFlip", item->x_limit_action_);
  ReadLimitAction(element, "yLimitAction", "yLimitFlip", item->y_limit_action_);
  XMLGetTimeAttribute(element, "xLimitStartDelayMS", item->x_limit_start_delay_);
  XMLGetTimeAttribute(element, "xLimitEndDelayMS", item->x_limit_end_delay_);
  XMLGetTimeAttribute(element, "yLimitStartDelayMS", item->y_limit_start_delay_);
  XMLGetTimeAttribute(element, "yLimitEndDelayMS", item->y_limit_end_delay_);
  XMLGetBoolAttribute(element, "LimitDelayBoth", item->limit_delay_both_);
  XMLGetBoolAttribute(element, "MovePopup", item->move_popup_);
  XMLGetTimeAttribute(element, "TimingPerMoveMS", item->move_period_);
  // The content owns the item from here on; the local pointer is null after the move.
  content.AddActiveItem(std::move(item));
  return parent;
}

// The shared item is only read, so it can serve any number of layers. The processor is attached
// before its set-up, so that the base's image lookups have an owner layer to ask; the layer also
// takes over the raw pointer.
void BuildAnimation(CSMLayerContent&, CSMLayer& layer, CSMLayerItem& item) {
  auto* animation = new CSMAnimation;
  layer.AddFrameProcessor(animation);
  animation->SetUpFromItem(static_cast<const CSMLayerItemAnimation&>(item));
}

// ---- Effects ----------------------------------------------------------------

CSMLayerItem* ReadEffect(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItem*) {
  const int id = CSMResourceManager::GetResourceId(element.GetAttribute("ID"));
  // An effect must have an ID: without one no item is added, and the answer is null rather than
  // the parent.
  if (id == -1) return nullptr;
  auto item = std::make_unique<CSMLayerItemAnimationEffect>();
  item->id_ = id;
  XMLGetBoolAttribute(element, "Running", item->running_);
  ReadItemPosition(element, *item);
  XMLGetTimeAttribute(element, "StartDelayMS", item->start_delay_);
  // A custom anchor needs both coordinates; "xAlign" alone is kept unused.
  const bool has_x = XMLGetCoordinateAttribute(element, "xAlign", item->custom_anchor_x_);
  // The && reads "yAlign" only once "xAlign" was found. In every other case the anchor comes from
  // the align keyword.
  if (has_x && XMLGetCoordinateAttribute(element, "yAlign", item->custom_anchor_y_)) {
    item->anchor_ = kAnchorCustom;
  } else {
    item->anchor_ = ReadAlignKeyword(element);
  }
  XMLGetBoolAttribute(element, "AlignLocked", item->align_locked_);
  XMLGetBoolAttribute(element, "Loop", item->loop_);
  ReadClipRect(element, item->clip_);
  const int sequence = CSMResourceManager::GetResourceId(element.GetAttribute("AnimationSequence"));
  // The frames stay in the constant's array and the item holds only a pointer, so the array must
  // live as long as layers are built from the item. Without a usable array the count stays 0 and
  // BuildEffect sets no key frames.
  if (sequence != -1) {
    const CSMLayerConstantValue* array = content.GetArrayConstant(sequence, true);
    if (const AnimationKeyFrame* frames = GetAniSeqArrayData(array)) {
      item->key_frames_ = frames;
      item->key_frame_count_ = GetAniSeqArrayCount(array);
    }
  }
  const char* engine = element.GetAttribute("ParticleEngine");
  item->particle_engine_ = engine != nullptr ? engine : "";
  ReadStartSounds(element, item->sounds_);
  // Taken before the move, which empties the local pointer. The content owns the effect; the
  // answer is a borrowed pointer through which ReadEffectSource fills in the source.
  CSMLayerItem* effect = item.get();
  content.AddActiveItem(std::move(item));
  return effect;
}

// A child of an effect: what it shows; a later one replaces an earlier one.
CSMLayerItem* ReadEffectSource(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItem* parent) {
  // The cast is unchecked, so parent must be the effect that ReadEffect answered, and not null.
  auto& item = static_cast<CSMLayerItemAnimationEffect&>(*parent);
  const char* name = element.GetName();
  if (EqualsNoCase(name, "ImageEffect")) {
    item.source_kind_ = kEffectSourceImageId;
    item.image_id_ = content.ReadImageReference(element, false, kLoadAtOnce, nullptr);
    XMLGetCountAttribute(element, "TileCount", item.tile_count_);
    XMLGetIntAttributeInRange(element, "TileColumns", item.tile_columns_, -kFileCountLimit, kFileCountLimit);
  } else if (EqualsNoCase(name, "TextEffect")) {
    item.source_kind_ = kEffectSourceText;
    item.font_ = ReadFontAttribute(element, "FontID");
    XMLGetCoordinateAttribute(element, "LineHeight", item.line_height_);
    // Colour and weight are read only along with a GlowSize; otherwise the weight keeps its
    // default of 2. A size of 0 or less still reads them, but BuildEffect then sets no glow.
    if (XMLGetCoordinateAttribute(element, "GlowSize", item.glow_size_)) {
      item.glow_colour_ = ReadColourAttribute(element, "GlowColor");
      XMLGetCountAttribute(element, "GlowWeight", item.glow_weight_);
    }
    // ReadDisplayText can hand back an offset with the text, and it moves the whole effect: an x_
    // of 10 with a dx of 3 becomes 13. The offset is added even when the text is null.
    int dx = 0;
    int dy = 0;
    const char* text = ReadDisplayText(element, &dx, &dy);
    item.text_ = text != nullptr ? text : "";
    item.x_ += dx;
    item.y_ += dy;
  } else if (EqualsNoCase(name, "NumberTextEffect")) {
    item.source_kind_ = kEffectSourceNumber;
    item.font_ = ReadFontAttribute(element, "FontID");
    XMLGetIntAttribute(element, "Display", item.number_);
  } else if (EqualsNoCase(name, "Flicker")) {
    // The names stand in the order of the Flicker enum, which is also the order in which
    // BuildEffect passes the values to SetUp; a change to one needs the same change in the others.
    // Flicker leaves source_kind_ alone, so it works beside an image, text or number source.
    static constexpr const char* kNames[] = {"AlphaLowerStart", "AlphaLowerEnd", "AlphaUpperStart",
                                             "AlphaUpperEnd",   "IntervalStart", "IntervalEnd"};
    // Alphas, then the interval's ends in ms.
    for (size_t i = 0; i < std::size(kNames); ++i) {
      XMLGetIntAttributeInRange(element, kNames[i], item.flicker_[i], i < 4 ? 0 : -kFileTimeLimit,
                                i < 4 ? 255 : kFileTimeLimit);
    }
  }
  return parent;
}

void BuildEffect(CSMLayerContent&, CSMLayer& layer, CSMLayerItem& base) {
  auto& item = static_cast<CSMLayerItemAnimationEffect&>(base);
  // Asked once and kept, because the class made here and the downcast to CSMAnimationEffectFlicker
  // further down must agree.
  const bool flicker = item.IsFlicker();
  CSMAnimationEffect* effect = flicker ? new CSMAnimationEffectFlicker : new CSMAnimationEffect;
  // The layer owns the effect from here on, and the rest of the set-up works on a processor that
  // is already attached.
  layer.AddFrameProcessor(effect);
  effect->base_x_ = item.x_;
  effect->base_y_ = item.y_;
  effect->id_ = item.id_;
  effect->anchor_ = item.anchor_;
  if (item.anchor_ == kAnchorCustom) {
    effect->custom_anchor_x_ = item.custom_anchor_x_;
    effect->custom_anchor_y_ = item.custom_anchor_y_;
  }
  effect->align_locked_ = item.align_locked_;
  effect->start_delay_ = item.start_delay_;
  effect->loop_ = item.loop_;
  if (IsClipRectGiven(item.clip_)) effect->SetClipRect(&item.clip_);
  switch (item.source_kind_) {
    case kEffectSourceImageId:
      // A count of 0, the default, shows the whole image. A sheet needs at least one cell:
      // CutSheet divides by the number of columns, which would be 0 for no cells and no columns.
      if (item.tile_count_ < 1) {
        effect->SetImageId(item.image_id_);
      } else {
        effect->SetSpriteSheet(item.image_id_, item.tile_count_, item.tile_columns_);
      }
      break;
    case kEffectSourceText:
      effect->source_kind_ = kEffectSourceText;
      effect->font_ = item.font_;
      effect->line_height_ = item.line_height_;
      effect->height_ = item.font_ != nullptr ? item.font_->line_height() : 0;
      // The glow is set before SetText, so the effect has its font, line height and glow settings
      // when the text arrives.
      if (item.glow_size_ > 0) {
        effect->glow_ = true;
        effect->glow_colour_ = static_cast<uint32_t>(item.glow_colour_);
        effect->glow_size_ = item.glow_size_;
        effect->glow_weight_ = item.glow_weight_;
        effect->render_text_image_ = true;
      }
      effect->SetText(item.text_);
      break;
    case kEffectSourceNumber:
      effect->source_kind_ = kEffectSourceNumber;
      effect->font_ = item.font_;
      effect->height_ = item.font_ != nullptr ? item.font_->line_height() : 0;
      effect->number_shown_ = item.number_;
      // The order matters: the width is that of the grouped digits, so formatting comes before
      // measuring, and RefreshText runs once text, font and size are set. Without a font the width
      // and height are 0.
      effect->text_.FormatGrouped(item.number_);
      effect->width_ = item.font_ != nullptr ? item.font_->MeasureText(effect->text_) : 0;
      effect->RefreshText();
      break;
    default:
      break;
  }
  // Flicker takes precedence: an effect with all six flicker values gets no key frames, even when
  // its element names a sequence.
  if (flicker) {
    const int* v = item.flicker_;
    static_cast<CSMAnimationEffectFlicker*>(effect)->SetUp(v[0], v[1], v[2], v[3], v[4], v[5]);
  } else if (item.key_frame_count_ > 0) {
    effect->SetKeyFrames(item.key_frames_, item.key_frame_count_, false, false);
  }
  ApplyStartSounds(*effect, item.sounds_);
  // Starting comes last, so that the effect begins with its source, key frames or flicker, and
  // start sounds in place.
  if (item.running_) effect->Start();
}

// ---- Animation files ----------------------------------------------------------

CSMLayerItem* ReadFile(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItem*) {
  const int id = CSMResourceManager::GetResourceId(element.GetAttribute("ID"));
  if (id == -1) return nullptr;
  auto item = std::make_unique<CSMLayerItemAnimationFile>();
  item->id_ = id;
  ReadItemPosition(element, *item);
  XMLGetIntAttribute(element, "FrameRate", item->frame_rate_);
  XMLGetBoolAttribute(element, "ShowDelayed", item->show_delayed_);
  XMLGetBoolAttribute(element, "ShowStopped", item->show_stopped_);
  XMLGetBoolAttribute(element, "ShowFinished", item->show_finished_);
  ReadClipRect(element, item->clip_);
  // A source that ResolveFile refuses leaves file_ empty. The item is added all the same, and
  // BuildFile then makes a processor without loading anything.
  if (const char* source = element.GetAttribute("Src")) content.ResolveFile(source, item->file_);
  ReadStartSounds(element, item->sounds_);
  CSMLayerItem* file = item.get();
  content.AddActiveItem(std::move(item));
  return file;
}

// A child of an animation file: the next of the images its parts use.
CSMLayerItem* ReadFileImage(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItem* parent) {
  const int image = content.ReadImageReference(element, true, ReadLoadMode(element), nullptr);
  // The position in image_ids_ is the index by which the file knows the image. A reference that
  // answers -1 takes no index: if the second of three fails, the third becomes image 1.
  if (image != -1) static_cast<CSMLayerItemAnimationFile&>(*parent).image_ids_.push_back(image);
  return parent;
}

void BuildFile(CSMLayerContent&, CSMLayer& layer, CSMLayerItem& base) {
  auto& item = static_cast<CSMLayerItemAnimationFile&>(base);
  auto* file = new CSMAnimationFile;
  CSMResourceManager* resources = CSMResourceManager::Current();
  // The processor is attached whatever happens here; with no manager, no path or no data it just
  // goes without a Load.
  if (resources != nullptr && !item.file_.IsEmpty()) {
    int32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = resources->LoadData(item.file_, &size);
    // The buffer is freed when this block ends, so the file may keep no pointer into it after
    // Load.
    if (bytes != nullptr && size > 0) file->Load(bytes.get(), static_cast<size_t>(size));
  }
  layer.AddFrameProcessor(file);
  file->x_ = item.x_;
  file->y_ = item.y_;
  file->show_while_delayed_ = item.show_delayed_;
  file->show_when_stopped_ = item.show_stopped_;
  file->show_when_finished_ = item.show_finished_;
  file->id_ = item.id_;
  // Comes after the load and the attachment, so that both the file's data and the owner layer are
  // there to resolve against.
  file->ResolveImages(item.image_ids_);
  if (IsClipRectGiven(item.clip_)) file->SetClipRect(&item.clip_);
  // Has to follow Load, so that a rate given in the element replaces the file's own; -1 leaves
  // that one standing.
  if (item.frame_rate_ != -1) file->frames_per_second_ = item.frame_rate_;
  ApplyStartSounds(*file, item.sounds_);
}

}  // namespace

// Readers are found by element and builders by item kind. Each builder casts the item without a
// check, so the kind it is registered for must be the one that item's constructor passes. The two
// child elements have a reader only, since they write into their parent's item.
void RegisterAnimationItems() {
  SetLayerElementReader(LayerElement::kAnimation, &ReadAnimation);
  SetLayerElementReader(LayerElement::kAnimationEffect, &ReadEffect);
  SetLayerElementReader(LayerElement::kEffectSource, &ReadEffectSource);
  SetLayerElementReader(LayerElement::kAnimationFile, &ReadFile);
  SetLayerElementReader(LayerElement::kAnimationFileImage, &ReadFileImage);
  SetLayerItemBuilder(kItemAnimation, &BuildAnimation);
  SetLayerItemBuilder(kItemAnimationEffect, &BuildEffect);
  SetLayerItemBuilder(kItemAnimationFile, &BuildFile);
}
