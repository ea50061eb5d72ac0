// The potion shelf: its building, the frame (hover delays, the slide, the
// labels), drawing, the pointer over the shelf, its timers and the hints
// that point at a potion.
#include "lab/potion_inventory/potion_inventory_layer.h"

#include <algorithm>

#include "gamedata/resource_name_table.h"
#include "gamedata/scene/zandric_scene.h"
#include "play/effects/effects_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/hints/hint_text_effect.h"
#include "play/layer/zandric_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/matrix.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_engine.h"

using namespace potion_shelf;

namespace {

// The frame pictures, each at its place on the open shelf.
struct FramePiece {
  int image;
  POINT at;
};
// Places are for slide offset 0, and OnDraw adds the offset to y. The first entry also decides
// when the shelf is out of sight: its top is 615, so from an offset of 768 - 615 = 153 on nothing
// of the shelf is drawn.
constexpr FramePiece kFrame[] = {
    {rid::IMG_POTIONINV_LEFT, {-8, 615}},     {rid::IMG_POTIONINV_TOPLEFT, {6, 615}},
    {rid::IMG_POTIONINV_TOPRIGHT, {191, 646}}, {rid::IMG_POTIONINV_CENTER, {6, 661}},
    {rid::IMG_POTIONINV_RIGHT, {1019, 615}},
};
// HitTest takes the centre by its rectangle instead of by its pixels, so its id and place are
// named apart. Both must agree with the centre entry of kFrame.
constexpr int kCentreImage = rid::IMG_POTIONINV_CENTER;
constexpr POINT kCentreAt{6, 661};

// Halos: white, 10 pixels round the picture.
constexpr uint32_t kHaloColour = 0xFFFFFF;
// A halo picture is larger than its source by this much on each side, so it is drawn this far up
// and left of the picture it surrounds.
constexpr int kHaloSize = 10;
constexpr int kHaloWeight = 4;
constexpr int kBlinkInnerGlow = 5;
constexpr float kTitleScale = 0.86f;
constexpr float kNameScale = 1.0f;
constexpr float kDescriptionScale = 0.8f;
// A label stays this far inside the picture's edges.
constexpr int kLabelMargin = 10;
// Shadows are 5 pixels larger than the slot picture on every side.
constexpr int kShadowMargin = 5;
// A hint that bounces on a slot plays its bounce at key frame 2 of five or
// more.
constexpr int kBounceKey = 2;
constexpr int kBounceMinKeys = 5;

}  // namespace

// The offset keeps counting below 250 without showing anything, which is the delay before a label
// appears. At 350 the alpha is 100 * 255 / 200 = 127, and from 450 on it is 255.
int PotionLabelAlpha(int label_offset) {
  if (label_offset <= kLabelShowMs) return 0;
  return std::min(255, (label_offset - kLabelShowMs) * 255 / (kLabelFullMs - kLabelShowMs));
}

// A label centred on 60 and 200 wide would start at -40 and is moved to 10; one centred on 1000
// and 100 wide would end at 1050 and is moved to 914. One side at most is corrected, so both
// margins hold just for widths up to 1004.
int PotionLabelLeft(int centre, int width) {
  int left = centre - width / 2;
  if (left < kLabelMargin) {
    left = kLabelMargin;
  } else if (left + width > 1024 - kLabelMargin) {
    left = 1024 - kLabelMargin - width;
  }
  return left;
}

// ---- Building ------------------------------------------------------------------------

CPotionInventoryLayer::CPotionInventoryLayer(CGameZandricLayer* owner) : CSMLayer(kLayerFile), owner_(owner) {}

// The qualified call names this class's own release, which is what a virtual call from a
// destructor would reach anyway. After an earlier release the pointers cleared there are already
// null.
CPotionInventoryLayer::~CPotionInventoryLayer() { CPotionInventoryLayer::OnRelease(); }

void CPotionInventoryLayer::OnRelease() {
  // The dragged potion's effect, the match fire and the blink belong to the
  // layer's processors, which the release drops next: all let go of them
  // first (a screen closed while a potion is on its way).
  dragged_.reset();
  carrying_ = false;
  match_fire_ = nullptr;
  blink_.reset();
  CSMLayer::OnRelease();
}

void CPotionInventoryLayer::OnStart() {
  RegisterMouseMoves();
  RegisterHover();
  RegisterMouse();
  RegisterUpdate();
}

// Looks up the texts, effects and pictures and puts the shelf into its resting state: closed,
// nothing dragged, nothing hovered. Each lookup may come back empty, so the code that uses these
// pointers tests them for null first.
void CPotionInventoryLayer::OnCreate() {
  if (content_ != nullptr) {
    names_ = content_->GetArrayConstant(rid::STRING_POTION_NAMES, true);
    descriptions_ = content_->GetArrayConstant(rid::STRING_SHORT_POTION_DESCRIPTIONS, true);
    if (const char* title = content_->GetStringConstant(rid::STRING_POTIONINV_TITLE, true)) title_ = title;
  }
  // The cast gives null when the processor is missing as well as when it is of another kind.
  dragging_effect_ = dynamic_cast<CSMAnimationEffect*>(FindFrameProcessor(rid::ANI_POTION_DRAGGING));
  input_enabled_ = true;
  dragged_.reset();
  carrying_ = false;
  hovered_slot_ = kNoPotion;
  // The array holds one top left corner for each slot, in potion order. Its kind is checked before
  // the static_cast, because the lookup returns the general constant type.
  const CSMLayerConstantValue* points =
      content_ != nullptr ? content_->GetArrayConstant(rid::POINTARRAY_POTIONINV_SLOTS, true) : nullptr;
  const auto* slot_points = points != nullptr && points->kind_ == kConstantPointArray
                                ? &static_cast<const CSMLayerConstantPOINTArray*>(points)->elements_
                                : nullptr;
  for (int k = 0; k < kPotionCount; ++k) {
    PotionSlot& slot = slots_[k];
    slot.potion = k;
    // Four runs of picture ids follow the potion order, so potion k's picture is the run's first
    // id plus k. Reordering potions or ids in one place alone would put the wrong flask in a slot.
    slot.slot_picture = rid::IMG_POTIONINV_RESOLVE_DISSOLVE + k;
    slot.empty_shadow = rid::IMG_POTIONINV_SHADOWEMPTY_RESOLVE_DISSOLVE + k;
    slot.full_shadow = rid::IMG_POTIONINV_SHADOWFULL_RESOLVE_DISSOLVE + k;
    slot.held_picture = rid::IMG_POTION_HELD_RESOLVE_DISSOLVE + k;
    // A slot beyond the end of the point list falls back to (0, 0) and still gets the size of its
    // picture.
    const POINT at = slot_points != nullptr && k < static_cast<int>(slot_points->size()) ? (*slot_points)[k]
                                                                                          : POINT{};
    const ImageInfo size = GetImageInfo(slot.slot_picture);
    slot.rect = RECT{at.x, at.y, at.x + size.width, at.y + size.height};
    slot.halo.reset(CreateHaloImageById(slot.slot_picture, kHaloColour, kHaloSize, kHaloWeight, 0));
  }
  // Start and end are both 400 and the duration is 0, so IsSliding is false from the beginning and
  // the shelf rests below the picture.
  slide_ = Tween{1, kBuiltOffset, kBuiltOffset, 0, 0};
  open_ = sticky_ = false;
  tab_halo_.reset(CreateHaloImageById(rid::IMG_POTION_ICON, kHaloColour, kHaloSize, kHaloWeight, 0));
  blink_ = std::make_unique<BlinkHighlight>(this);
  blink_->halo_colour_ = kHaloColour;
  blink_->halo_size_ = kHaloSize;
  blink_->halo_weight_ = kHaloWeight;
  blink_->inner_glow_ = kBlinkInnerGlow;
  hint_emitter_ = FindParticleEngine(*this, rid::PE_ADVENTURE_HINT);
  hint_effect_ = dynamic_cast<CSMAnimationEffect*>(FindFrameProcessor(rid::ANI_ADVENTURE_HINT));
}

// Numbers outside the shelf, kNoPotion among them, are ignored. The flag is stored before a drag
// is ended, so the slot already counts as empty when the potion is returned.
void CPotionInventoryLayer::MarkPotionPresent(int32_t potion, bool present) {
  if (potion < 0 || potion >= kPotionCount) return;
  slots_[potion].present = present;
  // A potion taken away while it travels goes with it.
  if (!present && dragged_ != nullptr && dragged_->potion == potion) ReturnDraggedPotion();
  RedrawNeeded = 1;
}

bool CPotionInventoryLayer::IsPotionPresent(int32_t potion) const {
  return potion >= 0 && potion < kPotionCount && slots_[potion].present;
}

// ---- Opening and closing ----------------------------------------------------------------

int CPotionInventoryLayer::SlideOffset() const {
  // The offset is cut to whole pixels. OnTick compares it before and after a step, so a step that
  // moves the shelf by less than a pixel asks for no drawing.
  return static_cast<int>(TweenValue(slide_));
}

// Opening starts from 180 wherever the shelf stands; coming from the built offset of 400 this jump
// is not seen, since both lie below the picture. Closing starts from the current offset, so a
// shelf caught at 60 slides from 60 to 180, again over the full 500 ms.
void CPotionInventoryLayer::SetOpen(bool open, bool sticky) {
  if (open) {
    slide_ = Tween{1, kClosedOffset, kOpenOffset, kSlideMs, 0};
  } else {
    // A slot's blink is placed at open shelf coordinates and would stay behind while the slot
    // slides away.
    if (blink_ != nullptr) blink_->Stop();
    slide_ = Tween{1, static_cast<float>(SlideOffset()), kClosedOffset, kSlideMs, 0};
    // Without this, OnTick would find the old hover start more than 50 ms past and open the shelf
    // again at once. The next move over the tab, after the slide, begins a new hover.
    tab_hovered_ = false;
  }
  open_ = open;
  sticky_ = sticky;
  RedrawNeeded = 1;
}

void CPotionInventoryLayer::FlashTab() {
  if (blink_ != nullptr) blink_->StartWithImage(rid::IMG_POTION_ICON, -1, kTab.x, kTab.y);
  // OnMouseMove ignores the pointer during a line that keeps clicks unless this is set, so the
  // blinking tab could not be answered. SetOpen leaves it alone; OnTick clears it when the pointer
  // has left the shelf.
  attention_ = true;
}

void CPotionInventoryLayer::FlashCrowFace() {
  if (auto* crow = dynamic_cast<CSMAnimationEffect*>(FindFrameProcessor(rid::ANI_CROW_FLASH))) crow->Start();
  // The timer is set even when the crow effect is missing, and it closes a sticky shelf too.
  AddTimer(kCrowTimer, kCrowCloseMs, 1, 0);
}

// ---- The frame ---------------------------------------------------------------------------

bool CPotionInventoryLayer::ConversationLine(bool keeps_clicks_only) const {
  // With no owner or no effects layer there is no line to wait for. Passing false counts whatever
  // line is shown, passing true only one that does not let clicks through.
  const CGameEffectsLayer* effects = owner_ != nullptr ? owner_->effects_ : nullptr;
  if (effects == nullptr || !effects->IsShowingLine()) return false;
  return !keeps_clicks_only || !effects->LineLetsClicksThrough();
}

// Advances the hover delays, the slide and the labels by the frame's time and reports whether a
// drawing is due. A new timed change added here also needs its moment in TickRestMs, or it may
// come late.
bool CPotionInventoryLayer::OnTick() {
  const int now = GetTime();
  // A negative frame time counts as zero, so the slide and the labels cannot run backwards from
  // it.
  const int step = std::max(0, delta_);
  const int offset_before = SlideOffset();
  bool changed = false;

  // The test is strict: a hover begun at 1000 opens the shelf at 1051, not at 1050.
  if (tab_hovered_ && !open_ && now - tab_hover_start_ > kTabHoverMs) {
    SetOpen(true, false);
    if (blink_ != nullptr) blink_->Stop();
    if (owner_ != nullptr) {
      CGameEffectsLayer* effects = owner_->effects_;
      // A line that lets clicks through gives way to the shelf.
      if (effects != nullptr && effects->IsShowingLine() && effects->LineLetsClicksThrough() &&
          !effects->IsConversationPaused()) {
        effects->AdvanceConversation(0, true);
      }
      // Called after SetOpen, so whatever the owner does in response finds IsOpen already true.
      owner_->OnPotionInventoryOpening();
    }
    changed = true;
  }

  // Stopping at the duration is what ends IsSliding: 490 plus a step of 33 becomes 500, not 523.
  slide_.elapsed = std::min(slide_.duration, slide_.elapsed + step);
  // The hovered slot is kept until the closing slide is over. TickRestMs returns 0 while it is
  // set, so the tick that clears it does come.
  if (!IsSliding() && !open_ && hovered_slot_ != kNoPotion) hovered_slot_ = kNoPotion;

  for (PotionSlot& slot : slots_) {
    const int alpha_before = PotionLabelAlpha(slot.label_offset);
    // A label fades at the speed it appeared. From 450 it is invisible after 200 ms and the count
    // is back at 0 after 450; a pointer that returns at 100 waits only 150 ms more before the
    // label starts to show.
    const int grown = open_ && slot.hovered ? slot.label_offset + step : slot.label_offset - step;
    slot.label_offset = std::clamp(grown, 0, kLabelFullMs);
    // Only a changed alpha asks for drawing, so the silent count from 0 to 250 costs no redraw.
    if (PotionLabelAlpha(slot.label_offset) != alpha_before) changed = true;
  }

  // The leave time starts in OnHover, and coming back within 100 ms sets pointer_over_ and keeps
  // the shelf open.
  if (open_ && !sticky_ && !pointer_over_ && now - pointer_left_time_ > kLeaveMs) {
    SetOpen(false, false);
    attention_ = false;
    if (owner_ != nullptr) owner_->OnPotionInventoryClosing();
    changed = true;
  }

  // A drag that the manager ended without telling (another layer's tidy-up)
  // leaves no potion stranded.
  if (dragged_ != nullptr && manager_ != nullptr && manager_->DraggedLayer != this) {
    ReturnDraggedPotion();
    changed = true;
  }
  return changed || SlideOffset() != offset_before;
}

// Tells how long OnTick has nothing to do: 0 while something moves, otherwise the time to the
// nearest delay that runs out. The conditions mirror those of OnTick and have to change with them.
uint32_t CPotionInventoryLayer::TickRestMs() const {
  if (IsSliding() || dragged_ != nullptr || (!open_ && hovered_slot_ != kNoPotion)) return 0;
  for (const PotionSlot& slot : slots_) {
    // A label is at rest at 450 over a hovered slot of the open shelf and at 0 elsewhere; a value
    // between the two is still on its way.
    if (slot.label_offset != (open_ && slot.hovered ? kLabelFullMs : 0)) return 0;
  }
  const int now = GetTime();
  uint32_t rest = kRestForever;
  // The shelf opens once the pointer stayed on its tab, closes once it left.
  if (tab_hovered_ && !open_) rest = std::min(rest, RestUntil(now, tab_hover_start_ + kTabHoverMs + 1));
  if (open_ && !sticky_ && !pointer_over_) rest = std::min(rest, RestUntil(now, pointer_left_time_ + kLeaveMs + 1));
  return rest;
}

bool CPotionInventoryLayer::OnTimer(int timer_id, int, int param) {
  switch (timer_id) {
    case kCrowTimer:
      SetOpen(false, false);
      break;
    case kHintBlinkTimer:
      // The slot number travels as the timer's parameter. The shelf may have closed in the 1500 ms
      // since the hint, and then neither the blink nor the end of stickiness is needed, as closing
      // has already cleared sticky_.
      if (open_ && param >= 0 && param < kPotionCount && blink_ != nullptr) {
        const PotionSlot& slot = slots_[param];
        blink_->StartWithImage(slot.slot_picture, 3, slot.rect.left, slot.rect.top);
        // Counted from the hint itself, the shelf is held open for 1500 + 3500 = 5000 ms.
        AddTimer(kStickyEndTimer, kStickyEndMs, 1, 0);
      }
      break;
    case kStickyEndTimer:
      // This does not close the shelf by itself. OnTick does so on its next run if the pointer is
      // away and left more than 100 ms ago.
      sticky_ = false;
      break;
    default:
      break;
  }
  return true;
}

void CPotionInventoryLayer::OnNotify(int source_id, int event, int value1, intptr_t value2, int param) {
  if (source_id != rid::ANI_ADVENTURE_HINT || event != kNotifyKeyFrame || hint_effect_ == nullptr) return;
  // At the last key the sparks stop and the object whose number came along as the parameter glows.
  // A bounce sounds only in a longer flight, as key 2 of a short one is no landing on a slot.
  if (value2 == 1) {
    if (hint_emitter_ != nullptr) hint_emitter_->emitting_ = false;
    if (owner_ != nullptr) owner_->ShowObjectGlow(param);
    PlaySound(rid::IDR_OGG_HINT_END);
  } else if (value1 == kBounceKey && hint_effect_->key_frame_count_ >= kBounceMinKeys) {
    PlaySound(rid::IDR_OGG_HINT_BOUNCE);
  }
}

void CPotionInventoryLayer::PlaySound(int id) {
  // The global screen manager stands in when the layer has none of its own; with neither, the
  // sound is skipped.
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  if (manager != nullptr && manager->SoundController != nullptr) manager->SoundController->PlaySample(id);
}

// ---- Drawing -----------------------------------------------------------------------------

const char* CPotionInventoryLayer::SlotText(const CSMLayerConstantValue* array, int slot) const {
  // The kind is checked before the cast. A list shorter than the shelf or an empty entry gives
  // null, which DrawLabel takes as nothing to draw.
  if (array == nullptr || array->kind_ != kConstantStringArray) return nullptr;
  const auto& texts = static_cast<const CSMLayerConstantStringArray*>(array)->elements_;
  return slot < static_cast<int>(texts.size()) && texts[slot] != nullptr ? texts[slot]->c_str() : nullptr;
}

// The left edge comes from the scaled width, while the frame is cut for the unscaled one because
// the matrix scales its pieces with the text. A text 200 wide at scale 0.8 takes 160 pixels, so
// centred on 500 it starts at 420.
void CPotionInventoryLayer::DrawLabel(int centre_x, const char* text, int y, int alpha, float scale) {
  CSMImageText* font = manager_ != nullptr ? manager_->Renderer->GetFont(rid::FONT_ADVENTURE_HINT) : nullptr;
  if (font == nullptr || text == nullptr || text[0] == 0) return;
  const int text_width = font->MeasureText(text);
  const int left = PotionLabelLeft(centre_x, static_cast<int>(static_cast<float>(text_width) * scale));
  CSMMatrix3 at;
  at.Scale(scale, scale);
  at.Translate(static_cast<float>(left), static_cast<float>(y));
  const ImageInfo frame = GetImageInfo(rid::IMG_HINTTEXT_GLOW);
  if (frame.width > 0) {
    // Centres the glow on the text line. A glow taller than the line gets a negative y: a line of
    // 30 and a glow of 50 give -10.
    const int frame_y = (font->line_height() - frame.height) / 2;
    for (const SpeechFramePiece& piece : SpeechFramePieces(text_width)) {
      const RECT source{piece.source_left, 0, piece.source_right, frame.height};
      CSMMatrix3 shift;
      shift.Translate(static_cast<float>(piece.x), static_cast<float>(frame_y));
      CSMMatrix3 placed;
      CSMMatrix3::Multiply(placed, at, shift);
      DrawImageById(rid::IMG_HINTTEXT_GLOW, 0, 0, &source, &placed, alpha);
    }
  }
  font->DrawTextWithMatrix(this, at, ALIGN_LEFT_TOP, text, alpha);
}

void CPotionInventoryLayer::OnDraw() {
  const int s = SlideOffset();
  // The tab keeps its place whatever the slide offset, and the frame is drawn after it.
  if (tab_hovered_ && tab_halo_ != nullptr) DrawImage(255, kTab.x - kHaloSize, kTab.y - kHaloSize, tab_halo_.get());
  DrawImageById(rid::IMG_POTION_ICON, kTab.x, kTab.y);
  // Out of sight the shelf draws nothing of itself.
  if (s < 768 - kFrame[0].at.y) {
    for (const FramePiece& piece : kFrame) DrawImageById(piece.image, piece.at.x, piece.at.y + s);
    if (CSMImageText* font = manager_ != nullptr ? manager_->Renderer->GetFont(rid::FONT_BUTTON_REGULAR) : nullptr;
        font != nullptr && !title_.IsEmpty()) {
      CSMMatrix3 at;
      at.Scale(kTitleScale, kTitleScale);
      at.Translate(static_cast<float>(kTitleX), static_cast<float>(kTitleY + s));
      font->DrawTextWithMatrix(this, at, ALIGN_TOP, title_, 255);
    }
    for (int k = 0; k < kPotionCount; ++k) {
      const PotionSlot& slot = slots_[k];
      // A potion being carried or already drunk is still marked present, but its slot has to look
      // empty.
      const bool away = (dragged_ != nullptr && dragged_->potion == k) || slot_in_use_ == k;
      // The halo comes before the shadow and the flask, so these cover its middle and only the rim
      // shows.
      if (slot.hovered && slot.present && !away && slot.halo != nullptr)
        DrawImage(255, slot.rect.left - kHaloSize, slot.rect.top + s - kHaloSize, slot.halo.get());
      if (!slot.present || away) {
        DrawImageById(slot.empty_shadow, slot.rect.left - kShadowMargin, slot.rect.top + s - kShadowMargin);
      } else {
        DrawImageById(slot.full_shadow, slot.rect.left - kShadowMargin, slot.rect.top + s - kShadowMargin);
        DrawImageById(slot.slot_picture, slot.rect.left, slot.rect.top + s);
      }
    }
    // The labels over every slot, so that no flask covers a label.
    for (int k = 0; k < kPotionCount; ++k) {
      const PotionSlot& slot = slots_[k];
      const int alpha = PotionLabelAlpha(slot.label_offset);
      // Alpha, not the hovered flag, decides here, so the label of a slot just left fades out
      // while another one fades in.
      if (alpha == 0) continue;
      const int centre = (slot.rect.left + slot.rect.right) / 2;
      DrawLabel(centre, SlotText(names_, k), kNameY + s, alpha, kNameScale);
      DrawLabel(centre, SlotText(descriptions_, k), kDescriptionY + s, alpha, kDescriptionScale);
    }
  }
  if (!open_) {
    const ImageInfo tab = GetImageInfo(rid::IMG_POTION_ICON);
    drawn_bounds_ = RECT{kTab.x, kTab.y, kTab.x + tab.width, kTab.y + tab.height};
  }
}

// ---- The pointer over the shelf ------------------------------------------------------------

bool CPotionInventoryLayer::OnTab(int x, int y) {
  // The point is turned into the icon's own pixels: (40, 700) on the screen tests pixel (13, 18).
  return HitTestImagePixel(rid::IMG_POTION_ICON, x - kTab.x, y - kTab.y, kHitThreshold, 0);
}

// Slot rectangles do not include the slide offset, so the answer holds only for a shelf at rest
// and open, which OnMouseMove checks first. Where rectangles overlap, the lower slot number wins.
int CPotionInventoryLayer::FindSlotAt(int x, int y) const {
  for (int k = 0; k < kPotionCount; ++k) {
    const PotionSlot& slot = slots_[k];
    if (!slot.present || k == slot_in_use_ || (dragged_ != nullptr && dragged_->potion == k)) continue;
    if (PtInRect(slot.rect, POINT{x, y})) return k;
  }
  return kNoPotion;
}

bool CPotionInventoryLayer::HitTest(int x, int y) {
  // A hidden shelf must not take the moves of the layers below it.
  if (!TakesInput()) return false;
  // While a potion is on its way the whole screen belongs to the shelf, so moves and the drop
  // reach it wherever the pointer is.
  if (dragged_ != nullptr || OnTab(x, y)) return true;
  if (!open_) return false;
  for (const FramePiece& piece : kFrame) {
    if (piece.image == kCentreImage) continue;
    if (HitTestImagePixel(piece.image, x - piece.at.x, y - piece.at.y, kHitThreshold, 0)) return true;
  }
  const ImageInfo centre = GetImageInfo(kCentreImage);
  return PtInRect(RECT{kCentreAt.x, kCentreAt.y, kCentreAt.x + centre.width, kCentreAt.y + centre.height},
                  POINT{x, y});
}

// Follows the pointer on the tab while the shelf is closed and on the slots while it is open.
// During a slide neither is looked up, because the pictures are not at their resting places.
void CPotionInventoryLayer::OnMouseMove(uint32_t, int x, int y) {
  if (!input_enabled_ || dragged_ != nullptr) return;
  if (ConversationLine(true) && !attention_) return;
  if (!open_ && !IsSliding()) {
    const bool on_tab = OnTab(x, y);
    if (on_tab && !tab_hovered_) {
      // Set only on entering the tab. Restarting it on each move would keep a moving pointer from
      // ever completing the 50 ms.
      tab_hover_start_ = GetTime();
      RedrawNeeded = 1;
    }
    tab_hovered_ = on_tab;
  }
  const int before = hovered_slot_;
  // Clearing all flags first leaves one hovered slot at most, and none during a slide.
  for (PotionSlot& slot : slots_) slot.hovered = false;
  if (open_ && !IsSliding()) {
    hovered_slot_ = FindSlotAt(x, y);
    if (hovered_slot_ == kNoPotion) {
      ChangeCursorShape(kCursorArrow);
    } else {
      ChangeCursorShape(kCursorHand);
      slots_[hovered_slot_].hovered = true;
    }
  }
  if (hovered_slot_ != before) RedrawNeeded = 1;
}

void CPotionInventoryLayer::OnHover(bool entering, uint32_t) {
  pointer_over_ = entering;
  if (entering) return;
  // Tested before the hover state is cleared, since afterwards there would be nothing left to tell
  // that a halo must vanish.
  if (tab_hovered_ || hovered_slot_ != kNoPotion) RedrawNeeded = 1;
  tab_hovered_ = false;
  hovered_slot_ = kNoPotion;
  for (PotionSlot& slot : slots_) slot.hovered = false;
  ChangeCursorShape(kCursorArrow);
  pointer_left_time_ = GetTime();
}

// ---- Hints --------------------------------------------------------------------------------

CAdventureObject* CPotionInventoryLayer::FindUsablePotion(CXMLZandricScene& scene, int32_t* slot) {
  // The slot number is written only together with a found object; on a null result the caller's
  // value stays as it was.
  if (owner_ == nullptr) return nullptr;
  for (int k = 0; k < kPotionCount; ++k) {
    // A potion the player cannot take is no hint.
    if (!slots_[k].present || k == slot_in_use_) continue;
    if (CAdventureObject* object = scene.FindObjectForPotion(*owner_, k)) {
      if (slot != nullptr) *slot = k;
      return object;
    }
  }
  return nullptr;
}

// Sends the hint off, sets the timer for the slot's blink and opens the shelf. Without a bar there
// is no flight, but the shelf still opens and the slot still blinks.
bool CPotionInventoryLayer::HintUsablePotion(CXMLZandricScene& scene, CGameAdventureUILayer* bar) {
  int32_t slot = kNoPotion;
  CAdventureObject* object = FindUsablePotion(scene, &slot);
  if (object == nullptr) return false;
  const RECT& rect = slots_[slot].rect;
  if (bar != nullptr) bar->FlyEffectToRect(hint_effect_, *object, hint_emitter_, rect.left, rect.top, rect.right, rect.bottom);
  AddTimer(kHintBlinkTimer, kHintBlinkMs, 1, slot);
  // Sticky, because the pointer is usually elsewhere and OnTick would close the shelf again right
  // away. A shelf that is already open keeps the stickiness it had.
  if (!open_) SetOpen(true, true);
  return true;
}

bool CPotionInventoryLayer::HintPotionToDrink(CGameAdventureUILayer* bar) {
  if (owner_ == nullptr) return false;
  for (int k = 0; k < kPotionCount; ++k) {
    // Potions are tried in slot order and the first that would act ends the search; later ones are
    // not asked.
    if (!slots_[k].present || k == slot_in_use_ || !owner_->TestPotionWithoutTarget(k)) continue;
    const POINT origin = owner_->GetHintOrigin();
    const POINT centre = SlotCentre(slots_[k].rect);
    // The flight glows no scene object at its end.
    if (bar != nullptr) bar->FlyEffect(hint_effect_, -1, hint_emitter_, origin.x, origin.y, centre.x, centre.y);
    AddTimer(kHintBlinkTimer, kHintBlinkMs, 1, k);
    if (!open_) SetOpen(true, true);
    return true;
  }
  return false;
}
