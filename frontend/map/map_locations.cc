// The map's locations: their records, the reveal of new ones, hover and the
// travel to a location's scene.
#include <algorithm>

#include "frontend/map/map_layer.h"
#include "frontend/map/map_location_table.h"
#include "frontend/map/scene_indexes.h"
#include "frontend/map/story_beats.h"
#include "frontend/transition_map/transition_map.h"
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "play/screen_messages.h"
#include "play/screens/zandric_screen.h"
#include "runtime/draw/draw_state.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/content/layer_content.h"
#include "ui/layers/screen.h"

namespace {

// A location's halo: white, 10 pixels around its colour picture.
constexpr uint32_t kHaloColour = 0xFFFFFF;
// Used both to build the halo and to shift its position, so the ring stays even around the
// picture.
constexpr int kHaloSize = 10;
constexpr int kHaloWeight = 4;
// A location takes the pointer where its colour picture is opaque, or
// nearly so (within 8 pixels), else on its name scroll.
constexpr int kColourHitThreshold = 10;
constexpr int kColourHitRadius = 8;
// The scroll is tested at the exact pixel, without the tolerance the colour picture gets.
constexpr int kScrollHitThreshold = 100;
// Hover of the gnome and the book: the picture's alpha above this.
constexpr int kPictureHitThreshold = 10;
// The text of the header scroll of the two castle locations sits a little
// above its middle.
constexpr int kHeaderTextRise = 7;
// The rolled ends of a name scroll (10 pixels), where no text goes, and two
// pixels more for a glyph that reaches past its advance.
constexpr int kScrollTextMargin = 12;

// A missing entry gives the layer's origin instead of a null pointer, so a record can still be
// built from incomplete data.
POINT PointOf(const CSMLayerConstantValue* array, int index) {
  const POINT* point = GetPointArrayEntry(array, index);
  return point != nullptr ? *point : POINT{0, 0};
}

}  // namespace

MapLocation::MapLocation() = default;
// Defined here and not in the header because the unique_ptr members need the complete CSMImage to
// delete it, and the header only declares that class.
MapLocation::~MapLocation() = default;

// ---- Records --------------------------------------------------------------------

std::unique_ptr<MapLocation> CMapLayer::BuildLocation(int32_t location, int32_t visit) {
  // Only builds the record; storing it and dropping pointers to the old one is left to
  // ReplaceLocation.
  auto record = std::make_unique<MapLocation>();
  record->location = location;
  record->visit = visit;
  // A location without an entry (-1) falls back to row 0, so the table is never indexed below its
  // start.
  record->entry = std::max(0, map_table::EntryIndex(location, visit));
  const map_table::Entry& entry = map_table::kEntries[record->entry];
  record->bw_image_id = CSMResourceManager::GetResourceId(entry.bw_image);
  record->colour_image_id = CSMResourceManager::GetResourceId(entry.colour_image);
  const ImageInfo colour = GetImageInfo(record->colour_image_id);
  record->colour_width = colour.width;
  record->colour_height = colour.height;
  // Without the colour picture the halo stays null, while the rest of the record is still filled
  // in.
  if (CSMImage* picture = manager_->Renderer->GetImage(record->colour_image_id)) {
    record->halo_image.reset(CreateHaloImage(picture, kHaloColour, kHaloSize, kHaloWeight, 0));
  }
  record->bw_position = PointOf(bw_points_, record->entry);
  record->colour_position = PointOf(colour_points_, record->entry);
  record->halo_position = {record->colour_position.x - kHaloSize, record->colour_position.y - kHaloSize};

  const ImageInfo scroll = GetImageInfo(rid::IMG_MAP_SCROLL);
  const POINT scroll_at = PointOf(scroll_points_, record->entry);
  // The data gives the scroll's top left corner, but the record keeps its centre. A 120 by 40
  // scroll at (300, 200) gets (360, 220); HitTest subtracts the same halves to return to the
  // corner.
  record->name_centre = {scroll_at.x + scroll.width / 2, scroll_at.y + scroll.height / 2};
  const char* name = GetStringArrayEntry(location_names_, location);
  record->name_image.reset(ComposeScroll(rid::IMG_MAP_SCROLL, name, 0));
  if (location == scene::kCCL || location == scene::kCCW) {
    record->header_centre = cc_header_point_;
    record->header_image.reset(ComposeScroll(rid::IMG_MAP_HEADER_SCROLL, cc_header_text_, -kHeaderTextRise));
  }
  // Must come before the ingredient lookup, which reads SceneVisitsCache.
  if (manager_->ResourceManager != nullptr) LoadSceneVisits(*manager_->ResourceManager);
  record->ingredient = map_table::LocationIngredient(location, visit, *progress_, SceneVisitsCache);
  return record;
}

// Works on a copy because the text is drawn into the pixels, and the renderer's picture serves
// every location's scroll. A missing font or empty text still returns the bare scroll.
CSMImage* CMapLayer::ComposeScroll(int scroll_id, const char* text, int text_dy) {
  CSMImage* scroll = manager_->Renderer->GetImage(scroll_id);
  if (scroll == nullptr) return nullptr;
  CSMImage* image = manager_->Renderer->CreateImage(scroll->width_, scroll->height_);
  if (image == nullptr) return nullptr;
  if (image->pixels_ == nullptr || !image->CopyPixelsFromImage(*scroll)) {
    // No one else owns the copy yet, so a failure has to delete it here.
    delete image;
    return nullptr;
  }
  // Glyphs are composed premultiplied over the parchment.
  image->PremultiplyPixels();
  CSMImageText* font = manager_->Renderer->GetFont(rid::FONT_POTIONCARDLAB01);
  if (font != nullptr && text != nullptr && text[0] != 0) {
    // A name wider than the ribbon between the rolled ends is drawn smaller
    // to fit it, rather than running over the ends.
    const int room = image->width_ - 2 * kScrollTextMargin;
    const int width = font->MeasureText(text);
    // On a 200 pixel scroll the room is 200 - 24 = 176, so a 220 pixel name is drawn at 0.8. Names
    // that fit keep their size, and the test on room avoids a zero or negative scale on a tiny
    // picture.
    const float scale = width > room && room > 0 ? static_cast<float>(room) / static_cast<float>(width) : 1.0f;
    CSMMatrix3 at;
    at.Scale(scale, scale);
    at.Translate(static_cast<float>(image->width_ / 2), static_cast<float>(image->height_ / 2 + text_dy));
    font->SetTargetImage(image);
    font->DrawTextWithMatrix(this, at, ALIGN_CENTER, text, 255);
    // The font comes from the renderer and outlives this call; left set, it would keep pointing at
    // an image its owner may delete.
    font->SetTargetImage(nullptr);
  }
  return image;
}

// Null for a number out of range and for an empty slot. The pointer is valid only until
// ReplaceLocation rebuilds that location.
MapLocation* CMapLayer::GetLocation(int32_t location) const {
  if (location < 0 || location >= kSceneCount) return nullptr;
  return locations_[location].get();
}

void CMapLayer::ReplaceLocation(int32_t location, int32_t visit) {
  if (location < 0 || location >= kSceneCount) return;
  // The assignment below destroys the old record, so the hover pointer must let go of it first.
  // The new record starts unhovered until UpdateHover runs again.
  if (hovered_location_ == locations_[location].get()) hovered_location_ = nullptr;
  locations_[location] = BuildLocation(location, visit);
}

// ---- New locations --------------------------------------------------------------

void CMapLayer::SetNewLocations() {
  // Has to run before the reveal, which walks the pairs in new_pairs_.
  story::ApplyStoryBeat(story_beat_, *progress_, new_pairs_);
  if (story_beat_ == 12) ReplaceLocation(scene::kBTG, 2);
  // These beats leave the bowl as it is and reveal nothing.
  if (story_beat_ == story::kNoStoryBeat || story_beat_ == 13) return;
  RevealNewLocations();
}

void CMapLayer::RevealNewLocations() {
  bowl_full_ = true;
  lid_off_ = true;
  // The set keeps its pairs in ascending order of location, then visit.
  for (const VisitPair& pair : new_pairs_) {
    // The location indexes SceneFlags just below, so a number outside the map is skipped.
    if (pair.first < 0 || pair.first >= kSceneCount) continue;
    progress_->Working.SceneFlags[pair.first] = true;
    progress_->UpdateOpenLocation(pair.first, pair.second, true);
    // Follows the progress update because building a record reads the progress. With two visits of
    // one location in the set, the higher one is built last and stays.
    ReplaceLocation(pair.first, pair.second);
  }
  progress_->Commit();
}

bool CMapLayer::IsNewPair(int32_t location, int32_t visit) const {
  return new_pairs_.count({location, visit}) != 0;
}

// The pair is erased before the hover is recomputed: IsOpen refuses a location while its pair is
// in the set, so a resting pointer would otherwise miss it.
void CMapLayer::OnRevealDone(int32_t location) {
  const MapLocation* record = GetLocation(location);
  if (record == nullptr) return;
  new_pairs_.erase({record->location, record->visit});
  RecomputeHover();
  RedrawNeeded = 1;
  ResumeWaitingLab();
}

bool MapLocation::IsOpen(const CMapLayer& map) const {
  return map.progress_->GetOpenLocationVisit(location) != -1 && !map.IsNewPair(location, visit);
}

// The point is made relative to each picture's corner before its pixels are tested; the shared
// scroll picture stands in for the composed name scroll, which has the same size.
bool MapLocation::HitTest(CMapLayer& map, int x, int y) const {
  if (map.HitTestImagePixel(colour_image_id, x - colour_position.x, y - colour_position.y, kColourHitThreshold,
                            kColourHitRadius))
    return true;
  const ImageInfo scroll = map.GetImageInfo(rid::IMG_MAP_SCROLL);
  return map.HitTestImagePixel(rid::IMG_MAP_SCROLL, x - (name_centre.x - scroll.width / 2),
                               y - (name_centre.y - scroll.height / 2), kScrollHitThreshold, 0);
}

// ---- Hover ----------------------------------------------------------------------

bool CMapLayer::HasArrivedBug(const MapLocation& location) const {
  // A mover carries its location in kind_ and the visit in state_. Both must match, so a bug that
  // came for another visit does not count.
  for (const PathMover& mover : movers_) {
    if (mover.arrived_ && mover.kind_ == location.location && mover.state_ == location.visit) return true;
  }
  return false;
}

// For changes that happen under a pointer that has not moved.
void CMapLayer::RecomputeHover() {
  UpdateHover(last_mouse_.x, last_mouse_.y);
}

void CMapLayer::UpdateHover(int x, int y) {
  // During a conversation the hover and the cursor keep their last state.
  if (IsConversationRunning()) return;
  MapLocation* hovered = nullptr;
  // Where locations overlap, the highest number wins. The loop goes on after a hit so that the
  // hovered flag of the remaining records is cleared too.
  for (int32_t i = kSceneCount - 1; i >= 0; --i) {
    MapLocation* location = locations_[i].get();
    if (location == nullptr) continue;
    location->hovered = false;
    if (hovered != nullptr) continue;
    // A completed visit no longer takes the pointer. An arrived bug admits its location even while
    // the pair still waits in new_pairs_ and IsOpen says no.
    const bool candidate =
        (location->IsOpen(*this) && !progress_->IsVisitCompleted(location->location, location->visit)) ||
        HasArrivedBug(*location);
    if (candidate && location->HitTest(*this, x, y)) hovered = location;
  }
  if (hovered != nullptr) hovered->hovered = true;
  if (hovered != hovered_location_) RedrawNeeded = 1;
  hovered_location_ = hovered;
  // While arrivals are pending the gnome and the book keep their old flags, which the cursor
  // choice below still reads.
  if (!arrivals_pending_) {
    const bool gnome = HitTestImagePixel(rid::IMG_MAP_GNOME, x - gnome_point_.x, y - gnome_point_.y,
                                         kPictureHitThreshold, 0);
    const bool potion = potion_card_ != nullptr;
    const POINT book = potion ? book_open_point_ : book_closed_point_;
    const bool book_hit = HitTestImagePixel(potion ? rid::IMG_MAP_BOOK_OPEN : rid::IMG_MAP_BOOK_CLOSED,
                                            x - book.x, y - book.y, kPictureHitThreshold, 0);
    if (gnome != gnome_hovered_ || book_hit != book_hovered_) RedrawNeeded = 1;
    gnome_hovered_ = gnome;
    book_hovered_ = book_hit;
  }
  if (hovered_location_ != nullptr || gnome_hovered_ || book_hovered_) {
    manager_->SetCursorShape(kCursorHand);
    manager_->SetCursorLocked(true);
  } else if (manager_->IsCursorLocked()) {
    manager_->ResetCursor();
  }
}

// ---- Travel ---------------------------------------------------------------------

void MapLocation::Enter(CMapLayer& map) const {
  CSMScreenManager& manager = *map.manager_;
  NotifyOverlayScreen(manager, msg::kTransitionAbort);
  // The current indexes must name the visit to be played, which may differ from the record's own
  // pair, and they are set before the new screen is constructed.
  const VisitPair place = story::ResolveLocationVisit(location, visit, *map.progress_);
  CurrentSceneIndex = place.first;
  CurrentVisitIndex = place.second;
  CurrentActivityIndex = 0;
  manager.ResetCursor();
  // It resumes the visit the player left unfinished there, if there is one.
  manager.ChangeScreen(new CGameZandricScreen(true));
  // Goes through the local manager reference, so neither the map nor this record is used after the
  // change of screen.
  if (manager.SoundController != nullptr) manager.SoundController->PlaySample(rid::IDR_OGG_LOCATION_ZOOM);
}
