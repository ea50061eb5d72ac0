#include "lab/visits/shared_hooks.h"

#include "lab/layer/lab_layer.h"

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
