/*
 * Draws the map and handles its mouse, keys, ticks, timer and effect notices. OnCreate reads the
 * layout and builds the locations from the progress, and the drawing and input rely on both. The
 * hover state decides what a click does, and OnTick turns it into the hover times that OnDrawOver
 * fades the ingredient names by. OnNotify joins the animations together, as the end of one effect
 * starts the next step of the bowl, the reveals or the ingredient arrivals.
 */
#include "frontend/map/map_layer.h"

#include <algorithm>

#include "frontend/destinations.h"
#include "frontend/map/map_location_table.h"
#include "frontend/map/scene_indexes.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/cards/potion_card_layer.h"
#include "runtime/core/picture_size.h"
#include "runtime/draw/draw_state.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "ui/content/layer_content.h"
#include "ui/layers/screen.h"

namespace {

// The halos of the gnome and the book.
constexpr uint32_t kHaloColour = 0xFFFFFF;
// The halo pictures are drawn this many pixels up and to the left of their object, so the size
// they are made with and the offset in OnDraw must stay equal.
constexpr int kHaloSize = 10;
constexpr int kHaloWeight = 4;
// A hovered location's ingredient name fades in from 250 to 450 ms.
constexpr int kNameFadeStart = 250;
constexpr int kNameFadeLength = 200;
// Has to be kNameFadeStart + kNameFadeLength. hover_time is clamped to it, so a smaller value
// would keep the names from becoming fully opaque.
constexpr int kHoverTimeMax = 450;
// The potion's name on the book.
constexpr int kPotionNameX = 157;
constexpr int kPotionNameY = 675;
constexpr int kPotionNameMaxWidth = 117;
// The timer that starts the bugs once the bowl has spilled.
constexpr int kBugStartTimer = 1522;

}  // namespace

// progress must not be null, as OnCreate and OnDraw use it unchecked.
CMapLayer::CMapLayer(CProgressData* progress, bool opened_from_menu)
    : CSMLayer("Data\\Map.xml"), opened_from_menu_(opened_from_menu), progress_(progress) {}

CMapLayer::~CMapLayer() = default;

// ---- Creation ---------------------------------------------------------------

void CMapLayer::OnStart() {
  RegisterUpdate();
  RegisterMouseMoves();
  RegisterMouse();
  RegisterChars();
}

void CMapLayer::OnCreate() {
  gnome_point_ = GetPointConstant(rid::POINT_MAP_GNOME);
  bowl_point_ = GetPointConstant(rid::POINT_MAP_BOWL);
  ingredients_origin_ = GetPointConstant(rid::POINT_MAP_INGREDIENTS_ORIGIN);
  scl_fill_point_ = GetPointConstant(rid::POINT_MAP_SCLFILL);
  book_open_point_ = GetPointConstant(rid::POINT_MAP_BOOK_OPEN);
  book_closed_point_ = GetPointConstant(rid::POINT_MAP_BOOK_CLOSED);
  cc_header_point_ = GetPointConstant(rid::POINT_MAP_CC_HEADER);
  // Without content the arrays and the header text keep their initial values, and only the points
  // above are read.
  if (content_ != nullptr) {
    auto array = [&](int id) { return content_->GetArrayConstant(id, true); };
    bw_points_ = array(rid::POINTARRAY_MAP_LOCATIONS_BW);
    colour_points_ = array(rid::POINTARRAY_MAP_LOCATIONS_COLOR);
    scroll_points_ = array(rid::POINTARRAY_MAP_SCROLLS);
    ingredient_offsets_ = array(rid::POINTARRAY_INGREDIENT_LOCATION_OFFSETS);
    // The table names each location's path as text, so the name is turned into a resource id
    // first.
    for (int entry = 0; entry < map_table::kEntryCount; ++entry)
      location_paths_[entry] = array(CSMResourceManager::GetResourceId(map_table::kEntries[entry].path));
    // Counts up from the first bowl path, so the ids of these paths must be consecutive and in
    // order.
    for (int k = 0; k < kMoverCount; ++k) bowl_paths_[k] = array(rid::POINTARRAY_PATH_BOWL01 + k);
    location_names_ = array(rid::STRING_LOCATION_NAMES);
    ingredient_names_ = array(rid::STRING_POTION_INGREDIENT_NAMES);
    const char* header = content_->GetStringConstant(rid::STRING_LOCATION_CC_HEADER, true);
    cc_header_text_ = header != nullptr ? header : "";
  }
  const bool potion = story::IsPotion(progress_->Working.InProgressPotion);
  // The book's halo is chosen once, by the potion in progress, while OnDraw picks the open or
  // closed book by potion_card_. The shapes match only if a card is attached just when a potion is
  // in progress.
  gnome_halo_.reset(CreateHaloImageById(rid::IMG_MAP_GNOME, kHaloColour, kHaloSize, kHaloWeight, 0));
  book_halo_.reset(CreateHaloImageById(potion ? rid::IMG_MAP_BOOK_OPEN : rid::IMG_MAP_BOOK_CLOSED, kHaloColour,
                                       kHaloSize, kHaloWeight, 0));
  for (int32_t location = 0; location < kSceneCount; ++location) {
    // A negative visit is raised to 0, so a location without an open visit is still built and can
    // show its black and white area.
    locations_[location] = BuildLocation(location, std::max(0, progress_->GetOpenLocationVisit(location)));
  }
  SetNewLocations();
}

// ---- Drawing ------------------------------------------------------------------

void CMapLayer::OnDraw() {
  // The areas in black and white, each shared picture once; RSM's area is
  // the map's own until a visit of it is done.
  std::set<int> drawn;
  for (const auto& location : locations_) {
    if (location == nullptr || location->location == scene::kRSM) continue;
    // insert reports false for a picture id already drawn in this pass, which skips the other
    // locations that share it.
    if (!drawn.insert(location->bw_image_id).second) continue;
    DrawImageById(location->bw_image_id, location->bw_position.x, location->bw_position.y);
  }
  DrawImageById(rid::IMG_MAP_SCLFILL, scl_fill_point_.x, scl_fill_point_.y);
  // Drawn before the colour pictures, so that the location's own picture lies over its halo.
  if (hovered_location_ != nullptr && hovered_location_->IsOpen(*this)) {
    DrawImage(255, hovered_location_->halo_position.x, hovered_location_->halo_position.y,
              hovered_location_->halo_image.get());
  }
  for (const auto& location : locations_) {
    if (location == nullptr || !location->IsOpen(*this)) continue;
    // An open location shows its colour picture until the visit is completed. After that its area
    // stays black and white, and for RSM, left out of the first loop, that picture is drawn here.
    if (!progress_->IsVisitCompleted(location->location, location->visit)) {
      DrawImageById(location->colour_image_id, location->colour_position.x, location->colour_position.y);
    } else if (location->location == scene::kRSM) {
      DrawImageById(location->bw_image_id, location->bw_position.x, location->bw_position.y);
    }
  }
  // A separate pass, so that names, bugs and headers lie over the colour pictures of neighbouring
  // locations too.
  for (const auto& location : locations_) {
    if (location == nullptr || !location->IsOpen(*this)) continue;
    DrawCentred(location->name_image.get(), location->name_centre);
    if (!progress_->IsVisitCompleted(location->location, location->visit)) {
      // The bug lies at the end point of the location's path, where the rolling bug came to rest.
      // Without that point no bug is drawn.
      if (const POINT* end = GetPointArrayEntry(location_paths_[location->entry], kPathEndPoint))
        DrawRestingBug(*end, -kRestingBugTurn);
    }
    if (location->header_image != nullptr) DrawCentred(location->header_image.get(), location->header_centre);
  }
  DrawIngredientList();
  if (gnome_hovered_) DrawImage(255, gnome_point_.x - kHaloSize, gnome_point_.y - kHaloSize, gnome_halo_.get());
  DrawImageById(rid::IMG_MAP_GNOME, gnome_point_.x, gnome_point_.y);
  const bool potion = potion_card_ != nullptr;
  const POINT book = potion ? book_open_point_ : book_closed_point_;
  if (book_hovered_) DrawImage(255, book.x - kHaloSize, book.y - kHaloSize, book_halo_.get());
  DrawImageById(potion ? rid::IMG_MAP_BOOK_OPEN : rid::IMG_MAP_BOOK_CLOSED, book.x, book.y);
  if (potion) DrawPotionName();
  // Last, so that the rolling balls pass over everything else drawn here.
  DrawBowl();
}

void CMapLayer::DrawCentred(CSMImage* image, POINT centre) {
  if (image == nullptr) return;
  DrawImage(255, centre.x - image->width_ / 2, centre.y - image->height_ / 2, image);
}

void CMapLayer::DrawRestingBug(POINT at, float degrees) {
  const ImageInfo bug = GetImageInfo(rid::IMG_BUG_FULL);
  CSMMatrix3 transform;
  // The order matters: the bug's middle is moved to the origin, turned there and then moved to its
  // place. Turning after the last move would swing it round the map's corner.
  transform.Translate(-static_cast<float>(bug.width) / 2.0f, -static_cast<float>(bug.height) / 2.0f);
  transform.Rotate(degrees * kDegreesToRadians);
  transform.Translate(static_cast<float>(at.x), static_cast<float>(at.y));
  DrawImageById(rid::IMG_BUG_FULL, 0, 0, nullptr, &transform);
}

// Needs an attached card; OnDraw calls it only when potion_card_ is set.
void CMapLayer::DrawPotionName() {
  CSMImageText* font = manager_->Renderer->GetFont(rid::FONT_POTIONCARDLAB02);
  if (font == nullptr) return;
  const CSMString name = potion_card_->GetPotionName();
  const int width = font->MeasureText(name);
  CSMMatrix3 transform;
  // Long names are only shrunk, never enlarged: a width of 234 gives a scale of 0.5. Scaling comes
  // before the translation so that the position is not scaled with it.
  if (width > kPotionNameMaxWidth) {
    const float scale = static_cast<float>(kPotionNameMaxWidth) / static_cast<float>(width);
    transform.Scale(scale, scale);
  }
  transform.Translate(static_cast<float>(kPotionNameX), static_cast<float>(kPotionNameY));
  font->DrawTextWithMatrix(this, transform, ALIGN_LEFT, name, 255);
}

void CMapLayer::OnDrawOver() {
  CSMImageText* font = manager_->Renderer->GetFont(rid::FONT_ADVENTURE_HINT);
  if (font == nullptr) return;
  for (const auto& location : locations_) {
    // An ingredient number of kIngredientCount or more has no name to show.
    if (location == nullptr || !location->IsOpen(*this) || location->ingredient >= kIngredientCount) continue;
    if (location->hover_time <= kNameFadeStart) continue;
    const char* name = GetStringArrayEntry(ingredient_names_, location->ingredient);
    if (name == nullptr || name[0] == 0) continue;
    // At a hover time of 350 ms this gives 100 * 255 / 200 = 127, and at 450 ms the full 255.
    const int alpha = std::min(255, (location->hover_time - kNameFadeStart) * 255 / kNameFadeLength);
    const POINT* offset = GetPointArrayEntry(ingredient_offsets_, location->entry);
    int x = location->colour_position.x + location->colour_width / 2 + (offset ? offset->x : 0);
    const int y = location->colour_position.y + location->colour_height / 2 + (offset ? offset->y : 0);
    // The whole name stays on the picture.
    const int half = font->MeasureText(name) / 2;
    // x is the middle of the name: with a half width of 60, an x of 20 becomes 60. The inner max
    // keeps the upper bound from falling below the lower one for a very wide name, which
    // std::clamp does not allow.
    x = std::clamp(x, half, std::max(half, kPictureWidth - half));
    font->DrawText(this, x, y, ALIGN_CENTER, name, -1, alpha);
  }
}

// ---- Input --------------------------------------------------------------------

void CMapLayer::OnMouseMove(uint32_t, int x, int y) {
  last_mouse_ = {x, y};
  UpdateHover(x, y);
}

bool CMapLayer::OnLButtonDown(uint32_t, int x, int y) {
  last_mouse_ = {x, y};
  // A running conversation takes the click first, so nothing on the map reacts to it.
  if (AdvanceConversation()) return true;
  if (hovered_location_ != nullptr) {
    hovered_location_->Enter(*this);
    return true;
  }
  if (gnome_hovered_) {
    StartHintConversation();
    return true;
  }
  if (book_hovered_) {
    // The book opens over the map; the click still goes on.
    book_hovered_ = false;
    RedrawNeeded = 1;
    // The book is made only if a maker is set, and pushed only if the maker returns a screen;
    // otherwise the map stays on top.
    if (HasDestination(Destination::kPotionBook)) {
      if (CSMScreen* book = MakeDestination(Destination::kPotionBook)) manager_->PushScreen(book, false, false);
    }
    return false;
  }
  return false;
}

void CMapLayer::OnChar(uint32_t character, uint32_t, uint32_t) {
  // 27 is Escape. FinishBugMovers returns at once when no bug is rolling, so these keys do nothing
  // at other times.
  if (character == '\r' || character == 27 || character == ' ') FinishBugMovers();
}

// ---- Time ---------------------------------------------------------------------

bool CMapLayer::OnTick() {
  bool changed = false;
  // A negative step counts as 0, since it would turn the hover times round and move the bugs by a
  // negative time.
  const int elapsed = std::max(0, delta_);
  for (const auto& location : locations_) {
    if (location == nullptr) continue;
    const int before = location->hover_time;
    // Counts up while hovered and down afterwards, so a name fades out the way it came in. From
    // 400 ms, a step of 100 stops at 450.
    location->hover_time = std::clamp(before + (location->hovered ? elapsed : -elapsed), 0, kHoverTimeMax);
    if (location->hover_time != before) changed = true;
  }
  if (IsCardFading()) changed = true;
  if (AdvanceBugMovers(elapsed)) changed = true;
  return changed;
}

// Has to cover whatever OnTick moves: the card's fade, the bugs and the hover times. A new
// animation added there needs its case here too, or it may stand still while the layer rests.
uint32_t CMapLayer::TickRestMs() const {
  if (IsCardFading() || AnyBugMoving()) return 0;
  for (const auto& location : locations_) {
    if (location == nullptr) continue;
    // A name fading in or out.
    if (location->hovered ? location->hover_time < kHoverTimeMax : location->hover_time > 0) return 0;
  }
  return kRestForever;
}

bool CMapLayer::OnTimer(int timer_id, int, int) {
  // PlayBowlSpill sets this timer, so the bugs start while the spill is still showing.
  if (timer_id == kBugStartTimer) StartBugMovers();
  return true;
}

void CMapLayer::OnNotify(int source_id, int event, int, intptr_t value2, int param) {
  // Other events, and key frame notices with a different value2, are dropped before the ids are
  // looked at.
  if (event != kNotifyKeyFrame || value2 != 1) return;
  switch (source_id) {
    case rid::IMG_FOUND_LINE:
      // param is the effect's param_: the ingredient for a found line, the location for a reveal.
      OnFoundLineDone(param);
      break;
    case kBowlZoomDone:
      PlayBowlSpill();
      break;
    case kRevealDone:
      OnRevealDone(param);
      break;
    case kBowlFinalDone:
      PlayBowlReturn();
      break;
    case kBowlReturned:
      bowl_busy_ = false;
      RedrawNeeded = 1;
      // The last bug's arrival tries the waiting trip to the lab as well, since either the bowl or
      // the bugs may finish last.
      ResumeWaitingLab();
      break;
    default:
      break;
  }
}
