/*
 * Plays the interlude's steps one click at a time, each click fading out the step on show and
 * starting the next, until a one-shot timer set after the last step changes to the map.
 */
#include "frontend/comics/comic_interlude_screen.h"

#include "frontend/comics/comic_screen.h"
#include "frontend/destinations.h"
#include "frontend/screen_layers.h"
#include "gamedata/resource_name_table.h"
#include "runtime/screen/screen_manager.h"

namespace {

constexpr const char* kInterludeFile = "Data\\ComicInterlude1.xml";

// The comic is over: the map at its start position.
void ComicToMap(CSMScreenManager& manager) {
  manager.ChangeScreen(MakeDestination(Destination::kMapAfterComic));
}

}  // namespace

CComicInterludeLayer::CComicInterludeLayer() : CSMLayer(kInterludeFile) {}

CComicInterludeLayer::~CComicInterludeLayer() = default;

void CComicInterludeLayer::OnStart() {
  RegisterMouse();
}

void CComicInterludeLayer::OnCreate() {
  running_ = false;
  current_step_ = 1;
  steps_.Collect(*this, kInterludeFile, false);
}

void CComicInterludeLayer::StartFirstStep() {
  running_ = true;
  steps_.Start(0);
}

// current_step_ is the step to come, so k - 1 is the one on show: with three steps, clicks at k =
// 1 and 2 start steps 1 and 2, and k = 3 ends the comic.
void CComicInterludeLayer::NextStep() {
  const int k = current_step_;
  steps_.FadeOut(k - 1);
  if (k >= steps_.Count()) {
    // Clicks are ignored from here on, so the timer is set once; its 750 ms outlast the 500 ms
    // fade.
    running_ = false;
    AddTimer(kInterludeToMapTimer, kInterludeToMapMs, 1, 0);
    return;
  }
  steps_.Start(k);
  current_step_ = k + 1;
}

bool CComicInterludeLayer::OnLButtonDown(uint32_t, int, int) {
  if (running_ && steps_.AllFinished()) NextStep();
  return true;
}

bool CComicInterludeLayer::OnTimer(int timer_id, int, int) {
  if (timer_id == kInterludeToMapTimer) ComicToMap(*manager_);
  return false;
}

void CComicInterludeScreen::CreateLayers() {
  layer_ = AddScreenLayer(*this, new CComicInterludeLayer);
  PlayComicMusic(*this, rid::MUSIC_15);
}

void CComicInterludeScreen::OnShown() {
  layer_->StartFirstStep();
}
