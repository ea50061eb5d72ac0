// The game commands the scene scripts send the play layer: the end of the
// adventure, potion cards and their screen, the potion in progress and the
// potion shelf, hint dialogs, and the fast transition to a scene prepared
// beforehand. One row per command; in a probe a row that would change the
// game only marks that it would act.
#include "frontend/overlay/effects_overlay_screen.h"
#include "gamedata/players/story_counts.h"
#include "gamedata/players/user_data.h"
#include "play/layer/rewards.h"
#include "play/layer/zandric_layer.h"
#include "play/screen_messages.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "runtime/screen/screen_manager.h"

namespace {

using Layer = CGameZandricLayer;

struct CommandRow {
  const char* name;
  // Marks the probe (else a probe runs nothing of it).
  bool marks;
  void (*run)(Layer& layer, const GameCommand& command);
};

// The top screen that is not closing already.
CSMScreenBase* TopOpenScreen(CSMScreenManager& manager) {
  const std::vector<CSMScreenBase*>& screens = manager.Screens();
  for (size_t i = screens.size(); i > 0; --i) {
    if (screens[i - 1]->fade_kind_ != kScreenFadeOut) return screens[i - 1];
  }
  return nullptr;
}

void NextActivity(Layer& layer, const GameCommand&) {
  if (layer.in_activity_start_ > 0) {
    // Not from inside the set-up or start of an activity: the next tick.
    layer.next_activity_deferred_ = true;
  } else if (layer.ActivityRunning && !layer.IsVisitEnding()) {
    // Once per activity: a second one while the visit ends does nothing.
    layer.StartNextActivity();
  }
}

void AcquirePotionCard(Layer&, const GameCommand& command) {
  if (story::IsPotion(command.value1)) CurrentUser.Progress.Working.PotionCardAcquired[command.value1] = true;
}

// "true": the card of the potion waits to be pushed at the next tick while
// an activity runs. Otherwise the card on top closes: only a card, so that a
// second close (a double click on the card) never closes the scene.
void PotionCardScreen(Layer& layer, const GameCommand& command) {
  if (command.argument.Compare("true") == 0) {
    // One card at a time: a second is never stacked on the first.
    if (!story::IsPotion(command.value1) || CPotionCardScreen::LiveCount() > 0) return;
    delete layer.pending_potion_card_;
    layer.pending_potion_card_ = new CPotionCardScreen(command.value1, &layer);
    return;
  }
  if (!layer.ActivityRunning || layer.manager_ == nullptr) return;
  if (dynamic_cast<CPotionCardScreen*>(TopOpenScreen(*layer.manager_)) != nullptr) layer.manager_->CloseTopScreen();
}

// An effect of "Data\EffectsOverlay.xml" at (int 1, int 2) over everything,
// then the prepared scene cross-fades in; nothing without a prepared scene.
void FastSceneTransition(Layer& layer, const GameCommand& command) {
  if (layer.prepared_screen_ == nullptr) return;
  if (!command.argument.IsEmpty() && layer.manager_ != nullptr) {
    layer.manager_->SetOverlayScreen(
        new CEffectsOverlayScreen(command.argument.c_str(), command.value1, command.value2));
  }
  layer.CompleteSceneTransition();
}

// "DELAYED": the potion takes over when the scene is left; otherwise now.
void InProgressPotion(Layer& layer, const GameCommand& command) {
  const int32_t potion = command.value1;
  if (!story::IsPotion(potion) && potion != kNoPotion) return;
  if (command.argument.Compare("DELAYED") == 0) {
    layer.delayed_in_progress_potion_ = potion;
  } else {
    SetInProgressPotion(potion, CurrentUser.Progress.Working);
  }
}

// A hint dialog file, its hint bit, and the source of its answer (0: 508).
int HintReturnCode(const GameCommand& command) {
  return command.value2 != 0 ? command.value2 : msg::kHintDialogClosed;
}

void HintDialog(Layer& layer, const GameCommand& command) {
  layer.ShowHintOnce(static_cast<uint32_t>(command.value1), command.argument.c_str(), nullptr, false,
                     HintReturnCode(command));
}

// The animated dialog lets a click in its area through to this layer.
void AnimatedHintDialog(Layer& layer, const GameCommand& command) {
  layer.ShowHintOnce(static_cast<uint32_t>(command.value1), command.argument.c_str(), &layer, false,
                     HintReturnCode(command));
}

void RemovePotionFromShelf(Layer& layer, const GameCommand& command) {
  if (layer.potion_inventory_ != nullptr) layer.potion_inventory_->MarkPotionAbsent(command.value1);
}

void AddPotionToShelf(Layer& layer, const GameCommand& command) {
  if (layer.potion_inventory_ != nullptr) layer.potion_inventory_->MarkPotionPresent(command.value1);
}

void FlashCrowFace(Layer& layer, const GameCommand&) {
  if (layer.potion_inventory_ != nullptr) layer.potion_inventory_->FlashCrowFace();
}

constexpr CommandRow kCommands[] = {
    {"NEXT_ACTIVITY", true, NextActivity},
    {"ACQUIRE_POTION_CARD", true, AcquirePotionCard},
    {"POTION_CARD_PUSH_SCREEN", true, PotionCardScreen},
    {"DO_FAST_SCENE_TRANSITION", true, FastSceneTransition},
    {"SET_IN_PROGRESS_POTION", true, InProgressPotion},
    {"SHOW_HINT_DIALOG", false, HintDialog},
    {"SHOW_ANIMATED_HINT_DIALOG", false, AnimatedHintDialog},
    {"REMOVE_POTION_FROM_INVENTORY", true, RemovePotionFromShelf},
    {"ADD_POTION_TO_INVENTORY", true, AddPotionToShelf},
    {"FLASH_CROW_FACE", true, FlashCrowFace},
};

}  // namespace

void CGameZandricLayer::OnGameCommand(const GameCommand& command) {
  for (const CommandRow& row : kCommands) {
    if (command.name.Compare(row.name) != 0) continue;
    if (!ProbeMode) {
      row.run(*this, command);
    } else if (row.marks) {
      ProbeResult = true;
    }
    return;
  }
}
