// The story beat's conversations on the map: the one the map arrives with,
// the gnome's hint, and how a click moves a conversation on.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "frontend/map/map_layer.h"
#include "frontend/map/story_beats.h"
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/tables/scene_codes.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_text_effect.h"
#include "runtime/draw/draw_state.h"

namespace {

// The conversations whose end sends the bowl flying.
constexpr std::string_view kBowlConversations[] = {
    "LAB1_CONVO_MAP1", "LAB2_CONVO_MAP1", "LAB3_CONVO_MAP",      "LAB4_CONVO_MAP",  "GUH1_CONVO_MAP",
    "SRO3_CONVO_MAP",  "LAB5_CONVO_MAP",  "RSM2_CONVO_MAP",      "LAB9_CONVO_MAP",  "SCL3_CONVO_MAP_PRE1",
    "SCL3_CONVO_MAP2", "SCL5_CONVO_MAP",  "LAB13_CONVO_MAP",     "LAB14_CONVO_MAP", "LAB15_CONVO_MAP",
};

// The beat that ends with a conversation and no bowl.
constexpr int32_t kConversationOnlyBeat = 13;

}  // namespace

void CMapLayer::PlayArrivalConversation() {
  if (story_beat_ == story::kNoStoryBeat) return;
  const story::StoryBeat& beat = story::GetStoryBeat(story_beat_);
  if (beat.conversation != nullptr) {
    StartConversation(beat.conversation, beat.delay, beat.appear);
    if (story_beat_ == kConversationOnlyBeat) MarkStoryBeatSeen();
    return;
  }
  PlayBowlZoom(bowl_point_.x, bowl_point_.y);
  MarkStoryBeatSeen();
}

void CMapLayer::StartConversation(const char* id, int delay, bool appear) {
  RedrawNeeded = 1;
  if (effects_layer_ != nullptr) {
    effects_layer_->StartConversation(id, delay, appear);
  } else {
    // Without the effects layer nobody speaks: the beat goes on.
    OnConversationDone(CSMString(id));
  }
}

void CMapLayer::OnConversationDone(const CSMString& id) {
  const std::string_view done(id.c_str());
  if (done == std::string_view("LAB1_CONVO_MAP1")) {
    RecomputeHover();
    RedrawNeeded = 1;
    PlayBowlZoom(bowl_point_.x, bowl_point_.y);
    MarkStoryBeatSeen();
  } else if (std::find(std::begin(kBowlConversations), std::end(kBowlConversations), done) !=
             std::end(kBowlConversations)) {
    PlayBowlZoom(bowl_point_.x, bowl_point_.y);
  } else {
    RecomputeHover();
    RedrawNeeded = 1;
  }
  ResumeWaitingLab();
}

void CMapLayer::OnConversationLine(const CSMString&, int) {
  // The map's conversations have no pausing lines (the data is checked for
  // it), so nothing waits for the map here.
}

bool CMapLayer::AdvanceConversation() {
  if (!IsConversationRunning()) return false;
  // A line still fading in swallows the click.
  const CHintTextAniEffect* line = effects_layer_->line_popup_;
  if (line != nullptr && line->alpha_ < 255) return true;
  if (effects_layer_->IsConversationPaused()) return false;
  // The click that ends the conversation is the conversation's too: it
  // must not also take the player off the map before the beat is told.
  effects_layer_->AdvanceConversation(0, true);
  return true;
}

bool CMapLayer::IsConversationRunning() const {
  return effects_layer_ != nullptr && effects_layer_->conversation_active_;
}

void CMapLayer::StartHintConversation() {
  const bool first_map = CurrentSceneIndex == kLabSceneIndex && CurrentVisitIndex == 0;
  StartConversation(first_map ? "MAP_HINT_INTRO" : "MAP_HINT_NORMAL", 0, true);
}

void CMapLayer::MarkStoryBeatSeen() {
  if (story_beat_ >= 1 && story_beat_ <= story::kStoryBeatCount) CurrentUser.StoryBeatSeen[story_beat_] = true;
  story_beat_ = story::kNoStoryBeat;
  CurrentUser.PendingStoryBeat = story::kNoStoryBeat;
}

bool CMapLayer::IsTellingStory() const {
  return story_beat_ != story::kNoStoryBeat || IsConversationRunning() || bowl_busy_ || AnyBugMoving() ||
         !new_pairs_.empty();
}

void CMapLayer::ShowQuickContinue(bool shown) {
  if (effects_layer_ == nullptr) return;
  if (CSMLayer* button = effects_layer_->FindChild(rid::BTN_QUICK_CONTINUE)) button->SetVisible(shown);
}
