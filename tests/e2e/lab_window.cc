// The potion lab in a real window: the game as it starts (the Linux
// services, the splash screens, this build's data set), except that after
// the splash a player of its own, who has gathered the ingredients of a
// potion in the scenes, comes into the lab for the visit that brews it and
// the lab screen opens with the game's own visit script: the second visit
// (Resolve Dissolve), with ZANDRIC_LAB_VISIT=11 the eleventh (O2U) or
// with 16 the last one (the Twitterpated Dragon), the potions of the
// visits before made.
// The program tells the script beside it what a player sees: "book" when
// the recipe book has opened by itself and faded in; "at NAME X Y" for
// every thing of the recipe that can be clicked, where it takes a click,
// each time it becomes clickable; "state NAME S" when a thing of the
// recipe changes state; "event KIND NAME" for the visit's events; "paused
// CONVERSATION N" once the conversation waits at its Nth pausing line with
// its face panel fully up, so that a click reaches the lab again; "held
// NAME" (or "held -") when the pointer takes up or lets go of a thing; "made"
// when the potion is made and its card lies on the open book; and "saved
// potion=P visit=V" once the visit is complete, read back from the
// player's file (P: the potion is in it, V: the progress goes on at the
// map). The window opens windowed (1024 x 768) so that the points are the
// window's.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "gamedata/players/story_counts.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "lab/book/book_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_once.h"
#include "runtime/resources/resource_manager.h"
#include "support/brambleby_window.h"
#include "support/scene_points.h"

CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

namespace {

// A visit the program can open: its index, the potion it brews and the
// things of its recipe, watched for their states.
struct Visit {
  int32_t index;
  int32_t potion;
  std::vector<const char*> watched;
};
const Visit kVisits[] = {
    {1, 0, {"LAB_TEACUP", "LAB_BBDCRYSTAL", "LAB_SROFORGETMENOT", "LAB_SUGAR", "LAB_TABLE", "LAB_POT", "LAB_MAP",
            "P02_CUPTABLE", "P02_CRYSTALINCUP", "P02_CRYSTALANI03"}},
    {15, 13, {"LAB_FKHDRAGONBREATH", "LAB_TKSPASSIONFRUIT", "LAB_PRSPRIMROSE", "LAB_BMBDANDELION",
              "LAB_DVIANGELICA", "LAB_WWSBUNNIES", "LAB_POT", "LAB_MAP", "P15_TWITTERPATEDWATER", "P15_TUBBUNNY4"}},
    {10, 10, {"LAB_SAUCEPAN", "LAB_LADLE", "LAB_ADACOPPERBOWL", "LAB_SCLBARNACLEBEARDS", "LAB_HTHEYEOFNEWT",
              "LAB_FRPGRAINSOFSAND", "LAB_NBFGRIFFONFEATHERS", "LAB_PRSSNAILTRAILS", "LAB_FKHDRAGONBREATH",
              "LAB_CCWBELLOWS", "LAB_TABLE", "LAB_POT", "LAB_MAP", "P11_PAN", "P11_LADLEWATER", "P11_WATER",
              "P11_BOWL", "P11_SAND", "P11_BOWLGREEN"}},
};

// The visit of ZANDRIC_LAB_VISIT (a visit number), the second by default.
const Visit& ChosenVisit() {
  const char* number = std::getenv("ZANDRIC_LAB_VISIT");
  const int32_t index = number != nullptr ? std::atoi(number) - 1 : 1;
  for (const Visit& visit : kVisits) {
    if (visit.index == index) return visit;
  }
  return kVisits[0];
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class LabWindowLayer : public CGameLabLayer {
 public:
  using CGameLabLayer::CGameLabLayer;

  void OnScriptEvent(const ScriptEvent& event) override {
    if (!ProbeMode) Say("event " + event.kind.str() + " " + event.name.str());
    CGameLabLayer::OnScriptEvent(event);
  }

  bool OnTick() override {
    const bool changed = CGameLabLayer::OnTick();
    CGameLabScreen* screen = LabScreen();
    if (!book_told_ && screen != nullptr && screen->book_ != nullptr && screen->book_->IsVisible() &&
        screen->book_->alpha_ == 255) {
      book_told_ = true;
      Say("book");
    }
    TellPause();
    const int32_t held = bar_ != nullptr ? bar_->HeldItem() : -1;
    if (held != held_) {
      held_ = held;
      Say("held " + (held > 0 ? NameOf(held).str() : std::string("-")));
    }
    for (const char* name : ChosenVisit().watched) {
      const int state = GetObjectState(name);
      auto [it, fresh] = states_.emplace(name, state);
      if (!fresh && it->second == state) continue;
      it->second = state;
      Say("state " + std::string(name) + " " + std::to_string(state));
      if (state == kStateActive || state == kStateActiveMask) TellWhere(name);
    }
    if (!made_told_ && just_acquired_) {
      made_told_ = true;
      Say("made");
    }
    if (!saved_told_ && VisitCompleted()) {
      saved_told_ = true;
      CUserData saved;
      const bool read = saved.Load(CurrentUser.PlayerId);
      std::printf("saved potion=%d visit=%d\n", read && saved.Progress.Saved.PotionAcquired[ChosenVisit().potion] ? 1 : 0,
                  read && saved.ResumePlace == story::kResumeMap ? 1 : 0);
      std::fflush(stdout);
    }
    return changed;
  }

 private:
  // A click on the scene is swallowed while the conversation's face panel
  // rises, even at a pausing line.
  void TellPause() {
    CSMString conversation;
    int pause = 0;
    const bool paused = effects_ != nullptr && effects_->GetConversationState(&conversation, &pause) &&
                        effects_->FacePanelProgress() == 255;
    if (!paused) return;
    const std::string told = conversation.str() + " " + std::to_string(pause);
    if (told == pause_told_) return;
    pause_told_ = told;
    Say("paused " + told);
  }

  void TellWhere(const char* name) {
    const CGameBaseObject* object = scene()->FindObject(CSMResourceManager::GetResourceId(name));
    if (object == nullptr) return;
    if (std::optional<POINT> at = ClickPointOn(*this, *object)) {
      std::printf("at %s %d %d\n", name, at->x, at->y);
      std::fflush(stdout);
    }
  }

  std::map<std::string, int> states_;
  std::string pause_told_;
  int32_t held_ = -1;
  bool book_told_ = false;
  bool made_told_ = false;
  bool saved_told_ = false;
};

class LabWindowScreen : public CGameLabScreen {
 public:
  LabWindowScreen() : CGameLabScreen(false) {}
  CGameZandricLayer* CreatePlayLayer() override {
    const std::string code = LabFileCodes[ChosenVisit().index];
    return new LabWindowLayer(("Data\\Lab\\" + code + "_Layer.xml").c_str(),
                              ("Data\\Lab\\" + code + "_Scene.xml").c_str());
  }
};

// After the splash screens: the player has gathered the potion's
// ingredients and comes into the lab for the visit that brews it.
CSMScreen* OpenTheLab() {
  const Visit& visit = ChosenVisit();
  e2e::StandOn(kLabSceneIndex, visit.index);
  ProgressRecord& progress = CurrentUser.Progress.Working;
  for (int32_t earlier = 0; earlier < kPotionCount; ++earlier) {
    if (PotionToLabVisit(earlier) >= visit.index) continue;
    progress.PotionAcquired[earlier] = true;
    progress.PotionCardAcquired[earlier] = true;
  }
  progress.PotionCardAcquired[visit.potion] = true;
  progress.InProgressPotion = visit.potion;
  for (int32_t i : RecipeIngredients[visit.potion]) {
    if (i != kNoIngredient) progress.CollectedIngredients[visit.potion].insert(i);
  }
  // The spoiled-potion hint has been seen: no dialog hides the lab.
  CurrentUser.ShownHintBits |= hint_bits::kPotionReset;
  return new LabWindowScreen();
}

}  // namespace

int main(int argc, char** argv) { return e2e::RunBramblebyWindow(argc, argv, &OpenTheLab); }
