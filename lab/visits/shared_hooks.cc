/*
 * Each hook sets the states of named lab objects, and the blank-card pair also starts and stops
 * the flash animation. Nothing is remembered here between calls: the changes go through the layer
 * passed in. LAB3 and LAB4 set the same two states and differ in the order of the calls.
 */
#include "lab/visits/shared_hooks.h"

#include <string_view>

#include "lab/layer/lab_layer.h"
#include "play/scripts/script_helpers.h"

void LAB3_ActivateTableAndPot(CGameLabLayer& lab) {
  lab.SetObjectState("LAB_TABLE", kStateActive);
  lab.SetObjectState("LAB_POT", kStateActive);
}

void LAB4_ActivatePotAndTable(CGameLabLayer& lab) {
  lab.SetObjectState("LAB_POT", kStateActive);
  lab.SetObjectState("LAB_TABLE", kStateActive);
}

void LAB10_ActivateTable(CGameLabLayer& lab) {
  lab.SetObjectState("LAB_TABLE", kStateActive);
}

void LAB7_ActivateTableAndPot(CGameLabLayer& lab) {
  LAB3_ActivateTableAndPot(lab);
}

void LAB13_ActivateTreasureGuide(CGameLabLayer& lab) {
  lab.SetObjectState("LAB_TREASUREGUIDE", kStateNotInScene);
}

void LAB14_ActivatePot(CGameLabLayer& lab) {
  lab.SetObjectState("LAB_POT", kStateActive);
}

namespace {
constexpr const char* kBlankCard = "LAB_BLANKCARD";
constexpr const char* kBlankCardFlash = "ANI_LAB_MYSTERIOUSCARD_FLASH";
}  // namespace

void LAB_ShowBlankCard(CGameLabLayer& lab) {
  lab.SetObjectState(kBlankCard, kStateActive);
  lab.PlayAnimation(kBlankCardFlash);
}

void LAB_TakeBlankCard(CGameLabLayer& lab, int potion) {
  lab.StopAnimation(kBlankCardFlash);
  GrantCard(lab, potion);
  lab.OnGameCommand(GameCommand{"SET_IN_PROGRESS_POTION", "", potion, 0});
  lab.SetObjectState(kBlankCard, kStateNotInScene);
}

void ShowKettleTint(CGameLabLayer& lab, std::span<const char* const> group, const char* tint) {
  for (const char* each : group) {
    // Names are compared by content, so tint need not be the same pointer as the group's entry.
    // The null test comes first because a string_view cannot be built from null. A tint outside
    // the group hides every entry.
    lab.SetObjectState(each, tint != nullptr && std::string_view(each) == std::string_view(tint) ? kStateVisible : kStateNotInScene);
  }
}
