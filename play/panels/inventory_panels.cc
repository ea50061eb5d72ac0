/*
 * Turns the objects still to be found into two panels. DescribeFindRow reduces an object to a
 * text, a total and the pieces left; SetFindList fills the rows from that and starts their
 * entrance. UpdateFindList describes the rows again after a find and compares them with texts_ and
 * struck_, so SetFindList has to run first. The small panel draws its icon, count and caption
 * directly.
 */
#include "play/panels/inventory_panels.h"

#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_objects.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_content.h"

namespace {

AnimationKeyFrame Key(float scale, int alpha, int duration, bool visible = true) {
  AnimationKeyFrame key;
  key.scale_x = key.scale_y = scale;
  key.alpha = alpha;
  key.duration = duration;
  key.visible = visible ? 1 : 0;
  return key;
}

// A: a row with something left appears; B: a row whose object is found;
// C: a group's count changes; D: a row becomes found; E: the strike line.
const AnimationKeyFrame kRowShows[] = {Key(1.0f, 0, 0), Key(1.2f, 192, 300), Key(1.0f, 255, 400)};
const AnimationKeyFrame kRowShowsFound[] = {Key(1.0f, 0, 0), Key(1.2f, 64, 300), Key(1.0f, 128, 400)};
const AnimationKeyFrame kRowCountChanges[] = {Key(1.0f, 255, 0), Key(1.2f, 255, 300), Key(1.0f, 255, 400)};
const AnimationKeyFrame kRowBecomesFound[] = {Key(1.0f, 255, 0), Key(1.0f, 128, 400)};
// Hidden and a fifth of full width, so that kStrike ends with the line at its whole width after
// 400 ms.
AnimationKeyFrame StrikeStart() {
  AnimationKeyFrame key = Key(1.0f, 255, 0, false);
  key.scale_x = 0.2f;
  return key;
}
const AnimationKeyFrame kStrike[] = {StrikeStart(), Key(1.0f, 255, 400)};

// A null effect is skipped, so callers may pass on a failed lookup. With start false the frames
// are set but not started here.
template <size_t N>
void Play(CSMAnimationEffect* effect, const AnimationKeyFrame (&frames)[N], bool start) {
  if (effect == nullptr) return;
  effect->SetKeyFrames(frames, static_cast<int>(N), true, false);
  if (start) effect->Start();
}

// Row r waits 500 + 100 * r ms: the first row 500, the twelfth 1600.
constexpr int kFirstRowDelayMs = 500;
constexpr int kRowStaggerMs = 100;

}  // namespace

// A visible piece counts as still to find. The walk begins at the object given, so a group has to
// be passed by its leader. Three pieces with one found read "(2)", with all found "(3)"; a lone
// collection object gets no count.
FindRow DescribeFindRow(const CGameBaseObject* object) {
  FindRow row;
  if (object == nullptr) return row;
  if (object->GetKind() == kCollectionObjectKind) {
    const auto* leader = static_cast<const CCollectionObject*>(object);
    if (leader->next_in_group_ != nullptr) {
      for (const CCollectionObject* piece = leader; piece != nullptr; piece = piece->next_in_group_) {
        ++row.total;
        row.left += piece->IsVisible() ? 1 : 0;
      }
      row.text.Format("%s (%d)", object->display_name_.c_str(), row.left > 0 ? row.left : row.total);
      return row;
    }
  }
  row.total = 1;
  row.left = object->IsVisible() ? 1 : 0;
  row.text = object->display_name_;
  return row;
}

// ---- CInventoryLargeLayer ------------------------------------------------------------

CInventoryLargeLayer::CInventoryLargeLayer() : CSlidingLayer("Data\\InventoryLarge.xml") {}

// Relies on the text ids following TEXT_OBJECT1 without a gap. Null when the lookup gives no
// animation effect.
CSMAnimationEffect* CInventoryLargeLayer::TextEffect(size_t row) {
  return dynamic_cast<CSMAnimationEffect*>(FindFrameProcessor(rid::TEXT_OBJECT1 + static_cast<int>(row)));
}

CSMAnimationEffect* CInventoryLargeLayer::LineEffect(size_t row) {
  return dynamic_cast<CSMAnimationEffect*>(FindFrameProcessor(rid::LINE_OBJECT1 + static_cast<int>(row)));
}

CSMString CInventoryLargeLayer::RowText(size_t row) const {
  return row < kFindListSize ? texts_[row] : CSMString();
}

// Keeps the right end of the line image: for an image 300 wide and a text of 180, columns 120 to
// 300. With a wider text or no font, no part is cut here.
void CInventoryLargeLayer::FitLine(CSMAnimationEffect* line, const CSMString& measured) {
  if (line == nullptr || manager_ == nullptr) return;
  CSMImageText* font = manager_->Renderer->GetFont(rid::FONT_WRITING02);
  const ImageInfo image = GetImageInfo(rid::IMG_FOUND_LINE);
  const int width = font != nullptr ? font->MeasureText(measured) : image.width;
  line->SetImageId(rid::IMG_FOUND_LINE);
  if (width < image.width) {
    const RECT part{image.width - width, 0, image.width, image.height};
    line->SetSourceRect(&part);
  }
}

void CInventoryLargeLayer::SetFindList(const FindList& objects) {
  for (size_t row = 0; row < kFindListSize; ++row) {
    const FindRow described = DescribeFindRow(objects[row]);
    CSMAnimationEffect* text = TextEffect(row);
    CSMAnimationEffect* line = LineEffect(row);
    texts_[row] = described.text;
    // An empty row has left 0 too, so without the test of total it would count as struck.
    struck_[row] = described.total > 0 && described.left == 0;
    const int delay = kFirstRowDelayMs + kRowStaggerMs * static_cast<int>(row);
    if (described.total == 0) {
      // Nothing to find in this row: it stays empty.
      if (text != nullptr) {
        text->Stop();
        text->SetText("");
      }
      if (line != nullptr) Play(line, kStrike, false);
      continue;
    }
    if (text != nullptr) {
      text->start_delay_ = delay;
      text->SetText(described.text);
      if (described.left > 0) {
        Play(text, kRowShows, true);
      } else {
        Play(text, kRowShowsFound, true);
      }
    }
    if (line != nullptr) {
      // A group's text shows its total once found, so the line is measured on that text now;
      // UpdateFindList strikes it without fitting it again.
      CSMString measured = described.text;
      if (described.total > 1)
        measured.Format("%s (%d)", objects[row]->display_name_.c_str(), described.total);
      FitLine(line, measured);
      line->start_delay_ = delay;
      // A row found earlier brings its line in together with the text; for the others the strike
      // frames wait until UpdateFindList starts them.
      if (struck_[row]) {
        Play(line, kRowShows, true);
      } else {
        Play(line, kStrike, false);
      }
    }
  }
  if (CSMAnimationEffect* first = TextEffect(0)) first->notify_layer_ = true;
}

void CInventoryLargeLayer::UpdateFindList(const FindList& objects) {
  CSMImageText* font = manager_ != nullptr ? manager_->Renderer->GetFont(rid::FONT_WRITING02) : nullptr;
  for (size_t row = 0; row < kFindListSize; ++row) {
    const FindRow described = DescribeFindRow(objects[row]);
    if (described.total == 0) continue;
    CSMAnimationEffect* text = TextEffect(row);
    if (text != nullptr && font != nullptr) text->font_ = font;
    // Three pieces go from "(3)" to "(2)" to "(1)"; at the last find the text returns to "(3)" and
    // the dimming below plays instead of the bump.
    if (described.total > 1 && described.text.view() != texts_[row].view()) {
      texts_[row] = described.text;
      if (text != nullptr) {
        text->start_delay_ = 0;
        text->SetText(described.text);
      }
      if (described.left > 0) Play(text, kRowCountChanges, true);
    }
    // Tested apart from the text, because a group whose pieces all go between two calls reads
    // "(3)" before and after. struck_ keeps the strike from playing again on later updates.
    if (described.left == 0 && !struck_[row]) {
      struck_[row] = true;
      if (text != nullptr) text->start_delay_ = 0;
      Play(text, kRowBecomesFound, true);
      if (CSMAnimationEffect* line = LineEffect(row)) {
        line->start_delay_ = 0;
        Play(line, kStrike, true);
      }
    }
  }
}

void CInventoryLargeLayer::OnNotify(int source_id, int event, int value1, intptr_t value2, int) {
  if (event != kNotifyKeyFrame) return;
  if (source_id == rid::TEXT_OBJECT1 && value1 == 1) {
    // Turned off so that later animations of this row don't repeat the sound; SetFindList turns it
    // on again.
    if (CSMAnimationEffect* first = TextEffect(0)) first->notify_layer_ = false;
    if (manager_ != nullptr && manager_->SoundController != nullptr)
      manager_->SoundController->PlaySample(rid::IDR_OGG_BOOK_PAGE);
  } else if (source_id == rid::TEXT_OBJECT12 && value2 == 1) {
    if (CSMAnimationEffect* last = TextEffect(kFindListSize - 1)) last->notify_layer_ = false;
  }
}

// ---- CInventorySmallLayer ------------------------------------------------------------

CInventorySmallLayer::CInventorySmallLayer() : CSlidingLayer("Data\\InventorySmall.xml") {}

void CInventorySmallLayer::OnDraw() {
  if (icon_ != 0) {
    // Without content_ or manager_ the flag stays false and a later draw tries again.
    // SetIngredient clears it when the icon changes.
    if (!icon_loaded_ && content_ != nullptr && manager_ != nullptr) {
      manager_->ResourceManager->AcquireImage(icon_, content_->deferred_images_);
      icon_loaded_ = true;
    }
    DrawImageById(icon_, 30, 35);
  }
  CSMImageText* font = manager_ != nullptr ? manager_->Renderer->GetFont(rid::FONT_WRITING02) : nullptr;
  if (font == nullptr) return;
  CSMString count;
  count.Format("(%d)", count_);
  font->DrawText(this, 200, 90, ALIGN_CENTER, count, -1, 255);
  font->DrawText(this, 200, 60, ALIGN_CENTER, caption_, -1, 255);
}
